#include "model/PlayDiagramCourtCanvasText.h"

#include "model/PlayDiagramCourtCanvasColors.h"
#include "model/PlayDiagramFonts.h"

#include <QFontMetricsF>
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

PlayDiagramTextBoxLayout playDiagramTextBoxLayout(const PlayTextAnnotation& box,
                                                  const PlayDiagramCourtSquare& square,
                                                  double compactScale)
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
    return layout;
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
    const PlayDiagramTextBoxLayout layout = playDiagramTextBoxLayout(box, square, compactScale);
    if (!std::isfinite(layout.box.left()) || !std::isfinite(layout.box.top()))
        return;
    const QColor color = playDiagramColorFromHex(box.colorHex.value_or(defaultLineColorHex));
    QFont font =
        scaledDiagramFont(box.fontWeight, box.fontDesign, square.side, box.fontSize, compactScale);
    font = playDiagramCanvasFont(font, layout.fontSize, painter.device());
    font.setItalic(box.isItalic);
    font.setUnderline(box.isUnderline);
    const QFontMetricsF metrics(font, painter.device());
    const double measureLimit = 2 * layout.box.width();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(color);
    for (qsizetype i = 0; i < layout.lines.size(); ++i) {
        const QString line = layout.lines[i].isEmpty() ? QStringLiteral(" ") : layout.lines[i];
        const double measured = std::min(metrics.horizontalAdvance(line), measureLimit);
        const double x = playDiagramTextLineX(layout.box, box.alignment, measured);
        const double top = layout.box.top() + double(i) * layout.lineStep;
        painter.drawText(QPointF(x, top + metrics.ascent()), line);
    }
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
