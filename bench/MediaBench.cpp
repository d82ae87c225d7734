// Speed of the FFmpeg media layer against the ffmpeg program doing the same work:
// exact frame grabs, H.264 writing at 1080p and grey frame sampling; and the wait of an exact
// player seek. The 1080p inputs are made with the ffmpeg program in a temporary folder when the
// program starts.

#include "BenchFfmpeg.h"
#include "platform/media/FrameGrabber.h"
#include "platform/media/FrameSampler.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/VideoWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

namespace {

constexpr double kVideoSeconds = 20.0;
constexpr int kVideoRate = 30;
constexpr int kGrabCount = 20;
constexpr int kWrittenFrames = 120;
constexpr int kDistinctFrames = 10;
const char* const kPreset = "veryfast";

struct Inputs {
    QTemporaryDir folder;
    QString video;        // 1080p, 30 fps, 20 s, a key frame every 2 s
    QString rawFrames;    // kDistinctFrames BGRA pictures of 1920 x 1080
    QList<QImage> frames; // the same pictures
    QList<double> grabTimes;
};

Inputs* inputs = nullptr;

bool makeInputs()
{
    inputs = new Inputs;
    inputs->video = inputs->folder.filePath(QStringLiteral("match-1080p.mp4"));
    if (!runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("testsrc2=size=1920x1080:rate=%1:duration=%2")
                        .arg(kVideoRate)
                        .arg(kVideoSeconds),
                    QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                    QStringLiteral("veryfast"), QStringLiteral("-g"), QStringLiteral("60"),
                    QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), inputs->video}))
        return false;
    FrameGrabber grabber(inputs->video);
    QFile raw(inputs->folder.filePath(QStringLiteral("frames.bgra")));
    if (!raw.open(QIODevice::WriteOnly))
        return false;
    for (int index = 0; index < kDistinctFrames; ++index) {
        const QImage frame = grabber.grab(index * 1.7);
        inputs->frames.append(frame);
        for (int y = 0; y < frame.height(); ++y)
            raw.write(reinterpret_cast<const char*>(frame.constScanLine(y)), frame.width() * 4);
    }
    inputs->rawFrames = raw.fileName();
    std::mt19937 random(42);
    std::uniform_real_distribution<double> time(0.0, kVideoSeconds - 0.1);
    for (int index = 0; index < kGrabCount; ++index)
        inputs->grabTimes.append(time(random));
    return true;
}

