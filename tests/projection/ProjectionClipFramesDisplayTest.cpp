// The projection screen as the application builds it, over drawing players on counter videos
// (one at 50 fps, another at 25 fps), every picture each player hands the surfaces recorded from
// the moment it is made, and every picture the screen's video paints: a player opened for a clip,
// or moved into one, shows the frame asked for first, and a clip played into its end shows its
// frames up to its last before the next clip's from its first, within one file and into another,
// at ×1, ×2 and ×4, with sound and without, also while the main thread is busy.

#include "ProjectionRealScreenSupport.h"

#include "platform/media/PlayerSurface.h"
#include "support/ClipEdgeFrames.h"
#include "support/RealDisplay.h"
#include "support/RecordingPlayers.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace {

constexpr double projectionFirstFps = 50.0;
constexpr double projectionOtherFps = 25.0;

// What a surface paints, as the counters of TestVideos' videos: the picture fitted on black in
// it (ShownFrames::blank for a black one).
class ProjectionPaintedFrames {
public:
    explicit ProjectionPaintedFrames(PlayerSurface* surface) : m_surface(surface)
    {
        m_connection = QObject::connect(surface, &PlayerSurface::frameSwapped, [this] {
            if (m_surface)
                m_frames.append(counterIn(m_surface->grabFramebuffer()));
        });
    }
    ~ProjectionPaintedFrames() { QObject::disconnect(m_connection); }
    ProjectionPaintedFrames(const ProjectionPaintedFrames&) = delete;
    ProjectionPaintedFrames& operator=(const ProjectionPaintedFrames&) = delete;

    void clear() { m_frames.clear(); }
    // The first picture painted that is neither `before` (a repaint of the picture at rest) nor
    // black (a new player's before its first frame), or ShownFrames::blank when none is.
    int firstOtherThan(int before) const
    {
        for (const int frame : m_frames)
            if (frame != before && frame != ShownFrames::blank)
                return frame;
        return ShownFrames::blank;
    }
    // The first picture painted after the frames of the clip (black ones left out).
    int firstAfter(const ClipFrames& clip) const
    {
        for (const int frame : m_frames)
            if (!clip.contains(frame) && frame != ShownFrames::blank)
                return frame;
        return ShownFrames::blank;
    }
    std::string text() const
    {
        std::string out;
        for (const int frame : m_frames)
            out += std::to_string(frame) + ' ';
        return out;
    }

private:
    static int counterIn(const QImage& image)
    {
        // The test videos' 4:3 picture, fitted and centred on black.
        const double scale = std::min(image.width() / 320.0, image.height() / 240.0);
        const int width = int(std::lround(320 * scale));
        const int height = int(std::lround(240 * scale));
        const QImage picture =
            image.copy((image.width() - width) / 2, (image.height() - height) / 2, width, height);
        // The video's ground is grey-blue: a black middle is no frame yet.
        if (picture.isNull() || qGray(picture.pixel(2, picture.height() / 2)) <= 16)
            return ShownFrames::blank;
        return TestVideos::frameNumberInImage(picture);
    }

    QPointer<PlayerSurface> m_surface;
    QMetaObject::Connection m_connection;
    QList<int> m_frames;
};

class ProjectionClipFramesDisplay : public ProjectionRealScreen {
protected:
    void SetUp() override
    {
        clipCount = 2;
        videoSpec.fps = projectionFirstFps;
        videoSpec.durationSeconds = 8.0;
        ProjectionRealScreen::SetUp();
        QM_REQUIRE_REAL_DISPLAY();
        services.playerFactory = &recorder;
    }
    // The screen goes first: its players' going is told to the recordings.
    void TearDown() override
    {
        painted.reset();
        view.reset();
        ProjectionRealScreen::TearDown();
    }

