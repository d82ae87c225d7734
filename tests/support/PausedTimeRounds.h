#pragma once

#include "platform/media/MediaPlayer.h"
#include "state/AppStatePlayer.h"
#include "support/TestVideos.h"

#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

// A screen over a real player on a counter video (support/TestVideos.h), paused the way its user
// pauses it. The time it shows must be the time of the frame the picture stopped on: mpv pauses
// a frame or more after it is asked, and a main thread busy just then has not read the times of
// the frames shown meanwhile.
struct PausedTimeScreen {
    double fps = 25.0;
    std::function<AppStatePlayer*()> player; // the screen's player of the moment
    std::function<double()> timeShown;       // seconds of the video the screen shows or holds
    std::function<bool()> isPlaying;         // as the screen says
};

// The counter video the rounds play: room for every round of every way.
inline TestVideoSpec pausedTimeVideoSpec()
{
    TestVideoSpec spec;
    spec.durationSeconds = 12.0;
    return spec;
}

// One way the screen's user plays and pauses: a key, a button.
struct PlayPauseWay {
    const char* name;
    std::function<void()> toggle;
};

// The counter in the player's picture, -1 without one.
inline int counterFrameShownBy(const AppStatePlayer* player)
{
    MediaPlayer* media = player ? player->mediaPlayer() : nullptr;
    return media ? TestVideos::frameNumberInImage(media->videoFrameImage()) : -1;
}

// The frame on screen at `seconds`: the last one that starts at or before it (1 ms allowed).
inline int counterFrameAt(double seconds, double fps)
{
    return std::isfinite(seconds) ? int(std::floor((seconds + 0.001) * fps)) : -1;
}

// For each way: plays, lets the video run, keeps the main thread busy a moment and pauses; a few
// rounds, each on from where the last stopped.
inline void expectPausedTimeOnTheFrameShown(const PausedTimeScreen& screen,
                                            const std::vector<PlayPauseWay>& ways, int rounds = 3)
{
    const auto frameShown = [&] { return counterFrameShownBy(screen.player()); };
    const auto consistent = [&] {
        const int shown = frameShown();
        return shown >= 0 && shown == counterFrameAt(screen.timeShown(), screen.fps);
    };
    const auto describe = [&] {
        return testing::Message() << "frame shown " << frameShown() << ", time shown "
                                  << screen.timeShown();
    };
    for (const PlayPauseWay& way : ways) {
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(testing::Message() << way.name << ", round " << round);
            const double from = screen.timeShown();
            way.toggle();
            ASSERT_TRUE(QTest::qWaitFor([&] { return screen.timeShown() > from + 0.3; }, 20000))
                << describe();
            // mpv shows frames whose times are not read yet.
            QThread::msleep(40);
            way.toggle();
            EXPECT_FALSE(screen.isPlaying());
            EXPECT_TRUE(QTest::qWaitFor(consistent, 5000)) << describe();
            QTest::qWait(100);
            EXPECT_TRUE(consistent()) << describe();
        }
    }
}
