#include "EditorRealPlayerFixture.h"

#include "ui/UnifiedTimelineBar.h"

#include <QThread>

#include <cmath>
#include <map>

// Where playback stops, over real players on counter videos: after a pause, reverse play into an
// in point, fast play into the end, and frame steps across the edges of clips, the picture, the
// time, the scrub bar and the next step agree, and no frame outside the clips is shown.

using namespace editor_real_player;

TEST_F(EditorTransportRealPlayer, PlayedAndPausedTheTimeIsThePicturesAndAStepShowsTheNextFrame)
{
    // What happens between play and pause: nothing, or a step and play again at once, whose seek
    // lands while playback goes on and is read by a busy interface (for spans spread over two
    // frames' periods). The steps go on a new screen each round: a player that took such a
    // landing for a late one would seek from further back for the rest of its item, where later
    // rounds could no longer catch it.
    struct Way {
        const char* name;
        int rounds;
        bool newScreenEachRound;
        std::function<void(int round)> whilePlaying;
    };
    const Way ways[] = {
        {"played", 10, false, [](int) {}},
        {"stepped and played on at once", 8, true,
         [&](int round) {
             press(Qt::Key_M);
             press(Qt::Key_K);
             const unsigned long busyMs = 40 + 5 * round;
             QThread::msleep(busyMs);
             QCoreApplication::processEvents();
             QThread::msleep(busyMs);
         }},
    };
    for (const Way& way : ways) {
        for (int round = 0; round < way.rounds; ++round) {
            SCOPED_TRACE(testing::Message() << way.name << ", round " << round);
            if (round == 0 || way.newScreenEachRound) {
                window.reset();
                media_.clear();
                showTwoClips();
                editor().seekTimeline(0);
                ASSERT_TRUE(pausedOn(one, 87)) << trace();
            }
            const int from = frameShown();
            press(Qt::Key_K);
            ASSERT_TRUE(waitFor([&] { return editor().isPlaying() && frameShown() >= from + 2; }))
                << trace();
            // A busy interface: the player shows frames whose times it has not read yet.
            QThread::msleep(30 + 15 * (round % 3));
            way.whilePlaying(round);
            press(Qt::Key_K);
            const EditorClip clip = *editor().selectedEditorClip();
            ASSERT_TRUE(pausedOn(clip)) << trace();
            QTest::qWait(60);
            ASSERT_TRUE(pausedOn(clip)) << "after a while " << trace();
            const int paused = frameShown();
            press(Qt::Key_M);
            if (clip.id == one.id && paused == lastFrame(one))
                ASSERT_TRUE(pausedOn(two, firstFrame(two))) << trace();
            else
                ASSERT_TRUE(pausedOn(clip, paused + 1)) << trace();
        }
    }
}

TEST_F(EditorTransportRealPlayer, ReversePlayStopsOnTheInPointsFrameAndPlayGoesOnFromIt)
{
    showTwoClips();
    for (const int presses : {1, 3}) { // ×2, ×4
        SCOPED_TRACE(presses);
        editor().seekTimeline(two.positionMs + 600);
        ASSERT_TRUE(pausedOn(two, 328)) << trace();
        for (int i = 0; i < presses; ++i)
            press(Qt::Key_J);
        ASSERT_TRUE(waitFor([&] { return editor().isPlaying(); })) << trace();
        ASSERT_TRUE(pausedOn(two, 298)) << trace();
        EXPECT_EQ(editor().currentTime(), two.positionMs);
        QTest::qWait(150);
        EXPECT_TRUE(pausedOn(two, 298)) << "stays " << trace();
        press(Qt::Key_K);
        int lowest = frameShown();
        ASSERT_TRUE(waitFor([&] {
            lowest = std::min(lowest, frameShown());
            return editor().isPlaying() && frameShown() >= 303;
        })) << trace();
        EXPECT_GE(lowest, 298) << "plays on from the in point";
        press(Qt::Key_K);
        ASSERT_TRUE(pausedOn(two)) << trace();
    }
}

// The picture rests on the last clip's last frame, the time and the bar at the project's end.
TEST_F(EditorTransportRealPlayer, FastPlayIntoTheEndStopsOnTheLastFrameAndPlayThereShowsNothingPast)
{
    showTwoClips();
    const int last = lastFrame(two);
    const auto atTheEnd = [&] {
        return !editor().isPlaying() && editor().previewPlayer()->rate() == 0 &&
               frameShown() == last && editor().currentTime() == editor().playbackDurationMs() &&
               bar->progress() == 1;
    };
    for (const int presses : {1, 2}) { // ×2, ×3
        SCOPED_TRACE(presses);
        editor().seekTimeline(two.positionMs + 1800);
        ASSERT_TRUE(pausedOn(two, 388)) << trace();
        for (int i = 0; i < presses; ++i)
            press(Qt::Key_L);
        ASSERT_TRUE(waitFor([&] { return editor().isPlaying(); })) << trace();
        ASSERT_TRUE(waitFor(atTheEnd)) << trace();
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            press(Qt::Key_K);
            int highest = frameShown();
            waitFor(
                [&] {
                    highest = std::max(highest, frameShown());
                    return false;
                },
                300);
            EXPECT_EQ(highest, last) << "nothing past the clips";
            EXPECT_TRUE(waitFor(atTheEnd)) << trace();
        }
    }
}

