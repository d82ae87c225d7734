#pragma once

#include "model/PlaybookDocument.h"

#include <QString>
#include <QUuid>

// A play of the library as a coach draws one: of the group «Ataque», two steps with one player.
inline Play testPlay(const QString& name)
{
    Play play;
    play.id = QUuid::createUuid();
    play.name = name;
    play.group = QStringLiteral("Ataque");
    PlayStep step = PlayStep::makeEmpty();
    step.players.append({QUuid::createUuid(), QStringLiteral("1"), 0.5, 0.6, true});
    play.steps = {step, step};
    play.createdAt = play.updatedAt = Date{1000.0};
    return play;
}
