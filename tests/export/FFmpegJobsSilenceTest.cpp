#include "export/FFmpegJobs.h"

#include "ProbedVideo.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

namespace {

constexpr double kFrame = 1.0 / 30.0;

// Where the written file's sound is expected loud (the sine of a source with sound) and where
// silent, in seconds of the output.
struct SoundStretch {
    double from, to;
    bool loud;
};

} // namespace

// With sound on, every part without sound of its own carries silence of its length: the file's
// sound lasts as long as its picture, and the stretches of the soundless parts are silent.
TEST(FFmpegJobsSilenceTest, SoundlessPartsCarrySilenceOfTheirLength)
{
    const QString loud = TestVideos::path({1280, 720, 30.0, 3.0, true});
    const QString quiet = TestVideos::path({720, 576, 25.0, 3.0, false});
    ASSERT_FALSE(loud.isEmpty());
    // A diagram animation is a soundless 30 fps video.
    const QString diagram = TestVideos::path({1280, 720, 30.0, 3.0, false});
    ASSERT_FALSE(quiet.isEmpty());
    ASSERT_FALSE(diagram.isEmpty());
    const QString folder = TestEnvironment::makeTempFolder(QStringLiteral("ffmpeg-silence"));
    const FFmpegReencodeSettings frame{1280, 720, 5'000'000};
    struct Row {
        const char* name;
        std::function<bool(const QString& output)> run;
        double seconds;
        QList<SoundStretch> stretches;
    };
    const Row rows[] = {
        {"a cut of a soundless source",
         [&](const QString& output) {
             return ffmpegTrimAndReencode(quiet, 500, 2500, output, 1280, 720, 10'000'000, true,
                                          FFmpegSeekMode::accurate);
         },
         2.0, {{0.1, 1.9, false}}},
        {"a listed join of a part with sound and one without",
         [&](const QString& output) {
             return ffmpegConcatList({loud, quiet}, output, true, frame);
         },
         6.0, {{0.2, 2.8, true}, {3.2, 5.8, false}}},
        {"a listed join whose first part has no sound",
         [&](const QString& output) {
             return ffmpegConcatList({quiet, loud}, output, true, frame);
         },
         6.0, {{0.2, 2.8, false}, {3.2, 5.8, true}}},
        {"a diagram joined with clips that have no sound",
         [&](const QString& output) {
             return ffmpegJoinDiagramAndClips(diagram, quiet, output, 1280, 720, 5'000'000, true);
         },
         6.0, {{0.2, 5.8, false}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString output = QDir(folder).filePath(QStringLiteral("out.mp4"));
        QFile::remove(output);
        ASSERT_TRUE(row.run(output));
        const ProbedVideo probed = ProbedVideo::of(output);
        ASSERT_TRUE(probed.readable);
        EXPECT_NEAR(probed.videoSeconds, row.seconds, kFrame);
        ASSERT_TRUE(probed.audioSeconds.has_value());
        EXPECT_NEAR(*probed.audioSeconds, row.seconds, kFrame);
        EXPECT_EQ(probed.audioChannels, 2);
        EXPECT_EQ(probed.audioSampleRate, 48000);
        for (const SoundStretch& stretch : row.stretches) {
            const double peak = ProbedVideo::peakLevel(output, stretch.from, stretch.to);
            if (stretch.loud) {
                EXPECT_GT(peak, 0.05) << stretch.from;
            } else {
                EXPECT_LT(peak, 0.001) << stretch.from;
            }
        }
    }
}
