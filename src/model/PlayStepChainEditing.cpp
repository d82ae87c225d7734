#include "model/PlayStep.h"

#include "model/PlayPathGeometry.h"

#include <QSet>

#include <cmath>

namespace {

template <class Stroke> void removeStrokesWithId(QList<Stroke>& strokes, const QUuid& id)
{
    strokes.removeIf([&](const Stroke& stroke) { return stroke.id == id; });
}

template <class Stroke> void removeStrokesIn(QList<Stroke>& strokes, const QSet<QUuid>& ids)
{
    strokes.removeIf([&](const Stroke& stroke) { return ids.contains(stroke.id); });
}

template <class Stroke>
void collectPlayerStrokes(const QList<Stroke>& strokes, const QUuid& playerId, QSet<QUuid>& ids)
{
    for (const auto& stroke : strokes) {
        if (stroke.playerId == playerId)
            ids.insert(stroke.id);
    }
}

// Adds the strokes that continue a stroke in `ids`; true when something was added.
template <class Stroke> bool collectContinuations(const QList<Stroke>& strokes, QSet<QUuid>& ids)
{
    bool added = false;
    for (const auto& stroke : strokes) {
        if (stroke.continuesFrom && ids.contains(stroke.continuesFrom->id) &&
            !ids.contains(stroke.id)) {
            ids.insert(stroke.id);
            added = true;
        }
    }
    return added;
}

} // namespace

void PlayStep::removeContinuation(const PlayDiagramStrokeLink& link)
{
    const auto next = continuation(link);
    if (!next)
        return;
    switch (next->kind) {
    case PlayDiagramStrokeLinkKind::movement:
        removeStrokesWithId(movements, next->id);
        break;
    case PlayDiagramStrokeLinkKind::screen:
        removeStrokesWithId(screens, next->id);
        break;
    case PlayDiagramStrokeLinkKind::dribble:
        removeStrokesWithId(dribbles, next->id);
        break;
    }
}

void PlayStep::appendChainedScreen(PlayScreen screen, const PlayDiagramStrokeLink& link)
{
    removeContinuation(link);
    screen.continuesFrom = link;
    if (const auto end = linkedStrokeEndPoint(link)) {
        screen.fromNormX = end->x();
        screen.fromNormY = end->y();
    }
    if (!screen.playerId)
        screen.playerId = playerIdOfStroke(link);
    screens.append(screen);
}

namespace {

// The shared steps of appending a movement or a dribble after `link`.
void chainRunningStroke(PlayStep& step, PlayDiagramDirectedStroke& stroke,
                        const PlayDiagramStrokeLink& link, const std::optional<QPointF>& start)
{
    step.removeContinuation(link);
    stroke.continuesFrom = link;
    const std::optional<QPointF> from = start ? start : step.linkedStrokeEndPoint(link);
    if (from) {
        stroke.fromNormX = from->x();
        stroke.fromNormY = from->y();
    }
    // A run after a screen belongs to the screen's player, always.
    if (link.kind == PlayDiagramStrokeLinkKind::screen || !stroke.playerId)
        stroke.playerId = step.playerIdOfStroke(link);
}

} // namespace

void PlayStep::appendChainedMovement(PlayMovement movement, const PlayDiagramStrokeLink& link,
                                     const std::optional<QPointF>& start)
{
    chainRunningStroke(*this, movement, link, start);
    movements.append(movement);
}

void PlayStep::appendChainedDribble(PlayDribble dribble, const PlayDiagramStrokeLink& link,
                                    const std::optional<QPointF>& start)
{
    chainRunningStroke(*this, dribble, link, start);
    dribbles.append(dribble);
}

void PlayStep::removePlayerStrokes(const QUuid& playerId, bool includingScreens)
{
    QSet<QUuid> ids;
    collectPlayerStrokes(movements, playerId, ids);
    collectPlayerStrokes(dribbles, playerId, ids);
    if (includingScreens)
        collectPlayerStrokes(screens, playerId, ids);
    // Each pass adds an id or ends the loop, so the closure ends.
    bool added = true;
    while (added) {
        added = collectContinuations(movements, ids);
        added = collectContinuations(screens, ids) || added;
        added = collectContinuations(dribbles, ids) || added;
    }
    removeStrokesIn(movements, ids);
    removeStrokesIn(screens, ids);
    removeStrokesIn(dribbles, ids);
}

std::optional<PlayScreenPathHit> PlayStep::nearestScreenPath(QPointF point,
                                                             double maxDistance) const
{
    std::optional<PlayScreenPathHit> best;
    double bestDistance = 0.0;
    for (const auto& screen : screens) {
        const auto link = PlayDiagramStrokeLink::screen(screen.id);
        const auto closest = closestPointOnPolyline(pathPoints(link), point);
        if (!(closest.distance <= maxDistance))
            continue;
        if (!best || closest.distance < bestDistance) {
            best = PlayScreenPathHit{link, closest.point};
            bestDistance = closest.distance;
        }
    }
    return best;
}

std::optional<QUuid> PlayStep::playerWithStrokeEndNear(QPointF point, double maxDistance,
                                                       const std::optional<QUuid>& excluded) const
{
    std::optional<QUuid> best;
    double bestDistance = 0.0;
    const auto visit = [&](const auto& strokes) {
        for (const auto& stroke : strokes) {
            if (!stroke.playerId || (excluded && stroke.playerId == excluded))
                continue;
            const double d = std::hypot(point.x() - stroke.toNormX, point.y() - stroke.toNormY);
            if (!(d <= maxDistance))
                continue;
            if (!best || d < bestDistance) {
                best = stroke.playerId;
                bestDistance = d;
            }
        }
    };
    visit(dribbles);
    visit(movements);
    visit(screens);
    return best;
}
