// The projection screen as the application builds it, over drawing players on a 30 fps counter
// video with its sound track, every picture of the screen's player recorded: a change of speed
// during play (a slow-motion part of a clip's detailed edit, the half-speed button clicked with
// the coach's own hands) shows every frame in turn. Before, the frames after the change were
// leapt over: 87 88 89 91 96 97 for a slow motion from frame 90.

#include "ProjectionRealScreenSupport.h"

#include "support/RealDisplay.h"
#include "support/RecordingPlayers.h"
#include "support/WaitUntil.h"
#include "support/XTestInput.h"

#include <QTest>

#include <gtest/gtest.h>

#include <future>

class ProjectionSpeedChangeDisplay : public ProjectionRealScreen {
protected:
    void SetUp() override
    {
        clipCount = 1;
        videoSpec.withAudio = true;
        videoSpec.durationSeconds = 10.0;
        ProjectionRealScreen::SetUp();
        QM_REQUIRE_REAL_DISPLAY();
        services.playerFactory = &recorder;
    }
    // The screen goes first: its players' going is told to the recordings.
    void TearDown() override
    {
        view.reset();
        ProjectionRealScreen::TearDown();
    }

    // The clip of 2,000 to 6,000 ms (frames 60 to 179) playing from its start, recorded.
    ProjectionViewController& playTheClip(const std::optional<DetailedEditConfig>& edit)
    {
        setItem(0, 2000, 6000, edit);
        ProjectionViewController& p = openScreen();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        recorder.shownByLast().clear();
        p.playClip(0);
        EXPECT_TRUE(waitFor([&] { return !p.isSeeking(); }));
        if (!p.isPlayingClip())
            p.togglePlayPause();
        return p;
    }
    void pauseOnceAt(ProjectionViewController& p, int frame)
    {
        ASSERT_TRUE(waitFor([&] { return screenFrame() >= frame; }, 30000))
            << "shown " << screenFrame();
        p.togglePlayPause();
        ASSERT_TRUE(waitUntilSteady([&] { return !p.isPlayingClip() && p.player()->rate() == 0; },
                                    20000, 150));
    }

    // xdotool's click at the button's place, waited for on a thread of its own: the screen's
    // event loop goes on meanwhile, as it does while a coach clicks (while xdotool() waits for
    // the program, the pictures of playback pile up). The frame shown as the click came.
    int clickTheHalfSpeedButton(ProjectionViewController& p, bool half)
    {
        const QWidget* button = controls()->button(QStringLiteral("slowMotion"));
        const QPoint place = button->mapToGlobal(button->rect().center());
        std::future<SpawnedProgram::Result> click = std::async(std::launch::async, [place] {
            return runXdotool(
                {"mousemove", QString::number(place.x()), QString::number(place.y()), "click", "1"},
                20000);
        });
        EXPECT_TRUE(waitUntilSeen([&] { return p.isSlowMotionHalf() == half; }, 20000, 1));
        const int at = recorder.shownByLast().frames().last();
        const SpawnedProgram::Result done = click.get();
        EXPECT_TRUE(done.finished && done.exited && done.exitCode == 0)
            << done.output.toStdString();
        return at;
    }

    RecordingPlayerFactory recorder;
};

// Slowed to half from 3,000 to 4,500 ms (frames 90 to 134), no ramp: every frame in turn as the
// slow motion starts and as it ends (a frame a busy machine draws too late elsewhere may be left
// out, as at one speed).
TEST_F(ProjectionSpeedChangeDisplay, ASlowMotionPartShowsEveryFrameInTurn)
{
    ProjectionViewController& p = playTheClip(slowHalf(3000, 4500));
    ASSERT_NO_FATAL_FAILURE(pauseOnceAt(p, 150));
    EXPECT_EQ(recorder.shownByLast().everyFrameFault(85, 102), "");
    EXPECT_EQ(recorder.shownByLast().everyFrameFault(130, 147), "");
}

// The half-speed button clicked during play, at about frame 90, and clicked again later: every
// frame in turn across each change.
TEST_F(ProjectionSpeedChangeDisplay, TheHalfSpeedButtonDuringPlayShowsEveryFrameInTurn)
{
    ProjectionViewController& p = playTheClip(std::nullopt);
    ASSERT_TRUE(waitFor([&] { return screenFrame() >= 88; }));
    const int slowed = clickTheHalfSpeedButton(p, true);
    ASSERT_TRUE(waitFor([&] { return screenFrame() >= 110; }));
    const int back = clickTheHalfSpeedButton(p, false);
    ASSERT_NO_FATAL_FAILURE(pauseOnceAt(p, back + 20));
    for (const int at : {slowed, back}) {
        SCOPED_TRACE(testing::Message() << "clicked at frame " << at);
        EXPECT_EQ(recorder.shownByLast().everyFrameFault(at - 3, at + 12), "");
    }
}
