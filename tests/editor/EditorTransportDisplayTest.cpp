#include "EditorRealPlayerFixture.h"

#include "support/RealDisplay.h"
#include "support/SettledFrames.h"
#include "support/ShownFrames.h"
#include "support/XTestInput.h"

#include <QThread>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

// Every picture the preview hands its surfaces, over drawing players on counter videos: played
// across a cut at any speed, backwards into an in point and fast into the project's end, also
// while the interface is busy, no frame outside the clips is ever shown, and the steps at the
// end stay on the last clip's last frame. Clips tagged live start anywhere in their first frame:
// played into, the in point's frame comes first; play from rest goes on from the frame at rest,
// whatever speed played before it.

using namespace editor_real_player;

namespace {

class EditorTransportDisplay : public EditorTransportRealPlayer {
protected:
    EditorTransportDisplay() : EditorTransportRealPlayer(true) {}
    // The screen goes first: its player's going is told to the recording.
    ~EditorTransportDisplay() override { window.reset(); }
    void SetUp() override { QM_REQUIRE_REAL_DISPLAY(); }

    // The first clip of showTwoClips (frames 87 to 191 of a 50 fps file), then one of a file at
    // another rate: its frames 10 to 39 at 25 fps.
    void showTwoClipsOfTwoFiles(bool withSound = false)
    {
        const Media first = add(mediaOf({320, 240, 50, 10.0, withSound}));
        const Media second = add(mediaOf({320, 240, 25, 4.0, withSound}));
        one = editorTestClip(first, 0, 1740, 3840);
        two = editorTestClip(second, 2100, 400, 1600);
        showClips({one, two});
    }
    // Records from now on what the preview's player draws, whichever player that is.
    void record()
    {
        AppStatePlayer* player = editor().previewPlayer();
        ASSERT_TRUE(player && player->mediaPlayer());
        shown = std::make_unique<ShownFrames>(player->mediaPlayer());
        ASSERT_TRUE(shown->draws()) << "no picture output";
        QObject::connect(&editor(), &EditorView::previewPlayerChanged, &editor(), [this] {
            AppStatePlayer* now = editor().previewPlayer();
            shown->follow(now ? now->mediaPlayer() : nullptr);
        });
    }
    // The pictures shown that belong to neither clip (a new player's blank before its first frame
    // is no picture of the video).
    QList<int> outsideTheClips() const
    {
        QList<int> outside;
        for (const int frame : shown->frames())
            if (frame != ShownFrames::blank &&
                (frame < firstFrame(one) || frame > lastFrame(one)) &&
                (frame < firstFrame(two) || frame > lastFrame(two)))
                outside.append(frame);
        return outside;
    }
    void pressAll(const QList<Qt::Key>& keys, int busyMs)
    {
        for (const Qt::Key key : keys)
            press(key);
        // The interface hears of the player late.
        QThread::msleep(busyMs);
    }

    // Paused on a frame of the clip for a while (its in point need not lie on a frame's start, so
    // neither need the time).
    bool restsIn(const EditorClip& clip)
    {
        return waitUntilSteady(
            [&] {
                const std::optional<EditorClip>& selected = editor().selectedEditorClip();
                const int frame = frameShown();
                return !editor().isPlaying() && editor().previewPlayer()->rate() == 0 &&
                       selected && selected->id == clip.id && frame >= firstFrame(clip) &&
                       frame <= lastFrame(clip);
            },
            20000, 80);
    }

    std::unique_ptr<ShownFrames> shown;
};

struct Keys {
    const char* name;
    QList<Qt::Key> keys;
};

const Keys forwardKeys[] = {{"K", {Qt::Key_K}},
                            {"L L", {Qt::Key_L, Qt::Key_L}},
                            {"L L L", {Qt::Key_L, Qt::Key_L, Qt::Key_L}}};
const Keys reverseKeys[] = {{"J", {Qt::Key_J}},
                            {"J J", {Qt::Key_J, Qt::Key_J}},
                            {"J J J", {Qt::Key_J, Qt::Key_J, Qt::Key_J}}};
const int busyTimesMs[] = {0, 250};

} // namespace

