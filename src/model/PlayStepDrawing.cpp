#include "model/PlayStepDrawing.h"

#include "model/PointGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinimumChord = 0.002;
constexpr double kCurvatureThreshold = 0.022;
constexpr double kTolerance = 1e-9;
constexpr double kOwnerRadius = 0.08;
constexpr double kScreenSnapRadius = 0.05;

QPointF clampedToCourt(QPointF p)
{
    return QPointF(std::clamp(p.x(), 0.0, 1.0), std::clamp(p.y(), 0.0, 1.0));
}

template <class Stroke> Stroke finishStroke(const PlayStep& step, Stroke stroke, bool continuing)
{
    if (!stroke.playerId) {
        const QPointF p0 = step.resolvedStrokeStart(stroke);
        const PlayPlayer* nearest = nullptr;
        double nearestDistance = 0.0;
        for (const PlayPlayer& player : step.players) {
            const double d = vectorLength(player.position() - p0);
            if (!nearest || d < nearestDistance) {
                nearest = &player;
                nearestDistance = d;
            }
        }
        if (nearest && nearestDistance <= kOwnerRadius)
            stroke.playerId = nearest->id;
    }
    const PlayPlayer* owner = stroke.playerId ? step.player(*stroke.playerId) : nullptr;
    if (!stroke.continuesFrom && !continuing && owner) {
        stroke.fromNormX = owner->normX;
        stroke.fromNormY = owner->normY;
    }
    // A continuing stroke is drawn from its own start (the end it continues), as the preview was.
    const QPointF start = continuing ? stroke.storedStart() : step.resolvedStrokeStart(stroke);
    const QPointF end =
        drawnStrokeEndClearance(step, stroke.storedEnd(), start, stroke.playerId);
    stroke.toNormX = end.x();
    stroke.toNormY = end.y();
    return stroke;
}

template <class Stroke, class AppendChained>
void insertRunningStroke(PlayStep& step, const Stroke& draft,
                         const std::optional<PlayDiagramStrokeLink>& chainAnchor,
                         const std::optional<PlayDiagramStrokeLink>& pickAndRollAnchor,
                         QList<Stroke>& list, AppendChained appendChained)
{
    std::optional<PlayScreenPathHit> snap;
    if (!chainAnchor && !pickAndRollAnchor)
        snap = step.nearestScreenPath(draft.storedStart(), kScreenSnapRadius);
    const bool continuing = chainAnchor || pickAndRollAnchor || snap;
    const Stroke stroke = finishStroke(step, draft, continuing);
    if (chainAnchor)
        appendChained(stroke, *chainAnchor, std::nullopt);
    else if (pickAndRollAnchor)
        appendChained(stroke, *pickAndRollAnchor, stroke.storedStart());
    else if (snap)
        appendChained(stroke, snap->link, snap->point);
    else {
        if (stroke.playerId)
            step.removePlayerStrokes(*stroke.playerId, false);
        list.append(stroke);
    }
}

} // namespace

PlayDrawnStrokeShape drawnStrokeShape(QPointF start, QPointF end, const QList<QPointF>& samples)
{
    const QPointF chord = end - start;
    const double chordLength = vectorLength(chord);
    if (!(chordLength > kMinimumChord) || samples.isEmpty())
        return {};
    const double squared = chordLength * chordLength;
    std::optional<QPointF> best;
    double bestDeviation = 0.0;
    for (const QPointF& sample : samples) {
        const QPointF offset = sample - start;
        const double t =
            std::clamp((offset.x() * chord.x() + offset.y() * chord.y()) / squared, 0.0, 1.0);
        const double deviation = vectorLength(sample - (start + t * chord));
        if (deviation > bestDeviation) {
            best = sample;
            bestDeviation = deviation;
        }
    }
    if (best && bestDeviation >= kCurvatureThreshold)
        return {PlayPathStyle::curved, best};
    return {};
}

