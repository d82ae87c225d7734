#include "model/PlayDiagramCourtCanvasStrokes.h"

#include "model/PlayDiagramCourtCanvasColors.h"
#include "model/PlayDiagramCourtCanvasText.h"
#include "model/PlayDiagramStrokeShapes.h"
#include "model/PlayPathGeometry.h"
#include "model/PointGeometry.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

QPointF direction(double angle)
{
    return {std::cos(angle), std::sin(angle)};
}

// The bend point in points of the court square, when the stroke has one.
std::optional<QPointF> bendInSquare(const PlayDiagramDirectedStroke& stroke, QPointF startNorm,
                                    const PlayDiagramCourtSquare& square)
{
    const auto bend = playDiagramStrokeBendPoint(stroke, startNorm);
    if (!bend)
        return std::nullopt;
    return square.canvasPoint(*bend);
}

QPainterPath pathTo(PlayPathStyle style, QPointF start, const std::optional<QPointF>& bend,
                    QPointF end)
{
    QPainterPath path;
    path.moveTo(start);
    if (style == PlayPathStyle::angled && bend) {
        path.lineTo(*bend);
        path.lineTo(end);
    } else if (style == PlayPathStyle::curved && bend) {
        path.quadTo(*bend, end);
    } else {
        path.lineTo(end);
    }
    return path;
}

bool drawable(QPointF start, QPointF end, const std::optional<QPointF>& bend)
{
    return isFinitePoint(start) && isFinitePoint(end) && (!bend || isFinitePoint(*bend));
}

QList<QPointF> dribbleCentreLine(PlayPathStyle style, QPointF start,
                                 const std::optional<QPointF>& bend, QPointF end)
{
    if (style == PlayPathStyle::angled && bend)
        return {start, *bend, end};
    if (style == PlayPathStyle::curved && bend) {
        QList<QPointF> points;
        for (int i = 0; i <= 28; ++i) {
            const double t = i / 28.0;
            points.append((1 - t) * (1 - t) * start + 2 * t * (1 - t) * *bend + t * t * end);
        }
        return points;
    }
    return {start, end};
}

// Moves `from` towards `to` by `amount` when the amount exceeds 0.0001.
QPointF movedTowards(QPointF from, QPointF to, double amount)
{
    const QPointF delta = to - from;
    const double length = std::hypot(delta.x(), delta.y());
    if (!(amount > 0.0001) || !(length > 0))
        return from;
    return from + delta / length * amount;
}

} // namespace

std::optional<QPointF> playDiagramStrokeBendPoint(const PlayDiagramDirectedStroke& stroke,
                                                  QPointF startNorm)
{
    const QPointF end = stroke.storedEnd();
    switch (stroke.pathStyle) {
    case PlayPathStyle::straight:
        return std::nullopt;
    case PlayPathStyle::angled:
        return stroke.middlePoint().value_or(defaultAngleCorner(startNorm, end));
    case PlayPathStyle::curved:
        return stroke.middlePoint().value_or(defaultCurveControlPoint(startNorm, end));
    }
    return std::nullopt;
}

double playDiagramHeadWidth(const PlayDiagramStrokeMetrics& metrics)
{
    return std::max(metrics.lineWidth, 1.0);
}

double playDiagramHeadPullBack(const PlayDiagramStrokeMetrics& metrics)
{
    return 0.95 * 68.0 / 11.0 * playDiagramHeadWidth(metrics);
}

PlayDiagramStrokeDrawing playDiagramMovementDrawing(const PlayMovement& movement,
                                                    const PlayDiagramStrokeMetrics& metrics,
                                                    bool showsEndMarker, QPointF start, QPointF end,
                                                    QPointF startNorm,
                                                    const PlayDiagramCourtSquare& square)
{
    PlayDiagramStrokeDrawing drawing;
    const auto bend = bendInSquare(movement, startNorm, square);
    if (!drawable(start, end, bend))
        return drawing;
    const double angle = angleFrom(bend.value_or(start), end);
    const QPointF lineEnd =
        showsEndMarker ? end - playDiagramHeadPullBack(metrics) * direction(angle) : end;
    drawing.line = pathTo(movement.pathStyle, start, bend, lineEnd);
    if (showsEndMarker)
        drawing.head = appendArrowHead(end, angle, playDiagramHeadWidth(metrics));
    return drawing;
}

