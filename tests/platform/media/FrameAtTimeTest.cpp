// One rule for every reader of frames: the frame at time t is the last frame whose time is at or
// before t + 1 ms (mark times are whole milliseconds, truncated). The player after an exact seek,
// the grabber and the key frame sampler must all agree with it.

#include "platform/media/FrameGrabber.h"
#include "platform/media/FrameSampler.h"
#include "platform/media/MediaPlayer.h"

#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

constexpr double ntsc = 30000.0 / 1001.0;

struct VideoCase {
    const char* name;
    TestVideoSpec spec;
    int frameCount;
    QList<int> probedFrames; // frames looked at from several times each
};

const VideoCase videoCases[] = {
    {"25fps", {320, 240, 25.0, 2.0, false, 0, 12, 0}, 50, {0, 1, 11, 12, 13, 24, 37, 49}},
    {"29.97fps", {320, 240, ntsc, 2.0, false, 0, 12, 0}, 60, {0, 1, 2, 14, 15, 30, 31, 59}},
    // On its last frame the player tells the sound's time.
    {"29.97fps-sound", {320, 240, ntsc, 2.0, true, 0, 12, 0}, 60, {0, 1, 30, 57, 58, 59}},
    {"25fps-bframes-longgop",
     {320, 240, 25.0, 12.0, false, 0, 250, 3},
     300,
     {0, 1, 2, 3, 4, 131, 247, 249, 250, 251, 253, 299}},
    {"29.97fps-bframes-longgop",
     {320, 240, ntsc, 12.0, false, 0, 300, 3},
     360,
     {0, 1, 2, 3, 4, 185, 298, 299, 300, 301, 302, 359}},
};

void PrintTo(const VideoCase& video, std::ostream* out)
{
    *out << video.name;
}

double frameTime(const VideoCase& video, int frame)
{
    return frame / video.spec.fps;
}

struct TimeCase {
    double seconds;
    int frame;
    const char* kind;
};

// Times around each probed frame, with the frame each must show.
QList<TimeCase> timeCases(const VideoCase& video)
{
    QList<TimeCase> cases;
    for (const int frame : video.probedFrames) {
        const double start = frameTime(video, frame);
        cases.append({start, frame, "at the frame's time"});
        cases.append({(frame + 0.5) / video.spec.fps, frame, "between two frames"});
        cases.append({(frame + 0.9) / video.spec.fps, frame, "late in the frame"});
        cases.append({std::floor(start * 1000.0) / 1000.0, frame, "truncated milliseconds"});
        if (frame > 0)
            cases.append({start - 0.0015, frame - 1, "1.5 ms before the frame"});
        if (frame + 1 < video.frameCount) {
            const double next = frameTime(video, frame + 1);
            cases.append({next - 0.0005, frame + 1, "0.5 ms before the next frame"});
        }
    }
    cases.append({frameTime(video, video.frameCount) + 0.5, video.frameCount - 1, "after the end"});
    return cases;
}

std::string describe(const TimeCase& row)
{
    return QStringLiteral("%1 s (%2)").arg(row.seconds, 0, 'f', 6).arg(row.kind).toStdString();
}

class FrameAtTimeTest : public ::testing::TestWithParam<VideoCase> {
protected:
    void SetUp() override
    {
        m_path = TestVideos::path(GetParam().spec);
        ASSERT_FALSE(m_path.isEmpty());
    }

    QString m_path;
};

TEST_P(FrameAtTimeTest, GrabberShowsTheLastFrameAtOrBeforeTheTime)
{
    FrameGrabber grabber(m_path);
    ASSERT_TRUE(grabber.isOpen());
    for (const TimeCase& row : timeCases(GetParam())) {
        double shownSeconds = -1;
        const QImage image = grabber.grab(row.seconds, {}, &shownSeconds);
        EXPECT_EQ(TestVideos::frameNumberInImage(image), row.frame) << describe(row);
        EXPECT_NEAR(shownSeconds, frameTime(GetParam(), row.frame), 1e-6) << describe(row);
    }
}

TEST_P(FrameAtTimeTest, SamplerTakesTheLastKeyFrameAtOrBeforeTheTime)
{
    const QList<TimeCase> cases = timeCases(GetParam());
    QList<double> times;
    for (const TimeCase& row : cases)
        times.append(row.seconds);
    FrameSampler sampler(m_path);
    QList<int> sampled;
    ASSERT_TRUE(sampler.sampleKeyFramesAt(times, [&](const FrameSample& sample) {
        sampled.append(TestVideos::frameNumberInImage(sample.image));
        return true;
    }));
    ASSERT_EQ(sampled.size(), cases.size());
    const int interval = GetParam().spec.keyframeInterval;
    for (int i = 0; i < cases.size(); ++i)
        EXPECT_EQ(sampled[i], cases[i].frame / interval * interval) << describe(cases[i]);
}

