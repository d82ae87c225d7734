// The clip preview moved into a clip over drawing players that record every picture, on counter
// videos of two files (50 and 25 fps): a clip opened, another clip of the same file or of the
// other file chosen, paused or playing, and a replay pass after the clip's end. The first picture
// of the new or moved player is the in point's frame, and the pictures then go on in order.

#include "PreviewTestSupport.h"

#include "support/RealDisplay.h"
#include "support/RecordingPlayers.h"
#include "support/ShownFrames.h"
#include "support/TestVideos.h"
#include "support/WaitUntil.h"

#include <QTest>
#include <QThread>

#include <cmath>
#include <functional>
#include <string>

namespace {

// The frames of a clip at its file's rate: from the one at its in point up to the one before
// its out point.
struct ClipSpan {
    qint64 inMs;
    qint64 outMs;
    double fps;
    int first() const { return int(std::floor(inMs * fps / 1000.0 + 1e-6)); }
    int last() const { return int(std::ceil(outMs * fps / 1000.0 - 1e-6)) - 1; }
};

// Clips 0 to 2 of the match (50 fps), none overlapping, then one of another file (25 fps, frames
// 10 to 39). Two of the in points lie three quarters into their frame, as live tagging puts them.
const ClipSpan kClips[] = {{1600, 2400, 50}, {2795, 4400, 50}, {600, 1400, 50}, {430, 1600, 25}};
constexpr int kOtherFile = 3;

class PreviewClipChangeDisplay : public PreviewView {
protected:
    void SetUp() override
    {
        PreviewView::SetUp();
        QM_REQUIRE_REAL_DISPLAY();
        services.playerFactory = &players;
        services.fileExists = {};
        services.loadDurationSeconds = {};
        state->setProductionMediaResolvedPaths({});
        inputs.mediaItems.first().fps = 50.0;
        for (int i = 0; i < kOtherFile; ++i) {
            inputs.list.items[i].overrideInMs = kClips[i].inMs;
            inputs.list.items[i].overrideOutMs = kClips[i].outMs;
        }
        const ClipSpan& other = kClips[kOtherFile];
        otherItemId = addClipOfAnotherVideo({{other.inMs, other.outMs}});
        inputs.mediaItems.last().fps = 25.0;
        useVideos(false);
    }
    // The screen goes first: its players' going is told to the recordings.
    void TearDown() override
    {
        view.reset();
        PreviewView::TearDown();
    }

    void useVideos(bool withSound)
    {
        TestVideoSpec match;
        match.fps = 50.0;
        match.durationSeconds = 6.0;
        match.withAudio = withSound;
        TestVideoSpec otherFile;
        otherFile.fps = 25.0;
        otherFile.durationSeconds = 4.0;
        otherFile.withAudio = withSound;
        const QString matchVideo = TestVideos::path(match);
        const QString otherVideo = TestVideos::path(otherFile);
        ASSERT_FALSE(matchVideo.isEmpty() || otherVideo.isEmpty());
        inputs.mediaItems.first().videoPath = QUrl::fromLocalFile(matchVideo);
        inputs.mediaItems.last().videoPath = QUrl::fromLocalFile(otherVideo);
    }

    // A new preview on the clip, at rest on its in point's frame.
    void openOn(int clip)
    {
        view.reset();
        c = nullptr;
        inputs.initialItemId = itemId(clip);
        madeBefore = players.madeCount();
        DazudadurePreviewView& shown = showView();
        c = &shown.controller();
        ASSERT_TRUE(restsOn(kClips[clip].first())) << trace();
    }

    QUuid itemId(int clip) const
    {
        return clip == kOtherFile ? otherItemId : inputs.list.items[clip].id;
    }

    int frameShown() const
    {
        MediaPlayer* player = c && c->player() ? c->player()->mediaPlayer() : nullptr;
        return player ? TestVideos::frameNumberInImage(player->videoFrameImage()) : -1;
    }

    bool restsOn(int frame)
    {
        return waitUntilSteady(
            [&] {
                return c->player() && !c->isAwaitingLength() && !c->isPlaying() &&
                       frameShown() == frame;
            },
            20000, 150);
    }

    // The pictures of the preview's player (a new one's from its creation), from now on.
    ShownFrames& shownFromNow()
    {
        QTest::qWait(100);
        ShownFrames& shown = players.shownByLast();
        shown.clear(); // a redraw of the picture at rest
        madeBefore = players.madeCount();
        return shown;
    }
    // The pictures since shownFromNow() of the player the preview shows now.
    ShownFrames& shownSince() { return players.shownByLast(); }
    bool madeANewPlayer() const { return players.madeCount() > madeBefore; }