PlayDiagramStrokeDrawing playDiagramScreenDrawing(const PlayScreen& screen,
                                                  const PlayDiagramStrokeMetrics& metrics,
                                                  bool showsEndMarker, QPointF start, QPointF end,
                                                  QPointF startNorm,
                                                  const PlayDiagramCourtSquare& square)
{
    PlayDiagramStrokeDrawing drawing;
    const auto bend = bendInSquare(screen, startNorm, square);
    if (!drawable(start, end, bend))
        return drawing;
    drawing.line = pathTo(screen.pathStyle, start, bend, end);
    if (!showsEndMarker)
        return drawing;
    std::optional<double> barAngle;
    if (screen.barAngle && std::isfinite(*screen.barAngle))
        barAngle = *screen.barAngle;
    else if (pointDistance(start, end) > 4)
        barAngle = angleFrom(start, end) + std::numbers::pi / 2;
    if (barAngle) {
        const QPointF half = metrics.screenBarHalf * direction(*barAngle);
        drawing.bar.moveTo(end - half);
        drawing.bar.lineTo(end + half);
    }
    return drawing;
}

PlayDiagramStrokeDrawing playDiagramDribbleDrawing(const PlayDribble& dribble,
                                                   const PlayDiagramStrokeMetrics& metrics,
                                                   bool showsEndMarker, QPointF start, QPointF end,
                                                   QPointF startNorm,
                                                   const PlayDiagramCourtSquare& square)
{
    PlayDiagramStrokeDrawing drawing;
    const auto bend = bendInSquare(dribble, startNorm, square);
    if (!drawable(start, end, bend))
        return drawing;
    // The stroke metrics keep the proportions of the wave shape, so the shared wave serves.
    const double reserve =
        showsEndMarker ? 0.35 * metrics.lineWidth + 0.95 * metrics.arrowHeadLen : 0.0;
    drawing.line = dribbleWavePath(dribbleCentreLine(dribble.pathStyle, start, bend, end),
                                   metrics.lineWidth, reserve);
    if (showsEndMarker)
        drawing.head = appendArrowHead(end, angleFrom(bend.value_or(start), end),
                                       playDiagramHeadWidth(metrics));
    return drawing;
}

PlayDiagramStrokeDrawing playDiagramPassDrawing(QPointF start, QPointF end,
                                                const PlayDiagramStrokeMetrics& metrics)
{
    PlayDiagramStrokeDrawing drawing;
    if (!isFinitePoint(start) || !isFinitePoint(end))
        return drawing;
    const double angle = angleFrom(start, end);
    drawing.line.moveTo(start);
    drawing.line.lineTo(end - playDiagramHeadPullBack(metrics) * direction(angle));
    drawing.head = appendArrowHead(end, angle, playDiagramHeadWidth(metrics));
    return drawing;
}

PlayDiagramHandoffSymbol playDiagramHandoffSymbol(const PlayHandoff& handoff, const PlayStep& step,
                                                  bool isSelected,
                                                  const PlayDiagramCourtSquare& square,
                                                  double compactScale)
{
    PlayDiagramHandoffSymbol symbol;
    const QPointF centre = square.canvasPoint(handoff.position());
    if (!isFinitePoint(centre))
        return symbol;
    const PlayPlayer* giver = step.player(handoff.fromPlayerId);
    const PlayPlayer* receiver = step.player(handoff.toPlayerId);
    double angle = 0;
    if (giver && receiver) {
        angle = angleFrom(giver->position(), receiver->position());
        if (!std::isfinite(angle))
            angle = 0;
    }
    const double scale = playDiagramFiniteScale(compactScale);
    const double side = square.side;
    symbol.width = std::max(side * 0.006, 2.2) * std::max(scale, 0.42) * (isSelected ? 1.15 : 1.0);
    const double unit = std::max(0.55, std::max(0.65, side * 0.00175) * std::max(0.42, scale));
    const QPointF along = direction(angle);
    const QPointF across(std::sin(angle), -std::cos(angle));
    symbol.bars.append(QLineF(centre - 16 * unit * along, centre + 16 * unit * along));
    for (const double offset : {-3.5, 3.5}) {
        const QPointF through = centre + offset * unit * along;
        symbol.bars.append(QLineF(through + 8 * unit * across, through - 8 * unit * across));
    }
    return symbol;
}

