#include "EditorRealPlayerFixture.h"

#include "support/RealDisplay.h"

#include <QFileInfo>

#include <cmath>

// An outside video whose sound outlasts its picture between clips of a match, over real players
// as the screen makes them: imported and played in the same run, imported only, or in a project
// reopened; steps and play across its end, a click on another clip, a drag of the bar to the
// start and play from there. The picture always shows the frame of the clip its time is in, of
// that clip's own file, or the time does not go there.

using namespace editor_real_player;

namespace {

// Where the outside video's frames start, and where its picture (frame 598, the last) ends.
double outsideFrameStartMs(int frame)
{
    return frame * 1001 / 30.0;
}
constexpr double outsidePictureEndMs = 599 * 1001 / 30.0;

enum class OutsideVideoOrder { importedAndPlayed, imported, reopened };

// What the editor's list of media holds of the match.
enum class MatchListing { listed, notListed, withoutItsFile };

class EditorOutsideVideoTransport : public EditorTransportRealPlayer {
protected:
    explicit EditorOutsideVideoTransport(bool drawsPictures = false)
        : EditorTransportRealPlayer(drawsPictures)
    {
    }
    // A and B of the match, the outside video C after them (by the order), D of the match after
    // it. The match's clips lie past the outside video's length in their file: a time of theirs
    // given to the outside video's player would show its last frame.
    void makeProject(OutsideVideoOrder order, MatchListing listing = MatchListing::listed)
    {
        media_.clear();
        outside = soundPastThePicture();
        ASSERT_FALSE(outside.isEmpty());
        match = add(mediaOf({320, 240, 25, 40.0}));
        a = editorTestClip(match, 0, 21000, 23000);
        b = editorTestClip(match, 2000, 25000, 27000);
        if (listing == MatchListing::notListed)
            media_.clear();
        else if (listing == MatchListing::withoutItsFile)
            media_[0].videoPath.reset();
        if (order == OutsideVideoOrder::reopened) {
            // As the import made and saved them.
            const std::optional<EditorView::OutsideVideo> probed =
                EditorView::outsideVideoFromProbe(outside, true, 19.99, 30000.0 / 1001,
                                                  QFileInfo(outside).size());
            ASSERT_TRUE(probed);
            c = probed->clip;
            c.positionMs = clipEndMs(b);
            fps[probed->media.id] = probed->media.fps;
            showClips({a, b, c}, {probed->media});
        } else {
            showClips({a, b});
            c = importVideo(outside);
            ASSERT_EQ(c.positionMs, clipEndMs(b));
        }
        if (order == OutsideVideoOrder::importedAndPlayed) {
            press(Qt::Key_K);
            ASSERT_TRUE(waitFor([&] { return editor().isPlaying() && frameShown() >= 15; }))
                << trace();
            press(Qt::Key_K);
            ASSERT_TRUE(pausedOn(c)) << trace();
        }
        d = addFromLibrary(match, 31000, 33000);
        ASSERT_EQ(d.positionMs, clipEndMs(c));
    }
    // Steps and play across the outside video's end, a click on A from there, a drag of the bar
    // to the start and play from there, in the project of makeProject.
    void stepAndPlayAroundTheOutsideVideo(OutsideVideoOrder order, MatchListing listing)
    {
        makeProject(order, listing);
        if (HasFatalFailure())
            return;
        const bool matchShown = listing == MatchListing::listed;
        seekIntoTheOutsideVideo(580);
        for (int frame = 581; frame <= 598; ++frame) {
            press(Qt::Key_M);
            ASSERT_TRUE(pausedOn(c, frame)) << trace();
        }
        press(Qt::Key_M);
        if (matchShown) {
            ASSERT_TRUE(pausedOn(d, firstFrame(d))) << trace();
            press(Qt::Key_N);
        }
        ASSERT_TRUE(pausedOn(c, 598)) << trace();

        for (const Play way : everyWayToPlay) {
            SCOPED_TRACE(int(way));
            seekIntoTheOutsideVideo(588);
            play(way);
            if (!matchShown) {
                ASSERT_TRUE(restsOnThePictureEnd()) << trace();
                continue;
            }
            ASSERT_TRUE(waitFor([&] {
                return editor().isPlaying() && isSelected(d) && frameShown() > firstFrame(d) + 2;
            })) << trace();
            press(Qt::Key_K);
            ASSERT_TRUE(pausedOn(d)) << trace();
        }

        seekIntoTheOutsideVideo(598);
        clickBlock(a);
        if (matchShown) {
            // A clip of another file starts playing.
            ASSERT_TRUE(waitFor([&] { return isSelected(a) && frameShown() >= firstFrame(a); }))
                << trace();
            if (editor().isPlaying())
                press(Qt::Key_K);
            ASSERT_TRUE(pausedOn(a)) << trace();
            seekIntoTheOutsideVideo(598);
        } else {
            const double before = editor().currentTime();
            ASSERT_TRUE(waitUntilSteady(
                [&] {
                    return !editor().isPlaying() && isSelected(c) && frameShown() == 598 &&
                           editor().currentTime() == before;
                },
                20000, 300))
                << "a click on A: " << trace();
        }
        dragBarTo(0);
        const EditorClip& first = matchShown ? a : c;
        ASSERT_TRUE(pausedOn(first, firstFrame(first))) << trace();
        EXPECT_EQ(editor().currentTime(), first.positionMs);
        press(Qt::Key_Space);
        ASSERT_TRUE(waitFor([&] {
            return playsAt(first, 1) && frameShown() >= firstFrame(first) + 3;
        })) << trace();
        press(Qt::Key_K);
        ASSERT_TRUE(pausedOn(first)) << trace();
    }
    bool isSelected(const EditorClip& clip) const
    {
        return editor().selectedEditorClip() && editor().selectedEditorClip()->id == clip.id;
    }
    // Paused on the outside video's last frame at the end of its picture, for a while.
    bool restsOnThePictureEnd()
    {
        return waitUntilSteady(
            [&] {
                return !editor().isPlaying() && editor().previewPlayer()->rate() == 0 &&
                       isSelected(c) && frameShown() == 598 &&
                       std::abs(sourceMs() - outsidePictureEndMs) < 0.01 &&
                       bar->progress() == editor().currentTime() / editor().playbackDurationMs();
            },
            20000, 300);
    }
    // Paused within C at the frame, the time a little after the frame's start.
    void seekIntoTheOutsideVideo(int frame)
    {
        editor().seekTimeline(c.positionMs + qint64(std::ceil(outsideFrameStartMs(frame))) + 1);
        ASSERT_TRUE(waitUntilSteady(
            [&] { return !editor().isPlaying() && isSelected(c) && frameShown() == frame; }, 20000,
            80))
            << trace();
    }
    // Play by a key or the button, at 1 (K, the button) or 2 (L).
    enum class Play { k, button, l };
    void play(Play way)
    {
        switch (way) {
        case Play::k:
            press(Qt::Key_K);
            return;
        case Play::button:
            click("editorPlay");
            return;
        case Play::l:
            press(Qt::Key_L);
            return;
        }
    }
    static constexpr Play everyWayToPlay[] = {Play::k, Play::button, Play::l};
    testing::Message trace() const
    {
        const std::optional<EditorClip>& clip = editor().selectedEditorClip();
        const char* name = !clip              ? "none"
                           : clip->id == a.id ? "A"
                           : clip->id == b.id ? "B"
                           : clip->id == c.id ? "C"
                           : clip->id == d.id ? "D"
                                              : "another";
        return testing::Message() << "shown " << frameShown() << " of " << name << ", time "
                                  << editor().currentTime() << " (source "
                                  << (clip ? sourceMs() : 0) << "), playing "
                                  << editor().isPlaying();
    }