TEST_P(FrameAtTimeTest, PlayerShowsTheLastFrameAtOrBeforeTheTimeAfterAnExactSeek)
{
    MediaPlayer player(MpvCoreSettings{false, false});
    player.loadFile(m_path);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return player.status() != MediaPlayerStatus::unknown; }, 10000));
    ASSERT_EQ(player.status(), MediaPlayerStatus::readyToPlay) << player.errorText().toStdString();
    for (const TimeCase& row : timeCases(GetParam())) {
        std::optional<bool> finished;
        player.seek(row.seconds, 0, 0, [&](bool done) { finished = done; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.has_value(); }, 10000));
        ASSERT_TRUE(*finished) << describe(row);
        EXPECT_EQ(TestVideos::frameNumberInImage(player.videoFrameImage()), row.frame)
            << describe(row);
        EXPECT_DOUBLE_EQ(player.currentTimeSeconds(),
                         std::min(row.seconds, player.durationSeconds()))
            << describe(row);
    }
}

// A variable frame rate: 25 frames a second for the first second, 12.5 after, so the frames of the
// first second come closer together than the file's average says (100 frames in 7 s).
double variableRateFrameTime(int frame)
{
    return frame < 25 ? frame / 25.0 : 1.0 + (frame - 25) / 12.5;
}

QString variableRateVideo()
{
    const QString path =
        QDir(TestEnvironment::testCacheFolder()).filePath(QStringLiteral("frame-at-time-vfr.mp4"));
    if (QFileInfo::exists(path))
        return path;
    TestVideoSpec spec;
    spec.durationSeconds = 4.0;
    const QString source = TestVideos::path(spec);
    if (source.isEmpty())
        return {};
    return TestVideos::madeOnce(path, [&](const QString& temporary) {
        return TestVideos::runFfmpeg(
            {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
             QStringLiteral("-y"), QStringLiteral("-i"), source, QStringLiteral("-vf"),
             QStringLiteral("setpts='if(lt(N,25),N/25,1+(N-25)/12.5)/TB'"),
             QStringLiteral("-fps_mode"), QStringLiteral("vfr"), QStringLiteral("-c:v"),
             QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
             QStringLiteral("-g"), QStringLiteral("12"), QStringLiteral("-bf"), QStringLiteral("0"),
             temporary});
    });
}

TEST(FrameAtTimeVariableRate, PlayerAndGrabberShowTheLastFrameAtOrBeforeTheTime)
{
    const QString path = variableRateVideo();
    ASSERT_FALSE(path.isEmpty());
    QList<TimeCase> cases;
    for (const int frame : {0, 13, 24, 25, 26, 37, 38, 99}) {
        const double start = variableRateFrameTime(frame);
        const double next = variableRateFrameTime(frame + 1);
        cases.append({start, frame, "at the frame's time"});
        cases.append({(start + next) / 2.0, frame, "between two frames"});
        cases.append({std::floor(start * 1000.0) / 1000.0, frame, "truncated milliseconds"});
        if (frame > 0)
            cases.append({start - 0.0015, frame - 1, "1.5 ms before the frame"});
        if (frame < 99)
            cases.append({next - 0.0005, frame + 1, "0.5 ms before the next frame"});
    }
    // Whole seconds, as a clip's in-point often is: frame 25 starts at 1 s, frame 37 at 1.96 s.
    cases.append({1.0, 25, "one second"});
    cases.append({2.0, 37, "two seconds"});
    cases.append({3.0, 50, "three seconds"});

    FrameGrabber grabber(path);
    ASSERT_TRUE(grabber.isOpen());
    MediaPlayer player(MpvCoreSettings{false, false});
    player.loadFile(path);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return player.status() != MediaPlayerStatus::unknown; }, 10000));
    ASSERT_EQ(player.status(), MediaPlayerStatus::readyToPlay) << player.errorText().toStdString();
    for (const TimeCase& row : cases) {
        EXPECT_EQ(TestVideos::frameNumberInImage(grabber.grab(row.seconds)), row.frame)
            << "grabber, " << describe(row);
        std::optional<bool> finished;
        player.seek(row.seconds, 0, 0, [&](bool done) { finished = done; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.has_value(); }, 10000));
        ASSERT_TRUE(*finished) << describe(row);
        EXPECT_EQ(TestVideos::frameNumberInImage(player.videoFrameImage()), row.frame)
            << "player, " << describe(row);
    }
}

INSTANTIATE_TEST_SUITE_P(Videos, FrameAtTimeTest, ::testing::ValuesIn(videoCases),
                         [](const ::testing::TestParamInfo<VideoCase>& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.replace(u'.', u'_').replace(u'-', u'_');
                             return name.toStdString();
                         });

} // namespace
