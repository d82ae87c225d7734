#include "platform/media/FrameScrubber.h"

#include "MediaTestFiles.h"
#include "support/CameraShapeVideos.h"
#include "support/QtPrinting.h"
#include "support/TestVideos.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// 100 frames at 25 fps, a key frame every 12 frames, with B-frames.
const TestVideoSpec kScrubberVideo{320, 240, 25.0, 4.0, false, 0, 12, 2};

struct Shown {
    int frame = -1;
    bool exact = false;
    double seconds = 0;
    double requestedSeconds = 0;
};

// Collects what a scrubber hands out, and waits for the frame of a time.
class ScrubberProbe {
public:
    explicit ScrubberProbe(const QString& path) : scrubber(path)
    {
        QObject::connect(&scrubber, &FrameScrubber::frameReady, [this](const ScrubFrame& frame) {
            shown.append({TestVideos::frameNumberInImage(frame.image), frame.exact,
                          frame.frameSeconds, frame.requestedSeconds});
            size = frame.image.size();
        });
    }

    // Asks for the time and waits until its exact frame is handed out.
    Shown showAndWait(double seconds)
    {
        scrubber.show(seconds);
        return waitForExact(seconds);
    }

    Shown waitForExact(double seconds)
    {
        // Generous for a sanitized build on a loaded machine; it ends when the frame comes.
        const bool arrived = QTest::qWaitFor(
            [&] {
                return !shown.isEmpty() && shown.last().exact &&
                       shown.last().requestedSeconds == seconds;
            },
            60000);
        EXPECT_TRUE(arrived) << "no frame for " << seconds << " s";
        return arrived ? shown.last() : Shown{};
    }

    FrameScrubber scrubber;
    QList<Shown> shown;
    QSize size;
};

TEST(FrameScrubberTest, ShowsTheFrameOfEachTimeForwardsAndBack)
{
    ScrubberProbe probe(TestVideos::path(kScrubberVideo));
    // Forwards by small steps (decoded on), across key frames, then back into kept frames and
    // further back than them (a seek), and times before the first and after the last frame.
    const struct {
        double seconds;
        int frame;
    } cases[] = {{0.0, 0},   {0.1, 2},     {0.2, 5},  {0.5, 12},   {0.9, 22},  {0.56, 14},
                 {0.3, 7},   {3.0, 75},    {2.9, 72}, {0.05, 1},   {-1.0, 0},  {1.0, 25},
                 {1.04, 26}, {1.0395, 26}, {5.0, 99}, {3.961, 99}, {0.479, 12}};
    for (const auto& row : cases) {
        const Shown shown = probe.showAndWait(row.seconds);
        EXPECT_EQ(shown.frame, row.frame) << "at " << row.seconds << " s";
        EXPECT_NEAR(shown.seconds, row.frame / 25.0, 1e-6) << "at " << row.seconds << " s";
    }
    EXPECT_EQ(probe.size, QSize(320, 240)); // never enlarged
}

TEST(FrameScrubberTest, ManyTimesAtOnceEndOnTheLatest)
{
    ScrubberProbe probe(TestVideos::path(kScrubberVideo));
    for (int step = 0; step <= 60; ++step)
        probe.scrubber.show(step * 0.05);
    const Shown last = probe.waitForExact(3.0);
    EXPECT_EQ(last.frame, 75);
    // Older times not yet begun are dropped: far fewer frames than times asked for.
    EXPECT_LT(probe.shown.size(), 30);
    QTest::qWait(100);
    EXPECT_EQ(probe.shown.last().frame, 75); // nothing older arrives after it
}

TEST(FrameScrubberTest, FitsThePicturesInTheSizeAsked)
{
    ScrubberProbe probe(TestVideos::path(kScrubberVideo));
    probe.scrubber.setMaxSize(QSize(160, 160));
    EXPECT_EQ(probe.showAndWait(1.0).frame, 25);
    EXPECT_EQ(probe.size, QSize(160, 120));
}

TEST(FrameScrubberTest, TransportStreamsToo)
{
    const QString stream = MediaTestFiles::converted(
        TestVideos::path({320, 240, 25.0, 4.0, true, 0, 12, 2}), QStringLiteral("m2tsH264"),
        {"-c", "copy"}, QStringLiteral("m2ts"));
    const CameraShapeVideos::ProbedStart start = CameraShapeVideos::probedStart(stream);
    const double firstFrame = start.videoSeconds - start.formatSeconds;
    ScrubberProbe probe(stream);
    for (const int frame : {30, 31, 40, 5, 0, 11, 99, 60}) {
        EXPECT_EQ(probe.showAndWait(firstFrame + frame / 25.0).frame, frame);
    }
}

// On the shapes cameras write, the scrub shows the player's frame upright at every time: inside
// a frame and at its start in whole milliseconds, forwards, back and across key frames.
class FrameScrubberShapeTest : public ::testing::TestWithParam<CameraShape> {};

TEST_P(FrameScrubberShapeTest, ShowsThePlayersFrameUpright)
{
    const CameraShape& shape = GetParam();
    const QString path = shape.path();
    ASSERT_FALSE(path.isEmpty());
    FrameScrubber scrubber(path);
    scrubber.setMaxSize(QSize(4096, 4096));
    std::optional<ScrubFrame> latest;
    QObject::connect(&scrubber, &FrameScrubber::frameReady,
                     [&](const ScrubFrame& frame) { latest = frame; });
    const int last = shape.frameCount() - 1;
    for (const int frame : {0, 1, 13, 12, 25, 26, 37, 5, last, 24, 11}) {
        const double start = shape.frameSeconds(frame);
        const double next = frame < last ? shape.frameSeconds(frame + 1) : start + 0.04;
        for (const double seconds : {std::floor(start * 1000.0) / 1000.0, (start + next) / 2}) {
            scrubber.show(seconds);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return latest && latest->exact && latest->requestedSeconds == seconds; },
                10000))
                << "no frame for " << seconds << " s";
            EXPECT_EQ(latest->image.size(), shape.upright) << seconds << " s";
            EXPECT_EQ(shape.frameNumberOfUpright(latest->image), frame) << seconds << " s";
            EXPECT_NEAR(latest->frameSeconds, start, 1e-3) << seconds << " s";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CameraShapes, FrameScrubberShapeTest,
                         ::testing::ValuesIn(CameraShapeVideos::shapes()),
                         [](const ::testing::TestParamInfo<CameraShape>& info) {
                             return std::string(info.param.name);
                         });

TEST(FrameScrubberTest, ScrubbersThatGoMidDecodeLeaveNothingBehind)
{
    // Each goes while its thread opens the file or decodes on, with a frame perhaps posted to it;
    // what its thread still does afterwards touches nothing of it, and a scrubber made next shows
    // its frames.
    for (int i = 0; i < 8; ++i) {
        auto scrubber = std::make_unique<FrameScrubber>(TestVideos::path(kScrubberVideo));
        scrubber->show(3.9);
        QTest::qWait(i);
        scrubber.reset();
        QCoreApplication::processEvents();
    }
    ScrubberProbe probe(TestVideos::path(kScrubberVideo));
    EXPECT_EQ(probe.showAndWait(2.0).frame, 50);
}

TEST(FrameScrubberTest, AFileThatCannotBeReadShowsNothing)
{
    FrameScrubber scrubber(QStringLiteral("/quillmere/absent.mp4"));
    QSignalSpy ready(&scrubber, &FrameScrubber::frameReady);
    scrubber.show(1.0);
    scrubber.show(2.0);
    EXPECT_FALSE(ready.wait(300));
}

} // namespace