// From a time in the first clip, across the cut (into the same file or, by a new player, into
// another) at any speed, with sound or without: the first clip's frames up to its last, then the
// second's from its first, in order, and none outside them.
TEST_F(EditorTransportDisplay, PlayAcrossACutShowsTheClipsFramesInOrder)
{
    for (const bool twoFiles : {false, true}) {
        for (const bool withSound : {false, true}) {
            media_.clear();
            if (twoFiles)
                showTwoClipsOfTwoFiles(withSound);
            else
                showTwoClips(withSound);
            for (const Keys& keys : forwardKeys) {
                for (const int busyMs : busyTimesMs) {
                    SCOPED_TRACE(testing::Message() << (twoFiles ? "two files, " : "one file, ")
                                                    << (withSound ? "with sound, " : "")
                                                    << keys.name << ", busy " << busyMs << " ms");
                    editor().seekTimeline(two.positionMs + 400); // elsewhere first
                    ASSERT_TRUE(pausedOn(two)) << trace();
                    record();
                    QTest::qWait(100);
                    shown->clear(); // a redraw of the picture at rest
                    // 300 ms before the cut.
                    editor().seekTimeline(clipEndMs(one) - 300);
                    const int from = frameAt(double(one.tInMs) + 1800, 50);
                    ASSERT_TRUE(pausedOn(one, from)) << trace();
                    pressAll(keys.keys, busyMs);
                    // On into the second clip, a few frames past its in point.
                    ASSERT_TRUE(waitFor([&] {
                        return editor().selectedEditorClip()->id == two.id &&
                               frameShown() >= firstFrame(two) + 5;
                    })) << trace();
                    press(Qt::Key_K);
                    ASSERT_TRUE(pausedOn(two)) << trace();
                    QTest::qWait(100);
                    EXPECT_TRUE(outsideTheClips().isEmpty()) << shown->text();
                    EXPECT_EQ(shown->orderFault({{from, lastFrame(one)},
                                                 {firstFrame(two), lastFrame(two), false}}),
                              "");
                }
            }
            window.reset();
        }
    }
}

// A player opened for another file's clip shows the frame asked for first: the one at the time
// sought, or the first clip's last frame for a step back into it, never the in point's on the way.
TEST_F(EditorTransportDisplay, ANewPlayerShowsTheFrameAskedForFirst)
{
    showTwoClipsOfTwoFiles();
    editor().seekTimeline(one.positionMs + 500);
    ASSERT_TRUE(pausedOn(one)) << trace();
    record();
    QTest::qWait(100);
    shown->clear();
    editor().seekTimeline(two.positionMs + 400); // source 800 ms
    ASSERT_TRUE(pausedOn(two, 20)) << trace();
    QTest::qWait(100);
    EXPECT_EQ(shown->orderFault({{20, 20}}), "") << "a seek into the other file's clip";

    editor().seekTimeline(two.positionMs);
    ASSERT_TRUE(pausedOn(two, firstFrame(two))) << trace();
    QTest::qWait(100);
    shown->clear();
    press(Qt::Key_N);
    ASSERT_TRUE(pausedOn(one, lastFrame(one))) << trace();
    QTest::qWait(100);
    EXPECT_EQ(shown->orderFault({{lastFrame(one), lastFrame(one)}}), "")
        << "N back into the first file";
}

TEST_F(EditorTransportDisplay, ReversePlayIntoAnInPointShowsNoFrameBeforeIt)
{
    showTwoClips();
    for (const Keys& keys : reverseKeys) {
        for (const int busyMs : busyTimesMs) {
            SCOPED_TRACE(testing::Message() << keys.name << ", busy " << busyMs << " ms");
            editor().seekTimeline(two.positionMs + 400);
            ASSERT_TRUE(pausedOn(two, 318)) << trace();
            record();
            pressAll(keys.keys, busyMs);
            ASSERT_TRUE(pausedOn(two, firstFrame(two))) << trace();
            EXPECT_EQ(editor().currentTime(), two.positionMs);
            EXPECT_EQ(editor().speedMode(), EditorSpeedMode::normal());
            QTest::qWait(100);
            EXPECT_TRUE(shown->outside(firstFrame(two), lastFrame(two)).isEmpty()) << shown->text();
            EXPECT_EQ(shown->frames().last(), firstFrame(two));
        }
    }
}

