#include "FakeLinkedClipPlayers.h"

#include "diagram/linked/PlayLinkedClipPlaybackSession.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using Kind = PlayLinkedClipSpeedMode::Kind;

PlayLinkedClip unplayable()
{
    PlayLinkedClip clip;
    clip.link.targetId = QUuid::createUuid();
    clip.unavailableMessage = QStringLiteral("Enlace no disponible.");
    return clip;
}

class PlayLinkedClipPlaybackSessionTest : public ::testing::Test {
protected:
    FakeAppStatePlayer& player() { return fakePlayerOf(session); }

    void show(const QList<PlayLinkedClip>& clips)
    {
        session.stop();
        session.setClips(clips);
    }

    // Loads the clip and lands its first seek, as a ready item does.
    void load(int index, bool autoplay)
    {
        session.playClip(index, autoplay);
        player().finishAllSeeks();
    }

    std::shared_ptr<FakeLinkedClipPlayers> players = std::make_shared<FakeLinkedClipPlayers>();
    PlayLinkedClipPlaybackSession session{players};
};

} // namespace

TEST_F(PlayLinkedClipPlaybackSessionTest, LoadingParksOnTheStartThenPlaysFromThere)
{
    show({playableLinkedClip("/v/a.mp4", 10000, 14000)});
    session.playClip(0, false);
    EXPECT_TRUE(player().muted) << "a linked clip starts muted";
    ASSERT_EQ(player().pendingSeekCount(), 1);
    EXPECT_DOUBLE_EQ(player().seeks[0].seconds, 10.0);
    EXPECT_EQ(player().seeks[0].toleranceBefore, 0.0) << "clips start on their exact frame";
    EXPECT_EQ(player().seeks[0].toleranceAfter, 0.0);
    EXPECT_EQ(player().window, std::make_pair(10.0, 14.0)) << "the player keeps to the clip";
    EXPECT_EQ(player().endObserverCount(), 0) << "observers wait for the first seek";
    player().finishSeeks();
    EXPECT_EQ(player().endObserverCount(), 1);
    EXPECT_FALSE(session.isPlaying());
    EXPECT_DOUBLE_EQ(session.videoAspectRatio(), 4.0 / 3.0);

    session.togglePlayPause();
    EXPECT_TRUE(session.isPlaying());
    EXPECT_EQ(player().rate(), 1.0);
}

TEST_F(PlayLinkedClipPlaybackSessionTest, ShuttleSpeedsCycleThroughTheTable)
{
    show({playableLinkedClip("/v/a.mp4", 0, 60000)});
    load(0, false);
    player().time = 5;
    const double forwardRates[] = {2, 3, 4, 5, 10, 15, 1, 2};
    for (double rate : forwardRates) {
        session.stepSpeedForward();
        EXPECT_EQ(player().rate(), rate);
        EXPECT_EQ(session.speedMode().kind, Kind::forward);
    }
    session.stepSpeedReverse();
    EXPECT_EQ(session.speedMode(), PlayLinkedClipSpeedMode::normal());
    EXPECT_EQ(player().rate(), 1.0);
    session.stepSpeedReverse();
    EXPECT_EQ(player().rate(), -2.0);
    session.stepSpeedReverse();
    EXPECT_EQ(player().rate(), -3.0);

    player().reversible = false;
    session.pause();
    session.stepSpeedReverse();
    EXPECT_EQ(session.speedMode(), PlayLinkedClipSpeedMode::normal());
    EXPECT_EQ(player().rate(), 0.0);
}

