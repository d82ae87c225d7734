// The projection screen as the application builds it, over drawing players on a 50 fps counter
// video, every picture recorded: a clip chosen from the list while the end of the clip before
// hands over to the next one is what plays, and a pause (with a click on the bar) given as soon as
// the choice's seek is done holds. Nothing still on its way from the handover or the choice plays
// on after it.

#include "ProjectionRealScreenSupport.h"

#include "platform/media/MpvRenderHost.h"
#include "support/ClipEdgeFrames.h"
#include "support/RealDisplay.h"

#include <QTimer>

#include <algorithm>
#include <ostream>

#include <gtest/gtest.h>

namespace {

constexpr double laterCommandFps = 50.0;

// What the analyst does once the chosen clip's seek is done.
enum class LaterCommand {
    pause,           // at once
    pauseAndBar,     // at once, then a click on the bar at half the clip
    pauseOncePlayed, // once the chosen clip has played on from its start
};

struct LaterCommandCase {
    const char* name;
    LaterCommand command;
};

void PrintTo(const LaterCommandCase& row, std::ostream* out)
{
    *out << row.name;
}

class ProjectionLaterCommandDisplay : public ProjectionRealScreen,
                                      public testing::WithParamInterface<LaterCommandCase> {
protected:
    void SetUp() override
    {
        clipCount = 2;
        videoSpec.fps = laterCommandFps;
        videoSpec.durationSeconds = 8.0;
        ProjectionRealScreen::SetUp();
        QM_REQUIRE_REAL_DISPLAY();
        realPlayers = MediaAppStatePlayerFactory{MpvCoreSettings{true, false}};
        media.fps = laterCommandFps;
        inputs.mediaItems = {media};
        setItem(0, 2000, 2650);
        setItem(1, 4200, 4800);
    }

    MediaPlayer* drawingPlayer(ProjectionViewController& p) const
    {
        return p.player() ? p.player()->mediaPlayer() : nullptr;
    }

    // The first clip current, paused at half of it.
    bool pausedInFirstClip(ProjectionViewController& p)
    {
        p.playClip(0);
        if (!waitFor([&] { return !p.isSeeking(); }))
            return false;
        if (p.isPlayingClip())
            p.togglePlayPause();
        p.seekToRatio(0.5);
        return waitUntilSteady([&] { return !p.isSeeking() && screenFrame() == halfOfFirst; },
                               20000, 100);
    }

    bool stopped(ProjectionViewController& p) const
    {
        return !p.isPlayingClip() && p.player()->rate() == 0;
    }

    // Pauses on the first picture that shows the first clip played on from its start, as it is
    // handed to the surfaces: long before the clip's end.
    bool pausedOncePlayedOn(ProjectionViewController& p, const ShownFrames& shown)
    {
        bool paused = false;
        const QMetaObject::Connection onFrame =
            QObject::connect(drawingPlayer(p)->renderHost(), &MpvRenderHost::frameReady, &p, [&] {
                const QList<int>& frames = shown.frames();
                if (paused || !frames.contains(clips[0].first) ||
                    frames.last() <= clips[0].first + 1 || !clips[0].contains(frames.last()))
                    return;
                paused = true;
                p.togglePlayPause();
            });
        const bool pausedInTime = waitFor([&] { return paused; });
        QObject::disconnect(onFrame);
        return pausedInTime;
    }

    const ClipFrames clips[2] = {ClipFrames::of(2.0, 2.65, laterCommandFps),
                                 ClipFrames::of(4.2, 4.8, laterCommandFps)};
    const int halfOfFirst = 116;
};

} // namespace

TEST_P(ProjectionLaterCommandDisplay, AClipChosenDuringTheHandoverPlaysAndALaterPauseHolds)
{
    const LaterCommand command = GetParam().command;
    ProjectionViewController& p = openScreen();
    const QUuid first = list.items[0].id;
    const QUuid second = list.items[1].id;
    ASSERT_TRUE(pausedInFirstClip(p)) << "frame shown " << screenFrame();
    ShownFrames shown(drawingPlayer(p));
    int heldFrame = -1; // where the picture must rest; any frame of the clip when -1
    bool handedOver = false;
    bool chosen = false;
    bool choseWhileSeeking = false;
    bool seekDone = false;
    bool playedOnceSought = false;
    bool commandGiven = false;
    // As soon as the screen says the choice's seek is done, the pause (and the bar) comes, as
    // the next input handled.
    const auto onceSought = [&] {
        if (!chosen || seekDone || p.isSeeking())
            return;
        seekDone = true;
        QTimer::singleShot(0, &p, [&] {
            playedOnceSought = p.isPlayingClip();
            commandGiven = command == LaterCommand::pauseOncePlayed;
            if (commandGiven)
                return;
            p.togglePlayPause();
            if (command == LaterCommand::pauseAndBar) {
                p.seekToRatio(0.5);
                shown.clear();
                heldFrame = halfOfFirst;
            }
            commandGiven = true;
        });
    };
    // The first clip plays at ×2 into the second; while the projection seeks into it, the first
    // is chosen in the list.
    const QMetaObject::Connection watch =
        QObject::connect(&p, &ProjectionViewController::changed, &p, [&] {
            onceSought();
            if (handedOver || p.currentClipItemId() != second)
                return;
            handedOver = true;
            QTimer::singleShot(0, &p, [&] {
                choseWhileSeeking = p.isSeeking();
                shown.clear();
                p.selectClip(first);
                chosen = true;
            });
        });
    p.setPlaybackRate(2);
    const bool sought = waitFor([&] { return seekDone; });
    QObject::disconnect(watch);
    ASSERT_TRUE(sought) << shown.text();
    ASSERT_TRUE(waitFor([&] { return commandGiven; }));
    EXPECT_TRUE(choseWhileSeeking);
    EXPECT_TRUE(playedOnceSought); // the choice plays, at the rate last asked
    if (command == LaterCommand::pauseOncePlayed) {
        ASSERT_TRUE(pausedOncePlayedOn(p, shown)) << shown.text();
    }
    ASSERT_TRUE(waitUntilSteady(
        [&] {
            const QList<int>& frames = shown.frames();
            return stopped(p) && !p.isSeeking() && p.currentClipItemId() == first &&
                   !frames.isEmpty() &&
                   (heldFrame >= 0
                        ? frames.last() == heldFrame
                        : frames.contains(clips[0].first) && clips[0].contains(frames.last()));
        },
        20000, 300))
        << shown.text() << "the current clip is the "
        << (p.currentClipItemId() == first ? "first" : "second");
    if (heldFrame >= 0)
        EXPECT_TRUE(shown.outside(clips[0].first, heldFrame).isEmpty()) << shown.text();
    else
        EXPECT_TRUE(clips[0].shownOutsideFromItsFirstFrame(shown).isEmpty()) << shown.text();
}

INSTANTIATE_TEST_SUITE_P(Commands, ProjectionLaterCommandDisplay,
                         testing::Values(LaterCommandCase{"the pause at once", LaterCommand::pause},
                                         LaterCommandCase{"the pause and the bar at half at once",
                                                          LaterCommand::pauseAndBar},
                                         LaterCommandCase{"the pause once the clip played on",
                                                          LaterCommand::pauseOncePlayed}));
