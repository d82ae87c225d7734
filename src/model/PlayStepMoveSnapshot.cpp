#include "model/PlayStep.h"

#include "model/PlayStepSupport.h"

#include <cmath>

// Dragging a selection: its geometry is captured once and applied afresh with the total offset
// on every change of the drag.

namespace {

QPointF moved(QPointF p, QPointF delta)
{
    return {unitClamp(p.x() + delta.x()), unitClamp(p.y() + delta.y())};
}

template <class Stroke>
void captureStroke(const PlayStep& step, const QList<Stroke>& strokes, const QUuid& id,
                   QHash<QUuid, PlayDiagramMoveSnapshot::StrokeGeometry>& into,
                   QList<QUuid>& attached)
{
    const Stroke* stroke = firstWithId(strokes, id);
    if (!stroke)
        return;
    into.insert(id,
                {step.resolvedStrokeStart(*stroke), stroke->storedEnd(), stroke->middlePoint()});
    if (stroke->playerId)
        attached.append(*stroke->playerId);
}

template <class Stroke>
void applyStrokes(QList<Stroke>& strokes,
                  const QHash<QUuid, PlayDiagramMoveSnapshot::StrokeGeometry>& geometry,
                  QPointF delta)
{
    for (auto it = geometry.cbegin(); it != geometry.cend(); ++it) {
        Stroke* stroke = firstWithId(strokes, it.key());
        if (!stroke)
            continue;
        const QPointF from = moved(it->from, delta);
        const QPointF to = moved(it->to, delta);
        stroke->fromNormX = from.x();
        stroke->fromNormY = from.y();
        stroke->toNormX = to.x();
        stroke->toNormY = to.y();
        if (it->mid) {
            const QPointF mid = moved(*it->mid, delta);
            stroke->midNormX = mid.x();
            stroke->midNormY = mid.y();
        }
    }
}

} // namespace

PlayDiagramMoveSnapshot
PlayStep::makeMoveSnapshot(const QSet<PlayDiagramSelection>& selection) const
{
    PlayDiagramMoveSnapshot snapshot;
    QList<QUuid> attached;
    for (const PlayDiagramSelection& element : selection) {
        const QUuid& id = element.id;
        switch (element.kind) {
        case PlayDiagramSelectionKind::player:
            if (const PlayPlayer* found = player(id))
                snapshot.players.insert(id, found->position());
            break;
        case PlayDiagramSelectionKind::movement:
            captureStroke(*this, movements, id, snapshot.movements, attached);
            break;
        case PlayDiagramSelectionKind::screen:
            captureStroke(*this, screens, id, snapshot.screens, attached);
            break;
        case PlayDiagramSelectionKind::dribble:
            captureStroke(*this, dribbles, id, snapshot.dribbles, attached);
            break;
        case PlayDiagramSelectionKind::pass:
            if (const PlayPass* pass = firstWithId(passes, id)) {
                const PlayPassEndpoints ends = resolvedPassEndpoints(*pass);
                snapshot.passes.insert(id, {ends.from, ends.to});
                if (pass->fromPlayerId)
                    attached.append(*pass->fromPlayerId);
                if (pass->toPlayerId)
                    attached.append(*pass->toPlayerId);
            }
            break;
        case PlayDiagramSelectionKind::handoff:
            if (const PlayHandoff* handoff = firstWithId(handoffs, id))
                snapshot.handoffs.insert(id, handoff->position());
            break;
        case PlayDiagramSelectionKind::zone:
            if (const PlayZone* zone = firstWithId(zones, id)) {
                QList<QPointF> vertices;
                for (const PlayZoneVertex& vertex : zone->vertices)
                    vertices.append(QPointF(vertex.normX, vertex.normY));
                snapshot.zones.insert(id, vertices);
            }
            break;
        case PlayDiagramSelectionKind::text:
            if (const PlayTextAnnotation* text = firstWithId(texts, id))
                snapshot.texts.insert(id, QPointF(text->normX, text->normY));
            break;
        }
    }
    for (const QUuid& id : attached) {
        if (snapshot.players.contains(id))
            continue;
        if (const PlayPlayer* found = player(id))
            snapshot.players.insert(id, found->position());
    }
    return snapshot;
}

void PlayStep::applyMoveSnapshot(const PlayDiagramMoveSnapshot& snapshot, QPointF delta)
{
    // An offset that is not a finite point would write unreadable positions.
    if (!std::isfinite(delta.x()) || !std::isfinite(delta.y()))
        return;
    for (auto it = snapshot.players.cbegin(); it != snapshot.players.cend(); ++it) {
        PlayPlayer* moving = firstWithId(players, it.key());
        if (!moving)
            continue;
        QPointF q = moved(*it, delta);
        for (const PlayPlayer& other : std::as_const(players)) {
            if (other.id == it.key() || snapshot.players.contains(other.id))
                continue;
            const QPointF o = other.position();
            const double d = std::hypot(q.x() - o.x(), q.y() - o.y());
            if (!(d < kTokenClearance))
                continue;
            if (d <= 1e-9)
                q = QPointF(unitClamp(o.x() + kTokenClearance), unitClamp(o.y()));
            else
                q = QPointF(unitClamp(o.x() + (q.x() - o.x()) * kTokenClearance / d),
                            unitClamp(o.y() + (q.y() - o.y()) * kTokenClearance / d));
        }
        moving->normX = q.x();
        moving->normY = q.y();
    }
    applyStrokes(movements, snapshot.movements, delta);
    applyStrokes(screens, snapshot.screens, delta);
    applyStrokes(dribbles, snapshot.dribbles, delta);
    for (auto it = snapshot.passes.cbegin(); it != snapshot.passes.cend(); ++it) {
        PlayPass* pass = firstWithId(passes, it.key());
        if (!pass)
            continue;
        const QPointF from = moved(it->from, delta);
        const QPointF to = moved(it->to, delta);
        pass->fromNormX = from.x();
        pass->fromNormY = from.y();
        pass->toNormX = to.x();
        pass->toNormY = to.y();
    }
    for (auto it = snapshot.handoffs.cbegin(); it != snapshot.handoffs.cend(); ++it) {
        PlayHandoff* handoff = firstWithId(handoffs, it.key());
        if (!handoff)
            continue;
        const QPointF at = moved(*it, delta);
        handoff->normX = at.x();
        handoff->normY = at.y();
        // The pair the hand-off tool would choose at the new place (ball holder first).
        if (const auto pair = suggestedHandoff(at)) {
            handoff->fromPlayerId = pair->fromPlayerId;
            handoff->toPlayerId = pair->toPlayerId;
        }
    }
    for (auto it = snapshot.zones.cbegin(); it != snapshot.zones.cend(); ++it) {
        PlayZone* zone = firstWithId(zones, it.key());
        if (!zone || it->size() != 4)
            continue;
        QList<PlayZoneVertex> vertices;
        for (const QPointF& vertex : *it) {
            const QPointF at = moved(vertex, delta);
            vertices.append({at.x(), at.y()});
        }
        zone->vertices = vertices;
    }
    for (auto it = snapshot.texts.cbegin(); it != snapshot.texts.cend(); ++it) {
        PlayTextAnnotation* text = firstWithId(texts, it.key());
        if (!text)
            continue;
        const QPointF at = moved(*it, delta);
        text->normX = at.x();
        text->normY = at.y();
    }
}
