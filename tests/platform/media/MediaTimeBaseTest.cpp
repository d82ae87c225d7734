// One time base for every reader of frames: the player, the grabber and the key frame sampler
// show the same picture at the same time on MP4 files and on camcorders' transport streams,
// whose timestamps start near 1.4 s with the sound before the picture. Time 0 is the file's start
// as the player counts it, and every picture is reachable. The three files are one index-coded
// source made into each container by the ffmpeg program.

#include "platform/media/FrameGrabber.h"
#include "platform/media/FrameSampler.h"
#include "platform/media/MediaAsset.h"
#include "platform/media/MediaPlayer.h"

#include "MediaTestFiles.h"
#include "support/CameraShapeVideos.h"
#include "support/QtPrinting.h"
#include "support/TestVideos.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

constexpr double kFps = 25.0;
constexpr int kFrames = 100;
constexpr int kKeyInterval = 12;
// 4 s at 25 fps with sound, B-frames, a key frame every 12 frames.
const TestVideoSpec kSource{320, 240, kFps, 4.0, true, 0, kKeyInterval, 2};

struct ContainerCase {
    const char* name;
    const char* extension; // empty: the source itself (MP4)
    QStringList arguments;
};

const ContainerCase containerCases[] = {
    {"mp4", "", {}},
    {"m2tsH264", "m2ts", {"-c", "copy"}},
    {"tsMpeg2", "ts", {"-c:v", "mpeg2video", "-q:v", "2", "-g", "12", "-bf", "2", "-c:a", "mp2"}},
};

void PrintTo(const ContainerCase& row, std::ostream* out)
{
    *out << row.name;
}

class MediaTimeBaseTest : public ::testing::TestWithParam<ContainerCase> {
protected:
    void SetUp() override
    {
        m_path = TestVideos::path(kSource);
        ASSERT_FALSE(m_path.isEmpty());
        const ContainerCase& row = GetParam();
        if (*row.extension) {
            m_path = MediaTestFiles::converted(m_path, QString::fromLatin1(row.name), row.arguments,
                                               QString::fromLatin1(row.extension));
        }
        // Where the first picture lies in the player's time, as the ffprobe program reads it.
        const CameraShapeVideos::ProbedStart start = CameraShapeVideos::probedStart(m_path);
        m_firstFrameSeconds = start.videoSeconds - start.formatSeconds;
    }

    double frameSeconds(int frame) const { return m_firstFrameSeconds + frame / kFps; }

    struct TimeCase {
        double seconds;
        int frame;
    };
    // Times that show each probed frame: its own time, truncated to whole milliseconds as marks
    // are, and late inside it; and 0, before the first picture.
    QList<TimeCase> timeCases() const
    {
        QList<TimeCase> cases{{0.0, 0}};
        for (const int frame : {0, 1, 5, 11, 12, 13, 24, 37, 50, 99}) {
            cases.append({frameSeconds(frame), frame});
            cases.append({std::floor(frameSeconds(frame) * 1000.0) / 1000.0, frame});
            cases.append({frameSeconds(frame) + 0.9 / kFps, frame});
        }
        return cases;
    }

    std::unique_ptr<MediaPlayer> readyPlayer() const
    {
        auto player = std::make_unique<MediaPlayer>(MpvCoreSettings{false, false});
        player->loadFile(m_path);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return player->status() != MediaPlayerStatus::unknown; }, 10000));
        EXPECT_EQ(player->status(), MediaPlayerStatus::readyToPlay)
            << player->errorText().toStdString();
        return player;
    }

    static std::string describe(const TimeCase& row)
    {
        return QStringLiteral("%1 s (frame %2)")
            .arg(row.seconds, 0, 'f', 4)
            .arg(row.frame)
            .toStdString();
    }

    QString m_path;
    double m_firstFrameSeconds = 0;
};

TEST_P(MediaTimeBaseTest, PlayerGrabberAndSamplerShowOneFrameAtATime)
{
    const auto player = readyPlayer();
    FrameGrabber grabber(m_path);
    ASSERT_TRUE(grabber.isOpen());
    QList<double> times;
    for (const TimeCase& row : timeCases()) {
        times.append(row.seconds);
        std::optional<bool> finished;
        player->seek(row.seconds, 0, 0, [&](bool done) { finished = done; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.has_value(); }, 10000));
        EXPECT_EQ(TestVideos::frameNumberInImage(player->videoFrameImage()), row.frame)
            << "player at " << describe(row);
        double shownSeconds = -1;
        EXPECT_EQ(TestVideos::frameNumberInImage(grabber.grab(row.seconds, {}, &shownSeconds)),
                  row.frame)
            << "grabber at " << describe(row);
        EXPECT_NEAR(shownSeconds, frameSeconds(row.frame), 1e-4) << describe(row);
    }
    FrameSampler sampler(m_path);
    QList<int> sampled;
    ASSERT_TRUE(sampler.sampleKeyFramesAt(times, [&](const FrameSample& sample) {
        sampled.append(TestVideos::frameNumberInImage(sample.image));
        return true;
    })) << sampler.error()->message.toStdString();
    ASSERT_EQ(sampled.size(), times.size());
    for (int i = 0; i < sampled.size(); ++i) {
        const TimeCase row = timeCases()[i];
        EXPECT_EQ(sampled[i], row.frame / kKeyInterval * kKeyInterval)
            << "sampler at " << describe(row);
    }
}

TEST_P(MediaTimeBaseTest, EveryPictureIsReachableFromTheStart)
{
    const auto player = readyPlayer();
    EXPECT_EQ(TestVideos::frameNumberInImage(player->videoFrameImage()), 0);
    EXPECT_NEAR(player->currentTimeSeconds(), frameSeconds(0), 1e-3);
    EXPECT_NEAR(player->durationSeconds(), MediaAsset::load(m_path).durationSeconds(), 1e-3);
    FrameGrabber grabber(m_path);
    QList<int> missed;
    for (int frame = 0; frame < kFrames; ++frame) {
        if (TestVideos::frameNumberInImage(grabber.grab(frameSeconds(frame))) != frame)
            missed.append(frame);
    }
    EXPECT_EQ(missed, QList<int>()) << "frames the grabber never gives";
    // Backwards, each from a seek of its own.
    for (const int frame : {kKeyInterval - 1, 3, 0}) {
        EXPECT_EQ(TestVideos::frameNumberInImage(grabber.grab(frameSeconds(frame))), frame);
    }
}

INSTANTIATE_TEST_SUITE_P(Containers, MediaTimeBaseTest, ::testing::ValuesIn(containerCases),
                         [](const ::testing::TestParamInfo<ContainerCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
