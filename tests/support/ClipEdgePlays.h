#pragma once

#include <QList>

#include <functional>

// The ways a screen's user plays a clip into one of its edges, at 1, 2 and 4 times in either
// direction, for tests that record what a drawing player shows (support/ShownFrames.h).
template <typename Screen> struct ClipEdgePlay {
    const char* name;
    bool forwards;
    std::function<void(Screen&)> start;
};

// From the screen's play, its forward shuttle key (1: 2 times, 3 presses: 4 times), its way to
// play backwards at 1 and its backward shuttle key.
template <typename Screen>
QList<ClipEdgePlay<Screen>> clipEdgePlays(std::function<void(Screen&)> play,
                                          std::function<void(Screen&)> forwardShuttle,
                                          std::function<void(Screen&)> backwardsAtOne,
                                          std::function<void(Screen&)> backwardShuttle)
{
    const auto pressed = [](std::function<void(Screen&)> press, int times) {
        return [=](Screen& screen) {
            for (int time = 0; time < times; ++time)
                press(screen);
        };
    };
    return {
        {"play at 1", true, play},
        {"L at 2", true, pressed(forwardShuttle, 1)},
        {"L L L at 4", true, pressed(forwardShuttle, 3)},
        {"backwards at 1", false, backwardsAtOne},
        {"J at 2", false, pressed(backwardShuttle, 1)},
        {"J J J at 4", false, pressed(backwardShuttle, 3)},
    };
}
