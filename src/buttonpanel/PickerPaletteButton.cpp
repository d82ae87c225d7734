#include "buttonpanel/PickerPaletteButton.h"

#include "model/HexColor.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiText.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTitlePointSize = 15;
constexpr double kMinimumTileTitleScale = 0.65;
constexpr double kScaleStep = 0.05;
constexpr double kCornerRadius = 12;
constexpr double kBadgePadding = 6;
constexpr double kBadgeSpacing = 3;
constexpr double kUsedBadgeSide = 11;
constexpr double kDiagramBadgeSide = 10;

QFont titleFont(double scale)
{
    return uiSystemFont(kTitlePointSize * scale, UiFontWeight::semibold);
}

// The lines of `text` wrapped at `width`.
QStringList wrappedLines(const QString& text, const QFont& font, double width)
{
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

} // namespace

PickerTileTitleFit fitPickerTileTitle(const QString& text, double width, double height)
{
    PickerTileTitleFit fit;
    if (text.isEmpty())
        return fit;
    // Scales from 1 down to 0.65 in steps, measured until the title fits in two lines.
    const int steps = int(std::round((1.0 - kMinimumTileTitleScale) / kScaleStep));
    for (int step = 0; step <= steps; ++step) {
        const double scale = 1.0 - step * kScaleStep;
        const QFont font = titleFont(scale);
        const QStringList lines = wrappedLines(text, font, width);
        const double lineHeight = QFontMetricsF(font).lineSpacing();
        if (lines.size() <= 2 && lines.size() * lineHeight <= height + 0.5) {
            fit.scale = scale;
            fit.lines = lines;
            return fit;
        }
    }
    const QFont font = titleFont(kMinimumTileTitleScale);
    const QFontMetricsF metrics(font);
    QStringList lines = wrappedLines(text, font, width);
    fit.scale = kMinimumTileTitleScale;
    fit.elided = true;
    if (lines.size() * metrics.lineSpacing() > height + 0.5 || lines.size() < 2) {
        fit.lines = {metrics.elidedText(text, Qt::ElideRight, width)};
        return fit;
    }
    // The first line as laid out, the rest cut short on the second.
    const QString rest = text.mid(text.indexOf(lines[0]) + lines[0].size()).trimmed();
    fit.lines = {lines[0], metrics.elidedText(rest, Qt::ElideRight, width)};
    return fit;
}

PickerPaletteButton::PickerPaletteButton(Config config, QWidget* parent)
    : QWidget(parent), m_config(std::move(config)), m_title(localizedIfKey(m_config.title)),
      m_background(colorFromHex(m_config.colorHex)),
      m_foreground(colorFromHex(m_config.foregroundHex))
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(m_title);
    setAttribute(Qt::WA_Hover);
    // The ideal width of the title on one line, held between the minimum and 168 points.
    const double natural = QFontMetricsF(titleFont(1.0)).horizontalAdvance(m_title);
    const double minimum = std::min(m_config.minWidth, maximumTitleWidth);
    const double textWidth = std::clamp(std::ceil(natural), minimum, maximumTitleWidth);
    m_size = QSize(int(textWidth + 2 * horizontalPadding), int(std::ceil(m_config.height)));
    m_fit = fitPickerTileTitle(m_title, textWidth, m_config.height);
}

QSize PickerPaletteButton::sizeHint() const
{
    return m_size;
}

QRectF PickerPaletteButton::usedBadgeRect() const
{
    if (!m_config.showsUsedBadge)
        return {};
    double right = width() - kBadgePadding;
    if (m_config.showsDiagramBadge)
        right -= kDiagramBadgeSide + kBadgeSpacing;
    return QRectF(right - kUsedBadgeSide, kBadgePadding, kUsedBadgeSide, kUsedBadgeSide);
}

QRectF PickerPaletteButton::diagramBadgeRect() const
{
    if (!m_config.showsDiagramBadge)
        return {};
    return QRectF(width() - kBadgePadding - kDiagramBadgeSide, kBadgePadding, kDiagramBadgeSide,
                  kDiagramBadgeSide);
}

void PickerPaletteButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(tile, kCornerRadius, kCornerRadius);
    painter.fillPath(shape, m_background);
    if (m_pressed)
        painter.fillPath(shape, QColor(0, 0, 0, 40));
    QPainterPath edge;
    edge.addRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius - 0.5,
                        kCornerRadius - 0.5);
    painter.setPen(QPen(QColor(0, 0, 0, int(0.12 * 255)), 1));
    painter.drawPath(edge);

    const QFont font = titleFont(m_fit.scale);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(m_foreground);
    const double lineHeight = metrics.lineSpacing();
    double y = (tile.height() - lineHeight * m_fit.lines.size()) / 2;
    const QRectF textArea = tile.adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    for (const QString& line : m_fit.lines) {
        painter.drawText(QRectF(textArea.left(), y, textArea.width(), lineHeight),
                         Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += lineHeight;
    }

    // Badges with a soft shadow one point below.
    const auto badge = [&](const QRectF& area, const QString& symbol, double opacity) {
        if (area.isEmpty())
            return;
        uiPaintSymbol(painter, area.translated(0, 1), symbol, QColor(0, 0, 0, int(0.35 * 255)));
        QColor white(Qt::white);
        white.setAlphaF(float(opacity));
        uiPaintSymbol(painter, area, symbol, white);
    };
    badge(usedBadgeRect(), QStringLiteral("checkmark.circle.fill"), 1.0);
    badge(diagramBadgeRect(), QStringLiteral("square.grid.3x3.fill"), 0.95);
}

void PickerPaletteButton::trigger()
{
    if (m_config.action)
        m_config.action();
}

void PickerPaletteButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
    QWidget::mousePressEvent(event);
}

void PickerPaletteButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    update();
    if (wasPressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint())) {
        // The action may end the picker that owns this tile.
        QPointer<PickerPaletteButton> self(this);
        trigger();
        if (!self)
            return;
    }
}

void PickerPaletteButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)
        trigger();
    else
        QWidget::keyPressEvent(event);
}

QMenu* PickerPaletteButton::buildContextMenu()
{
    if (!m_config.contextMenu)
        return nullptr;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_config.contextMenu(*menu);
    if (menu->actions().isEmpty()) {
        delete menu;
        return nullptr;
    }
    return menu;
}

void PickerPaletteButton::contextMenuEvent(QContextMenuEvent* event)
{
    if (QMenu* menu = buildContextMenu())
        menu->popup(event->globalPos());
}

bool PickerPaletteButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const QPointF point = static_cast<QHelpEvent*>(event)->pos();
        QString tip;
        if (usedBadgeRect().adjusted(-2, -2, 2, 2).contains(point))
            tip = localizedAppString(QStringLiteral("marking.usado.en.este.partido"));
        else if (diagramBadgeRect().adjusted(-2, -2, 2, 2).contains(point))
            tip = localizedAppString(QStringLiteral("marking.tiene.diagrama"));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}