    QString outside;
    Media match;
    EditorClip a;
    EditorClip b;
    EditorClip c;
    EditorClip d;
};

// The same over players that draw their pictures, as the application's do.
class EditorOutsideVideoTransportDisplay : public EditorOutsideVideoTransport {
protected:
    EditorOutsideVideoTransportDisplay() : EditorOutsideVideoTransport(true) {}
    void SetUp() override { QM_REQUIRE_REAL_DISPLAY(); }
};

} // namespace

// Steps walk on from the outside video's last frame into D's first, play from near its end goes
// on into D, a click on A from there and a drag of the bar to the start show A, whatever the order
// of import and play. Where the editor's list does not give the match's video (no media, or one
// without its file) its clips have nothing to show, and the outside video's player never stands
// for them: steps and play end on the outside video's last frame, a click on A changes nothing,
// and the bar dragged to the start shows the first clip that can be shown.
TEST_F(EditorOutsideVideoTransport, TheClipsAroundAnOutsideVideoShowTheirOwnFramesInEveryOrder)
{
    const struct {
        const char* name;
        MatchListing listing;
        OutsideVideoOrder order;
    } cases[] = {
        {"imported and played", MatchListing::listed, OutsideVideoOrder::importedAndPlayed},
        {"imported", MatchListing::listed, OutsideVideoOrder::imported},
        {"reopened", MatchListing::listed, OutsideVideoOrder::reopened},
        {"the match not listed, imported and played", MatchListing::notListed,
         OutsideVideoOrder::importedAndPlayed},
        {"the match without its file, reopened", MatchListing::withoutItsFile,
         OutsideVideoOrder::reopened},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        stepAndPlayAroundTheOutsideVideo(test.order, test.listing);
        if (HasFatalFailure())
            return;
        window.reset();
    }
}

