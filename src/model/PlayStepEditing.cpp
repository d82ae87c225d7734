#include "model/PlayStep.h"

void PlayStep::normalizeBallPossession(bool allowsMultiple)
{
    if (allowsMultiple)
        return;
    QList<QUuid> holders;
    for (const auto& candidate : players) {
        if (candidate.hasBall)
            holders.append(candidate.id);
    }
    if (holders.size() < 2)
        return;
    const QUuid keeper = holders.last();
    for (auto& candidate : players)
        candidate.hasBall = candidate.id == keeper;
}

PlayStep PlayStep::continuationStep() const
{
    const auto holder = ballHolderAtEnd();
    QList<PlayPlayer> next;
    next.reserve(players.size());
    for (const auto& current : players) {
        PlayPlayer copy = current;
        const QPointF end = playerEndPoint(current.id).value_or(current.position());
        copy.normX = end.x();
        copy.normY = end.y();
        copy.hasBall = holder && current.id == *holder;
        next.append(copy);
    }
    PlayStep step = makeEmpty();
    step.players = separateOverlappingPlayers(next, 15.0);
    return step;
}
