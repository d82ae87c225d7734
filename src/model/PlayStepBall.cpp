#include "model/PlayStep.h"
#include "model/PointGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Positions that are not numbers sort last instead of upsetting the sort.
double rankingDistance(QPointF a, QPointF b)
{
    const double d = pointDistance(a, b);
    return std::isnan(d) ? HUGE_VAL : d;
}

const PlayPlayer* firstBallHolder(const QList<PlayPlayer>& players)
{
    for (const auto& player : players) {
        if (player.hasBall)
            return &player;
    }
    return nullptr;
}

} // namespace

PlayPassEndpoints PlayStep::resolvedPassEndpoints(const PlayPass& pass) const
{
    QPointF from = pass.storedStart();
    if (pass.fromPlayerId && player(*pass.fromPlayerId))
        from = playerEndPoint(*pass.fromPlayerId).value_or(from);
    return {from, resolvedPassEnd(pass)};
}

QPointF PlayStep::resolvedPassEnd(const PlayPass& pass) const
{
    if (pass.toPlayerId && player(*pass.toPlayerId))
        return playerEndPoint(*pass.toPlayerId).value_or(pass.storedEnd());
    return pass.storedEnd();
}

std::optional<QUuid> PlayStep::ballHolderAtEnd() const
{
    std::optional<QUuid> holder;
    if (const auto* first = firstBallHolder(players))
        holder = first->id;
    for (const auto& pass : passes) {
        if (pass.fromPlayerId && pass.fromPlayerId == holder)
            holder.reset();
        if (pass.toPlayerId)
            holder = pass.toPlayerId;
    }
    for (const auto& handoff : handoffs) {
        if (handoff.fromPlayerId == holder)
            holder.reset();
        holder = handoff.toPlayerId;
    }
    return holder;
}

std::optional<QPointF> PlayStep::midpointBetweenPlayers(const QUuid& firstId,
                                                        const QUuid& secondId) const
{
    const PlayPlayer* first = player(firstId);
    const PlayPlayer* second = player(secondId);
    if (!first || !second)
        return std::nullopt;
    return QPointF((first->normX + second->normX) * 0.5, (first->normY + second->normY) * 0.5);
}

std::optional<PlayHandoffPair> PlayStep::suggestedHandoff(QPointF point) const
{
    if (players.size() < 2)
        return std::nullopt;
    struct Scored {
        const PlayPlayer* player;
        double score;
    };
    const auto byScore = [](const Scored& a, const Scored& b) { return a.score < b.score; };
    if (const PlayPlayer* holder = firstBallHolder(players)) {
        QList<Scored> candidates;
        for (const auto& candidate : players) {
            if (candidate.id == holder->id)
                continue;
            candidates.append(
                {&candidate, rankingDistance(candidate.position(), point) +
                                 0.35 * rankingDistance(candidate.position(), holder->position())});
        }
        std::stable_sort(candidates.begin(), candidates.end(), byScore);
        if (!candidates.isEmpty())
            return PlayHandoffPair{holder->id, candidates.first().player->id};
    }
    if (const auto pair = handoffPlayers(point))
        return pair;
    QList<Scored> nearest;
    for (const auto& candidate : players)
        nearest.append({&candidate, rankingDistance(candidate.position(), point)});
    std::stable_sort(nearest.begin(), nearest.end(), byScore);
    const PlayPlayer& a = *nearest[0].player;
    const PlayPlayer& b = *nearest[1].player;
    if (!a.hasBall && b.hasBall)
        return PlayHandoffPair{b.id, a.id};
    return PlayHandoffPair{a.id, b.id};
}
