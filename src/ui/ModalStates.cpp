#include "ui/ModalStates.h"

#include "ui/UiStyle.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr int kSpokes = 12;
// A centred label that stays on one line while it fits a card of reasonable width.
void keepOnOneLineWhileItFits(QLabel* label)
{
    constexpr int kWidest = 420;
    label->setMinimumWidth(
        std::min(kWidest, label->fontMetrics().horizontalAdvance(label->text()) + 2));
}
} // namespace

BusySpinner::BusySpinner(double side, QWidget* parent) : QWidget(parent), m_side(side)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSpokes;
        update();
    });
}

QSize BusySpinner::sizeHint() const
{
    const int side = int(std::ceil(m_side));
    return QSize(side, side);
}

void BusySpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double outer = std::min(width(), height()) / 2.0;
    const QColor base = palette().color(QPalette::WindowText);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < kSpokes; ++i) {
        const int age = (m_step - i + kSpokes) % kSpokes;
        painter.save();
        painter.translate(centre);
        painter.rotate(360.0 * i / kSpokes);
        painter.setBrush(uiColorWithOpacity(base, 0.15 + 0.7 * (1.0 - double(age) / kSpokes)));
        const double w = outer * 0.18;
        painter.drawRoundedRect(QRectF(-w / 2, -outer, w, outer * 0.5), w / 2, w / 2);
        painter.restore();
    }
}

void BusySpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void BusySpinner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

ModalLoadingCard::ModalLoadingCard(const QString& title, const std::optional<QString>& subtitle,
                                   QWidget* parent)
    : ModalCardFrame(14, parent)
{
    setObjectName(QStringLiteral("modalLoadingCard"));
    setBackground(uiMaterialFill(UiMaterial::regular, palette()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(12);
    column->addWidget(new BusySpinner(20 * 1.2, this), 0, Qt::AlignHCenter);
    auto* titleLabel = makeStyledLabel(localizedIfKey(title), uiFont(UiTextStyle::headline),
                                       uiColor(UiColor::primary), true);
    titleLabel->setAlignment(Qt::AlignHCenter);
    keepOnOneLineWhileItFits(titleLabel);
    column->addWidget(titleLabel);
    if (subtitle) {
        m_subtitle = makeStyledLabel(localizedIfKey(*subtitle), uiFont(UiTextStyle::caption),
                                     uiColor(UiColor::secondary), true);
        m_subtitle->setAlignment(Qt::AlignHCenter);
        keepOnOneLineWhileItFits(m_subtitle);
        column->addWidget(m_subtitle);
    }
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

ModalLoadingState::ModalLoadingState(const QString& title, const std::optional<QString>& subtitle,
                                     int width, int height, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("modalLoadingState"));
    setFixedSize(width, height);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ModalLoadingCard(title, subtitle, this), 0, Qt::AlignCenter);
}

ModalEmptyState::ModalEmptyState(const QString& systemImage, const QString& title,
                                 const QString& subtitle,
                                 const std::optional<QString>& primaryTitle,
                                 std::function<void()> onPrimary, QWidget* parent)
    : QWidget(parent), m_onPrimary(std::move(onPrimary))
{
    setObjectName(QStringLiteral("modalEmptyState"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 20);
    column->setSpacing(14);
    column->addWidget(new UiSymbolView(systemImage, uiColor(UiColor::tertiary), 36, 0, this), 0,
                      Qt::AlignHCenter);
    auto* titleLabel = makeStyledLabel(localizedIfKey(title), uiFont(UiTextStyle::headline),
                                       uiColor(UiColor::primary), true);
    titleLabel->setAlignment(Qt::AlignHCenter);
    column->addWidget(titleLabel);
    auto* subtitleLabel =
        makeStyledLabel(localizedIfKey(subtitle), uiFont(UiTextStyle::subheadline),
                        uiColor(UiColor::secondary), true);
    subtitleLabel->setAlignment(Qt::AlignHCenter);
    column->addWidget(subtitleLabel);
    if (primaryTitle && m_onPrimary) {
        column->addSpacing(4);
        m_primary = new QPushButton(localizedIfKey(*primaryTitle), this);
        m_primary->setObjectName(QStringLiteral("modalEmptyStatePrimary"));
        applyButtonLook(m_primary, UiButtonLook::prominent);
        connect(m_primary, &QPushButton::clicked, this, [this] { m_onPrimary(); });
        column->addWidget(m_primary, 0, Qt::AlignHCenter);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

ModalErrorState::ModalErrorState(const QString& title, const QString& message,
                                 const QString& closeTitle, std::function<void()> onClose,
                                 QWidget* parent)
    : QWidget(parent), m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("modalErrorState"));
    setFixedSize(400, 200);
    auto* column = new QVBoxLayout(this);
    // The message takes the height left once the rest is placed: at 400 × 200 that is room for
    // a few lines only when the gaps stay small.
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(8);
    column->addWidget(new UiSymbolView(QStringLiteral("exclamationmark.triangle"), uiSystemRed(),
                                       uiTextStylePixelSize(UiTextStyle::largeTitle) + 4, 0, this),
                      0, Qt::AlignHCenter);
    auto* titleLabel = makeStyledLabel(localizedIfKey(title), uiFont(UiTextStyle::headline),
                                       uiColor(UiColor::primary), true);
    titleLabel->setAlignment(Qt::AlignHCenter);
    column->addWidget(titleLabel);
    auto* messageLabel = makeStyledLabel(localizedIfKey(message), uiFont(UiTextStyle::body),
                                         uiColor(UiColor::secondary), true);
    messageLabel->setAlignment(Qt::AlignHCenter);
    messageLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    column->addWidget(messageLabel, 1);
    m_close = new QPushButton(localizedIfKey(closeTitle), this);
    m_close->setObjectName(QStringLiteral("modalErrorStateClose"));
    applyButtonLook(m_close, UiButtonLook::prominent);
    connect(m_close, &QPushButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    column->addWidget(m_close, 0, Qt::AlignHCenter);
    column->addStretch(1);
}
