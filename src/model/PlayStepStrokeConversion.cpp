#include "model/PlayStep.h"

#include "model/PlayStepSupport.h"

#include <cmath>

// Turning a drawn stroke into another kind: taken apart into a payload, removed, and built
// again as the new kind with the same id.

namespace {

template <class Stroke> Stroke strokeFromPayload(const PlayDiagramStrokePayload& payload)
{
    Stroke stroke;
    stroke.id = payload.id;
    stroke.playerId = payload.playerId;
    stroke.continuesFrom = payload.continuesFrom;
    stroke.fromNormX = payload.fromNormX;
    stroke.fromNormY = payload.fromNormY;
    stroke.toNormX = payload.toNormX;
    stroke.toNormY = payload.toNormY;
    stroke.pathStyle = payload.pathStyle;
    stroke.midNormX = payload.midNormX;
    stroke.midNormY = payload.midNormY;
    stroke.colorHex = payload.colorHex;
    return stroke;
}

std::optional<PlayDiagramStrokeLinkKind> linkKind(PlayDiagramStrokeKind kind)
{
    switch (kind) {
    case PlayDiagramStrokeKind::movement:
        return PlayDiagramStrokeLinkKind::movement;
    case PlayDiagramStrokeKind::screen:
        return PlayDiagramStrokeLinkKind::screen;
    case PlayDiagramStrokeKind::dribble:
        return PlayDiagramStrokeLinkKind::dribble;
    case PlayDiagramStrokeKind::pass:
        return std::nullopt;
    }
    return std::nullopt;
}

// The strokes that continue the stroke with this id: they follow it to its new kind, or, when
// it became a pass (which nothing continues), are freed where they are drawn: link and anchor
// dropped, their drawn start stored, as detachStrokeStart frees a start.
void relinkFollowers(PlayStep& step, const QUuid& id, PlayDiagramStrokeKind newKind,
                     QPointF drawnStart)
{
    const auto kind = linkKind(newKind);
    const auto relink = [&](auto& strokes) {
        for (auto& stroke : strokes) {
            if (!stroke.continuesFrom || stroke.continuesFrom->id != id || stroke.id == id)
                continue;
            if (kind) {
                stroke.continuesFrom = PlayDiagramStrokeLink{*kind, id};
            } else {
                stroke.continuesFrom.reset();
                stroke.playerId.reset();
                stroke.fromNormX = drawnStart.x();
                stroke.fromNormY = drawnStart.y();
            }
        }
    };
    relink(step.movements);
    relink(step.screens);
    relink(step.dribbles);
}

} // namespace

std::optional<PlayDiagramStrokePayload>
PlayStep::strokePayload(const PlayDiagramSelection& selection) const
{
    PlayDiagramStrokePayload payload;
    if (const auto link = strokeLinkOfSelection(selection)) {
        const PlayDiagramDirectedStroke* stroke = linkedStroke(*link);
        if (!stroke)
            return std::nullopt;
        const QPointF start = resolvedStrokeStart(*stroke);
        payload.id = stroke->id;
        payload.fromNormX = start.x();
        payload.fromNormY = start.y();
        payload.toNormX = stroke->toNormX;
        payload.toNormY = stroke->toNormY;
        payload.pathStyle = stroke->pathStyle;
        payload.midNormX = stroke->midNormX;
        payload.midNormY = stroke->midNormY;
        payload.colorHex = stroke->colorHex;
        payload.playerId = stroke->playerId;
        payload.continuesFrom = stroke->continuesFrom;
        if (link->kind != PlayDiagramStrokeLinkKind::dribble)
            payload.fromPlayerId = stroke->playerId;
        payload.toPlayerId = nearestPlayerId(stroke->storedEnd(), stroke->playerId);
        return payload;
    }
    if (selection.kind != PlayDiagramSelectionKind::pass)
        return std::nullopt;
    const PlayPass* pass = firstWithId(passes, selection.id);
    if (!pass)
        return std::nullopt;
    const PlayPassEndpoints ends = resolvedPassEndpoints(*pass);
    payload.id = pass->id;
    payload.fromNormX = ends.from.x();
    payload.fromNormY = ends.from.y();
    payload.toNormX = ends.to.x();
    payload.toNormY = ends.to.y();
    payload.colorHex = pass->colorHex;
    payload.playerId = pass->fromPlayerId;
    payload.fromPlayerId = pass->fromPlayerId;
    payload.toPlayerId = pass->toPlayerId;
    return payload;
}

PlayDiagramSelection PlayStep::insertStroke(const PlayDiagramStrokePayload& payload,
                                            PlayDiagramStrokeKind kind)
{
    switch (kind) {
    case PlayDiagramStrokeKind::screen:
        if (payload.playerId)
            removePlayerStrokes(*payload.playerId, true);
        screens.append(strokeFromPayload<PlayScreen>(payload));
        return PlayDiagramSelection::screen(payload.id);
    case PlayDiagramStrokeKind::movement:
        if (payload.playerId)
            removePlayerStrokes(*payload.playerId, false);
        movements.append(strokeFromPayload<PlayMovement>(payload));
        return PlayDiagramSelection::movement(payload.id);
    case PlayDiagramStrokeKind::dribble:
        if (payload.playerId)
            removePlayerStrokes(*payload.playerId, false);
        dribbles.append(strokeFromPayload<PlayDribble>(payload));
        return PlayDiagramSelection::dribble(payload.id);
    case PlayDiagramStrokeKind::pass:
        break;
    }
    PlayPass pass;
    pass.id = payload.id;
    pass.fromNormX = payload.fromNormX;
    pass.fromNormY = payload.fromNormY;
    pass.toNormX = payload.toNormX;
    pass.toNormY = payload.toNormY;
    pass.colorHex = payload.colorHex;
    pass.fromPlayerId =
        payload.fromPlayerId
            ? payload.fromPlayerId
            : nearestPlayerId(QPointF(payload.fromNormX, payload.fromNormY), std::nullopt);
    pass.toPlayerId =
        payload.toPlayerId
            ? payload.toPlayerId
            : nearestPlayerId(QPointF(payload.toNormX, payload.toNormY), payload.fromPlayerId);
    passes.append(pass);
    return PlayDiagramSelection::pass(payload.id);
}

std::optional<QUuid> PlayStep::nearestPlayerId(QPointF point,
                                               const std::optional<QUuid>& excluding) const
{
    const PlayPlayer* best = nullptr;
    double bestDistance = 0.0;
    for (const PlayPlayer& candidate : players) {
        const double d = std::hypot(candidate.normX - point.x(), candidate.normY - point.y());
        if (!best || d < bestDistance) {
            best = &candidate;
            bestDistance = d;
        }
    }
    if (!best || (excluding && best->id == *excluding) || !(bestDistance <= 0.06))
        return std::nullopt;
    return best->id;
}

std::optional<PlayDiagramSelection> PlayStep::convertStroke(const PlayDiagramSelection& selection,
                                                            PlayDiagramStrokeKind kind)
{
    const auto payload = strokePayload(selection);
    if (!payload)
        return std::nullopt;
    removeElement(selection);
    const PlayDiagramSelection converted = insertStroke(*payload, kind);
    // The stroke's drawn end is where its followers start.
    relinkFollowers(*this, payload->id, kind, QPointF(payload->toNormX, payload->toNormY));
    return converted;
}