    std::string trace()
    {
        return "shown " + std::to_string(frameShown()) + ", pictures " +
               (players.madeCount() ? players.shownByLast().text() : std::string());
    }

    RecordingPlayerFactory players;
    DazudadurePreviewController* c = nullptr;
    QUuid otherItemId;
    int madeBefore = 0;
};

// Played from `from` and moved into the clip `to` of the same file: the frames played, then the
// new clip's from its in point on, in order. "" when they do.
std::string playedOnInto(const QList<int>& frames, int from, const ClipSpan& to)
{
    qsizetype at = frames.indexOf(to.first());
    if (at < 0)
        return "the new clip's in point never shown";
    int previous = from;
    for (qsizetype i = 0; i < at; ++i) {
        if (frames[i] == ShownFrames::blank || frames[i] < previous)
            return "frame " + std::to_string(frames[i]) + " before the new clip's";
        previous = frames[i];
    }
    for (++at; at < frames.size(); ++at) {
        if (frames[at] < frames[at - 1] || frames[at] > to.last())
            return "frame " + std::to_string(frames[at]) + " after " +
                   std::to_string(frames[at - 1]) + " in the new clip";
    }
    return {};
}

struct ClipChange {
    const char* name;
    int from;
    int to;
};

const ClipChange kClipChanges[] = {
    {"an earlier clip of the same file", 1, 2},
    {"a later clip of the same file", 2, 0},
    {"a clip of another file", 0, kOtherFile},
    {"back to a clip of the first file", kOtherFile, 1},
};

} // namespace

TEST_F(PreviewClipChangeDisplay, AClipOpensOnItsInPointsFrame)
{
    for (const int clip : {1, kOtherFile}) {
        SCOPED_TRACE(testing::Message() << "clip " << clip);
        openOn(clip);
        ASSERT_TRUE(madeANewPlayer());
        EXPECT_EQ(players.shownByLast().orderFault({{kClips[clip].first(), kClips[clip].first()}}),
                  "");
    }
}

TEST_F(PreviewClipChangeDisplay, AClipChosenWhilePausedShowsItsInPointsFrameFirst)
{
    for (const ClipChange& change : kClipChanges) {
        SCOPED_TRACE(change.name);
        openOn(change.from);
        shownFromNow();
        c->setSelectedItemIds({itemId(change.to)});
        const ClipSpan& to = kClips[change.to];
        ASSERT_TRUE(restsOn(to.first())) << trace();
        QTest::qWait(100);
        EXPECT_EQ(madeANewPlayer(), change.from == kOtherFile || change.to == kOtherFile);
        EXPECT_EQ(shownSince().orderFault({{to.first(), to.first()}}), "");
    }
}

// A clip of the same file chosen while playing plays on from its in point; one of another file
// opens paused on it.
TEST_F(PreviewClipChangeDisplay, AClipChosenWhilePlayingGoesOnFromItsInPoint)
{
    for (const ClipChange& change : kClipChanges) {
        SCOPED_TRACE(change.name);
        openOn(change.from);
        const ClipSpan& from = kClips[change.from];
        const ClipSpan& to = kClips[change.to];
        ShownFrames& before = shownFromNow();
        c->togglePlayPause();
        ASSERT_TRUE(waitUntilSeen(
            [&] {
                const QList<int>& frames = before.frames();
                return !frames.isEmpty() && frames.last() >= from.first() + 5;
            },
            20000))
            << trace();
        const int playing = before.frames().last(); // the pictures still on their way follow it
        before.clear();
        c->setSelectedItemIds({itemId(change.to)});
        if (madeANewPlayer()) {
            ASSERT_TRUE(restsOn(to.first())) << trace();
            QTest::qWait(100);
            EXPECT_EQ(shownSince().orderFault({{to.first(), to.first()}}), "");
        } else {
            ASSERT_TRUE(waitUntilSeen([&] { return frameShown() >= to.first() + 5; }, 20000))
                << trace();
            c->pausePlayback();
            QTest::qWait(100);
            EXPECT_EQ(playedOnInto(shownSince().frames(), playing, to), "") << trace();
        }
    }
}

// Released past its old out point, the out handle's drag restarts the clip from its in point:
// that frame comes first, not the new last frame the picture stood past.
TEST_F(PreviewClipChangeDisplay, AnOutPointDraggedEarlierRestartsOnTheInPointsFrame)
{
    openOn(1);
    const ClipSpan trimmed{kClips[1].inMs, 3800, 50}; // frames 139 to 189
    c->handleTrimEditingChanged(true);
    c->handleTrimEndChanged(4200.0);
    c->handleTrimEndChanged(double(trimmed.outMs));
    // The frame at the handle (the drag's own picture, not mpv's).
    ASSERT_TRUE(waitUntilSteady(
        [&] {
            const QList<int>& frames = players.shownByLast().frames();
            return !frames.isEmpty() && frames.last() == trimmed.last() + 1;
        },
        20000, 150))
        << trace();
    ShownFrames& shown = shownFromNow();
    c->handleTrimEditingChanged(false);
    ASSERT_TRUE(restsOn(trimmed.first())) << trace();
    QTest::qWait(100);
    EXPECT_EQ(shown.orderFault({{trimmed.first(), trimmed.first()}}), "");
}

