// The linked clips column as the diagram workspace shows it, over drawing players on counter
// videos (one at 50 fps, another at 25 fps), every picture each player hands the column's video
// recorded from the moment it is made: a player opened for a clip, or moved into one, shows the
// frame asked for first, and a playlist shows each clip's frames up to its last before the next
// one's from its first, within one file and into another, at ×1, ×2 and ×4, with sound and
// without, also while the main thread is busy.

#include "LinkedClipStoreFixture.h"
#include "TestPlayLinks.h"

#include "diagram/linked/PlayLinkedClipPlaybackSession.h"
#include "diagram/linked/PlayLinkedClipsColumnView.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerSurface.h"
#include "support/ClipEdgeFrames.h"
#include "support/RealDisplay.h"
#include "support/RecordingPlayers.h"
#include "support/TestVideos.h"
#include "support/WaitUntil.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

constexpr double columnFirstFps = 50.0;
constexpr double columnOtherFps = 25.0;

class PlayLinkedClipColumnFramesDisplay : public ::testing::Test {
protected:
    void SetUp() override { QM_REQUIRE_REAL_DISPLAY(); }
    // The column goes first: its players' going is told to the recordings.
    void TearDown() override { window.reset(); }

    static QString video(double fps, bool withSound = false)
    {
        const QString path = TestVideos::path({320, 240, fps, 4.0, withSound});
        EXPECT_FALSE(path.isEmpty());
        return path;
    }
    // An item of the production that plays its own video from startMs to endMs.
    static ProductionItem clipOf(const QString& path, qint64 startMs, qint64 endMs)
    {
        ProductionItem item = LinkedClipStoreFixture::item();
        item.externalVideoURL = QUrl::fromLocalFile(path);
        item.overrideInMs = startMs;
        item.overrideOutMs = endMs;
        return item;
    }
    // The column of a play linked to the items, shown: it opens on the first clip, paused on
    // `firstFrame`.
    PlayLinkedClipPlaybackSession& show(const QList<ProductionItem>& items, int firstFrame)
    {
        window.reset();
        fixture.writeProduction(QStringLiteral("Clips.pr"),
                                LinkedClipStoreFixture::production(QStringLiteral("Clips"), items));
        Play play;
        play.id = QUuid::createUuid();
        play.name = QStringLiteral("Cuernos");
        for (const ProductionItem& item : items)
            play.links.append(itemLink(item.id));
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        column =
            new PlayLinkedClipsColumnView(fixture.store(), play, QUuid::createUuid(), {}, players);
        layout->addWidget(column);
        PlayerSurface::prepareHostWindow(window.get());
        window->resize(420, 760);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(restsOn(0, firstFrame)) << "frame shown " << frameShown();
        return column->playback();
    }

    PlayLinkedClipPlaybackSession& session() const { return column->playback(); }
    int frameShown() const
    {
        AppStatePlayer* player = column ? session().player() : nullptr;
        MediaPlayer* media = player ? player->mediaPlayer() : nullptr;
        return media ? TestVideos::frameNumberInImage(media->videoFrameImage()) : -1;
    }
    // The clip at `index` active, its player ready and still on the frame.
    bool restsOn(int index, int frame) const
    {
        return waitUntilSteady(
            [&] {
                AppStatePlayer* player = session().player();
                return player &&
                       player->currentItemStatus() == AppStatePlayer::ItemStatus::readyToPlay &&
                       session().activeIndex() == index && !session().isSeeking() &&
                       !session().isPlaying() && player->rate() == 0 && frameShown() == frame;
            },
            20000, 200);
    }
    // Until no picture came for a while: the redraws of a picture at rest are over.
    static void settle(const ShownFrames& shown)
    {
        qsizetype count = -1;
        waitUntilSteady(
            [&] { return std::exchange(count, shown.frames().size()) == shown.frames().size(); },
            5000, 200);
    }

    LinkedClipStoreFixture fixture;
    std::shared_ptr<RecordingPlayerFactory> players = std::make_shared<RecordingPlayerFactory>();
    std::unique_ptr<QWidget> window;
    PlayLinkedClipsColumnView* column = nullptr;
};

} // namespace

