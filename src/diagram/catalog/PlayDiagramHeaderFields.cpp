#include "diagram/catalog/PlayDiagramHeaderFields.h"

#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiText.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kCaptionHeight = 14;
constexpr int kControlHeight = 24;

QFont weighted(UiTextStyle style, QFont::Weight weight)
{
    QFont font = uiFont(style);
    font.setWeight(weight);
    return font;
}

} // namespace

QFont playDiagramHeaderCaptionFont(PlayDiagramHeaderFieldStyle style)
{
    return style == PlayDiagramHeaderFieldStyle::classification
               ? weighted(UiTextStyle::caption, QFont::DemiBold)
               : weighted(UiTextStyle::caption2, QFont::Medium);
}

QFont playDiagramHeaderValueFont(PlayDiagramHeaderFieldStyle style)
{
    return style == PlayDiagramHeaderFieldStyle::classification
               ? weighted(UiTextStyle::caption, QFont::Normal)
               : weighted(UiTextStyle::caption, QFont::Medium);
}

// --- Labelled control -------------------------------------------------------------------------

PlayDiagramHeaderLabeledControl::PlayDiagramHeaderLabeledControl(const QString& title,
                                                                 PlayDiagramHeaderFieldStyle style,
                                                                 QWidget* content, QWidget* parent)
    : QWidget(parent), m_content(content)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_caption = new QLabel(localizedIfKey(title), this);
    m_caption->setObjectName(QStringLiteral("headerFieldCaption"));
    m_caption->setFont(playDiagramHeaderCaptionFont(style));
    QPalette palette = m_caption->palette();
    palette.setColor(QPalette::WindowText, uiColor(UiColor::secondary));
    m_caption->setPalette(palette);
    m_caption->setFixedHeight(kCaptionHeight);
    column->addWidget(m_caption, 0, Qt::AlignLeft);
    if (m_content) {
        m_content->setParent(this);
        m_content->setFixedHeight(kControlHeight);
        column->addWidget(m_content, 0, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

// --- Chrome -----------------------------------------------------------------------------------

namespace {

QColor chromeFill(bool active, const QPalette& palette)
{
    return active ? uiColorWithOpacity(uiColor(UiColor::accent, palette), 0.12)
                  : palette.color(QPalette::Base);
}

QColor chromeBorder(bool active, const QPalette& palette)
{
    return active ? uiColorWithOpacity(uiColor(UiColor::accent, palette), 0.55)
                  : uiColorWithOpacity(uiColor(UiColor::secondary, palette), 0.35);
}

} // namespace

void paintPlayDiagramHeaderFieldChrome(QWidget* widget, const QRectF& rect, bool isActive)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, 4, 4);
    painter.fillPath(path, chromeFill(isActive, widget->palette()));
    painter.setPen(QPen(chromeBorder(isActive, widget->palette()), 1));
    painter.drawPath(path);
}

PlayDiagramHeaderFieldChrome::PlayDiagramHeaderFieldChrome(PlayDiagramHeaderFieldStyle style,
                                                           bool isActive, QWidget* parent)
    : QWidget(parent), m_style(style), m_active(isActive)
{
    setFont(playDiagramHeaderValueFont(style));
    setFixedHeight(kControlHeight);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(6, 0, 6, 0);
    m_row->setSpacing(4);
}

void PlayDiagramHeaderFieldChrome::setActive(bool isActive)
{
    m_active = isActive;
    update();
}

QColor PlayDiagramHeaderFieldChrome::fillColor() const
{
    return chromeFill(m_active, palette());
}

QColor PlayDiagramHeaderFieldChrome::borderColor() const
{
    return chromeBorder(m_active, palette());
}

void PlayDiagramHeaderFieldChrome::paintEvent(QPaintEvent*)
{
    paintPlayDiagramHeaderFieldChrome(this, rect(), m_active);
}

// --- Value text and chevron -------------------------------------------------------------------