// Played into a clip's out point at any speed, with sound or without, paused by K as the time
// reaches it and at once played by Space, as a coach does at a cut: play goes on with the next
// clip, also while the player's stopping is still being heard; K there pauses it.
TEST_F(EditorTransportRealPlayer, PlayAskedAtAnOutPointJustAfterAPauseGoesOnIntoTheNextClip)
{
    for (const bool withSound : {true, false}) {
        media_.clear();
        showTwoClips(withSound);
        const QList<Qt::Key> speeds[] = {{Qt::Key_Space}, {Qt::Key_L}, {Qt::Key_L, Qt::Key_L}};
        for (const QList<Qt::Key>& keys : speeds) {
            for (int round = 0; round < 3; ++round) {
                SCOPED_TRACE(testing::Message() << (withSound ? "with sound, " : "") << "keys "
                                                << keys.size() << ", round " << round);
                editor().seekTimeline(clipEndMs(one) - 500);
                ASSERT_TRUE(pausedOn(one)) << trace();
                for (const Qt::Key key : keys)
                    press(key);
                ASSERT_TRUE(waitFor([&] {
                    return editor().selectedEditorClip()->id != one.id ||
                           editor().currentTime() >= double(clipEndMs(one)) - 0.1;
                })) << trace();
                press(Qt::Key_K);
                press(Qt::Key_Space);
                ASSERT_TRUE(waitFor([&] {
                    return editor().selectedEditorClip()->id == two.id && editor().isPlaying() &&
                           frameShown() > firstFrame(two) + 2;
                })) << trace();
                press(Qt::Key_K);
                ASSERT_TRUE(pausedOn(two)) << trace();
            }
        }
        window.reset();
    }
}

TEST_F(EditorTransportRealPlayer, StepsBackAcrossAnInPointLeaveTheTimeOnTheFrameShown)
{
    showTwoClips();
    editor().seekTimeline(two.positionMs);
    ASSERT_TRUE(pausedOn(two, 298)) << trace();
    press(Qt::Key_N);
    ASSERT_TRUE(pausedOn(one, 191)) << trace();
    for (int frame = 190; frame >= 186; --frame) {
        press(Qt::Key_N);
        ASSERT_TRUE(pausedOn(one, frame)) << trace();
    }
    for (int i = 0; i < 99; ++i) // held down to the in point
        press(Qt::Key_N);
    ASSERT_TRUE(pausedOn(one, 87)) << trace();
    EXPECT_EQ(editor().currentTime(), 0);
    press(Qt::Key_N);
    QTest::qWait(100);
    ASSERT_TRUE(pausedOn(one, 87)) << "stays " << trace();
    EXPECT_EQ(editor().currentTime(), 0);
}

// A time inside a clip shows a frame of that clip, a millisecond before its out point too; where
// one clip ends and the next starts, the next one's first frame.
TEST_F(EditorTransportRealPlayer, ATimeInsideAClipShowsAFrameOfIt)
{
    showTwoClips();
    const struct {
        const char* what;
        qint64 timelineMs;
        const EditorClip& clip;
        int frame;
    } rows[] = {
        {"a millisecond before one's out point", clipEndMs(one) - 1, one, 191},
        {"one's out point, two's in point", clipEndMs(one), two, 298},
        {"a millisecond before the end", clipEndMs(two) - 1, two, 427},
        {"the end", clipEndMs(two), two, 427},
        {"within one", 1000, one, 137},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        editor().seekTimeline(row.timelineMs);
        EXPECT_TRUE(waitUntilSteady(
            [&] {
                return editor().selectedEditorClip()->id == row.clip.id &&
                       frameShown() == row.frame && editor().currentTime() == row.timelineMs;
            },
            20000, 80))
            << trace();
    }
}

// A trim of the clip shown shows its new in point, before the old one too.
TEST_F(EditorTransportRealPlayer, ATrimOfTheClipShownShowsItsNewInPoint)
{
    showTwoClips();
    editor().seekTimeline(two.positionMs + 600);
    ASSERT_TRUE(pausedOn(two, 328)) << trace();
    for (const auto& [inMs, frame] : {std::pair{5000, 250}, {6500, 325}, {5960, 298}}) {
        SCOPED_TRACE(inMs);
        editor().trimClipStart(two.id, inMs);
        two = *editor().selectedEditorClip();
        EXPECT_TRUE(pausedOn(two, frame)) << trace();
    }
}

