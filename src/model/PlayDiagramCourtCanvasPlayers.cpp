#include "model/PlayDiagramCourtCanvasPlayers.h"

#include "model/PlayDiagramCourtCanvasColors.h"
#include "model/PlayDiagramCourtCanvasMetrics.h"
#include "model/PlayDiagramCourtCanvasText.h"
#include "model/PlayDiagramFonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

double scaleFloor(double compactScale)
{
    return std::max(0.35, playDiagramFiniteScale(compactScale));
}

} // namespace

void paintPlayDiagramBallRing(QPainter& painter, const QPainterPath& circle, bool printMonochrome,
                              double compactScale)
{
    const QColor color = printMonochrome ? QColor(Qt::black) : playDiagramStandardOrange();
    const double width = (printMonochrome ? 3.5 : 4.0) * scaleFloor(compactScale);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(circle, QPen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.restore();
}

QPainterPath playDiagramTokenCircle(QPointF center, double radius)
{
    QPainterPath circle;
    circle.addEllipse(QRectF(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius));
    return circle;
}

void paintPlayDiagramPlayerToken(QPainter& painter, const PlayDiagramPlayerToken& token,
                                 bool printMonochromeBall)
{
    if (!std::isfinite(token.center.x()) || !std::isfinite(token.center.y()))
        return;
    const double labelSize =
        PlayDiagramTokenSizes::labelFontSize(token.side, token.fontSize, token.compactScale);
    const double radius =
        PlayDiagramTokenSizes::tokenRadius(labelSize, token.label, token.compactScale);
    const QPainterPath circle = playDiagramTokenCircle(token.center, radius);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (token.hasBall) {
        paintPlayDiagramBallRing(painter, circle, printMonochromeBall, token.compactScale);
    } else if (token.showCircle) {
        painter.fillPath(circle, Qt::white);
        painter.strokePath(circle, QPen(token.color, 2 * scaleFloor(token.compactScale),
                                        Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    }
    if (!token.shownText.isEmpty()) {
        QFont font = scaledDiagramFont(token.fontWeight, token.fontDesign, token.side,
                                       token.fontSize, token.compactScale);
        font = playDiagramCanvasFont(font, labelSize, painter.device());
        const QFontMetricsF metrics(font, painter.device());
        const double width = metrics.horizontalAdvance(token.shownText);
        const double baseline =
            token.center.y() - (metrics.ascent() + metrics.descent()) / 2 + metrics.ascent();
        painter.setFont(font);
        painter.setPen(token.color);
        painter.drawText(QPointF(token.center.x() - width / 2, baseline), token.shownText);
    }
    painter.restore();
    if (token.isSelected)
        paintPlayDiagramPlayerSelectionFrame(painter, token.center, labelSize);
}

void paintPlayDiagramPlayerSelectionFrame(QPainter& painter, QPointF center, double labelFontSize)
{
    const double half = 0.52 * labelFontSize;
    QPainterPath frame;
    frame.addRoundedRect(QRectF(center.x() - half, center.y() - half, 2 * half, 2 * half), 2, 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(frame, playDiagramDashedPen(playDiagramAccentColor(), 1.2, {3, 3},
                                                   Qt::FlatCap, Qt::MiterJoin));
    painter.restore();
}