TEST_F(PlayLinkedClipPlaybackSessionTest, ReversePlayParksOnTheClipStart)
{
    show({playableLinkedClip("/v/a.mp4", 2000, 6000)});
    load(0, false);
    player().time = 4;
    session.stepSpeedReverse();
    player().tick(2.05);
    EXPECT_TRUE(session.isPlaying()) << "the player stops at the clip's start by itself";
    player().time = 2.0;
    player().setRate(0.0);
    player().playBackToStart();
    EXPECT_FALSE(session.isPlaying());
    EXPECT_EQ(session.speedMode(), PlayLinkedClipSpeedMode::normal());
    EXPECT_EQ(player().pendingSeekCount(), 0) << "parked on the start already";
    EXPECT_EQ(session.clipProgress(), 0.0);
}

TEST_F(PlayLinkedClipPlaybackSessionTest, FrameStepsStayInsideTheClip)
{
    struct Row {
        double fps;
        double fromSeconds;
        bool forward;
        double toSeconds;
    };
    const Row rows[] = {{25, 3.0, true, 3.033},   {30, 3.0, true, 3.033},
                        {60, 3.0, true, 3.016},   {59.94, 3.0, false, 2.984},
                        {25, 2.0, false, 2.0},    {25, 5.0, true, 5.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fps);
        show({playableLinkedClip("/v/a.mp4", 2000, 5000)});
        players->readyAtOnce = true;
        session.playClip(0, false);
        player().frameRate = row.fps;
        player().finishAllSeeks();
        // The frame rate is read when the item is ready: load again on the same player.
        session.playClip(0, false);
        player().finishAllSeeks();
        player().time = row.fromSeconds;
        if (row.forward)
            session.stepFrameForward();
        else
            session.stepFrameBackward();
        ASSERT_EQ(player().pendingSeekCount(), 1);
        EXPECT_NEAR(player().seeks.last().seconds, row.toSeconds, 1e-9);
        player().finishAllSeeks();
    }
}

TEST_F(PlayLinkedClipPlaybackSessionTest, ClipEndsParkOrMoveThePlaylistOn)
{
    show({playableLinkedClip("/v/a.mp4", 1000, 1300), unplayable(),
          playableLinkedClip("/v/a.mp4", 8000, 9000)});
    load(0, true);
    // A clip shorter than half a second plays half a second, then parks back on its end.
    EXPECT_EQ(player().window, std::make_pair(1.0, 1.5));
    reachClipEnd(player());
    EXPECT_FALSE(session.isPlaying());
    EXPECT_EQ(session.clipProgress(), 1.0);
    ASSERT_EQ(player().pendingSeekCount(), 1) << "a single clip parks back on its end";
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 1.3);
    player().finishAllSeeks();

    session.playAll(0);
    player().finishAllSeeks();
    EXPECT_TRUE(session.playlistActive());
    reachClipEnd(player());
    EXPECT_EQ(session.activeIndex(), 2);
    player().finishAllSeeks();
    EXPECT_TRUE(session.isPlaying());
    reachClipEnd(player());
    EXPECT_FALSE(session.playlistActive());
    EXPECT_FALSE(session.isPlaying());
    EXPECT_EQ(player().pendingSeekCount(), 0) << "the last clip of a playlist stops where it is";
}

TEST_F(PlayLinkedClipPlaybackSessionTest, ChoosingIgnoresBadIndexesAndUnplayableClips)
{
    show({});
    session.playAll(0);
    session.nextClip();
    session.previousClip();
    EXPECT_FALSE(session.activeClip());
    EXPECT_FALSE(session.canGoNextClip() || session.canGoPreviousClip());

    show({unplayable(), playableLinkedClip("/v/a.mp4", 0, 1000), unplayable(), unplayable(),
          playableLinkedClip("/v/b.mp4", 0, 1000)});
    for (int index : {-1, 0, 5})
        session.playClip(index, true);
    EXPECT_FALSE(session.activeClip());
    session.nextClip();
    EXPECT_EQ(session.activeIndex(), 1);
    EXPECT_FALSE(session.isPlaying());
    session.stop();
    show({unplayable(), playableLinkedClip("/v/a.mp4", 0, 1000), unplayable(), unplayable(),
          playableLinkedClip("/v/b.mp4", 0, 1000)});
    session.previousClip();
    EXPECT_EQ(session.activeIndex(), 4);
    session.stop();
    show({unplayable(), playableLinkedClip("/v/a.mp4", 0, 1000), unplayable(), unplayable(),
          playableLinkedClip("/v/b.mp4", 0, 1000)});
    session.playAll(2);
    EXPECT_EQ(session.activeIndex(), 4);
    EXPECT_TRUE(session.playlistActive());
}

