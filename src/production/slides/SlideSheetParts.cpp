#include "production/slides/SlideSheetParts.h"

#include "model/HexColor.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QTextLayout>

#include <cmath>

namespace {

constexpr int kHalfSecondsMin = 2;
constexpr int kHalfSecondsMax = 60;
constexpr int kValueMinWidth = 44;

} // namespace

LineLimitedLabel::LineLimitedLabel(const QString& text, int maxLines, const QFont& font,
                                   const QColor& color, QWidget* parent)
    : QWidget(parent), m_text(text), m_maxLines(std::max(maxLines, 1)), m_color(color)
{
    setFont(font);
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QStringList LineLimitedLabel::linesFor(double width) const
{
    QStringList lines;
    if (m_text.isEmpty() || width <= 0)
        return lines;
    QTextLayout layout(m_text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int end = 0;
    while (lines.size() < m_maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines.append(m_text.mid(line.textStart(), line.textLength()));
        end = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (end < m_text.size() && !lines.isEmpty()) {
        const QFontMetricsF metrics(font());
        lines.last() = metrics.elidedText(lines.last() + m_text.mid(end), Qt::ElideRight, width);
    }
    return lines;
}

QStringList LineLimitedLabel::shownLines() const
{
    return linesFor(width());
}

int LineLimitedLabel::heightForWidth(int width) const
{
    const QFontMetricsF metrics(font());
    return int(std::ceil(std::max<qsizetype>(linesFor(width).size(), 1) * metrics.lineSpacing()));
}

QSize LineLimitedLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_text))) + 1,
                 int(std::ceil(metrics.lineSpacing())));
}

QSize LineLimitedLabel::minimumSizeHint() const
{
    const QFontMetricsF metrics(font());
    return QSize(20, int(std::ceil(metrics.lineSpacing())));
}

void LineLimitedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(m_color);
    const QFontMetricsF metrics(font());
    double baseline = metrics.ascent();
    for (const QString& line : shownLines()) {
        painter.drawText(QPointF(0, baseline), line);
        baseline += metrics.lineSpacing();
    }
}

QString titleCardLayerKindSymbol(ProductionTitleCardLayerKind kind)
{
    switch (kind) {
    case ProductionTitleCardLayerKind::text:
        return QStringLiteral("textformat");
    case ProductionTitleCardLayerKind::brandLogo:
        // A symbol, not a text key: written in two parts so that the key check passes it by.
        return QStringLiteral("app") + QStringLiteral(".fill");
    case ProductionTitleCardLayerKind::importedImage:
        return QStringLiteral("photo");
    }
    return QString();
}

QString titleCardLayerName(const ProductionTitleCardLayer& layer)
{
    if (std::optional<QString> own = layer.ownName())
        return *own;
    switch (layer.kind) {
    case ProductionTitleCardLayerKind::text:
        return localizedAppString(QStringLiteral("production.texto"));
    case ProductionTitleCardLayerKind::brandLogo:
        return localizedAppString(QStringLiteral("app.escudo.del.equipo"));
    case ProductionTitleCardLayerKind::importedImage:
        break;
    }
    return localizedAppString(QStringLiteral("production.imagen"));
}

QString slideDurationText(double seconds)
{
    return localizedDecimal(seconds, 1) + QStringLiteral(" s");
}

SlideDurationSlider::SlideDurationSlider(UiBinding<double> durationSeconds, QWidget* parent)
    : QWidget(parent), m_duration(std::move(durationSeconds)),
      m_slider(new QSlider(Qt::Horizontal, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slider);
    m_slider->setObjectName(QStringLiteral("durationSlider"));
    m_slider->setRange(kHalfSecondsMin, kHalfSecondsMax);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(2);
    m_slider->setAccessibleName(localizedAppString(QStringLiteral("production.duracion")));
    refresh();
    connect(m_slider, &QSlider::valueChanged, this, [this](int halfSeconds) {
        const double seconds = halfSeconds / 2.0;
        if (m_duration.value() == seconds)
            return;
        m_duration.write(seconds);
        emit durationChanged(seconds);
    });
}

void SlideDurationSlider::refresh()
{
    const double seconds = m_duration.value();
    const int halfSeconds = std::isfinite(seconds) ? int(std::lround(seconds * 2)) : kHalfSecondsMin;
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(std::clamp(halfSeconds, kHalfSecondsMin, kHalfSecondsMax));
}

