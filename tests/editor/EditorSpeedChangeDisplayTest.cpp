#include "EditorRealPlayerFixture.h"

#include "support/RealDisplay.h"
#include "support/ShownFrames.h"
#include "support/XTestInput.h"

#include <memory>

// Every picture the preview hands its surfaces, over a drawing player on a 50 fps counter video
// with its sound track, while the coach changes the speed during play with the keys (xdotool's
// through the X server): L, L again and J show every frame in turn. Before, J after L leapt over
// 19 frames, and after L L over 37.

using namespace editor_real_player;

namespace {

class EditorSpeedChangeDisplay : public EditorTransportRealPlayer {
protected:
    EditorSpeedChangeDisplay() : EditorTransportRealPlayer(true) {}
    // The screen goes first: its player's going is told to the recording.
    ~EditorSpeedChangeDisplay() override { window.reset(); }
    void SetUp() override { QM_REQUIRE_REAL_DISPLAY(); }

    static void key(const char* name) { xdotool({"key", QString::fromLatin1(name)}); }
};

} // namespace

// Space, then L (x2) 700 ms later and J (back to x1) 700 ms after, at 50 fps; or L, L again (x3)
// and J, at 25 fps. After each key, the frames from the one shown as it came, each once and in
// turn, for a quarter of a second of play (frames a busy machine draws too late at x2 and x3
// may be left out later on, as mpv does at one speed too).
TEST_F(EditorSpeedChangeDisplay, LAndJDuringPlayShowEveryFrameInTurn)
{
    struct Keys {
        const char* what;
        double fps;
        QList<std::pair<const char*, int>> keys; // each key, then how long play goes on
    };
    const Keys rounds[] = {{"Space, L, J", 50, {{"space", 700}, {"l", 700}, {"j", 700}}},
                           {"L, L, J", 25, {{"l", 500}, {"l", 500}, {"j", 800}}}};
    for (const Keys& round : rounds) {
        SCOPED_TRACE(round.what);
        media_.clear();
        const Media video = add(mediaOf({320, 240, round.fps, 14.0, true}));
        one = editorTestClip(video, 0, 500, 13500);
        showClips({one});
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        editor().seekTimeline(300);
        ASSERT_TRUE(pausedOn(one)) << trace();
        ShownFrames shown(editor().previewPlayer()->mediaPlayer());
        QList<int> atKeys; // the frame shown as each key came
        for (const auto& [name, playMs] : round.keys) {
            atKeys.append(shown.frames().isEmpty() ? frameShown() : shown.frames().last());
            key(name);
            QTest::qWait(playMs);
        }
        key("k");
        ASSERT_TRUE(pausedOn(one)) << trace();
        for (const int at : atKeys) {
            SCOPED_TRACE(testing::Message() << "the key at frame " << at);
            EXPECT_EQ(shown.everyFrameFault(at + 1, at + int(round.fps / 4)), "");
        }
    }
}