void paintPlayDiagramStroke(QPainter& painter, const PlayDiagramStrokeDrawing& drawing,
                            const QColor& color, const PlayDiagramStrokeMetrics& metrics)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen linePen(color, metrics.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    linePen.setMiterLimit(10);
    if (!drawing.line.isEmpty())
        painter.strokePath(drawing.line, linePen);
    if (!drawing.head.isEmpty())
        painter.fillPath(drawing.head, color);
    if (!drawing.bar.isEmpty()) {
        QPen barPen(color, metrics.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        barPen.setMiterLimit(10);
        painter.strokePath(drawing.bar, barPen);
    }
    painter.restore();
}

void paintPlayDiagramPass(QPainter& painter, const PlayDiagramStrokeDrawing& drawing,
                          const QColor& color, const PlayDiagramStrokeMetrics& metrics)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!drawing.line.isEmpty()) {
        painter.strokePath(drawing.line,
                           playDiagramDashedPen(color, metrics.lineWidth, metrics.dashPattern,
                                                Qt::RoundCap, Qt::MiterJoin));
    }
    if (!drawing.head.isEmpty())
        painter.fillPath(drawing.head, color);
    painter.restore();
}

void paintPlayDiagramHandoff(QPainter& painter, const PlayDiagramHandoffSymbol& symbol,
                             const QColor& color)
{
    if (symbol.bars.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, symbol.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QLineF& bar : symbol.bars)
        painter.drawLine(bar);
    painter.restore();
}

double PlayDiagramTokenSizing::clearance(const PlayPlayer& player) const
{
    const double labelSize = PlayDiagramTokenSizes::labelFontSize(
        side, player.fontSize.value_or(defaultFontSize), compactScale);
    const double radius = PlayDiagramTokenSizes::tokenRadius(labelSize, player.label, compactScale);
    return PlayDiagramTokenSizes::tokenClearance(radius, lineWidth, side);
}

QPointF playDiagramStrokeStartClearOfToken(const PlayStep& step,
                                           const std::optional<QUuid>& playerId, QPointF start,
                                           QPointF end, const PlayDiagramTokenSizing& sizing)
{
    if (!playerId)
        return start;
    const PlayPlayer* player = step.player(*playerId);
    if (!player)
        return start;
    const double amount = std::min(sizing.clearance(*player), 0.85 * pointDistance(start, end));
    return movedTowards(start, end, amount);
}

PlayPassEndpoints playDiagramPassDrawEndpoints(const PlayStep& step, const PlayPass& pass,
                                               const PlayDiagramTokenSizing& sizing)
{
    PlayPassEndpoints ends = step.resolvedPassEndpoints(pass);
    if (pass.fromPlayerId) {
        if (const PlayPlayer* giver = step.player(*pass.fromPlayerId)) {
            const double k = sizing.clearance(*giver);
            if (pointDistance(ends.from, giver->position()) <= std::max(0.04, 1.35 * k)) {
                const double amount = std::min(k, 0.85 * pointDistance(ends.to, ends.from));
                ends.from = movedTowards(ends.from, ends.to, amount);
            }
        }
    }
    if (pass.toPlayerId) {
        if (const PlayPlayer* receiver = step.player(*pass.toPlayerId)) {
            const double k = sizing.clearance(*receiver);
            const double amount = std::min(k, 0.45 * pointDistance(ends.to, ends.from));
            ends.to = movedTowards(ends.to, ends.from, amount);
        }
    }
    return ends;
}

bool playDiagramStrokeShowsEndMarker(const PlayStep& step, const PlayDiagramStrokeLink& link,
                                     const std::optional<PlayDiagramStrokeLink>& pendingChainFrom)
{
    if (link.kind == PlayDiagramStrokeLinkKind::screen)
        return true;
    if (pendingChainFrom && *pendingChainFrom == link)
        return false;
    return !step.hasContinuation(link);
}