// Where the outside video's picture ends is read from its file after its player was made: until
// then the editor takes the file's length (its sound's) for the end. Read while the preview rests
// at that end, past the picture's, the picture stays on the last frame, paused, and M goes on
// into D; read while it plays there, playback goes on into D.
TEST_F(EditorOutsideVideoTransport, ThePictureEndReadLateLeavesThePreviewAtTheEnd)
{
    enum class Rest { soughtToTheEnd, steppedPastTheLastFrame, playing };
    const struct {
        const char* name;
        Rest rest;
        OutsideVideoOrder order;
    } cases[] = {
        {"sought to the end, imported", Rest::soughtToTheEnd, OutsideVideoOrder::imported},
        {"stepped past the last frame, imported", Rest::steppedPastTheLastFrame,
         OutsideVideoOrder::imported},
        {"stepped past the last frame, reopened", Rest::steppedPastTheLastFrame,
         OutsideVideoOrder::reopened},
        {"playing, imported", Rest::playing, OutsideVideoOrder::imported},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        reads.hold(QFileInfo(soundPastThePicture()).absoluteFilePath());
        makeProject(test.order);
        if (HasFatalFailure())
            return;
        // The read is made on a thread: a busy machine answers it late.
        ASSERT_TRUE(waitFor([&] { return reads.hasHeld(); }));
        switch (test.rest) {
        case Rest::soughtToTheEnd:
            editor().seekTimeline(c.positionMs + 19989);
            ASSERT_TRUE(waitUntilSteady(
                [&] {
                    return !editor().isPlaying() && frameShown() == 598 &&
                           editor().currentTime() == c.positionMs + 19989;
                },
                20000, 80))
                << trace();
            break;
        case Rest::steppedPastTheLastFrame:
            seekIntoTheOutsideVideo(597);
            press(Qt::Key_M);
            ASSERT_TRUE(pausedOn(c, 598)) << trace();
            // The frame after it, by the file's length: the picture stays, the time goes there.
            press(Qt::Key_M);
            ASSERT_TRUE(waitUntilSteady(
                [&] {
                    return !editor().isPlaying() && isSelected(c) && frameShown() == 598 &&
                           std::abs(sourceMs() - 599 * 1000 / fps.at(c.mediaId)) < 0.01;
                },
                20000, 80))
                << trace();
            break;
        case Rest::playing:
            seekIntoTheOutsideVideo(570);
            press(Qt::Key_K);
            ASSERT_TRUE(waitFor([&] { return editor().isPlaying() && frameShown() >= 575; }))
                << trace();
            break;
        }
        reads.release();
        if (test.rest == Rest::playing) {
            ASSERT_TRUE(waitFor([&] {
                return editor().isPlaying() && isSelected(d) && frameShown() > firstFrame(d) + 2;
            })) << trace();
            press(Qt::Key_K);
            ASSERT_TRUE(pausedOn(d)) << trace();
        } else {
            ASSERT_TRUE(restsOnThePictureEnd()) << trace();
            press(Qt::Key_M);
            ASSERT_TRUE(pausedOn(d, firstFrame(d))) << trace();
        }
        window.reset();
    }
}

// As the clips around an outside video were met: imported and played in the same run, the
// match's video listed or not.
TEST_F(EditorOutsideVideoTransportDisplay, TheClipsAroundAnOutsideVideoShowTheirOwnFrames)
{
    for (const MatchListing listing : {MatchListing::listed, MatchListing::notListed}) {
        SCOPED_TRACE(listing == MatchListing::listed ? "listed" : "not listed");
        stepAndPlayAroundTheOutsideVideo(OutsideVideoOrder::importedAndPlayed, listing);
        if (HasFatalFailure())
            return;
        window.reset();
    }
}
