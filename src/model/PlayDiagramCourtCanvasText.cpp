#include "model/PlayDiagramCourtCanvasText.h"

#include "model/PlayDiagramCourtCanvasColors.h"
#include "model/PlayDiagramFonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

QFont playDiagramCanvasFont(QFont font, double sizeUnits, const QPaintDevice* device)
{
    const int dpi = device ? device->logicalDpiY() : 72;
    const double size = std::isfinite(sizeUnits) && sizeUnits > 0 ? sizeUnits : 8.0;
    font.setPointSizeF(size * 72.0 / (dpi > 0 ? dpi : 72));
    return font;
}

QPen playDiagramDashedPen(const QColor& color, double widthPts, const QList<double>& dashPts,
                          Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    QPen pen(color, widthPts, Qt::SolidLine, cap, join);
    pen.setMiterLimit(10);
    if (widthPts > 0 && !dashPts.isEmpty()) {
        QList<qreal> pattern;
        for (double dash : dashPts)
            pattern.append(dash / widthPts);
        pen.setDashPattern(pattern);
        pen.setDashOffset(0);
    }
    return pen;
}

namespace {

// 72 dpi, so that a point size is a size in units.
const QPaintDevice* measuringDevice(const QPaintDevice* device)
{
    if (device)
        return device;
    static const QImage reference = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &reference;
}

// The least move that puts [low, high] inside [first, last]; a span longer than the range starts
// at its first end.
double shiftOnto(double low, double high, double first, double last)
{
    double shift = high > last ? last - high : 0.0;
    if (low + shift < first)
        shift = first - low;
    return std::isfinite(shift) ? shift : 0.0;
}

QFont textBoxFont(const PlayTextAnnotation& box, const PlayDiagramCourtSquare& square,
                  double compactScale, double fontSize, const QPaintDevice* device)
{
    QFont font =
        scaledDiagramFont(box.fontWeight, box.fontDesign, square.side, box.fontSize, compactScale);
    font = playDiagramCanvasFont(font, fontSize, device);
    font.setItalic(box.isItalic);
    font.setUnderline(box.isUnderline);
    return font;
}

} // namespace

PlayDiagramTextBoxLayout playDiagramTextBoxLayout(const PlayTextAnnotation& box,
                                                  const PlayDiagramCourtSquare& square,
                                                  double compactScale, const QPaintDevice* device)
{
    PlayDiagramTextBoxLayout layout;
    const QPointF topLeft = square.canvasPoint(box.normX, box.normY);
    const double width = std::max(24.0, square.side * box.widthNorm);
    layout.fontSize = PlayDiagramTokenSizes::labelFontSize(square.side, box.fontSize, compactScale);
    layout.lineStep = 1.35 * layout.fontSize;
    const double frameHeight = std::max(1.4 * layout.fontSize, square.side * box.heightNorm);
    layout.box = QRectF(topLeft.x(), topLeft.y(), std::isfinite(width) ? width : 24.0,
                        std::isfinite(frameHeight) ? frameHeight : 1.4 * layout.fontSize);
    const QString text = box.text.isEmpty() ? QStringLiteral("Texto") : box.text;
    layout.lines = text.split(QLatin1Char('\n'), Qt::KeepEmptyParts);

    const QPaintDevice* measuredOn = measuringDevice(device);
    layout.font = textBoxFont(box, square, compactScale, layout.fontSize, measuredOn);
    const QFontMetricsF metrics(layout.font, const_cast<QPaintDevice*>(measuredOn));
    layout.ascent = metrics.ascent();
    const double measureLimit = 2 * layout.box.width();
    QRectF extent = layout.box;
    for (qsizetype i = 0; i < layout.lines.size(); ++i) {
        const QString line = layout.lines[i].isEmpty() ? QStringLiteral(" ") : layout.lines[i];
        const double advance = metrics.horizontalAdvance(line);
        const double x =
            playDiagramTextLineX(layout.box, box.alignment, std::min(advance, measureLimit));
        const double top = layout.box.top() + double(i) * layout.lineStep;
        layout.lineOrigins.append(QPointF(x, top));
        const QRectF ink = metrics.boundingRect(line);
        const double left = x + std::min(0.0, ink.left());
        const double right = x + std::max(advance, ink.right());
        const double bottom = top + std::max(metrics.height(), layout.ascent + ink.bottom());
        extent = extent.united(QRectF(QPointF(left, top), QPointF(right, bottom)));
    }

    // A few points in from the court's edges, so that the selection frame shows whole too.
    const QRectF court(square.offX, square.offY, square.side, square.side);
    const double inset = std::min(4.0, square.side / 50);
    const QRectF room = court.adjusted(inset, inset, -inset, -inset);
    const QPointF shift(shiftOnto(extent.left(), extent.right(), room.left(), room.right()),
                        shiftOnto(extent.top(), extent.bottom(), room.top(), room.bottom()));
    layout.box.translate(shift);
    for (QPointF& origin : layout.lineOrigins)
        origin += shift;
    const QRectF moved = extent.translated(shift);
    layout.drawn = moved.intersected(court);
    layout.cutAtCourtEdge = layout.drawn != moved;
    if (layout.drawn.isEmpty())
        layout.drawn = moved;
    return layout;
}

