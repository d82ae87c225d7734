#include "model/PlayStep.h"

#include "model/PlayPathGeometry.h"
#include "model/PointGeometry.h"

#include <QSet>

#include <cmath>

namespace {

// Movements, then screens, then dribbles: the scan order of every chain query.
template <class Visit> bool scanStrokes(const PlayStep& step, Visit&& visit)
{
    for (const auto& stroke : step.movements) {
        if (visit(stroke, PlayDiagramStrokeLinkKind::movement))
            return true;
    }
    for (const auto& stroke : step.screens) {
        if (visit(stroke, PlayDiagramStrokeLinkKind::screen))
            return true;
    }
    for (const auto& stroke : step.dribbles) {
        if (visit(stroke, PlayDiagramStrokeLinkKind::dribble))
            return true;
    }
    return false;
}

} // namespace

std::optional<PlayDiagramStrokeLink> PlayStep::chainAnchor(const QUuid& playerId) const
{
    std::optional<PlayDiagramStrokeLink> anchor;
    scanStrokes(*this,
                [&](const PlayDiagramDirectedStroke& stroke, PlayDiagramStrokeLinkKind kind) {
                    if (stroke.playerId != playerId)
                        return false;
                    if (stroke.continuesFrom && linkedStroke(*stroke.continuesFrom))
                        return false;
                    anchor = PlayDiagramStrokeLink{kind, stroke.id};
                    return true;
                });
    return anchor;
}

std::optional<PlayDiagramStrokeLink> PlayStep::continuation(const PlayDiagramStrokeLink& link) const
{
    // Only ids are compared: a link of the wrong case still joins the walk.
    std::optional<PlayDiagramStrokeLink> next;
    scanStrokes(*this,
                [&](const PlayDiagramDirectedStroke& stroke, PlayDiagramStrokeLinkKind kind) {
                    if (!stroke.continuesFrom || stroke.continuesFrom->id != link.id)
                        return false;
                    next = PlayDiagramStrokeLink{kind, stroke.id};
                    return true;
                });
    return next;
}

bool PlayStep::hasContinuation(const PlayDiagramStrokeLink& link) const
{
    return continuation(link).has_value();
}

QList<PlayDiagramStrokeLink> PlayStep::strokeChain(const QUuid& playerId) const
{
    const auto anchor = chainAnchor(playerId);
    if (!anchor)
        return {};
    QList<PlayDiagramStrokeLink> chain{*anchor};
    QSet<PlayDiagramStrokeLink> visited{*anchor};
    while (const auto next = continuation(chain.last())) {
        if (visited.contains(*next))
            break;
        visited.insert(*next);
        chain.append(*next);
    }
    return chain;
}

QList<QPointF> PlayStep::pathPoints(const PlayDiagramStrokeLink& link) const
{
    const PlayDiagramDirectedStroke* stroke = linkedStroke(link);
    if (!stroke)
        return {};
    const QPointF start = resolvedStrokeStart(*stroke);
    const QPointF end = stroke->storedEnd();
    return strokePathPoints(stroke->pathStyle, stroke->middlePoint(), kStrokePathSampleCount, start,
                            end);
}

QList<QPointF> PlayStep::chainPathPoints(const QUuid& playerId) const
{
    QList<QPointF> joined;
    for (const auto& link : strokeChain(playerId)) {
        const QList<QPointF> points = pathPoints(link);
        if (points.isEmpty())
            continue;
        if (joined.isEmpty())
            joined = points;
        else if (pointDistance(joined.last(), points.first()) < 0.002)
            joined.append(points.mid(1));
        else
            joined.append(points);
    }
    return joined;
}

std::optional<QPointF> PlayStep::farthestStrokeEnd(const PlayPlayer& anchorPlayer) const
{
    const QPointF position = anchorPlayer.position();
    std::optional<QPointF> best;
    double bestDistance = 0.0;
    const auto consider = [&](QPointF candidate) {
        const double d = pointDistance(candidate, position);
        if (!best || d > bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    };
    const auto visitOwn = [&](const auto& strokes) {
        for (const auto& stroke : strokes) {
            if (stroke.playerId == anchorPlayer.id)
                consider(stroke.storedEnd());
        }
    };
    const auto visitFree = [&](const auto& strokes) {
        for (const auto& stroke : strokes) {
            if (stroke.playerId)
                continue;
            std::optional<QPointF> start;
            if (stroke.continuesFrom)
                start = linkedStrokeEndPoint(*stroke.continuesFrom);
            if (pointDistance(start.value_or(stroke.storedStart()), position) <= 0.08)
                consider(stroke.storedEnd());
        }
    };
    visitOwn(dribbles);
    visitOwn(movements);
    visitOwn(screens);
    visitFree(dribbles);
    visitFree(movements);
    visitFree(screens);
    return best;
}

std::optional<QPointF> PlayStep::playerEndPoint(const QUuid& playerId) const
{
    const PlayPlayer* found = player(playerId);
    if (!found)
        return std::nullopt;
    const auto chain = strokeChain(playerId);
    if (!chain.isEmpty()) {
        if (const auto end = linkedStrokeEndPoint(chain.last()))
            return end;
    }
    if (const auto end = farthestStrokeEnd(*found))
        return end;
    return found->position();
}
