#pragma once

#include "model/Play.h"

#include <QString>
#include <QUuid>

// A library play of 10 steps with five players, each with a movement: the size the diagram
// benchmarks measure with.
inline Play benchPlay(const QString& name, int sortOrder)
{
    Play play;
    play.id = QUuid::createUuid();
    play.name = name;
    play.sortOrder = sortOrder;
    play.team = QStringLiteral("Senior");
    play.season = QStringLiteral("2025-26");
    play.createdAt = playClockNow();
    play.updatedAt = play.createdAt;
    for (int s = 0; s < 10; ++s) {
        PlayStep step = PlayStep::makeEmpty();
        for (int p = 0; p < 5; ++p) {
            PlayPlayer player;
            player.id = QUuid::createUuid();
            player.label = QString::number(p + 1);
            player.normX = 0.1 + 0.15 * p;
            player.normY = 0.2 + 0.05 * s;
            step.players.append(player);
            PlayMovement move;
            move.id = QUuid::createUuid();
            move.playerId = player.id;
            move.toNormX = player.normX + 0.05;
            move.toNormY = player.normY + 0.1;
            step.movements.append(move);
        }
        play.steps.append(step);
    }
    return play;
}