// Frames of 33.37 ms: a clip's ends fall between milliseconds. Steps go by whole frames of the
// clip's own rate there too, and the time where one clip ends and the next starts shows the next.
TEST_F(EditorTransportRealPlayer, StepsAcrossAClipsEndAt2997ShowEveryFrameOnce)
{
    for (const double videoSeconds : {3.0, 2.002}) { // frames past the clip, or the video's end
        SCOPED_TRACE(videoSeconds);
        media_.clear();
        const Media ntsc = add(mediaOf({320, 240, 29.97, videoSeconds}));
        const Media pal = add(mediaOf({320, 240, 25, 2.0}));
        one = editorTestClip(ntsc, 0, 0, 2002); // frames 0 to 59
        two = editorTestClip(pal, 2002, 0, 2000);
        showClips({one, two});
        ASSERT_EQ(lastFrame(one), 59);

        editor().seekTimeline(2002);
        ASSERT_TRUE(pausedOn(two, 0)) << trace();
        for (const int frame : {59, 58, 57}) {
            press(Qt::Key_N);
            ASSERT_TRUE(pausedOn(one, frame)) << trace();
        }
        for (const int frame : {58, 59}) {
            press(Qt::Key_M);
            ASSERT_TRUE(pausedOn(one, frame)) << trace();
        }
        press(Qt::Key_M);
        ASSERT_TRUE(pausedOn(two, 0)) << trace();

        editor().seekTimeline(1869); // within frame 56
        ASSERT_TRUE(waitFor([&] { return frameShown() == 56; })) << trace();
        for (const int frame : {57, 58, 59}) {
            press(Qt::Key_M);
            ASSERT_TRUE(pausedOn(one, frame)) << trace();
        }
        press(Qt::Key_M);
        ASSERT_TRUE(pausedOn(two, 0)) << trace();
        window.reset();
    }
}

// Imported after a clip of the match and before a 25 fps video, its clip ends on frame 598:
// steps across its end show that frame once.
TEST_F(EditorTransportRealPlayer, StepsAcrossAVideoWhoseSoundOutlastsItsPictureShowItsLastFrameOnce)
{
    const QString outside = soundPastThePicture();
    const QString after = TestVideos::path({320, 240, 25, 2.0});
    ASSERT_FALSE(outside.isEmpty());
    ASSERT_FALSE(after.isEmpty());
    one = editorTestClip(add(mediaOf({320, 240, 50, 6.0})), 0, 1000, 2000);
    showClips({one});
    two = importVideo(outside);
    const EditorClip three = importVideo(after);
    ASSERT_NEAR(double(two.tOutMs), 19990, 1) << "the file's length, sound included";
    ASSERT_EQ(three.positionMs, two.positionMs + two.tOutMs);

    editor().seekTimeline(two.positionMs + 19887); // within frame 596
    ASSERT_TRUE(waitFor([&] { return frameShown() == 596; })) << trace();
    for (const int frame : {597, 598}) {
        press(Qt::Key_M);
        ASSERT_TRUE(pausedOn(two, frame)) << trace();
    }
    press(Qt::Key_M);
    ASSERT_TRUE(pausedOn(three, 0)) << trace();
    for (const int frame : {598, 597}) {
        press(Qt::Key_N);
        ASSERT_TRUE(pausedOn(two, frame)) << trace();
    }
}

// Last in the project, it ends the project on frame 598, the time where its picture ends; M
// there does nothing, N shows the frame before.
TEST_F(EditorTransportRealPlayer, AVideoWhoseSoundOutlastsItsPictureEndsTheProjectOnItsLastFrame)
{
    const QString outside = soundPastThePicture();
    ASSERT_FALSE(outside.isEmpty());
    one = editorTestClip(add(mediaOf({320, 240, 50, 6.0})), 0, 1000, 2000);
    showClips({one});
    two = importVideo(outside);
    const double pictureEndMs = 599 * 1001 / 30.0;
    const auto atTheEnd = [&] {
        return waitUntilSteady(
            [&] {
                return !editor().isPlaying() && editor().previewPlayer()->rate() == 0 &&
                       frameShown() == 598 &&
                       std::abs(editor().currentTime() - (two.positionMs + pictureEndMs)) < 0.01;
            },
            20000, 150);
    };
    editor().seekTimeline(two.positionMs + 19000); // within frame 569
    ASSERT_TRUE(waitFor([&] { return frameShown() == 569; })) << trace();
    press(Qt::Key_L);
    press(Qt::Key_L);
    ASSERT_TRUE(atTheEnd()) << trace();
    press(Qt::Key_M);
    EXPECT_TRUE(atTheEnd()) << "M at the end: " << trace();
    press(Qt::Key_N);
    EXPECT_TRUE(pausedOn(two, 597)) << trace();
    // Sought past the end, the same.
    editor().seekTimeline(two.positionMs + 30000);
    EXPECT_TRUE(atTheEnd()) << trace();
}