PlayDiagramHeaderValueText::PlayDiagramHeaderValueText(const QString& text,
                                                       PlayDiagramHeaderFieldStyle style,
                                                       QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("headerValueText"));
    setFont(playDiagramHeaderValueFont(style));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setValue(text);
}

void PlayDiagramHeaderValueText::setValue(const QString& text)
{
    setText(localizedIfKey(text));
    setMinimumWidth(sizeHint().width());
}

PlayDiagramHeaderMenuChevron::PlayDiagramHeaderMenuChevron(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("headerMenuChevron"));
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PlayDiagramHeaderMenuChevron::paintEvent(QPaintEvent*)
{
    // Two small chevrons, one up and one down, as the menu symbol draws them.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(uiColor(UiColor::secondary, palette()), 1.3, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    const double w = width();
    const double h = height();
    painter.drawPolyline(QPolygonF{{1.5, h * 0.42}, {w / 2, h * 0.18}, {w - 1.5, h * 0.42}});
    painter.drawPolyline(QPolygonF{{1.5, h * 0.58}, {w / 2, h * 0.82}, {w - 1.5, h * 0.58}});
}

// --- Toolbar section --------------------------------------------------------------------------

PlayDiagramHeaderToolbarSection::PlayDiagramHeaderToolbarSection(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
}

void PlayDiagramHeaderToolbarSection::addField(QWidget* field)
{
    static_cast<QHBoxLayout*>(layout())->addWidget(field, 0, Qt::AlignVCenter);
}

// --- Menu button ------------------------------------------------------------------------------

PlayDiagramHeaderMenuButton::PlayDiagramHeaderMenuButton(QWidget* parent) : QToolButton(parent)
{
    setPopupMode(QToolButton::InstantPopup);
    setFixedHeight(kControlHeight);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(6, 0, 6, 0);
    m_row->setSpacing(4);
}

QSize PlayDiagramHeaderMenuButton::sizeHint() const
{
    return {m_row->sizeHint().width(), kControlHeight};
}

void PlayDiagramHeaderMenuButton::paintEvent(QPaintEvent*)
{
    paintPlayDiagramHeaderFieldChrome(this, rect(), false);
}

// --- Action field -----------------------------------------------------------------------------

