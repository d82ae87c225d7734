// What the coach waits for when a play's diagram and linked clips are exported from the diagram
// screen, through the playbook export runner over the real store in a temporary data root, with
// a 1080p 25 fps source with sound made by the ffmpeg program at start:
// - BM_AnimatedDiagram: a five-step play animated at 1920 x 1080 and normal speed (four
//   transitions of 52 frames): seconds per second of output (goal <= 0.25).
// - BM_LinkedClips: four linked 5 s clips with their caption boxes at 1920 x 1080, sound on
//   (goal <= 0.5 s per second of output); BM_LinkedClips_FfmpegProgram: the same pipeline run by
//   the ffmpeg program (each clip cut, fitted, captioned with drawbox and drawtext and encoded,
//   two at a time, then the filtered join at the export's bit rate).
// - BM_Combined: a three-step play's animation followed by the same clips (goal <= 0.5 s per
//   second of output); BM_Combined_FfmpegProgram: the program's clips, clip join and diagram
//   join over the animation file the engine wrote (the program cannot draw diagrams), with the
//   engine's animation time added.
// - Every runner benchmark reports max_stall_ms, the longest time the main thread was held while
//   the export ran (goal <= 16 ms), measured by a 1 ms timer on the main thread.
// - Every benchmark also reports cpu_s_per_output_s: the processor time of every thread of the
//   process and of the programs it ran, per second of output, which the machine's load hardly
//   changes (the wall time grows with it when others build at the same time).
// - BM_MainThreadIdle: the same 1 ms timer for 5 s with no export running, for the stalls that the
//   machine's own load gives the main thread.
// Both sides use x264's veryfast preset for the clips and the joins, default threads and 48 kHz
// stereo AAC; the engine's animation export alone uses superfast. The engine's linked and
// combined exports write their parts at the join's rate and bit rate and copy their pictures
// into the join; the program encodes each clip and then the join.

#include "BenchFfmpeg.h"
#include "BenchMachine.h"
#include "BenchPlays.h"

#include "diagram/mode/DiagramPackagePanels.h"
#include "diagram/playback/PlayDiagramAnimationExporter.h"
#include "diagram/playback/PlayDiagramPlaybackController.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/media/MediaAsset.h"
#include "playbook/PlayDiagramExportRunner.h"
#include "state/AppState.h"
#include "state/StoreOnDisk.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <atomic>
#include <memory>
#include <thread>

namespace {

constexpr int kClipCount = 4;
constexpr qint64 kClipMs = 5000;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr qint64 kBitRate = 5'000'000; // the export's "media" bit rate
const QString kNote = QStringLiteral("Bloqueo directo en el lado débil y continuación");

// No panel is shown: the destinations are the benchmark's.
class NoPanels : public DiagramPackagePanels {
public:
    std::optional<QString> chooseFileToOpen(const Request&) override { return std::nullopt; }
    std::optional<QString> chooseFileToSave(const Request&) override { return std::nullopt; }
};

struct Fixture {
    QTemporaryDir root;
    NotificationCenter notifications;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<StoreOnDisk> disk;
    std::unique_ptr<AppState> store;
    NoPanels panels;
    std::unique_ptr<PlayDiagramExportRunner> runner;
    PlaybookDocument document;
    QString video;
    QList<qint64> clipStartsMs;
    QUuid animatedPlayId; // five steps, no links
    QUuid linkedPlayId;   // three steps, the clips
    double lastAnimationSeconds = 0;
    QString lastAnimation; // the combined export's animation, kept for the program's join
};

Fixture* g_fixture = nullptr;

// A play of the benchmarks' size cut to `steps` steps.
Play playOfSteps(int steps)
{
    Play play = benchPlay(QStringLiteral("Cuernos %1").arg(steps), steps);
    play.steps = play.steps.mid(0, steps);
    return play;
}

bool makeFixture(Fixture& fixture)
{
    const QString data = fixture.root.filePath(QStringLiteral("data"));
    fixture.defaults = std::make_unique<UserDefaults>(fixture.root.filePath("defaults.ini"));
    fixture.disk = std::make_unique<StoreOnDisk>(data, fixture.root.filePath("internal"),
                                                 *fixture.defaults, fixture.notifications);
    AppStateServices services;
    services.storage = &fixture.disk->storage;
    services.userDefaults = fixture.defaults.get();
    services.notifications = &fixture.notifications;
    fixture.store = std::make_unique<AppState>(services);
    fixture.runner =
        std::make_unique<PlayDiagramExportRunner>(fixture.panels, fixture.disk->persistence);

    fixture.video = fixture.root.filePath(QStringLiteral("Partido.mp4"));
    if (!runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25:duration=60", "-f",
                    "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=60", "-c:v",
                    "libx264", "-preset", "ultrafast", "-g", "50", "-pix_fmt", "yuv420p", "-c:a",
                    "aac", "-shortest", fixture.video}))
        return false;
    AnalysisSnapshot analysis;
    analysis.media.id = QUuid::createUuid();
    analysis.id = analysis.media.id;
    analysis.media.videoFilename = QStringLiteral("Partido.mp4");
    analysis.media.videoPath = QUrl::fromLocalFile(fixture.video);
    analysis.videoURL = analysis.media.videoPath;
    Play linked = playOfSteps(3);
    for (int i = 0; i < kClipCount; ++i) {
        Mark mark;
        mark.id = QUuid::createUuid();
        mark.mediaId = analysis.media.id;
        mark.tInMs = 3000 + i * 11000;
        mark.tOutMs = mark.tInMs + kClipMs;
        mark.categoryId = QUuid::createUuid();
        mark.note = kNote;
        analysis.marks.append(mark);
        fixture.clipStartsMs.append(mark.tInMs);
        linked.links.append({PlayLinkKind::mark, mark.id, std::nullopt});
    }
    fixture.disk->persistence.saveAnalysis(analysis, std::nullopt);
    const Play animated = playOfSteps(5);
    fixture.animatedPlayId = animated.id;
    fixture.linkedPlayId = linked.id;
    fixture.document = PlaybookDocument::create(QStringLiteral("Ataque"));
    fixture.document.plays = {animated, linked};
    return true;
}