// At the end of the project the last clip's last frame stays: M there does nothing, N shows
// the frame before it.
TEST_F(EditorTransportDisplay, FastPlayIntoTheEndRestsOnTheLastFrameThenMStaysAndNStepsBack)
{
    showTwoClips();
    const int last = lastFrame(two);
    const auto atTheEnd = [&] {
        return waitUntilSteady(
            [&] {
                return !editor().isPlaying() && editor().previewPlayer()->rate() == 0 &&
                       frameShown() == last &&
                       editor().currentTime() == editor().playbackDurationMs() &&
                       bar->progress() == 1;
            },
            20000, 150);
    };
    for (const int busyMs : busyTimesMs) {
        SCOPED_TRACE(testing::Message() << "busy " << busyMs << " ms");
        editor().seekTimeline(clipEndMs(two) - 600);
        ASSERT_TRUE(pausedOn(two)) << trace();
        record();
        pressAll({Qt::Key_L, Qt::Key_L}, busyMs);
        ASSERT_TRUE(atTheEnd()) << trace();
        pressAll({Qt::Key_M}, busyMs);
        EXPECT_TRUE(atTheEnd()) << "M at the end: " << trace();
        EXPECT_TRUE(shown->outside(firstFrame(two), last).isEmpty()) << shown->text();
        EXPECT_EQ(shown->frames().last(), last);
        pressAll({Qt::Key_N}, busyMs);
        EXPECT_TRUE(pausedOn(two, last - 1)) << "N at the end: " << trace();
        EXPECT_TRUE(shown->outside(firstFrame(two), last).isEmpty()) << shown->text();
    }
}

// From the project's end, reached by a click at the scrub bar's right end through the X server,
// J, J J or the reverse button plays back from the last frame, within the last clip, down to its
// in point, as from any other frame.
TEST_F(EditorTransportDisplay, ReversePlayFromTheProjectsEndGoesBackToTheInPoint)
{
    showTwoClips();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget* reverseButton = button("editorReverse");
    ASSERT_TRUE(waitForSettledFrames([&] {
        return std::pair(bar->mapToGlobal(QPoint()), reverseButton->mapToGlobal(QPoint()));
    }));
    const QRectF track = bar->trackRect();
    // The bar's last point: a progress of 1.
    const QPoint end = bar->mapToGlobal(
        QPoint(int(std::floor(track.left() + bar->usableWidth())), int(track.center().y())));
    const QPoint onReverse = reverseButton->mapToGlobal(reverseButton->rect().center());
    const int last = lastFrame(two);
    const struct {
        const char* name;
        QStringList input;
        float rate;
    } ways[] = {
        {"J", {"key", "j"}, -2},
        {"J J", {"key", "j", "j"}, -3},
        {"the reverse button",
         {"mousemove", QString::number(onReverse.x()), QString::number(onReverse.y()), "click",
          "1"},
         -2},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        editor().seekTimeline(two.positionMs + 400); // elsewhere first
        ASSERT_TRUE(pausedOn(two)) << trace();
        xdotool({"mousemove", QString::number(end.x()), QString::number(end.y()), "click", "1"});
        ASSERT_TRUE(waitUntilSteady(
            [&] {
                return !editor().isPlaying() && editor().previewPlayer()->rate() == 0 &&
                       frameShown() == last &&
                       editor().currentTime() == editor().playbackDurationMs() &&
                       bar->progress() == 1;
            },
            20000, 150))
            << "the click at the bar's end: " << trace();
        record();
        QTest::qWait(100);
        shown->clear(); // a redraw of the picture at rest
        xdotool(way.input);
        // Playing back, and the time says so.
        ASSERT_TRUE(waitFor([&] {
            return editor().isPlaying() && editor().previewPlayer()->rate() == way.rate &&
                   frameShown() < last - 10 &&
                   editor().currentTime() < editor().playbackDurationMs() - 100;
        })) << trace();
        ASSERT_TRUE(pausedOn(two, firstFrame(two))) << trace();
        EXPECT_EQ(editor().currentTime(), two.positionMs);
        QTest::qWait(100);
        EXPECT_TRUE(shown->outside(firstFrame(two), last).isEmpty()) << shown->text();
        // Backwards, never forwards, down to the in point's frame.
        const QList<int>& frames = shown->frames();
        ASSERT_FALSE(frames.isEmpty());
        EXPECT_EQ(frames.last(), firstFrame(two)) << shown->text();
        EXPECT_TRUE(std::is_sorted(frames.rbegin(), frames.rend())) << shown->text();
    }
}