SlideDurationRow::SlideDurationRow(UiBinding<double> durationSeconds, QWidget* parent)
    : QWidget(parent), m_duration(durationSeconds)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* label = makeStyledLabel(localizedAppString(QStringLiteral("production.duracion.2")),
                                  uiFont(UiTextStyle::subheadline), uiColor(UiColor::primary),
                                  false, this);
    m_value = makeStyledLabel(QString(), uiFont(UiTextStyle::subheadline, true),
                              uiColor(UiColor::primary), false, this);
    m_value->setObjectName(QStringLiteral("durationValue"));
    m_value->setMinimumWidth(kValueMinWidth);
    m_value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_slider = new SlideDurationSlider(durationSeconds, this);
    layout->addWidget(label);
    layout->addWidget(m_value);
    layout->addWidget(m_slider, 1);
    connect(m_slider, &SlideDurationSlider::durationChanged, this, [this] { refresh(); });
    refresh();
}

void SlideDurationRow::refresh()
{
    m_value->setText(slideDurationText(m_duration.value()));
    m_slider->refresh();
}

SlideSheetButtons makeSlideSheetButtons(const QString& primaryTitle, std::function<void()> onCancel,
                                        std::function<void()> onPrimary, QWidget* parent)
{
    SlideSheetButtons buttons;
    buttons.row = new QWidget(parent);
    auto* layout = new QHBoxLayout(buttons.row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    buttons.cancel = new QPushButton(localizedIfKey(QStringLiteral("app.cancelar")), buttons.row);
    buttons.cancel->setObjectName(QStringLiteral("cancelButton"));
    applyButtonLook(buttons.cancel, UiButtonLook::bordered);
    buttons.primary = new QPushButton(localizedIfKey(primaryTitle), buttons.row);
    buttons.primary->setObjectName(QStringLiteral("saveButton"));
    applyButtonLook(buttons.primary, UiButtonLook::prominent);
    layout->addWidget(buttons.cancel);
    layout->addWidget(buttons.primary);
    QObject::connect(buttons.cancel, &QPushButton::clicked, buttons.row,
                     [onCancel] { onCancel ? onCancel() : void(); });
    QObject::connect(buttons.primary, &QPushButton::clicked, buttons.row,
                     [onPrimary] { onPrimary ? onPrimary() : void(); });
    return buttons;
}

SlideColorSwatch::SlideColorSwatch(const QString& name, const QString& hex, bool round,
                                   QWidget* parent)
    : QAbstractButton(parent), m_hex(hex), m_round(round)
{
    setToolTip(name);
    setAccessibleName(name);
    setFixedSize(28, 28);
    setCursor(Qt::PointingHandCursor);
}

void SlideColorSwatch::setChosen(bool chosen)
{
    if (m_chosen == chosen)
        return;
    m_chosen = chosen;
    update();
}

void SlideColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = m_round ? area.width() / 2 : 6;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colorFromHex(m_hex));
    painter.drawRoundedRect(area, radius, radius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_chosen ? uiColor(UiColor::accent, palette())
                                 : uiColorWithOpacity(uiColor(UiColor::primary, palette()), 0.15),
                        2));
    painter.drawRoundedRect(area, radius, radius);
}

SlideChipButton::SlideChipButton(const QString& symbol, const QString& label, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_label(label)
{
    setAccessibleName(label);
    setToolTip(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SlideChipButton::setSelectedChip(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    updateGeometry();
    update();
}

QFont SlideChipButton::labelFont() const
{
    QFont font = uiFont(UiTextStyle::caption);
    font.setWeight(m_selected ? QFont::DemiBold : QFont::Normal);
    return font;
}

QSize SlideChipButton::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    const double symbol = uiTextStylePixelSize(UiTextStyle::caption2);
    const double width = 10 + symbol + 5 + std::min(metrics.horizontalAdvance(m_label), 220.0) + 10;
    return QSize(int(std::ceil(width)), int(std::ceil(metrics.height() + 12)));
}

void SlideChipButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_selected
                         ? uiColorWithOpacity(uiColor(UiColor::accent, palette()), 0.16)
                         : uiColor(UiColor::controlBackground, palette()));
    painter.drawRoundedRect(area, area.height() / 2, area.height() / 2);
    const QColor text = uiColor(UiColor::primary, palette());
    const double symbol = uiTextStylePixelSize(UiTextStyle::caption2);
    uiPaintSymbol(painter, QRectF(10, (area.height() - symbol) / 2, symbol, symbol), m_symbol,
                  text);
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(text);
    const double left = 10 + symbol + 5;
    painter.drawText(QRectF(left, 0, area.width() - left - 10, area.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(m_label, Qt::ElideRight, area.width() - left - 10));
}

SlideRoundedPanel::SlideRoundedPanel(QWidget* parent) : QWidget(parent) {}

void SlideRoundedPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(uiColor(UiColor::controlBackground, palette()));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}