namespace {

struct ReplaySpeed {
    const char* name;
    int shuttlePresses; // 0: play at 1
};

const ReplaySpeed kReplaySpeeds[] = {{"play at 1", 0}, {"L at 2", 1}, {"L L L at 4", 3}};

} // namespace

// A clip with a replay after its main pass: played into its out point at any speed, with sound
// or without, its frames up to its last, then the replay's from its in point, in order.
TEST_F(PreviewClipChangeDisplay, TheReplayFollowsTheClipsLastFrameWithItsFirst)
{
    DetailedEditConfig edit;
    edit.slowMotion = SlowMotionConfig{3200, 3600, SlowMotionFactor::half, 0, false, true, false};
    inputs.list.items[1].detailedEdit = edit;
    const ClipSpan& clip = kClips[1];
    for (const bool withSound : {false, true}) {
        useVideos(withSound);
        defaults->setBool(DazudadurePreviewController::isMutedKey, !withSound);
        openOn(1);
        for (const ReplaySpeed& speed : kReplaySpeeds) {
            for (const int busyMs : {0, 250}) {
                SCOPED_TRACE(testing::Message() << (withSound ? "with sound, " : "") << speed.name
                                                << ", busy " << busyMs << " ms");
                ShownFrames& shown = shownFromNow();
                c->handleTimelineScrub(double(clip.outMs - 300));
                const int from = ClipSpan{clip.outMs - 300, clip.outMs, 50}.first();
                ASSERT_TRUE(restsOn(from)) << trace();
                ASSERT_EQ(c->detailedEditClipPhase(), DetailedEditClipPhase::main);
                if (speed.shuttlePresses == 0)
                    c->togglePlayPause();
                for (int press = 0; press < speed.shuttlePresses; ++press)
                    c->stepSpeedForward();
                QThread::msleep(busyMs); // the interface hears of the player late
                ASSERT_TRUE(waitUntilSeen(
                    [&] {
                        return c->detailedEditClipPhase() == DetailedEditClipPhase::repeatAfter &&
                               frameShown() >= clip.first() + 5;
                    },
                    20000))
                    << trace();
                c->pausePlayback();
                QTest::qWait(100);
                EXPECT_EQ(
                    shown.orderFault({{from, clip.last()}, {clip.first(), clip.last(), false}}),
                    "");
                c->resetDetailedEditPlayback(); // the main pass again
            }
        }
    }
}

// The length of a clip's video read after its new player is ready (a slow disk): the player
// waits on the clip's in point, not on its video's start.
TEST_F(PreviewClipChangeDisplay, ANewPlayerReadyBeforeItsVideosLengthShowsTheInPointFirst)
{
    using Probe = std::function<void(std::optional<double>)>;
    QList<Probe> probes;
    services.loadDurationSeconds = [&](const QUrl&, QObject*, Probe done) {
        probes.append(std::move(done));
    };
    const auto readyWithoutLength = [&] {
        return waitUntilSteady(
            [&] {
                return c->player() &&
                       c->player()->currentItemStatus() ==
                           AppStatePlayer::ItemStatus::readyToPlay &&
                       !players.shownByLast().frames().isEmpty() && probes.size() == 1;
            },
            20000, 200);
    };
    view.reset();
    inputs.initialItemId = itemId(1);
    c = &showView().controller();
    ASSERT_TRUE(readyWithoutLength()) << trace();
    probes.takeFirst()(6.0);
    ASSERT_TRUE(restsOn(kClips[1].first())) << trace();
    QTest::qWait(100);
    EXPECT_EQ(players.shownByLast().orderFault({{kClips[1].first(), kClips[1].first()}}), "");

    // Another file's clip chosen.
    const ClipSpan& other = kClips[kOtherFile];
    c->setSelectedItemIds({itemId(kOtherFile)});
    ASSERT_TRUE(readyWithoutLength()) << trace();
    probes.takeFirst()(4.0);
    ASSERT_TRUE(restsOn(other.first())) << trace();
    QTest::qWait(100);
    EXPECT_EQ(players.shownByLast().orderFault({{other.first(), other.first()}}), "");
    view.reset(); // before the probes it answers to
}
