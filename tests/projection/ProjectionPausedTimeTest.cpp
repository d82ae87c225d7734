// The projection over a real player: paused by its play/pause key or its play button, the time
// it shows and saves is the time of the frame shown.

#include "ProjectionRealPlayerSupport.h"

#include "support/PausedTimeRounds.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class ProjectionPausedTime : public ProjectionRealPlayers {
protected:
    void SetUp() override
    {
        videoSpec.durationSeconds = 12.0;
        ProjectionRealPlayers::SetUp();
        realPlayers = MediaAppStatePlayerFactory{MpvCoreSettings{false, false}};
    }
};

} // namespace

TEST_F(ProjectionPausedTime, PausedTheTimeShownIsTheFrameShown)
{
    setItem(0, 1000, 11000);
    ProjectionViewController& p = openProjection();
    ASSERT_TRUE(waitFor([&] { return !p.isSeeking() && shownFrame() == 30; })) << shownFrame();
    PausedTimeScreen projected;
    projected.fps = videoSpec.fps;
    projected.player = [&] { return p.player(); };
    projected.timeShown = [&] { return p.currentTime(); };
    projected.isPlaying = [&] { return p.isPlayingClip(); };
    expectPausedTimeOnTheFrameShown(
        projected,
        {// What the key monitor posts for the play/pause key.
         {"the play/pause key",
          [&] { notifications.post(ProjectionNotification::playPauseKey, {}); }},
         {"the play button", [&] { p.togglePlayPause(); }}});
}
