#include "EditorRealPlayerFixture.h"

#include "support/RealDisplay.h"
#include "support/ShownFrames.h"

#include <memory>
#include <string>

// Every picture the preview hands its surfaces, over drawing players on counter videos, where a
// coach meets it: clips tagged live start anywhere in their first frame, and play across a cut
// shows the next clip's in point's frame first; play from rest goes on from the frame at rest,
// whatever speed played before it.

using namespace editor_real_player;

namespace {

class EditorPlayFramesDisplay : public EditorTransportRealPlayer {
protected:
    EditorPlayFramesDisplay() : EditorTransportRealPlayer(true) {}
    ~EditorPlayFramesDisplay() override { window.reset(); }
    void SetUp() override { QM_REQUIRE_REAL_DISPLAY(); }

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

} // namespace

// The second clip's in point at 0, 50, 75 and 95 % into its frame, in the first clip's file (50 fps)
// or another (25 or 29.97 fps): played across the cut at 1 and at 3 (L L), the first clip's frames
// up to its last, then the second's from its in point's frame.
TEST_F(EditorPlayFramesDisplay, PlayAcrossACutShowsTheInPointsFrameWhereverItLiesInIt)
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
TEST_F(EditorPlayFramesDisplay, PlayFromRestGoesOnFromTheFrameAtRest)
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
            EXPECT_EQ(shown->playedOnFromRestFault(rest, 15), "");
        }
        window.reset();
    }
}