// A clip loaded while a seek is in flight still moves to its start, gets its observers and plays.
TEST_F(PlayLinkedClipPlaybackSessionTest, LoadingSupersedesASeekInFlight)
{
    show({playableLinkedClip("/v/a.mp4", 0, 10000), playableLinkedClip("/v/a.mp4", 20000, 25000)});
    load(0, false);
    session.seekToRatio(0.5);
    ASSERT_TRUE(session.isSeeking());
    session.playClip(1, true);
    ASSERT_EQ(player().pendingSeekCount(), 2);
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 20.0);
    player().finishAllSeeks();
    EXPECT_EQ(player().endObserverCount(), 1);
    EXPECT_EQ(player().window, std::make_pair(20.0, 25.0));
    EXPECT_TRUE(session.isPlaying());
    EXPECT_FALSE(session.isSeeking());
}

// A completion from before stop must not end the first seek after it.
TEST_F(PlayLinkedClipPlaybackSessionTest, SeekTokensKeepCountingAcrossStop)
{
    show({playableLinkedClip("/v/a.mp4", 0, 10000)});
    load(0, false);
    session.seekToRatio(0.2);
    const std::shared_ptr<FakeAppStatePlayer> stale = players->made.last();
    ASSERT_EQ(stale->pendingSeekCount(), 1);
    const int tokenBefore = session.seekToken();
    session.stop();
    EXPECT_GE(session.seekToken(), tokenBefore);
    show({playableLinkedClip("/v/a.mp4", 3000, 8000)});
    session.playClip(0, false);
    ASSERT_TRUE(session.isSeeking());
    ASSERT_NE(&player(), stale.get());
    stale->finishSeeks();
    EXPECT_TRUE(session.isSeeking()) << "the stale completion ended the new seek";
    player().finishAllSeeks();
    EXPECT_FALSE(session.isSeeking());
    EXPECT_EQ(player().endObserverCount(), 1);
}

// In a playlist the clip reached by next or previous plays on to the following clip.
TEST_F(PlayLinkedClipPlaybackSessionTest, NextAndPreviousKeepThePlaylistGoing)
{
    show({playableLinkedClip("/v/a.mp4", 0, 1000), playableLinkedClip("/v/a.mp4", 2000, 3000),
          playableLinkedClip("/v/a.mp4", 4000, 5000)});
    session.playAll(0);
    player().finishAllSeeks();
    session.nextClip();
    player().finishAllSeeks();
    EXPECT_EQ(session.activeIndex(), 1);
    EXPECT_TRUE(session.playlistActive());
    EXPECT_TRUE(session.isPlaying());
    reachClipEnd(player());
    EXPECT_EQ(session.activeIndex(), 2) << "the reached clip parked instead of moving on";
    player().finishAllSeeks();
    EXPECT_TRUE(session.isPlaying());

    session.previousClip();
    player().finishAllSeeks();
    EXPECT_EQ(session.activeIndex(), 1);
    EXPECT_TRUE(session.playlistActive());
    session.playClip(0, true);
    EXPECT_FALSE(session.playlistActive());
}