struct RunFigures {
    bool written = false;
    double seconds = 0;
    double outputSeconds = 0;
    double worstStallMs = 0;
    double worstStallAtSeconds = 0; // when the longest stall ended, from the start
    double startMs = 0;             // the start call itself, before the loop turns
    double processorSeconds = 0;
};

// One export through the runner, timed from its start to its end on the main thread's loop.
RunFigures runExport(PlayDiagramExportFormat format, const QUuid& playId, const QString& path)
{
    Fixture& fixture = *g_fixture;
    PlayDiagramExportConfiguration configuration;
    configuration.scope = PlayDiagramExportScope::play(playId);
    configuration.format = format;
    configuration.videoSettings.resolution = ExportResolution::fullHD;
    configuration.videoSettings.bitrate = ExportBitrate::media;
    configuration.videoSettings.mute = false;

    RunFigures figures;
    QEventLoop loop;
    QElapsedTimer sinceTick;
    QElapsedTimer clock;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double gapMs = sinceTick.nsecsElapsed() / 1e6;
        if (gapMs > figures.worstStallMs) {
            figures.worstStallMs = gapMs;
            figures.worstStallAtSeconds = clock.nsecsElapsed() / 1e9;
        }
        sinceTick.restart();
    });
    const double processorAtStart = processorSeconds();
    clock.start();
    sinceTick.start();
    tick.start();
    fixture.runner->startPlayDiagramExport(
        configuration, fixture.document, std::nullopt, *fixture.store, path, {},
        [&](DiagramExportRunResult result) {
            figures.written = !result.error && result.droppedClipCount == 0;
            if (result.error)
                std::fprintf(stderr, "export failed: %s\n",
                             qPrintable(result.error->localizedDescription().value_or("cancelled")));
            loop.quit();
        });
    figures.startMs = clock.nsecsElapsed() / 1e6;
    loop.exec();
    figures.seconds = clock.nsecsElapsed() / 1e9;
    figures.processorSeconds = processorSeconds() - processorAtStart;
    tick.stop();
    figures.outputSeconds = MediaAsset::load(path).durationSeconds();
    return figures;
}

void reportRun(benchmark::State& state, const RunFigures& figures, double goalPerSecond)
{
    state.SetIterationTime(figures.seconds);
    state.counters["output_s"] = figures.outputSeconds;
    const double perSecond =
        figures.outputSeconds > 0 ? figures.seconds / figures.outputSeconds : 0;
    state.counters["s_per_output_s"] = perSecond;
    state.counters["cpu_s_per_output_s"] =
        figures.outputSeconds > 0 ? figures.processorSeconds / figures.outputSeconds : 0;
    state.counters["goal_s_per_output_s"] = goalPerSecond;
    state.counters["max_stall_ms"] = figures.worstStallMs;
    state.counters["stall_at_s"] = figures.worstStallAtSeconds;
    state.counters["start_ms"] = figures.startMs;
    if (!figures.written)
        state.SkipWithError("the export did not write its whole file");
}