QPointF drawnStrokeEndClearance(const PlayStep& step, QPointF end, QPointF start,
                                const std::optional<QUuid>& skippedPlayerId)
{
    const double r = kDrawnStrokePlayerRadius;
    QPointF e = end;
    for (const PlayPlayer& player : step.players) {
        if (skippedPlayerId && player.id == *skippedPlayerId)
            continue;
        const QPointF c = player.position();
        const double fromCentre = vectorLength(e - c);
        if (fromCentre >= r - kTolerance)
            continue;
        const double ds = vectorLength(c - start);
        if (ds <= kTolerance) {
            e = fromCentre <= kTolerance ? clampedToCourt(QPointF(c.x() + r, c.y()))
                                         : clampedToCourt(c + (e - c) * (r / fromCentre));
            continue;
        }
        const QPointF u = (c - start) / ds;
        const QPointF k = c - u * r;
        const QPointF toK = k - start;
        e = (u.x() * toK.x() + u.y() * toK.y()) >= 0 ? clampedToCourt(k) : clampedToCourt(start);
    }
    return e;
}

PlayMovement finishDrawnStroke(const PlayStep& step, PlayMovement stroke, bool continuing)
{
    return finishStroke(step, std::move(stroke), continuing);
}

PlayDribble finishDrawnStroke(const PlayStep& step, PlayDribble stroke, bool continuing)
{
    return finishStroke(step, std::move(stroke), continuing);
}

PlayScreen finishDrawnStroke(const PlayStep& step, PlayScreen stroke, bool continuing)
{
    return finishStroke(step, std::move(stroke), continuing);
}

void insertDrawnMovement(PlayStep& step, const PlayMovement& draft,
                         const std::optional<PlayDiagramStrokeLink>& chainAnchor,
                         const std::optional<PlayDiagramStrokeLink>& pickAndRollAnchor)
{
    insertRunningStroke(step, draft, chainAnchor, pickAndRollAnchor, step.movements,
                        [&step](const PlayMovement& stroke, const PlayDiagramStrokeLink& link,
                                const std::optional<QPointF>& start) {
                            step.appendChainedMovement(stroke, link, start);
                        });
}

void insertDrawnDribble(PlayStep& step, const PlayDribble& draft,
                        const std::optional<PlayDiagramStrokeLink>& chainAnchor,
                        const std::optional<PlayDiagramStrokeLink>& pickAndRollAnchor)
{
    insertRunningStroke(step, draft, chainAnchor, pickAndRollAnchor, step.dribbles,
                        [&step](const PlayDribble& stroke, const PlayDiagramStrokeLink& link,
                                const std::optional<QPointF>& start) {
                            step.appendChainedDribble(stroke, link, start);
                        });
}

void insertDrawnScreen(PlayStep& step, const PlayScreen& draft,
                       const std::optional<PlayDiagramStrokeLink>& chainAnchor)
{
    const PlayScreen screen = finishStroke(step, draft, false);
    if (chainAnchor) {
        step.appendChainedScreen(screen, *chainAnchor);
        return;
    }
    if (screen.playerId)
        step.removePlayerStrokes(*screen.playerId, true);
    step.screens.append(screen);
}

void setZoneVertex(PlayStep& step, const QUuid& zoneId, int index, QPointF point)
{
    for (PlayZone& zone : step.zones) {
        if (zone.id != zoneId)
            continue;
        if (index < 0 || index >= zone.vertices.size())
            return;
        zone.vertices[index] = {std::clamp(point.x(), 0.0, 1.0), std::clamp(point.y(), 0.0, 1.0)};
        return;
    }
}

void anchorStrokeToPlayer(PlayStep& step, const PlayDiagramSelection& selection,
                          const QUuid& playerId)
{
    const auto others = [&](const auto& stroke) {
        return stroke.playerId == playerId && stroke.id != selection.id;
    };
    switch (selection.kind) {
    case PlayDiagramSelectionKind::movement:
        step.movements.removeIf(others);
        break;
    case PlayDiagramSelectionKind::screen:
        step.screens.removeIf(others);
        break;
    case PlayDiagramSelectionKind::dribble:
        step.dribbles.removeIf(others);
        break;
    default:
        break;
    }
    step.anchorStrokeStart(selection, playerId);
}
