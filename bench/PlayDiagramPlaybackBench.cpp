// Diagram playback and animation export, as the user waits for them:
// - one playback tick (the frame of a busy step and the paint of an 800 x 800 court): within
//   4 ms, so a 20-step play plays at 60 fps;
// - exporting a play at 1920 x 1080 "media" against VideoWriter encoding the same frames
//   already drawn, both in this run: within 1.25 x; the main thread's longest stall meanwhile
//   (the export runs as a job) at most 16 ms;
// - the filmstrip's work per tick with 30 steps: within 1 ms;
// - hitTest within 50 us and a marquee update within 1 ms on a step of 200 elements.

#include "diagram/playback/PlayDiagramAnimationEngine.h"
#include "diagram/playback/PlayDiagramAnimationExportJob.h"
#include "diagram/playback/PlayDiagramAnimationExporter.h"
#include "diagram/playback/PlayDiagramExportFrame.h"
#include "diagram/playback/PlayDiagramStepFilmstrip.h"
#include "diagram/playback/PlayDiagramVideoExportSettings.h"
#include "model/PlayDiagramCourtCanvas.h"
#include "platform/media/VideoWriter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cmath>

namespace {

QUuid idOf(int n)
{
    return QUuid(QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

// Ten players, twenty strokes (two per player, chained, curved and angled) and four passes.
PlayStep busyStep(int variant)
{
    PlayStep step = PlayStep::makeEmpty();
    for (int i = 0; i < 10; ++i) {
        PlayPlayer player;
        player.id = idOf(i + 1);
        player.label = QString::number(i + 1);
        player.normX = 0.1 + 0.08 * i;
        player.normY = 0.3 + 0.04 * ((i + variant) % 5);
        player.hasBall = i == 0;
        step.players.append(player);
        PlayMovement first;
        first.id = idOf(100 + i);
        first.playerId = player.id;
        first.toNormX = player.normX + 0.05;
        first.toNormY = player.normY + 0.15;
        first.pathStyle = PlayPathStyle::curved;
        PlayMovement second;
        second.id = idOf(200 + i);
        second.playerId = player.id;
        second.continuesFrom = PlayDiagramStrokeLink::movement(first.id);
        second.toNormX = player.normX + 0.1;
        second.toNormY = player.normY + 0.3;
        second.pathStyle = PlayPathStyle::angled;
        step.movements.append(first);
        step.movements.append(second);
    }
    for (int i = 0; i < 4; ++i) {
        PlayPass pass;
        pass.id = idOf(300 + i);
        pass.fromPlayerId = idOf(i + 1);
        pass.toPlayerId = idOf(i + 2);
        step.passes.append(pass);
    }
    return step;
}

Play busyPlay(int steps)
{
    Play play;
    play.id = idOf(999);
    play.name = QStringLiteral("Cuernos salida");
    for (int i = 0; i < steps; ++i)
        play.steps.append(busyStep(i));
    return play;
}

void playbackTick(benchmark::State& state)
{
    const PlayStep from = busyStep(0);
    const PlayStep to = from.continuationStep();
    QImage surface(800, 800, QImage::Format_ARGB32_Premultiplied);
    double progress = 0.0;
    for (auto _ : state) {
        progress = std::fmod(progress + 0.0123, 1.0);
        PlayDiagramCourtCanvas canvas;
        canvas.step = from;
        canvas.animationFrame = PlayDiagramAnimationEngine::frame(from, to, progress);
        QPainter painter(&surface);
        canvas.paint(painter, QSizeF(800, 800));
    }
}
BENCHMARK(playbackTick)->Unit(benchmark::kMillisecond);

void animationFrameOnly(benchmark::State& state)
{
    const PlayStep from = busyStep(0);
    const PlayStep to = from.continuationStep();
    double progress = 0.0;
    for (auto _ : state) {
        progress = std::fmod(progress + 0.0123, 1.0);
        benchmark::DoNotOptimize(PlayDiagramAnimationEngine::frame(from, to, progress));
    }
}
BENCHMARK(animationFrameOnly)->Unit(benchmark::kMicrosecond);

PlayDiagramAnimationRequest exportRequest(const QString& folder)
{
    PlayDiagramAnimationRequest request;
    request.plays = {busyPlay(4)}; // 3 transitions, 156 frames
    request.outputSize = PlayDiagramVideoExportSettings::videoSize(ExportResolution::fullHD);
    request.bitRate = PlayDiagramVideoExportSettings::bitsPerSecond(ExportBitrate::media);
    request.outputPath = folder + QStringLiteral("/export.mp4");
    return request;
}

// The whole export as the user starts it: a job, with the main thread's longest stall.
void exportPlay(benchmark::State& state)
{
    QTemporaryDir folder;
    const PlayDiagramAnimationRequest request = exportRequest(folder.path());
    double worstStallMs = 0;
    for (auto _ : state) {
        PlayDiagramAnimationExportJob job(request);
        QEventLoop loop;
        QObject::connect(&job, &PlayDiagramAnimationExportJob::finished, &loop, &QEventLoop::quit);
        QElapsedTimer sinceLast;
        QTimer probe;
        probe.setInterval(2);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            worstStallMs = std::max(worstStallMs, sinceLast.nsecsElapsed() / 1e6);
            sinceLast.restart();
        });
        sinceLast.start();
        probe.start();
        job.start();
        loop.exec();
        if (job.state() != PlayDiagramAnimationExportJob::State::finished)
            state.SkipWithError("export failed");
    }
    state.counters["mainThreadStallMs"] = worstStallMs;
}
BENCHMARK(exportPlay)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The same frames drawn beforehand, encoded alone by VideoWriter.
void encodeDrawnFrames(benchmark::State& state)
{
    QTemporaryDir folder;
    const PlayDiagramAnimationRequest request = exportRequest(folder.path());
    QList<QImage> frames;
    const Play& play = request.plays.first();
    const int n = PlayDiagramAnimationExporter::framesPerTransition(request.transitionSeconds);
    for (qsizetype k = 1; k < play.steps.size(); ++k) {
        for (int f = 0; f < n; ++f) {
            PlayDiagramExportFrame frame;
            frame.document = &request.document;
            frame.playName = play.name;
            frame.step = play.steps[k - 1];
            frame.animationFrame = PlayDiagramAnimationEngine::frame(
                play.steps[k - 1], play.steps[k],
                PlayDiagramAnimationExporter::easedProgress(f, n));
            frames.append(frame.render());
        }
    }
    for (auto _ : state) {
        VideoWriterSettings settings;
        settings.size = request.outputSize;
        settings.frameRateNumerator = 30;
        settings.bitRate = request.bitRate;
        settings.background = Qt::white;
        VideoWriter writer(request.outputPath, settings);
        bool ok = writer.open();
        for (const QImage& image : std::as_const(frames))
            ok = ok && writer.appendFrame(image);
        if (!(ok && writer.finish()))
            state.SkipWithError("encoding failed");
    }
}
BENCHMARK(encodeDrawnFrames)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void filmstripTick(benchmark::State& state)
{
    PlayDiagramStepFilmstrip strip;
    int index = 3;
    strip.setStepIndexBinding(UiBinding<int>::of(index));
    strip.setSteps(busyPlay(30).steps);
    strip.resize(1200, 200);
    strip.show();
    strip.setPlaybackState(true, true, 0);
    QCoreApplication::processEvents();
    double progress = 0;
    for (auto _ : state) {
        progress = std::fmod(progress + 0.01, 1.0);
        strip.setPlaybackState(true, true, progress);
        strip.repaint();
    }
}
BENCHMARK(filmstripTick)->Unit(benchmark::kMicrosecond);

// 200 elements: 40 players, 80 strokes, 40 passes, 20 hand-offs, 10 zones, 10 texts.
PlayStep crowdedStep()
{
    PlayStep step = PlayStep::makeEmpty();
    for (int block = 0; block < 4; ++block) {
        PlayStep part = busyStep(block);
        for (PlayPlayer player : part.players) {
            player.id = QUuid::createUuid();
            player.normX = std::fmod(player.normX + 0.21 * block, 1.0);
            step.players.append(player);
        }
        step.movements.append(part.movements);
        step.movements.append(part.movements);
    }
    for (int i = 0; i < 40; ++i) {
        PlayPass pass;
        pass.id = QUuid::createUuid();
        pass.fromPlayerId = step.players[i].id;
        pass.toPlayerId = step.players[(i + 1) % 40].id;
        step.passes.append(pass);
    }
    for (int i = 0; i < 20; ++i)
        step.handoffs.append(
            {QUuid::createUuid(), 0.05 * i, 0.9, step.players[i].id, step.players[i + 1].id, {}});
    for (int i = 0; i < 10; ++i) {
        PlayZone zone;
        zone.id = QUuid::createUuid();
        zone.vertices = {
            {0.1 * i, 0.05}, {0.1 * i + 0.05, 0.05}, {0.1 * i + 0.05, 0.1}, {0.1 * i, 0.1}};
        step.zones.append(zone);
        PlayTextAnnotation text;
        text.id = QUuid::createUuid();
        text.normX = 0.1 * i;
        text.normY = 0.95;
        step.texts.append(text);
    }
    return step;
}

void hitTest200(benchmark::State& state)
{
    const PlayStep step = crowdedStep();
    int i = 0;
    for (auto _ : state) {
        const QPointF point(100 + (i * 37) % 600, 50 + (i * 53) % 600);
        ++i;
        benchmark::DoNotOptimize(step.hitTest(point, QSizeF(800, 700)));
    }
}
BENCHMARK(hitTest200)->Unit(benchmark::kMicrosecond);

void marquee200(benchmark::State& state)
{
    const PlayStep step = crowdedStep();
    int i = 0;
    for (auto _ : state) {
        const double grow = (i++ % 50) * 10;
        benchmark::DoNotOptimize(
            step.marqueeSelection(QRectF(120, 80, 40 + grow, 30 + grow), QSizeF(800, 700)));
    }
}
BENCHMARK(marquee200)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // the application object took the user's locale
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