// The second clip's in point at 0, 50, 75 and 95 % into its frame, in the first clip's file (50 fps)
// or another (25 or 29.97 fps): played across the cut at 1 and at 3 (L L), the first clip's frames
// up to its last, then the second's from its in point's frame.
TEST_F(EditorTransportDisplay, PlayAcrossACutShowsTheInPointsFrameWhereverItLiesInIt)
{
    struct Row {
        const char* what;
        double fps; // 0: the first clip's file
        qint64 inMs;
        bool alsoFast; // L L too
    };
    const Row rows[] = {
        {"the same file, 0 %", 0, 5960, false},  {"the same file, 50 %", 0, 5970, false},
        {"the same file, 75 %", 0, 5975, true},  {"the same file, 95 %", 0, 5979, false},
        {"25 fps, 0 %", 25, 400, false},         {"25 fps, 50 %", 25, 420, false},
        {"25 fps, 75 %", 25, 430, true},         {"25 fps, 95 %", 25, 438, false},
        {"29.97 fps, 50 %", 29.97, 1618, false}, {"29.97 fps, 75 % (6,000 ms)", 29.97, 6000, true},
    };
    const std::pair<const char*, QList<Qt::Key>> speeds[] = {{"K", {Qt::Key_K}},
                                                             {"L L", {Qt::Key_L, Qt::Key_L}}};
    for (const Row& row : rows) {
        media_.clear();
        const Media first = add(mediaOf({320, 240, 50, 10.0, true}));
        one = editorTestClip(first, 0, 1740, 3840);
        if (row.fps == 0) {
            two = editorTestClip(first, 2100, row.inMs, row.inMs + 1500);
        } else {
            const Media second = add(mediaOf({320, 240, row.fps, 8.0, true}));
            two = editorTestClip(second, 2100, row.inMs, row.inMs + 1500);
        }
        showClips({one, two});
        for (const auto& [name, keys] : speeds) {
            if (keys.size() > 1 && !row.alsoFast)
                continue;
            SCOPED_TRACE(testing::Message() << row.what << ", " << name);
            editor().seekTimeline(two.positionMs + 400); // elsewhere first
            ASSERT_TRUE(restsIn(two)) << trace();
            record();
            QTest::qWait(100);
            const int before = frameShown();
            shown->clear();
            editor().seekTimeline(clipEndMs(one) - 200);
            const int from = frameAt(double(one.tInMs) + 1900, 50);
            ASSERT_TRUE(pausedOn(one, from)) << trace();
            for (const Qt::Key key : keys)
                press(key);
            ASSERT_TRUE(waitFor([&] {
                return editor().selectedEditorClip()->id == two.id &&
                       frameShown() >= firstFrame(two) + 5;
            })) << trace();
            press(Qt::Key_K);
            ASSERT_TRUE(restsIn(two)) << trace();
            QTest::qWait(100);
            EXPECT_EQ(shown->orderFaultAfter(before, {{from, lastFrame(one)},
                                                      {firstFrame(two), lastFrame(two), false}}),
                      "");
        }
        window.reset();
    }
}

// L, K a moment later, then Space, as a coach starts, stops and starts again; or a pause during
// play at 2 (L) and Space: the frames after the one at rest, each once and in turn, with the
// video's sound and without.
TEST_F(EditorTransportDisplay, PlayFromRestGoesOnFromTheFrameAtRest)
{
    struct Case {
        const char* what;
        Qt::Key firstPlay;
        int playedMs;
    };
    const Case cases[] = {{"L, K 50 ms later", Qt::Key_L, 50},
                          {"L, K 400 ms later", Qt::Key_L, 400},
                          {"Space, K 400 ms later", Qt::Key_Space, 400}};
    for (const bool withSound : {true, false}) {
        media_.clear();
        showTwoClips(withSound);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (withSound ? ", with sound" : ""));
            editor().seekTimeline(300);
            ASSERT_TRUE(pausedOn(one)) << trace();
            press(c.firstPlay);
            QTest::qWait(c.playedMs);
            press(Qt::Key_K);
            ASSERT_TRUE(pausedOn(one)) << trace();
            const int rest = frameShown();
            record();
            press(Qt::Key_Space);
            QTest::qWait(500);
            press(Qt::Key_K);
            ASSERT_TRUE(pausedOn(one)) << trace();
            EXPECT_EQ(shown->inTurnFault(rest + 1, 15, rest), "");
        }
        window.reset();
    }
}
