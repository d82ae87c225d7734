#include "export/FFmpegJobs.h"
#include "export/FFmpegRunner.h"
#include "platform/media/MediaAsset.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <thread>

namespace {

// A stand-in program: a shell script with the given body.
QString fakeProgram(const QString& body)
{
    const QString path = QDir(TestEnvironment::makeTempFolder()).filePath("ffmpeg");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

TEST(FFmpegRunnerTest, ProbeParsing)
{
    EXPECT_EQ(parseProbeSeconds("12.480000\n"), 12.48);
    EXPECT_FALSE(parseProbeSeconds("N/A"));
    EXPECT_FALSE(parseProbeSeconds("0"));
    EXPECT_FALSE(parseProbeSeconds("12.5s"));
    EXPECT_FALSE(parseProbeSeconds("inf"));
    EXPECT_EQ(parseProbeFrameCount("250\n"), 250);
    EXPECT_EQ(parseProbeFrameCount("+90"), 90);
    EXPECT_FALSE(parseProbeFrameCount("0"));
    EXPECT_FALSE(parseProbeFrameCount(""));
    EXPECT_FALSE(parseProbeFrameCount("99999999999999999999"));
    EXPECT_DOUBLE_EQ(chooseProbedSeconds(10.0, 10.04), 10.04);
    EXPECT_DOUBLE_EQ(chooseProbedSeconds(10.0, 200.0), 10.0);
    EXPECT_DOUBLE_EQ(chooseProbedSeconds(30.0, 70.0), 70.0);
    EXPECT_EQ(lastErrorLine("first\n  last one \t\n\n   \n"), "last one");
    EXPECT_EQ(lastErrorLine(QString("a\u2028b\rc\u0085")), "c");
    EXPECT_EQ(lastErrorLine(""), "");
}

TEST(FFmpegRunnerTest, RunsRecordTheirOutcome)
{
    const QString output = QDir(TestEnvironment::makeTempFolder()).filePath("out.mp4");
    struct Row {
        const char* name;
        QString body;
        bool succeeded;
        std::optional<QString> error;
    };
    const Row rows[] = {
        {"last line of many", "echo 'one' >&2; echo '  the reason  ' >&2; echo >&2; exit 1",
         false, QString("the reason")},
        {"status without text", "exit 1", false, QString("ffmpeg terminó con código 1")},
        {"no output file", "exit 0", false, QString("ffmpeg terminó con código 0")},
        {"success", "touch \"$1\"; exit 0", true, std::nullopt},
        {"large error output",
         "head -c 300000 /dev/zero | tr '\\0' 'x' >&2; echo >&2; echo end >&2; exit 2", false,
         QString("end")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(output);
        EXPECT_EQ(runFFmpeg(fakeProgram(row.body), {output}, output), row.succeeded);
        EXPECT_EQ(lastFFmpegError(), row.error);
    }
}

TEST(FFmpegRunnerTest, CancelStopsTheProgram)
{
    ExportCancellation cancellation;
    QElapsedTimer clock;
    clock.start();
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancellation.cancel();
    });
    EXPECT_FALSE(runFFmpeg(fakeProgram("exec sleep 30"), {}, "/nonexistent", &cancellation));
    canceller.join();
    EXPECT_LT(clock.elapsed(), 10000);
    // A cancelled job never starts another program.
    EXPECT_FALSE(runProcessCapturingOutput(fakeProgram("echo hi"), {}, &cancellation));
}

// Two items exported at once run under one cancellation: a cancel stops both programs, also the
// one that started first, and one that ends first leaves the other registered.
TEST(FFmpegRunnerTest, CancelStopsEveryProgramRunningAtOnce)
{
    ExportCancellation cancellation;
    const QString longRun = fakeProgram("exec sleep 30");
    const QString shortRun = fakeProgram("exec sleep 0.2");
    QElapsedTimer clock;
    clock.start();
    std::thread first([&] { EXPECT_FALSE(runFFmpeg(longRun, {}, "/nonexistent", &cancellation)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::thread second([&] { runFFmpeg(shortRun, {}, "/nonexistent", &cancellation); });
    std::thread third([&] { EXPECT_FALSE(runFFmpeg(longRun, {}, "/nonexistent", &cancellation)); });
    second.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    cancellation.cancel();
    first.join();
    third.join();
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST(FFmpegJobsTest, TrimArguments)
{
    const QStringList hybrid = ffmpegTrimAndReencodeArguments(
        "/in.mp4", 12345, 20000, "/out.mp4", 1920, 1080, 10000000, false, FFmpegSeekMode::hybrid);
    // The fine part is cut at the head of the filter chain, before the rate, which starts its
    // frames at the cut (not at the first frame after it) before the reset.
    EXPECT_EQ(hybrid.mid(4, 6), QStringList({"-ss", "9.345", "-i", "/in.mp4", "-t", "7.655"}));
    EXPECT_EQ(hybrid.count("-ss"), 1);
    EXPECT_TRUE(hybrid.contains("trim=start=3.000,scale=1920:1080:force_original_aspect_ratio="
                                "decrease,pad=1920:1080:(ow-iw)/2:(oh-ih)/2:color=white,setsar=1,"
                                "fps=30:start_time=3.000:round=up,setpts=PTS-STARTPTS"));
    EXPECT_EQ(hybrid.last(), "/out.mp4");
    EXPECT_EQ(hybrid[hybrid.size() - 2], "-an");
    EXPECT_TRUE(hybrid.contains("10000000"));
    const QStringList early = ffmpegTrimAndReencodeArguments(
        "/in.mp4", 1500, 2000, "/o.mp4", 1279.5, 719.5, 1, true, FFmpegSeekMode::hybrid);
    EXPECT_EQ(early.mid(4, 4), QStringList({"-ss", "0.000", "-i", "/in.mp4"}));
    EXPECT_TRUE(early.join(' ').contains("scale=1280:720"));
    // The sound likewise counts from the cut, with silence before a late first sample.
    EXPECT_TRUE(early.contains("atrim=start=1.500,asetpts=PTS-1.500/TB,"
                               "aresample=async=1:first_pts=0"));
    const QStringList zero = ffmpegTrimAndReencodeArguments("/in.mp4", 0, 0, "/o.mp4", 2, 2, 1,
                                                            false, FFmpegSeekMode::hybrid);
    EXPECT_EQ(zero.mid(4, 4), QStringList({"-i", "/in.mp4", "-t", "0.001"}));
    EXPECT_TRUE(zero.join(' ').contains("trim=start=0.000,scale=2:2"));
    const QStringList fast = ffmpegTrimAndReencodeArguments("/in.mp4", 12345, 20000, "/o.mp4", 2,
                                                            2, 1, false, FFmpegSeekMode::fast);
    EXPECT_EQ(fast.mid(4, 6), QStringList({"-ss", "12.345", "-i", "/in.mp4", "-t", "7.655"}));
    EXPECT_EQ(fast.count("-ss"), 1);
    EXPECT_FALSE(fast.join(' ').contains("trim="));
}

TEST(FFmpegJobsTest, ConcatArguments)
{
    const QStringList three = ffmpegConcatFilteredArguments({"/a", "/b", "/c"}, "/o.mp4", false,
                                                            1, 1);
    const QString graph = three[three.indexOf("-filter_complex") + 1];
    EXPECT_EQ(graph.count("setsar=1,fps=30"), 3);
    EXPECT_TRUE(graph.contains("scale=2:2"));
    EXPECT_TRUE(graph.endsWith("[v0][v1][v2]concat=n=3:v=1:a=0[vout]"));
    EXPECT_EQ(three.count("-map"), 1);
    EXPECT_TRUE(three.contains("-an"));
    const QStringList sound = ffmpegConcatFilteredArguments({"/a", "/b"}, "/o.mp4", true, 1920,
                                                            1080, {0.0, 2.5});
    const QString soundGraph = sound[sound.indexOf("-filter_complex") + 1];
    EXPECT_TRUE(soundGraph.contains("[0:a]aresample=48000"));
    EXPECT_TRUE(soundGraph.contains("anullsrc=r=48000:cl=stereo,atrim=duration=2.500[a1]"));
    EXPECT_TRUE(soundGraph.endsWith("[a0][a1]concat=n=2:v=0:a=1[aout]"));
    EXPECT_EQ(ffmpegConcatListText({"/x/it's.mp4", "/y.mp4"}),
              QByteArray("file '/x/it'\\''s.mp4'\nfile '/y.mp4'"));
    const QStringList join = ffmpegJoinDiagramAndClipsArguments("/d", "/c", "/o", 1080, 1080, 5,
                                                                true, 3.0);
    EXPECT_TRUE(join.join(' ').contains("atrim=duration=3.000[silence]"));
}

// The real program: a failed run leaves nothing at the destination, a cancelled one neither.
TEST(FFmpegJobsTest, JobsWriteThroughATemporaryName)
{
    if (!locateFFmpeg())
        GTEST_SKIP() << "no ffmpeg";
    TestVideoSpec spec;
    spec.durationSeconds = 3;
    spec.withAudio = true;
    const QString source = TestVideos::path(spec);
    const QString folder = TestEnvironment::makeTempFolder();
    const QString output = QDir(folder).filePath("clip.mp4");
    ASSERT_TRUE(ffmpegTrimAndReencode(source, 500, 2500, output, 320, 240, 1000000, true,
                                      FFmpegSeekMode::accurate));
    EXPECT_FALSE(lastFFmpegError());
    const std::optional<qint64> length = probeDurationMs(output);
    ASSERT_TRUE(length);
    EXPECT_NEAR(double(*length), 2000, 1000.0 / 30);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // A size that the source's proportions do not fill exactly still shows at that size.
    const QString padded = QDir(folder).filePath("padded.mp4");
    ASSERT_TRUE(ffmpegTrimAndReencode(source, 0, 500, padded, 700, 500, 1000000, false,
                                      FFmpegSeekMode::accurate));
    EXPECT_EQ(MediaAsset::load(padded).naturalSize(), QSize(700, 500));
    QFile::remove(padded);

    // A failed job leaves the earlier file and no temporary one.
    EXPECT_FALSE(ffmpegTrimAndReencode(folder + "/missing.mp4", 0, 1000, output, 320, 240, 1,
                                       false, FFmpegSeekMode::accurate));
    EXPECT_TRUE(lastFFmpegError());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"clip.mp4"});
    EXPECT_NEAR(double(probeDurationMs(output).value_or(0)), 2000, 1000.0 / 30);

    // Two pieces, one without sound, joined with sound.
    TestVideoSpec silent;
    silent.durationSeconds = 1;
    ASSERT_TRUE(ffmpegTrimAndReencode(source, 0, 1000, output, 320, 240, 1000000, true,
                                      FFmpegSeekMode::accurate));
    const QString joined = QDir(folder).filePath("joined.mp4");
    ASSERT_TRUE(ffmpegConcatFiltered({output, TestVideos::path(silent)}, joined, true, 320, 240));
    EXPECT_NEAR(double(probeFormatDurationMs(joined).value_or(0)), 2000, 1000.0 / 30);
}

} // namespace
