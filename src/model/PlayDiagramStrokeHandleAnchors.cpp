#include "model/PlayDiagramStrokeHandleAnchors.h"

#include "model/PlayDiagramCanvasGeometry.h"
#include "model/PlayDiagramCourtCanvasStrokes.h"
#include "model/PlayStep.h"

#include <algorithm>
#include <cmath>

QList<PlayDiagramStrokeHandleKind> allPlayDiagramStrokeHandleKinds()
{
    return {PlayDiagramStrokeHandleKind::start, PlayDiagramStrokeHandleKind::end,
            PlayDiagramStrokeHandleKind::mid, PlayDiagramStrokeHandleKind::bar};
}

QString tooltipKey(PlayDiagramStrokeHandleKind kind)
{
    switch (kind) {
    case PlayDiagramStrokeHandleKind::start:
        return QStringLiteral("diagram.origen.de.la.flecha");
    case PlayDiagramStrokeHandleKind::end:
        return QStringLiteral("diagram.destino.de.la.flecha");
    case PlayDiagramStrokeHandleKind::mid:
        return QStringLiteral("diagram.curvatura.del.trazo");
    case PlayDiagramStrokeHandleKind::bar:
        return QStringLiteral("diagram.orientacion.barra.bloqueo");
    }
    return {};
}

std::optional<QPointF> PlayDiagramStrokeHandleAnchors::point(PlayDiagramStrokeHandleKind kind) const
{
    switch (kind) {
    case PlayDiagramStrokeHandleKind::start:
        return start;
    case PlayDiagramStrokeHandleKind::end:
        return end;
    case PlayDiagramStrokeHandleKind::mid:
        return mid;
    case PlayDiagramStrokeHandleKind::bar:
        return bar;
    }
    return std::nullopt;
}

namespace {

// 22 points from the start, square to the stroke on the right of its direction; up and right
// of a stroke too short to have a direction.
QPointF originMenuPoint(QPointF start, QPointF end)
{
    const QPointF d = end - start;
    const double length = std::hypot(d.x(), d.y());
    if (length > 2)
        return start + 22 * QPointF(-d.y(), d.x()) / length;
    return start + QPointF(22, -22);
}

} // namespace

PlayDiagramStrokeHandleAnchors PlayDiagramStrokeHandleAnchors::forSelection(
    const PlayDiagramSelection& selection, const PlayStep& step, double canvasWidth,
    double canvasHeight, double defaultFontSize, double strokeScale)
{
    PlayDiagramStrokeHandleAnchors anchors;
    if (!(canvasWidth > 1) || !(canvasHeight > 1))
        return anchors;
    const QSizeF canvasSize(canvasWidth, canvasHeight);
    const PlayDiagramCourtSquare square = PlayDiagramCourtSquare::inSpace(canvasSize);
    const double lineWidth = PlayDiagramCourtLineStyle::strokeMetrics(strokeScale, 1.0).lineWidth;
    const PlayDiagramTokenSizing sizing{square.side, lineWidth, defaultFontSize, strokeScale};
    if (const auto link = strokeLinkOfSelection(selection)) {
        const PlayDiagramDirectedStroke* stroke = step.linkedStroke(*link);
        if (!stroke)
            return anchors;
        const QPointF resolved = step.resolvedStrokeStart(*stroke);
        const QPointF end = stroke->storedEnd();
        const QPointF start =
            playDiagramStrokeStartClearOfToken(step, stroke->playerId, resolved, end, sizing);
        anchors.start = square.canvasPoint(start);
        anchors.end = square.canvasPoint(end);
        anchors.mid = strokeCurveMidpoint(selection, step, canvasSize);
        if (link->kind == PlayDiagramStrokeLinkKind::screen) {
            const auto* screen = static_cast<const PlayScreen*>(stroke);
            const double angle = screen->barAngle.value_or(
                std::atan2(end.y() - resolved.y(), end.x() - resolved.x()) + M_PI / 2);
            anchors.bar = *anchors.end + 11 * std::max(strokeScale, 0.35) *
                                             QPointF(std::cos(angle), std::sin(angle));
        }
    } else if (selection.kind == PlayDiagramSelectionKind::pass) {
        const PlayPass* pass = nullptr;
        for (const PlayPass& candidate : step.passes) {
            if (candidate.id == selection.id) {
                pass = &candidate;
                break;
            }
        }
        if (!pass)
            return anchors;
        const PlayPassEndpoints ends = playDiagramPassDrawEndpoints(step, *pass, sizing);
        anchors.start = square.canvasPoint(ends.from);
        anchors.end = square.canvasPoint(ends.to);
    } else {
        return anchors;
    }
    anchors.originMenu = originMenuPoint(*anchors.start, *anchors.end);
    return anchors;
}
