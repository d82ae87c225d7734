#include "model/PlayStep.h"

#include "model/PlayStepSupport.h"
#include "model/PointGeometry.h"

#include <cmath>

// Handle drags of a selected stroke: its start, end, bend point and screen bar, and the players
// its ends are tied to. Pointers are court units.

namespace {

constexpr double kStartSnap = 0.07;
constexpr double kPassReceiverSnap = 0.08;
constexpr double kTokenEntered = 0.07090908990909092;
constexpr double kSamePoint = 1e-9;

QPointF unitClampPoint(QPointF p)
{
    return {unitClamp(p.x()), unitClamp(p.y())};
}

// The first player nearest the point; later ones win only when strictly nearer.
const PlayPlayer* nearestPlayer(const QList<PlayPlayer>& players, QPointF point)
{
    const PlayPlayer* best = nullptr;
    double bestDistance = 0.0;
    for (const PlayPlayer& candidate : players) {
        const double d = pointDistance(candidate.position(), point);
        if (!best || d < bestDistance) {
            best = &candidate;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace

namespace {

PlayDiagramDirectedStroke* mutableStroke(PlayStep& step, const PlayDiagramSelection& selection)
{
    switch (selection.kind) {
    case PlayDiagramSelectionKind::movement:
        return firstWithId(step.movements, selection.id);
    case PlayDiagramSelectionKind::screen:
        return firstWithId(step.screens, selection.id);
    case PlayDiagramSelectionKind::dribble:
        return firstWithId(step.dribbles, selection.id);
    default:
        return nullptr;
    }
}

PlayPass* mutablePass(PlayStep& step, const PlayDiagramSelection& selection)
{
    if (selection.kind != PlayDiagramSelectionKind::pass)
        return nullptr;
    return firstWithId(step.passes, selection.id);
}

} // namespace

std::optional<QUuid> PlayStep::strokeStartPlayerId(const PlayDiagramSelection& selection) const
{
    if (const auto link = strokeLinkOfSelection(selection)) {
        if (const PlayDiagramDirectedStroke* stroke = linkedStroke(*link))
            return stroke->playerId;
        return std::nullopt;
    }
    if (selection.kind == PlayDiagramSelectionKind::pass) {
        if (const PlayPass* pass = firstWithId(passes, selection.id))
            return pass->fromPlayerId;
    }
    return std::nullopt;
}

std::optional<QUuid> PlayStep::passTargetPlayerId(const PlayDiagramSelection& selection) const
{
    if (selection.kind != PlayDiagramSelectionKind::pass)
        return std::nullopt;
    if (const PlayPass* pass = firstWithId(passes, selection.id))
        return pass->toPlayerId;
    return std::nullopt;
}

void PlayStep::anchorStrokeStart(const PlayDiagramSelection& selection, const QUuid& playerId)
{
    const PlayPlayer* anchor = player(playerId);
    if (!anchor)
        return;
    const QPointF position = anchor->position();
    if (PlayDiagramDirectedStroke* stroke = mutableStroke(*this, selection)) {
        stroke->playerId = playerId;
        stroke->fromNormX = position.x();
        stroke->fromNormY = position.y();
    } else if (selection.kind == PlayDiagramSelectionKind::pass) {
        const QPointF start = playerEndPoint(playerId).value_or(position);
        if (PlayPass* pass = mutablePass(*this, selection)) {
            pass->fromPlayerId = playerId;
            pass->fromNormX = start.x();
            pass->fromNormY = start.y();
        }
    }
}

void PlayStep::detachStrokeStart(const PlayDiagramSelection& selection)
{
    if (PlayDiagramDirectedStroke* stroke = mutableStroke(*this, selection)) {
        const QPointF start = resolvedStrokeStart(*stroke);
        stroke->playerId.reset();
        stroke->fromNormX = start.x();
        stroke->fromNormY = start.y();
    } else if (selection.kind == PlayDiagramSelectionKind::pass) {
        const PlayPass* found = firstWithId(std::as_const(passes), selection.id);
        if (!found)
            return;
        const QPointF start = resolvedPassEndpoints(*found).from;
        PlayPass* pass = mutablePass(*this, selection);
        pass->fromPlayerId.reset();
        pass->fromNormX = start.x();
        pass->fromNormY = start.y();
    }
}

void PlayStep::moveStrokeStart(const PlayDiagramSelection& selection, double x, double y)
{
    // A pointer that is not a finite point would make the play unwritable: ignored.
    if (!isFinitePoint(QPointF(x, y)))
        return;
    const QPointF q(x, y);
    const std::optional<QUuid> receiver = passTargetPlayerId(selection);
    if (const PlayPlayer* nearest = nearestPlayer(players, q)) {
        if (nearest->id != receiver && pointDistance(nearest->position(), q) <= kStartSnap) {
            anchorStrokeStart(selection, nearest->id);
            return;
        }
    }
    if (PlayDiagramDirectedStroke* stroke = mutableStroke(*this, selection)) {
        stroke->fromNormX = x;
        stroke->fromNormY = y;
        stroke->playerId.reset();
    } else if (PlayPass* pass = mutablePass(*this, selection)) {
        pass->fromNormX = x;
        pass->fromNormY = y;
        pass->fromPlayerId.reset();
    }
}

namespace {

// The dropped end kept off the tokens of the players the stroke does not start from.
QPointF strokeEndClearOfTokens(const QList<PlayPlayer>& players,
                               const std::optional<QUuid>& ownerId, QPointF start, QPointF end)
{
    const QPointF clampedStart = unitClampPoint(start);
    for (const PlayPlayer& other : players) {
        if (ownerId && other.id == *ownerId)
            continue;
        const QPointF centre = other.position();
        const double d = pointDistance(end, centre);
        if (!(d < kTokenEntered))
            continue;
        const QPointF v = centre - start;
        const double length = std::hypot(v.x(), v.y());
        if (length > kSamePoint) {
            const QPointF u = v / length;
            const QPointF rim = centre - u * kTokenClearance;
            const QPointF towardsRim = rim - start;
            end = u.x() * towardsRim.x() + u.y() * towardsRim.y() >= 0 ? unitClampPoint(rim)
                                                                       : clampedStart;
        } else if (d > kSamePoint) {
            end = unitClampPoint(centre + (end - centre) * (kTokenClearance / d));
        } else {
            end = unitClampPoint(QPointF(centre.x() + kTokenClearance, centre.y()));
        }
    }
    return end;
}

} // namespace

void PlayStep::moveStrokeEnd(const PlayDiagramSelection& selection, double x, double y)
{
    if (!isFinitePoint(QPointF(x, y)))
        return;
    if (const PlayDiagramDirectedStroke* found = mutableStroke(*this, selection)) {
        const QPointF start = resolvedStrokeStart(*found);
        const QPointF end = strokeEndClearOfTokens(players, found->playerId, start, QPointF(x, y));
        PlayDiagramDirectedStroke* stroke = mutableStroke(*this, selection);
        stroke->toNormX = end.x();
        stroke->toNormY = end.y();
        return;
    }
    PlayPass* pass = mutablePass(*this, selection);
    if (!pass)
        return;
    pass->toNormX = x;
    pass->toNormY = y;
    const PlayPlayer* nearest = nearestPlayer(players, QPointF(x, y));
    if (nearest && nearest->id != pass->fromPlayerId &&
        pointDistance(nearest->position(), QPointF(x, y)) <= kPassReceiverSnap)
        pass->toPlayerId = nearest->id;
    else
        pass->toPlayerId.reset();
}

void PlayStep::moveStrokeMidpoint(const PlayDiagramSelection& selection, double x, double y)
{
    if (!isFinitePoint(QPointF(x, y)))
        return;
    if (PlayDiagramDirectedStroke* stroke = mutableStroke(*this, selection)) {
        stroke->midNormX = x;
        stroke->midNormY = y;
    }
}

void PlayStep::setScreenBarAngle(const QUuid& screenId, double x, double y)
{
    PlayScreen* screen = firstWithId(screens, screenId);
    if (!screen || !isFinitePoint(QPointF(x, y)))
        return;
    screen->barAngle = std::atan2(y - screen->toNormY, x - screen->toNormX);
}

void PlayStep::setPassTarget(const QUuid& passId, const QUuid& playerId)
{
    PlayPass* pass = firstWithId(passes, passId);
    if (!pass || pass->fromPlayerId == playerId || !player(playerId))
        return;
    pass->toPlayerId = playerId;
    const QPointF arrival = resolvedPassEnd(*pass);
    pass->toNormX = arrival.x();
    pass->toNormY = arrival.y();
}