TEST_F(PlayLinkedClipPlaybackSessionTest, OnePlayerPerFileAndNothingActsAfterStop)
{
    players->readyAtOnce = false;
    show({playableLinkedClip("/v/a.mp4", 0, 1000), playableLinkedClip("/v/./a.mp4", 2000, 3000),
          playableLinkedClip("/v/b.mp4", 0, 1000)});
    session.playClip(0, false);
    FakeAppStatePlayer* first = &player();
    first->becomeReady();
    first->finishAllSeeks();
    session.playClip(1, false);
    EXPECT_EQ(&player(), first);
    EXPECT_EQ(players->made.size(), 1);
    player().finishAllSeeks();
    session.playClip(2, false);
    EXPECT_EQ(players->made.size(), 2);
    EXPECT_EQ(first->endObserverCount() + first->tickObserverCount(), 0)
        << "the player of the other file is still observed";
    EXPECT_EQ(first->rate(), 0.0);

    const std::shared_ptr<FakeAppStatePlayer> loading = players->made.last();
    EXPECT_EQ(loading->statusObserverCount(), 1);
    session.stop();
    EXPECT_FALSE(session.player());
    EXPECT_EQ(loading->statusObserverCount(), 0) << "the stopped load is still observed";
    loading->becomeReady(); // a late report of the stopped load
    EXPECT_FALSE(session.activeClip());
    EXPECT_TRUE(loading->seeks.isEmpty());
    EXPECT_TRUE(session.isMuted());
}

TEST_F(PlayLinkedClipPlaybackSessionTest, ClockValuesAndRatiosStayInsideTheClip)
{
    show({playableLinkedClip("/v/a.mp4", 2000, 2000), playableLinkedClip("/v/a.mp4", 1000, 5000)});
    load(0, false);
    EXPECT_EQ(session.clipDurationMs(), 0);
    EXPECT_EQ(player().window, std::make_pair(2.0, 2.5));
    player().time = std::numeric_limits<double>::infinity();
    EXPECT_EQ(session.currentTimeMs(), 2000);
    load(1, false);
    session.seekToRatio(-0.5);
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 1.0);
    player().finishAllSeeks();
    session.seekToRatio(1.7);
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 5.0);
    session.seekToRatio(0.5);
    EXPECT_EQ(player().pendingSeekCount(), 1) << "a scrub position during a seek is dropped";
    player().finishAllSeeks();
    EXPECT_EQ(session.clipCurrentOffsetMs(), 4000);
    EXPECT_EQ(session.clipProgress(), 1.0);

    // play near the end starts again from the start at normal speed.
    session.play();
    ASSERT_EQ(player().pendingSeekCount(), 1);
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 1.0);
    player().finishAllSeeks();
    EXPECT_EQ(player().rate(), 1.0);

    session.toggleMute();
    EXPECT_FALSE(session.isMuted());
}

TEST_F(PlayLinkedClipPlaybackSessionTest, AFailedItemLeavesTheClipActiveAndQuiet)
{
    players->readyAtOnce = false;
    show({playableLinkedClip("/v/a.mp4", 0, 1000)});
    session.playClip(0, true);
    player().fail(QStringLiteral("no decoder"));
    EXPECT_TRUE(session.activeClip());
    EXPECT_FALSE(session.isPlaying());
    EXPECT_TRUE(player().seeks.isEmpty());
    EXPECT_EQ(player().endObserverCount(), 0);
}

// A playlist that moves on to another file at a clip's end lets go of the player from inside
// that player's own callback: it is freed after the callback, not under it.
TEST_F(PlayLinkedClipPlaybackSessionTest, APlayerLetGoOfInItsOwnCallbackLivesPastIt)
{
    show({playableLinkedClip("/v/a.mp4", 0, 1000), playableLinkedClip("/v/b.mp4", 0, 1000)});
    session.playAll(0);
    player().finishAllSeeks();
    const std::weak_ptr<FakeAppStatePlayer> first = players->made.first();
    FakeAppStatePlayer* firstPlayer = &player();
    players->made.clear();
    reachClipEnd(*firstPlayer);
    EXPECT_EQ(session.activeIndex(), 1);
    EXPECT_NE(session.player(), firstPlayer);
    EXPECT_FALSE(first.expired()) << "freed inside its own callback";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.expired());
}