PlayDiagramHeaderActionField::PlayDiagramHeaderActionField(
    const QString& title, const QString& label, const QString& systemImage,
    PlayDiagramHeaderFieldStyle style, bool isActive, bool disabled, std::function<void()> action,
    QWidget* parent)
    : PlayDiagramHeaderLabeledControl(title, style, new QToolButton, parent)
{
    m_button = static_cast<QToolButton*>(content());
    m_button->setObjectName(QStringLiteral("headerActionButton"));
    m_button->setAutoRaise(true);
    m_button->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
    m_chrome = new PlayDiagramHeaderFieldChrome(style, isActive, m_button);
    m_chrome->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* icon = new QLabel(m_chrome);
    icon->setFixedSize(14, 14);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(uiSymbolPixmap(systemImage, 12, uiColor(UiColor::primary)));
    m_chrome->row()->addWidget(icon);
    m_value = new PlayDiagramHeaderValueText(label, style, m_chrome);
    m_chrome->row()->addWidget(m_value);
    auto* fill = new QHBoxLayout(m_button);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_chrome);
    m_button->setFixedWidth(m_chrome->sizeHint().width());
    m_button->setEnabled(!disabled);
    m_button->setAccessibleName(m_value->text());
    auto* effect = new QGraphicsOpacityEffect(m_button);
    effect->setOpacity(disabled ? 0.45 : 1.0);
    m_button->setGraphicsEffect(effect);
    connect(m_button, &QToolButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

double PlayDiagramHeaderActionField::drawnOpacity() const
{
    const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_button->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

// --- Zoom field -------------------------------------------------------------------------------

const QList<double>& PlayDiagramHeaderZoomField::presets()
{
    static const QList<double> values{40, 50, 65, 75, 100, 125, 150, 175, 200};
    return values;
}

QString PlayDiagramHeaderZoomField::zoomText(double zoomPercent)
{
    if (!std::isfinite(zoomPercent))
        return QStringLiteral("—");
    return QString::number(qint64(std::trunc(zoomPercent))) + u'%';
}

bool PlayDiagramHeaderZoomField::presetIsCurrent(double preset, double zoomPercent)
{
    return std::abs(zoomPercent - preset) < 0.001;
}

namespace {

QToolButton* stepButton(const QString& symbol, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFixedSize(22, 24);
    button->setIcon(uiSymbolIcon(symbol));
    if (button->icon().isNull())
        button->setText(symbol == QLatin1String("minus") ? QStringLiteral("−")
                                                         : QStringLiteral("+"));
    const QString what = localizedAppString(symbol == QLatin1String("minus")
                                                ? QStringLiteral("diagram.reducir")
                                                : QStringLiteral("diagram.ampliar"));
    button->setAccessibleName(what);
    button->setToolTip(what);
    return button;
}

} // namespace

PlayDiagramHeaderZoomField::PlayDiagramHeaderZoomField(UiBinding<double> diagramZoomPercent,
                                                       std::function<void(double)> onAdjust,
                                                       QWidget* parent)
    : PlayDiagramHeaderLabeledControl(
          QStringLiteral("diagram.zoom"), PlayDiagramHeaderFieldStyle::viewControl,
          new PlayDiagramHeaderFieldChrome(PlayDiagramHeaderFieldStyle::viewControl, false),
          parent),
      m_zoom(std::move(diagramZoomPercent)), m_onAdjust(std::move(onAdjust))
{
    auto* chrome = static_cast<PlayDiagramHeaderFieldChrome*>(content());
    chrome->row()->setContentsMargins(0, 0, 0, 0);
    chrome->row()->setSpacing(0);
    m_minus = stepButton(QStringLiteral("minus"), QStringLiteral("zoomMinusButton"), chrome);
    m_menuButton = new QToolButton(chrome);
    m_menuButton->setObjectName(QStringLiteral("zoomMenuButton"));
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setAutoRaise(true);
    m_menuButton->setMinimumWidth(40);
    m_menuButton->setFixedHeight(24);
    QFont digits = uiFont(UiTextStyle::caption, true);
    digits.setWeight(QFont::Medium);
    m_menuButton->setFont(digits);
    m_menuButton->setStyleSheet(
        QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    m_menu = new QMenu(m_menuButton);
    m_menu->setObjectName(QStringLiteral("zoomPresetMenu"));
    m_menuButton->setMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &PlayDiagramHeaderZoomField::rebuildMenu);
    m_plus = stepButton(QStringLiteral("plus"), QStringLiteral("zoomPlusButton"), chrome);
    chrome->row()->addWidget(m_minus);
    chrome->row()->addWidget(m_menuButton);
    chrome->row()->addWidget(m_plus);
    connect(m_minus, &QToolButton::clicked, this, [this] {
        if (m_onAdjust)
            m_onAdjust(-5);
        refresh();
    });
    connect(m_plus, &QToolButton::clicked, this, [this] {
        if (m_onAdjust)
            m_onAdjust(5);
        refresh();
    });
    refresh();
    rebuildMenu();
}

void PlayDiagramHeaderZoomField::refresh()
{
    m_menuButton->setText(zoomText(m_zoom.value()));
}

void PlayDiagramHeaderZoomField::rebuildMenu()
{
    m_menu->clear();
    const double current = m_zoom.value();
    for (const double preset : presets()) {
        QAction* item = m_menu->addAction(zoomText(preset));
        if (presetIsCurrent(preset, current)) {
            item->setCheckable(true);
            item->setChecked(true);
        }
        connect(item, &QAction::triggered, this, [this, preset] {
            m_zoom.write(preset);
            refresh();
        });
    }
}
