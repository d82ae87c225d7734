#pragma once

// The step builders of the model tests, and plays made of them.

#include "model/Play.h"
#include "model/PlayStepTestFixtures.h"

// A play of `count` steps, each with one player who runs a little further in every step.
inline Play testPlay(int count, const QString& name = QStringLiteral("Cuernos"))
{
    Play play;
    play.id = testId(900);
    play.name = name;
    for (int i = 0; i < count; ++i) {
        PlayStep step = PlayStep::makeEmpty();
        step.players = {testPlayer(1, 0.2 + 0.1 * i, 0.5, true)};
        step.movements = {testStroke<PlayMovement>(10, 1, {}, {0.3 + 0.1 * i, 0.5})};
        play.steps.append(step);
    }
    return play;
}