    // Two clips: frames 100-132 of the 50 fps file, then frames 10-39 of the 25 fps one or
    // 210-239 of the first, each from an in point three quarters into its first frame (as live
    // tagging puts them, anywhere in it).
    void arrange(bool twoFiles, bool withSound)
    {
        Media first = media;
        first.videoPath =
            QUrl::fromLocalFile(TestVideos::path({320, 240, projectionFirstFps, 8.0, withSound}));
        first.fps = projectionFirstFps;
        Media other = media;
        other.id = QUuid::createUuid();
        other.videoFilename = QStringLiteral("Segunda parte.mp4");
        other.videoPath =
            QUrl::fromLocalFile(TestVideos::path({320, 240, projectionOtherFps, 4.0, withSound}));
        other.fps = projectionOtherFps;
        inputs.mediaItems = {first, other};
        inputs.marks = analysis.marks;
        for (Mark& mark : inputs.marks)
            mark.mediaId = twoFiles && mark.id == list.items[1].markId ? other.id : first.id;
        setItem(0, 2000, 2650);
        if (twoFiles)
            setItem(1, 430, 1600);
        else
            setItem(1, 4215, 4800);
        second = twoFiles ? ClipFrames::of(0.43, 1.6, projectionOtherFps)
                          : ClipFrames::of(4.215, 4.8, projectionFirstFps);
    }
    ProjectionViewController& open()
    {
        painted.reset();
        madeBefore = recorder.madeCount();
        ProjectionViewController& c = openScreen();
        painted = std::make_unique<ProjectionPaintedFrames>(
            view->findChild<PlayerSurface*>(QStringLiteral("projectionPlayerSurface")));
        return c;
    }

    // The pictures of the n-th player the screen made, 0 the first.
    ShownFrames& shownBy(int made)
    {
        return recorder.shownByLast(recorder.madeCount() - 1 - madeBefore - made);
    }
    int madeByTheScreen() const { return recorder.madeCount() - madeBefore; }
    // Until no picture came for a while: the redraws of a picture at rest are over.
    static void settle(const ShownFrames& shown)
    {
        qsizetype count = -1;
        waitUntilSteady(
            [&] { return std::exchange(count, shown.frames().size()) == shown.frames().size(); },
            5000, 200);
    }
    bool restsOn(ProjectionViewController& p, int frame)
    {
        return waitUntilSteady(
            [&] {
                return !p.isSeeking() && !p.isPlayingClip() && p.player() &&
                       p.player()->rate() == 0 && screenFrame() == frame;
            },
            20000, 150);
    }
    // A choice plays at once: paused once it went a few frames on.
    bool pausedAfter(ProjectionViewController& p, int frame)
    {
        if (!waitFor([&] { return !p.isSeeking() && p.isPlayingClip() && screenFrame() >= frame; }))
            return false;
        p.togglePlayPause();
        return waitUntilSteady([&] { return !p.isPlayingClip() && p.player()->rate() == 0; }, 20000,
                               150);
    }

    void playIntoTheFirstClipsEnd(bool busyMainThread)
    {
        for (const bool twoFiles : {false, true}) {
            for (const bool withSound : {false, true}) {
                arrange(twoFiles, withSound);
                ProjectionViewController& p = open();
                for (const int speed : {1, 2, 4}) {
                    const ClipEdgeRound round{speed, busyMainThread};
                    SCOPED_TRACE(describeRound(round) << (twoFiles ? ", two files" : ", one file")
                                                      << (withSound ? ", with sound" : ""));
                    playIntoTheFirstClipsEnd(p, round, twoFiles);
                    if (HasFatalFailure())
                        return;
                }
                view.reset();
            }
        }
    }
    void playIntoTheFirstClipsEnd(ProjectionViewController& p, const ClipEdgeRound& round,
                                  bool twoFiles)
    {
        // The first clip current (another one plays at once, the current one goes back to its
        // start), paused within it.
        p.playClip(0);
        ASSERT_TRUE(waitFor([&] { return !p.isSeeking(); }));
        if (p.isPlayingClip())
            p.togglePlayPause();
        for (int made = 0; made < madeByTheScreen(); ++made) {
            settle(shownBy(made));
            shownBy(made).clear();
        }
        p.seekToRatio(0.5);
        const int from = 116;
        ASSERT_TRUE(restsOn(p, from)) << "frame shown " << screenFrame();
        painted->clear();
        p.setPlaybackRate(round.speed); // what L sets
        holdMainThreadAfterPlay(round);
        ASSERT_TRUE(waitFor([&] {
            return p.currentClipItemId() == list.items[1].id && !p.isSeeking() &&
                   p.isPlayingClip() && screenFrame() >= second.first + 3;
        })) << "frame shown "
            << screenFrame();
        p.togglePlayPause();
        ASSERT_TRUE(waitUntilSteady([&] { return !p.isPlayingClip() && p.player()->rate() == 0; },
                                    20000, 150));
        if (twoFiles) {
            ASSERT_EQ(madeByTheScreen(), 2);
            EXPECT_EQ(shownBy(0).orderFault({{from, first.last}}), "");
            EXPECT_EQ(shownBy(1).orderFault({{second.first, second.last, false}}), "");
        } else {
            ASSERT_EQ(madeByTheScreen(), 1);
            EXPECT_EQ(
                shownBy(0).orderFault({{from, first.last}, {second.first, second.last, false}}),
                "");
        }
        EXPECT_EQ(painted->firstAfter(first), second.first) << painted->text();
    }