void BM_MainThreadIdle(benchmark::State& state)
{
    for (auto _ : state) {
        double worstMs = 0;
        QElapsedTimer sinceTick;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            worstMs = std::max(worstMs, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        sinceTick.start();
        tick.start();
        loop.exec();
        state.SetIterationTime(5.0);
        state.counters["max_stall_ms"] = worstMs;
    }
}

void BM_AnimatedDiagram(benchmark::State& state)
{
    const QString path = g_fixture->root.filePath(QStringLiteral("animacion.mp4"));
    for (auto _ : state) {
        const RunFigures figures = runExport(PlayDiagramExportFormat::animatedDiagram,
                                             g_fixture->animatedPlayId, path);
        reportRun(state, figures, 0.25);
    }
}

void BM_LinkedClips(benchmark::State& state)
{
    const QString path = g_fixture->root.filePath(QStringLiteral("clips.mp4"));
    for (auto _ : state) {
        const RunFigures figures =
            runExport(PlayDiagramExportFormat::linkedVideo, g_fixture->linkedPlayId, path);
        reportRun(state, figures, 0.5);
    }
}

// The program's caption box: the note in a dark box at the lower left, as the engine draws it.
QString programClipFilter()
{
    return QStringLiteral("scale=%1:%2:force_original_aspect_ratio=decrease,pad=%1:%2:(ow-iw)/2:"
                          "(oh-ih)/2:color=white,fps=30,drawbox=x=%3:y=%4:w=%5:h=%6:"
                          "color=black@0.7:t=fill,drawtext=fontfile=/usr/share/fonts/truetype/"
                          "dejavu/DejaVuSans.ttf:text='%7':fontcolor=white:fontsize=%8:x=%9:y=%10")
        .arg(kWidth)
        .arg(kHeight)
        .arg(kWidth / 25)
        .arg(kHeight - kHeight / 5)
        .arg(kWidth / 2)
        .arg(kHeight / 10)
        .arg(kNote)
        .arg(kHeight / 30)
        .arg(kWidth / 25 + kWidth / 80)
        .arg(kHeight - kHeight / 5 + kHeight / 30);
}

// The clips and their join by the ffmpeg program, two clips at a time; the joined file's path.
std::optional<QString> programClipsVideo()
{
    const Fixture& fixture = *g_fixture;
    QStringList parts;
    for (int i = 0; i < kClipCount; ++i)
        parts << fixture.root.filePath(QStringLiteral("program-clip-%1.mp4").arg(i));
    const QString filter = programClipFilter();
    std::atomic<bool> failed{false};
    const auto cut = [&](int index) {
        if (!runFfmpeg({"-ss", QString::number(fixture.clipStartsMs[index] / 1000.0), "-i",
                        fixture.video, "-t", QString::number(kClipMs / 1000.0), "-vf", filter,
                        "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-crf",
                        "18", "-c:a", "aac", "-b:a", "192k", "-ar", "48000", parts[index]}))
            failed = true;
    };
    for (int i = 0; i < kClipCount; i += 2) {
        std::thread second(cut, i + 1);
        cut(i);
        second.join();
    }
    if (failed)
        return std::nullopt;
    QStringList arguments;
    QString graph;
    for (int i = 0; i < kClipCount; ++i) {
        arguments << "-i" << parts[i];
        graph += QStringLiteral("[%1:v][%1:a]").arg(i);
    }
    graph += QStringLiteral("concat=n=%1:v=1:a=1[v][a]").arg(kClipCount);
    const QString joined = fixture.root.filePath(QStringLiteral("program-clips.mp4"));
    arguments << "-filter_complex" << graph << "-map" << "[v]" << "-map" << "[a]" << "-c:v"
              << "libx264" << "-preset" << "veryfast" << "-pix_fmt" << "yuv420p" << "-b:v"
              << QString::number(kBitRate) << "-c:a" << "aac" << "-b:a" << "192k" << "-ar"
              << "48000" << "-movflags" << "+faststart" << joined;
    if (!runFfmpeg(arguments))
        return std::nullopt;
    return joined;
}

void BM_LinkedClips_FfmpegProgram(benchmark::State& state)
{
    for (auto _ : state) {
        const double processorAtStart = processorSeconds();
        QElapsedTimer clock;
        clock.start();
        const std::optional<QString> joined = programClipsVideo();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (!joined) {
            state.SkipWithError("the program failed");
            return;
        }
        const double output = MediaAsset::load(*joined).durationSeconds();
        state.counters["output_s"] = output;
        state.counters["s_per_output_s"] = output > 0 ? clock.nsecsElapsed() / 1e9 / output : 0;
        state.counters["cpu_s_per_output_s"] =
            output > 0 ? (processorSeconds() - processorAtStart) / output : 0;
    }
}

void BM_Combined(benchmark::State& state)
{
    const QString path = g_fixture->root.filePath(QStringLiteral("combinado.mp4"));
    for (auto _ : state) {
        const RunFigures figures =
            runExport(PlayDiagramExportFormat::animatedPlusVideo, g_fixture->linkedPlayId, path);
        reportRun(state, figures, 0.5);
    }
}

// The program's side of the combined export: the engine's animation (timed here, since the
// program cannot draw it), then the program's clips, and its join of diagram and clips with
// silence under the animation.
void BM_Combined_FfmpegProgram(benchmark::State& state)
{
    Fixture& fixture = *g_fixture;
    PlayDiagramAnimationRequest animation;
    for (const Play& play : fixture.document.plays) {
        if (play.id == fixture.linkedPlayId)
            animation.plays = {play};
    }
    animation.document = fixture.document;
    animation.transitionSeconds =
        PlayDiagramPlaybackController::transitionSeconds(PlayDiagramPlaybackController::normalSpeed);
    animation.outputSize = QSize(kWidth, kHeight);
    animation.bitRate = kBitRate;
    animation.encoderPreset = QStringLiteral("veryfast"); // as the engine writes its animation
    animation.outputPath = fixture.root.filePath(QStringLiteral("program-animation.mp4"));
    for (auto _ : state) {
        const double processorAtStart = processorSeconds();
        QElapsedTimer clock;
        clock.start();
        if (PlayDiagramAnimationExporter::exportAnimation(animation)) {
            state.SkipWithError("the animation failed");
            return;
        }
        const double animationSeconds = clock.nsecsElapsed() / 1e9;
        const std::optional<QString> clips = programClipsVideo();
        const double diagram = MediaAsset::load(animation.outputPath).durationSeconds();
        const QString joined = fixture.root.filePath(QStringLiteral("program-combined.mp4"));
        const bool ok =
            clips &&
            runFfmpeg({"-i", animation.outputPath, "-i", *clips, "-filter_complex",
                       QStringLiteral("[0:v]fps=30,setpts=PTS-STARTPTS[v0];[1:v]fps=30,setpts=PTS-"
                                      "STARTPTS[v1];[v0][v1]concat=n=2:v=1:a=0[v];anullsrc=r=48000:"
                                      "cl=stereo,atrim=duration=%1[s];[s][1:a]concat=n=2:v=0:a=1[a]")
                           .arg(diagram),
                       "-map", "[v]", "-map", "[a]", "-c:v", "libx264", "-preset", "veryfast",
                       "-pix_fmt", "yuv420p", "-b:v", QString::number(kBitRate), "-c:a", "aac",
                       "-b:a", "192k", "-ar", "48000", "-movflags", "+faststart", joined});
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        if (!ok) {
            state.SkipWithError("the program failed");
            return;
        }
        const double output = MediaAsset::load(joined).durationSeconds();
        state.counters["animation_s"] = animationSeconds;
        state.counters["output_s"] = output;
        state.counters["s_per_output_s"] = output > 0 ? seconds / output : 0;
        state.counters["cpu_s_per_output_s"] =
            output > 0 ? (processorSeconds() - processorAtStart) / output : 0;
    }
}

} // namespace

BENCHMARK(BM_MainThreadIdle)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimatedDiagram)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkedClips)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkedClips_FfmpegProgram)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Combined)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Combined_FfmpegProgram)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication application(argc, argv); // fonts for the captions and the diagrams
    std::setlocale(LC_NUMERIC, "C");      // the application object took the user's locale
    benchmark::Initialize(&argc, argv);
    Fixture fixture;
    g_fixture = &fixture;
    if (!makeFixture(fixture)) {
        std::fprintf(stderr, "could not make the inputs\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