QPointF playDiagramTextDrawnCorner(const PlayTextAnnotation& box,
                                   const PlayDiagramCourtSquare& square)
{
    if (!(square.side > 0))
        return {box.normX, box.normY};
    const QPointF drawn = playDiagramTextBoxLayout(box, square, 1).box.topLeft();
    const QPointF corner((drawn.x() - square.offX) / square.side,
                         (drawn.y() - square.offY) / square.side);
    if (!std::isfinite(corner.x()) || !std::isfinite(corner.y()))
        return {box.normX, box.normY};
    return corner;
}

QRectF playDiagramTextHitBox(const PlayTextAnnotation& box, const PlayDiagramCourtSquare& square)
{
    QRectF hit = playDiagramTextBoxLayout(box, square, 1).drawn;
    hit.setWidth(std::max(24.0, hit.width()));
    hit.setHeight(std::max(24.0, hit.height()));
    return hit;
}

double playDiagramTextLineX(const QRectF& box, PlayDiagramTextAlignment alignment,
                            double measuredWidth)
{
    switch (alignment) {
    case PlayDiagramTextAlignment::leading:
        return box.left();
    case PlayDiagramTextAlignment::center:
        return box.left() + std::max(0.0, (box.width() - measuredWidth) / 2);
    case PlayDiagramTextAlignment::trailing:
        return box.left() + std::max(0.0, box.width() - measuredWidth);
    }
    return box.left();
}

void paintPlayDiagramTextBox(QPainter& painter, const PlayTextAnnotation& box, bool isSelected,
                             const PlayDiagramCourtSquare& square, double compactScale,
                             const QString& defaultLineColorHex)
{
    const PlayDiagramTextBoxLayout layout =
        playDiagramTextBoxLayout(box, square, compactScale, painter.device());
    if (!std::isfinite(layout.drawn.left()) || !std::isfinite(layout.drawn.top()))
        return;
    const QColor color = playDiagramColorFromHex(box.colorHex.value_or(defaultLineColorHex));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.save();
    if (layout.cutAtCourtEdge)
        painter.setClipRect(layout.drawn, Qt::IntersectClip);
    painter.setFont(layout.font);
    painter.setPen(color);
    for (qsizetype i = 0; i < layout.lines.size(); ++i) {
        const QString line = layout.lines[i].isEmpty() ? QStringLiteral(" ") : layout.lines[i];
        const QPointF origin = layout.lineOrigins[i];
        painter.drawText(QPointF(origin.x(), origin.y() + layout.ascent), line);
    }
    painter.restore();
    if (isSelected) {
        QPainterPath frame;
        frame.addRoundedRect(layout.selectionFrame(), 3, 3);
        painter.strokePath(frame, playDiagramDashedPen(playDiagramAccentColor(), 1.2, {3, 3},
                                                       Qt::FlatCap, Qt::MiterJoin));
    }
    painter.restore();
}

double playDiagramHandleSide(double compactScale)
{
    return 5 * std::max(0.5, playDiagramFiniteScale(compactScale));
}

void paintPlayDiagramHandle(QPainter& painter, QPointF center, PlayDiagramHandleLook look,
                            double compactScale)
{
    if (!std::isfinite(center.x()) || !std::isfinite(center.y()))
        return;
    const double side = playDiagramHandleSide(compactScale);
    QPainterPath square;
    square.addRoundedRect(QRectF(center.x() - side / 2, center.y() - side / 2, side, side), 1, 1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (look == PlayDiagramHandleLook::filled) {
        painter.fillPath(square, playDiagramAccentColor());
    } else {
        painter.strokePath(square, playDiagramDashedPen(playDiagramStandardOrange(), 1.5, {2, 2},
                                                        Qt::FlatCap, Qt::MiterJoin));
    }
    painter.restore();
}
