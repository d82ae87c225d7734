#include "model/PlayDiagramCourtCanvas.h"

#include "model/PlayDiagramCourtCanvasColors.h"
#include "model/PlayDiagramCourtCanvasPlayers.h"
#include "model/PlayDiagramCourtCanvasText.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double strokePreviewOpacity = 0.55;
constexpr double passPreviewOpacity = 0.6;
constexpr double handoffPreviewOpacity = 0.55;

bool isFiniteRect(const QRectF& rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width()) &&
           std::isfinite(rect.height());
}

QColor elementColor(const std::optional<QString>& own, const QString& fallback)
{
    return playDiagramColorFromHex(own.value_or(fallback));
}

PlayDiagramStrokeDrawing drawingOf(const PlayMovement& stroke, const PlayDiagramStrokeMetrics& m,
                                   bool marker, QPointF s, QPointF e, QPointF sNorm,
                                   const PlayDiagramCourtSquare& square)
{
    return playDiagramMovementDrawing(stroke, m, marker, s, e, sNorm, square);
}

PlayDiagramStrokeDrawing drawingOf(const PlayScreen& stroke, const PlayDiagramStrokeMetrics& m,
                                   bool marker, QPointF s, QPointF e, QPointF sNorm,
                                   const PlayDiagramCourtSquare& square)
{
    return playDiagramScreenDrawing(stroke, m, marker, s, e, sNorm, square);
}

PlayDiagramStrokeDrawing drawingOf(const PlayDribble& stroke, const PlayDiagramStrokeMetrics& m,
                                   bool marker, QPointF s, QPointF e, QPointF sNorm,
                                   const PlayDiagramCourtSquare& square)
{
    return playDiagramDribbleDrawing(stroke, m, marker, s, e, sNorm, square);
}

PlayDiagramStrokeLinkKind kindOf(const PlayMovement&)
{
    return PlayDiagramStrokeLinkKind::movement;
}

PlayDiagramStrokeLinkKind kindOf(const PlayScreen&)
{
    return PlayDiagramStrokeLinkKind::screen;
}

PlayDiagramStrokeLinkKind kindOf(const PlayDribble&)
{
    return PlayDiagramStrokeLinkKind::dribble;
}

} // namespace

void PlayDiagramCourtCanvas::drawStep(QPainter& painter, QSizeF space,
                                      const PlayDiagramCourtSquare& square) const
{
    Q_UNUSED(space);
    if (!(square.side > 0) || !std::isfinite(square.side))
        return;
    const PlayDiagramStrokeMetrics metrics =
        PlayDiagramCourtLineStyle::strokeMetrics(compactScale, strokeExportScale);
    const PlayStep& source = effectiveStep();
    for (const PlayZone& zone : source.zones)
        drawZone(painter, zone, isSelected(PlayDiagramSelection::zone(zone.id)), square);
    if (zonePreview)
        drawZone(painter, *zonePreview, true, square);
    drawPasses(painter, metrics, square);
    drawDirectedStrokes(painter, metrics, square);
    drawStrokePreviews(painter, metrics, square);
    if (passPreview) {
        const QColor color = playDiagramColorWithOpacity(
            playDiagramColorFromHex(defaultLineColorHex), passPreviewOpacity);
        drawPassStroke(painter, *passPreview, color, metrics, square);
    }
    drawPlayers(painter, square);
    drawHandoffs(painter, square);
    drawTextBoxes(painter, square);
    drawFloatingBall(painter, square);
    drawHandles(painter, square);
}

void PlayDiagramCourtCanvas::drawZone(QPainter& painter, const PlayZone& zone, bool outlined,
                                      const PlayDiagramCourtSquare& square) const
{
    const QPainterPath path = zone.path(square.side, square.offX, square.offY);
    if (path.isEmpty() || !isFiniteRect(path.boundingRect()))
        return;
    const QColor fill =
        playDiagramColorWithOpacity(elementColor(zone.colorHex, defaultLineColorHex), zone.opacity);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, fill);
    if (outlined) {
        const double width = 1.5 * std::max(playDiagramFiniteScale(compactScale), 0.35);
        painter.strokePath(path, playDiagramDashedPen(playDiagramAccentColor(), width, {4, 3},
                                                      Qt::FlatCap, Qt::MiterJoin));
    }
    painter.restore();
}

void PlayDiagramCourtCanvas::drawPassStroke(QPainter& painter, const PlayPass& pass,
                                            const QColor& color,
                                            const PlayDiagramStrokeMetrics& metrics,
                                            const PlayDiagramCourtSquare& square) const
{
    const PlayPassEndpoints ends = passDrawEndpoints(pass, square.side, metrics.lineWidth);
    const PlayDiagramStrokeDrawing drawing =
        playDiagramPassDrawing(square.canvasPoint(ends.from), square.canvasPoint(ends.to), metrics);
    paintPlayDiagramPass(painter, drawing, color, metrics);
}

void PlayDiagramCourtCanvas::drawPasses(QPainter& painter, const PlayDiagramStrokeMetrics& metrics,
                                        const PlayDiagramCourtSquare& square) const
{
    for (const PlayPass& pass : effectiveStep().passes)
        drawPassStroke(painter, pass, elementColor(pass.colorHex, defaultLineColorHex), metrics,
                       square);
}