    RecordingPlayerFactory recorder;
    int madeBefore = 0; // by the screens opened before
    std::unique_ptr<ProjectionPaintedFrames> painted;
    ClipFrames first = ClipFrames::of(2.0, 2.65, projectionFirstFps);
    ClipFrames second;
};

} // namespace

// The screen's player opens on the first clip's in point; a click on the bar and N show the frame
// they ask for; a clip of the other file opens a player there on its in point, and the choice
// plays on from it; going back and forth between the two files, each player shows the chosen
// clip's in point first, and the screen's video never shows the picture it had left before.
TEST_F(ProjectionClipFramesDisplay, EveryClipChosenSoughtOrSteppedIntoShowsTheFrameAskedForFirst)
{
    arrange(true, false);
    ProjectionViewController& p = open();
    ASSERT_TRUE(restsOn(p, first.first)) << "frame shown " << screenFrame();
    ASSERT_EQ(madeByTheScreen(), 1);
    settle(shownBy(0));
    EXPECT_EQ(shownBy(0).orderFault({{first.first, first.first}}), "") << "the screen's opening";

    struct Step {
        const char* name;
        std::function<void()> act;
        int player; // which player shows it, by the order they were made
        int frame;  // the frame asked for
        bool plays; // a choice, which plays on from its frame
    };
    const Step steps[] = {
        {"a click on the bar", [&] { p.seekToRatio(0.5); }, 0, 116, false},
        {"N", [&] { p.stepFrame(-1); }, 0, 115, false},
        {"a clip of the other file", [&] { p.playClip(1); }, 1, second.first, true},
        {"a click on its bar", [&] { p.seekToRatio(0.5); }, 1, 25, false},
        {"back to the first file's clip", [&] { p.playClip(0); }, 0, first.first, true},
        {"on to the other file's again", [&] { p.nextClip(); }, 1, second.first, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = screenFrame();
        for (int made = 0; made < madeByTheScreen(); ++made)
            shownBy(made).clear();
        painted->clear();
        step.act();
        if (step.plays)
            ASSERT_TRUE(pausedAfter(p, step.frame + 4)) << "frame shown " << screenFrame();
        else
            ASSERT_TRUE(restsOn(p, step.frame)) << "frame shown " << screenFrame();
        ASSERT_GT(madeByTheScreen(), step.player);
        ShownFrames& shown = shownBy(step.player);
        settle(shown);
        const ClipFrames clip = step.player == 0 ? first : second;
        EXPECT_EQ(
            shown.orderFault({{step.frame, step.plays ? clip.last : step.frame, !step.plays}}), "");
        EXPECT_EQ(painted->firstOtherThan(before), step.frame) << painted->text();
    }
}

// Played from within the first clip into its end at ×1, ×2 and ×4, with sound and without: its
// frames up to its last, then the next clip's from its first, by a seek of the same player or by
// the other file's player; the screen's video too.
TEST_F(ProjectionClipFramesDisplay, PlayIntoAClipsEndShowsItUpToItsLastFrameThenTheNextFromItsFirst)
{
    playIntoTheFirstClipsEnd(false);
}

// The same while the main thread hears of the clip's end late: the frames it had not taken yet
// are shown, and the next clip's first one.
TEST_F(ProjectionClipFramesDisplay, APlayIntoAClipsEndHeardLateShowsTheNextClipFromItsFirstFrame)
{
    playIntoTheFirstClipsEnd(true);
}
