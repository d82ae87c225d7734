#include "EditorRealPlayerFixture.h"

#include "ui/UnifiedTimelineBar.h"

#include <QThread>

#include <cmath>
#include <map>

// Where playback stops, over real players on counter videos: after a pause, reverse play into an
// in point, fast play into the end, and frame steps across the edges of clips, the picture, the
// time, the scrub bar and the next step agree, and no frame outside the clips is shown.

using namespace editor_real_player;

namespace {

class EditorTransportRealPlayer : public EditorScreenRealPlayer {
protected:
    // Two clips of a 50 fps video: one holds its frames 87 to 191, two its frames 298 to 427.
    void showTwoClips()
    {
        const Media video = add(mediaOf({320, 240, 50, 10.0}));
        one = editorTestClip(video, 0, 1740, 3840);
        two = editorTestClip(video, 2100, 5960, 8560);
        showClips({one, two});
    }
    Media add(const Media& media)
    {
        media_.push_back(media);
        fps[media.id] = media.fps;
        return media;
    }
    void showClips(const QList<EditorClip>& clips)
    {
        show(clips, media_);
        bar = screen->findChild<UnifiedTimelineBar*>(QStringLiteral("editorScrubBar"));
        ASSERT_NE(bar, nullptr);
    }
    void press(Qt::Key key) { QTest::keyClick(window.get(), key); }

    static int frameAt(double sourceMs, double rate)
    {
        return int(std::floor((sourceMs + 1) * rate / 1000 + 1e-9));
    }
    int firstFrame(const EditorClip& clip) { return frameAt(double(clip.tInMs), fps[clip.mediaId]); }
    int lastFrame(const EditorClip& clip)
    {
        return frameAt(double(clip.tOutMs) - 2, fps[clip.mediaId]);
    }
    // The editor's time, as a source time of the clip shown.
    double sourceMs() const
    {
        const EditorClip& clip = *editor().selectedEditorClip();
        return double(clip.tInMs) + editor().currentTime() - double(clip.positionMs);
    }
    // The time is where the frame shown starts (its clip's in point for a first frame that
    // starts before it), and the bar is at that time.
    bool timeIsTheFrameShown()
    {
        const std::optional<EditorClip>& clip = editor().selectedEditorClip();
        const int shown = frameShown();
        if (!clip || shown < 0)
            return false;
        const double starts = std::max(shown * 1000 / fps[clip->mediaId], double(clip->tInMs));
        return std::abs(sourceMs() - starts) < 0.01 &&
               bar->progress() == editor().currentTime() / editor().playbackDurationMs();
    }
    // Paused on a frame of the clip (that frame, when given), which the time and the bar show,
    // for a while: a step of reverse play still on its way would change the picture again.
    bool pausedOn(const EditorClip& clip, std::optional<int> frame = std::nullopt)
    {
        return waitUntilSteady([&] {
            const std::optional<EditorClip>& selected = editor().selectedEditorClip();
            const int shown = frameShown();
            return !editor().isPlaying() && editor().previewPlayer()->rate() == 0 && selected &&
                   selected->id == clip.id && shown >= firstFrame(clip) &&
                   shown <= lastFrame(clip) && (!frame || shown == *frame) &&
                   timeIsTheFrameShown();
        }, 20000, 80);
    }
    testing::Message trace() const
    {
        const std::optional<EditorClip>& clip = editor().selectedEditorClip();
        return testing::Message() << "shown " << frameShown() << " of "
                                  << (!clip             ? "none"
                                      : clip->id == one.id ? "one"
                                      : clip->id == two.id ? "two"
                                                           : "another")
                                  << ", time " << editor().currentTime() << " (source "
                                  << (clip ? sourceMs() : 0) << "), playing "
                                  << editor().isPlaying();
    }

    QList<Media> media_;
    std::map<QUuid, double> fps;
    EditorClip one;
    EditorClip two;
    UnifiedTimelineBar* bar = nullptr;
};

} // namespace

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

TEST_F(EditorTransportRealPlayer, FastPlayIntoTheEndStopsOnTheOutPointAndPlayThereShowsNothingPast)
{
    showTwoClips();
    const int outPointFrame = 428; // the frame at the last clip's out point, where playback stops
    const auto atTheEnd = [&] {
        return !editor().isPlaying() && editor().previewPlayer()->rate() == 0 &&
               frameShown() == outPointFrame &&
               editor().currentTime() == editor().playbackDurationMs() && bar->progress() == 1;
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
            EXPECT_EQ(highest, outPointFrame) << "nothing past the clips";
            EXPECT_TRUE(waitFor(atTheEnd)) << trace();
        }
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