void PlayDiagramCourtCanvas::drawDirectedStrokes(QPainter& painter,
                                                 const PlayDiagramStrokeMetrics& metrics,
                                                 const PlayDiagramCourtSquare& square) const
{
    const PlayStep& source = effectiveStep();
    auto drawOne = [&](const auto& stroke, QPointF resolvedStart) {
        const QPointF end = stroke.storedEnd();
        QPointF start = resolvedStart;
        // A chained stroke runs on from the stroke it continues without a gap.
        if (!stroke.continuesFrom)
            start = strokeStartClearOfToken(stroke.playerId, start, end, square.side,
                                            metrics.lineWidth);
        const bool marker = strokeShowsEndMarker(PlayDiagramStrokeLink{kindOf(stroke), stroke.id});
        const auto drawing = drawingOf(stroke, metrics, marker, square.canvasPoint(start),
                                       square.canvasPoint(end), start, square);
        paintPlayDiagramStroke(painter, drawing, elementColor(stroke.colorHex, defaultLineColorHex),
                               metrics);
    };
    for (const PlayScreen& screen : source.screens)
        drawOne(screen, source.resolvedScreenStart(screen));
    for (const PlayDribble& dribble : source.dribbles)
        drawOne(dribble, source.resolvedDribbleStart(dribble));
    for (const PlayMovement& movement : source.movements)
        drawOne(movement, source.resolvedMovementStart(movement));
}

void PlayDiagramCourtCanvas::drawStrokePreviews(QPainter& painter,
                                                const PlayDiagramStrokeMetrics& metrics,
                                                const PlayDiagramCourtSquare& square) const
{
    // Previews start at their own from point and always show their head or bar.
    const QColor color = playDiagramColorWithOpacity(playDiagramColorFromHex(defaultLineColorHex),
                                                     strokePreviewOpacity);
    auto drawOne = [&](const auto& preview) {
        const QPointF end = preview.storedEnd();
        const QPointF start = strokeStartClearOfToken(preview.playerId, preview.storedStart(), end,
                                                      square.side, metrics.lineWidth);
        const auto drawing = drawingOf(preview, metrics, true, square.canvasPoint(start),
                                       square.canvasPoint(end), start, square);
        paintPlayDiagramStroke(painter, drawing, color, metrics);
    };
    if (screenPreview)
        drawOne(*screenPreview);
    if (dribblePreview)
        drawOne(*dribblePreview);
    if (movementPreview)
        drawOne(*movementPreview);
}

void PlayDiagramCourtCanvas::drawPlayers(QPainter& painter,
                                         const PlayDiagramCourtSquare& square) const
{
    const bool monochrome = ballStyle == PlayDiagramBallStyle::printMonochrome;
    for (const PlayPlayer& player : effectivePlayers()) {
        const PlayDiagramTypographySettings font = player.resolvedTypography(typography);
        PlayDiagramPlayerToken token;
        token.label = player.label;
        token.shownText = shownLabel(player.label);
        token.hasBall = player.hasBall;
        token.isSelected = isSelected(PlayDiagramSelection::player(player.id));
        token.showCircle = showAllPlayerCircles;
        token.color = elementColor(player.colorHex, defaultPlayerColorHex);
        token.fontWeight = font.fontWeight;
        token.fontDesign = font.fontDesign;
        token.center = square.canvasPoint(player.position());
        token.fontSize = font.fontSize;
        token.side = square.side;
        token.compactScale = compactScale;
        paintPlayDiagramPlayerToken(painter, token, monochrome);
    }
}

void PlayDiagramCourtCanvas::drawHandoffs(QPainter& painter,
                                          const PlayDiagramCourtSquare& square) const
{
    const PlayStep& source = effectiveStep();
    for (const PlayHandoff& handoff : source.handoffs) {
        const bool selected = isSelected(PlayDiagramSelection::handoff(handoff.id));
        const QColor color = selected ? playDiagramAccentColor()
                                      : elementColor(handoff.colorHex, defaultLineColorHex);
        paintPlayDiagramHandoff(
            painter, playDiagramHandoffSymbol(handoff, source, selected, square, compactScale),
            color);
    }
    if (handoffPreview) {
        const QColor color = playDiagramColorWithOpacity(
            playDiagramColorFromHex(defaultLineColorHex), handoffPreviewOpacity);
        paintPlayDiagramHandoff(
            painter, playDiagramHandoffSymbol(*handoffPreview, source, false, square, compactScale),
            color);
    }
}

void PlayDiagramCourtCanvas::drawTextBoxes(QPainter& painter,
                                           const PlayDiagramCourtSquare& square) const
{
    for (const PlayTextAnnotation& box : effectiveStep().texts) {
        if (hiddenTextId && *hiddenTextId == box.id)
            continue;
        paintPlayDiagramTextBox(painter, box, isSelected(PlayDiagramSelection::text(box.id)),
                                square, compactScale, defaultLineColorHex);
    }
}

void PlayDiagramCourtCanvas::drawFloatingBall(QPainter& painter,
                                              const PlayDiagramCourtSquare& square) const
{
    if (!animationFrame || !animationFrame->floatingBall)
        return;
    const QPointF centre = square.canvasPoint(*animationFrame->floatingBall);
    if (!std::isfinite(centre.x()) || !std::isfinite(centre.y()))
        return;
    // The ring of a token with a one-character label in the canvas's own label size.
    const double labelSize =
        PlayDiagramTokenSizes::labelFontSize(square.side, typography.fontSize, compactScale);
    const double radius = std::max(8 * playDiagramFiniteScale(compactScale), 0.58 * labelSize);
    paintPlayDiagramBallRing(painter, playDiagramTokenCircle(centre, radius),
                             ballStyle == PlayDiagramBallStyle::printMonochrome, compactScale);
}