// Each clip chosen, sought or stepped into shows the frame asked for first, and nothing before
// it: a new player for a clip of another file (the first one shown, one chosen, or one reached by
// the previous-clip key) opens on the clip's first frame, a clip of the same file moves there at
// once, and a click on the bar and a frame step show the frame they ask for.
TEST_F(PlayLinkedClipColumnFramesDisplay, EveryClipChosenSoughtOrSteppedIntoShowsTheFrameAskedFor)
{
    // Frames 50-82 and 110-139 of the first file, 10-39 of the other.
    const QString first = video(columnFirstFps);
    const QString other = video(columnOtherFps);
    PlayLinkedClipPlaybackSession& s =
        show({clipOf(first, 1000, 1650), clipOf(first, 2200, 2800), clipOf(other, 400, 1600)}, 50);
    ASSERT_EQ(players->madeCount(), 1);
    settle(players->shownByLast());
    EXPECT_EQ(players->shownByLast().orderFault({{50, 50}}), "") << "the column's first clip";

    struct Step {
        const char* name;
        std::function<void()> act;
        int index;
        int frame;
        bool newPlayer;
    };
    const Step steps[] = {
        {"another clip of the file", [&] { s.playClip(1, false); }, 1, 110, false},
        {"a click on the bar", [&] { s.seekToRatio(0.5); }, 1, 125, false},
        {"N", [&] { s.stepFrameBackward(); }, 1, 124, false},
        {"a clip of another file", [&] { s.playClip(2, false); }, 2, 10, true},
        {"a click on its bar", [&] { s.seekToRatio(0.5); }, 2, 25, false},
        {"G, back into the first file", [&] { QTest::keyClick(window.get(), Qt::Key_G); }, 1, 110,
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int made = players->madeCount();
        players->shownByLast().clear();
        step.act();
        ASSERT_TRUE(restsOn(step.index, step.frame)) << "frame shown " << frameShown();
        ASSERT_EQ(players->madeCount(), made + (step.newPlayer ? 1 : 0));
        settle(players->shownByLast());
        EXPECT_EQ(players->shownByLast().orderFault({{step.frame, step.frame}}), "");
    }
}

// Play all at ×1, ×2 and ×4, also while the main thread is busy, with sound and without, shows
// each clip's frames up to its last, then the next one's from its first: within one file by a
// seek of the same player, into another file by a new player that opens on that first frame.
TEST_F(PlayLinkedClipColumnFramesDisplay,
       PlayAllShowsEachClipUpToItsLastFrameThenTheNextFromItsFirst)
{
    const ClipFrames firstClip = ClipFrames::of(1.0, 1.65, columnFirstFps); // 50-82
    for (const bool twoFiles : {false, true}) {
        for (const bool withSound : {false, true}) {
            const QString first = video(columnFirstFps, withSound);
            const QString other = video(columnOtherFps, withSound);
            const ProductionItem second =
                twoFiles ? clipOf(other, 400, 1600) : clipOf(first, 2200, 2800);
            const ClipFrames secondClip = twoFiles ? ClipFrames::of(0.4, 1.6, columnOtherFps)
                                                   : ClipFrames::of(2.2, 2.8, columnFirstFps);
            PlayLinkedClipPlaybackSession& s =
                show({clipOf(first, 1000, 1650), second}, firstClip.first);
            for (const ClipEdgeRound& round : clipEdgeRounds()) {
                if (round.speed == 3)
                    continue;
                SCOPED_TRACE(describeRound(round) << (twoFiles ? ", two files" : ", one file")
                                                  << (withSound ? ", with sound" : ""));
                if (s.activeIndex() != 0)
                    s.playClip(0, false);
                ASSERT_TRUE(restsOn(0, firstClip.first)) << "frame shown " << frameShown();
                const int made = players->madeCount();
                ShownFrames& shown = players->shownByLast();
                settle(shown);
                shown.clear();
                column->playAllButton()->click();
                ASSERT_TRUE(waitUntilSeen([&] { return s.isPlaying(); }, 20000));
                // L from normal speed: ×2, then ×3 and ×4.
                for (int press = 1; press < round.speed; ++press)
                    QTest::keyClick(window.get(), Qt::Key_L);
                holdMainThreadAfterPlay(round);
                // The last clip of the list rests where it ended, on its last frame.
                ASSERT_TRUE(restsOn(1, secondClip.last))
                    << "frame shown " << frameShown() << ", shown " << shown.text();
                EXPECT_FALSE(s.playlistActive());
                if (twoFiles) {
                    ASSERT_EQ(players->madeCount(), made + 1);
                    EXPECT_EQ(shown.orderFault({{firstClip.first, firstClip.last}}), "");
                    EXPECT_EQ(
                        players->shownByLast().orderFault({{secondClip.first, secondClip.last}}),
                        "");
                } else {
                    ASSERT_EQ(players->madeCount(), made);
                    EXPECT_EQ(shown.orderFault({{firstClip.first, firstClip.last},
                                                {secondClip.first, secondClip.last}}),
                              "");
                }
            }
        }
    }
}