void perFrame(benchmark::State& state, int framesPerIteration)
{
    state.SetItemsProcessed(state.iterations() * framesPerIteration);
    // Printed with an SI prefix: 12.3m is 12.3 ms per frame.
    state.counters["seconds_per_frame"] =
        benchmark::Counter(framesPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}

void BM_ExactGrab_FrameGrabber(benchmark::State& state)
{
    for (auto _ : state) {
        FrameGrabber grabber(inputs->video);
        for (const double seconds : inputs->grabTimes)
            benchmark::DoNotOptimize(grabber.grab(seconds));
    }
    perFrame(state, kGrabCount);
}

void BM_ExactGrab_FfmpegProgram(benchmark::State& state)
{
    const QString output = inputs->folder.filePath(QStringLiteral("grab.bgra"));
    for (auto _ : state) {
        for (const double seconds : inputs->grabTimes) {
            runFfmpeg({QStringLiteral("-ss"), QString::number(seconds, 'f', 6),
                       QStringLiteral("-i"), inputs->video, QStringLiteral("-frames:v"),
                       QStringLiteral("1"), QStringLiteral("-f"), QStringLiteral("rawvideo"),
                       QStringLiteral("-pix_fmt"), QStringLiteral("bgra"), output});
        }
    }
    perFrame(state, kGrabCount);
}

void BM_Write1080p_VideoWriter(benchmark::State& state)
{
    const QString output = inputs->folder.filePath(QStringLiteral("written.mp4"));
    for (auto _ : state) {
        VideoWriterSettings settings;
        settings.size = QSize(1920, 1080);
        settings.frameRateNumerator = kVideoRate;
        settings.preset = QString::fromLatin1(kPreset);
        settings.crf = 20;
        VideoWriter writer(output, settings);
        writer.open();
        for (int index = 0; index < kWrittenFrames; ++index)
            writer.appendFrame(inputs->frames[index % kDistinctFrames]);
        if (!writer.finish())
            state.SkipWithError("the writer failed");
    }
    perFrame(state, kWrittenFrames);
}

void BM_Write1080p_FfmpegProgram(benchmark::State& state)
{
    const QString output = inputs->folder.filePath(QStringLiteral("program.mp4"));
    for (auto _ : state) {
        runFfmpeg({QStringLiteral("-f"),
                   QStringLiteral("rawvideo"),
                   QStringLiteral("-pix_fmt"),
                   QStringLiteral("bgra"),
                   QStringLiteral("-s"),
                   QStringLiteral("1920x1080"),
                   QStringLiteral("-r"),
                   QString::number(kVideoRate),
                   QStringLiteral("-stream_loop"),
                   QString::number(kWrittenFrames / kDistinctFrames - 1),
                   QStringLiteral("-i"),
                   inputs->rawFrames,
                   QStringLiteral("-c:v"),
                   QStringLiteral("libx264"),
                   QStringLiteral("-preset"),
                   QString::fromLatin1(kPreset),
                   QStringLiteral("-crf"),
                   QStringLiteral("20"),
                   QStringLiteral("-pix_fmt"),
                   QStringLiteral("yuv420p"),
                   output});
    }
    perFrame(state, kWrittenFrames);
}

void BM_SampleKeyFrames_FrameSampler(benchmark::State& state)
{
    int samples = 0;
    for (auto _ : state) {
        FrameSampler sampler(inputs->video);
        samples = 0;
        sampler.sampleKeyFrames(1.0, [&](const FrameSample&) { return ++samples > 0; });
    }
    perFrame(state, samples);
}

void BM_SampleEveryFifthFrame_FrameSampler(benchmark::State& state)
{
    int decoded = 0;
    for (auto _ : state) {
        FrameSampler sampler(inputs->video);
        sampler.sampleEveryNthFrame(5, [](const FrameSample&) { return true; });
        decoded = int(kVideoSeconds * kVideoRate);
    }
    perFrame(state, decoded); // every frame is decoded; the rate counts them all
}

void BM_PlainDecode_FfmpegProgram(benchmark::State& state)
{
    for (auto _ : state) {
        runFfmpeg({QStringLiteral("-i"), inputs->video, QStringLiteral("-f"),
                   QStringLiteral("null"), QStringLiteral("-")});
    }
    perFrame(state, int(kVideoSeconds * kVideoRate));
}

void BM_KeyFrameDecode_FfmpegProgram(benchmark::State& state)
{
    for (auto _ : state) {
        runFfmpeg({QStringLiteral("-skip_frame"), QStringLiteral("nokey"), QStringLiteral("-i"),
                   inputs->video, QStringLiteral("-f"), QStringLiteral("null"),
                   QStringLiteral("-")});
    }
    perFrame(state, int(kVideoSeconds / 2)); // one key frame every 2 s
}

// An exact seek of the player as the user waits for it, from the request to the completion, at
// the times of 20 frames spread over the video: truncated to whole milliseconds (where marks
// lie; mpv lands on the frame at once) and late inside the frame (mpv lands one frame after it
// and the player steps back, a second decode from the key frame).
void BM_ExactSeek_Player(benchmark::State& state)
{
    const bool lateInTheFrame = state.range(0) == 1;
    MediaPlayer player(MpvCoreSettings{false, false});
    player.loadFile(inputs->video);
    while (player.status() == MediaPlayerStatus::unknown)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (player.status() != MediaPlayerStatus::readyToPlay) {
        state.SkipWithError("the player could not open the video");
        return;
    }
    QList<double> times;
    for (const double seconds : inputs->grabTimes) {
        const double frame = std::floor(seconds * kVideoRate);
        times.append(lateInTheFrame ? (frame + 0.9) / kVideoRate
                                    : std::floor(frame / kVideoRate * 1000.0) / 1000.0);
    }
    for (auto _ : state) {
        for (const double seconds : times) {
            bool done = false;
            player.seek(seconds, 0, 0, [&](bool) { done = true; });
            while (!done)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
    }
    perFrame(state, int(times.size()));
}

} // namespace

BENCHMARK(BM_ExactSeek_Player)
    ->ArgName("lateInTheFrame")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_ExactGrab_FrameGrabber)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExactGrab_FfmpegProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Write1080p_VideoWriter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Write1080p_FfmpegProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SampleKeyFrames_FrameSampler)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SampleEveryFifthFrame_FrameSampler)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainDecode_FfmpegProgram)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_KeyFrameDecode_FfmpegProgram)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // the application object took the user's locale
    benchmark::Initialize(&argc, argv);
    if (!makeInputs()) {
        std::fprintf(stderr, "could not make the 1080p inputs with the ffmpeg program\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete inputs;
    return 0;
}
