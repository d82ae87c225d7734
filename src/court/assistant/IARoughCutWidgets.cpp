#include "court/assistant/IARoughCutWidgets.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

IARedProgressSpinner::IARedProgressSpinner(QWidget* parent)
    : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("roughCutSpinner"));
    setFixedSize(36, 36);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(360.0);
    m_animation->setDuration(900);
    m_animation->setLoopCount(-1);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_rotation = value.toDouble();
        update();
    });
}

bool IARedProgressSpinner::isTurning() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void IARedProgressSpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_rotation = 0;
    m_animation->stop();
    m_animation->start();
}

void IARedProgressSpinner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_animation->stop();
}

void IARedProgressSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(m_rotation);
    painter.setPen(QPen(uiSystemRed(), 3.5, Qt::SolidLine, Qt::RoundCap));
    const QRectF circle(-16.25, -16.25, 32.5, 32.5);
    // The arc from 0.07 to 0.93 of the outline, starting at three o'clock, clockwise.
    painter.drawArc(circle, int(-0.07 * 360 * 16), int(-0.86 * 360 * 16));
}

IARoughCutScanProgressOverlay::IARoughCutScanProgressOverlay(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("roughCutOverlay"));
    setAttribute(Qt::WA_NoMousePropagation);
    auto* outer = new QVBoxLayout(this);
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("roughCutOverlayCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(14);
    m_spinner = new IARedProgressSpinner(card);
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    auto* title =
        new QLabel(localizedAppString(QStringLiteral("court.analizando.el.partido")), card);
    uiApplyTextStyle(title, UiTextStyle::headline);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* detail = new QLabel(localizedAppString(QStringLiteral(
                                  "court.recorriendo.el.video.y.detectando.cambios.de.ima")),
                              card);
    uiApplyTextStyle(detail, UiTextStyle::caption);
    uiApplyTextColor(detail, uiColor(UiColor::secondary));
    detail->setAlignment(Qt::AlignCenter);
    detail->setWordWrap(true);
    // Wrapped lines need a fixed width to get their height.
    detail->setFixedWidth(260);
    detail->setMinimumHeight(detail->heightForWidth(260));
    column->addWidget(detail, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    outer->addWidget(card, 0, Qt::AlignCenter);
    outer->addStretch(1);
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
}

bool IARoughCutScanProgressOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void IARoughCutScanProgressOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0, 0, 0, int(0.22 * 255)));
    if (const QWidget* card = findChild<QWidget*>(QStringLiteral("roughCutOverlayCard"))) {
        QPainterPath path;
        path.addRoundedRect(QRectF(card->geometry()), 14, 14);
        painter.fillPath(path, uiMaterialFill(UiMaterial::regular, palette()));
    }
}

IARoughCutNextStepSheet::IARoughCutNextStepSheet(int clipCount, std::function<void()> onTagClips,
                                                 std::function<void()> onGoToProduction,
                                                 std::function<void()> onContinueLiveMarking,
                                                 QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("roughCutNextStepSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(localizedAppString(QStringLiteral("court.cortes.generados")));
    setFixedWidth(420);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(20);
    auto* title = new QLabel(localizedAppString(QStringLiteral("court.cortes.generados")), this);
    uiApplyTextStyle(title, UiTextStyle::title2, true);
    column->addWidget(title);
    auto* count = new QLabel(
        clipCount == 1
            ? localizedAppString(QStringLiteral("court.rough.corte.creado"))
            : localizedAppFormat(QStringLiteral("court.rough.cortes.creados.fmt"), {clipCount}),
        this);
    count->setObjectName(QStringLiteral("roughCutNextStepCount"));
    uiApplyTextStyle(count, UiTextStyle::body);
    uiApplyTextColor(count, uiColor(UiColor::secondary));
    count->setWordWrap(true);
    column->addWidget(count);
    auto* question =
        new QLabel(localizedAppString(QStringLiteral("court.que.quieres.hacer.ahora")), this);
    uiApplyTextStyle(question, UiTextStyle::headline);
    column->addWidget(question);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(12);
    const auto add = [&](const char* key, const char* name, UiButtonLook look,
                         std::function<void()> action) {
        auto* button = new QPushButton(localizedAppString(QString::fromUtf8(key)), this);
        button->setObjectName(QString::fromUtf8(name));
        applyButtonLook(button, look);
        connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] {
            accept();
            // The action may close the window that holds this sheet: it runs after the click.
            if (action)
                QTimer::singleShot(0, QCoreApplication::instance(), action);
        });
        buttons->addWidget(button, 0, Qt::AlignLeft);
    };
    add("court.etiquetar.cortes", "roughCutTagClips", UiButtonLook::prominent,
        std::move(onTagClips));
    add("court.ir.a.produccion", "roughCutGoToProduction", UiButtonLook::bordered,
        std::move(onGoToProduction));
    add("court.seguir.marcando.en.vivo", "roughCutContinueLive", UiButtonLook::bordered,
        std::move(onContinueLiveMarking));
    column->addLayout(buttons);
    column->addStretch(0);
}
