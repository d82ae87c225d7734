// The automatic rough cut as the user waits for it: the scan of a 10-minute 720p match against the
// ffmpeg program decoding every key frame to 160 x 90, the longest stall of the main thread while
// a scan runs, the zone masks of a typical set-up, and one vertex drag step of the court region
// editor over the standalone host's store writes on a 20,000-mark analysis.

#include "BenchFfmpeg.h"
#include "court/regions/CourtEnvironmentROIEditorView.h"
#include "court/regions/CourtRegionCanvas.h"
#include "court/roughcut/RoughCutScan.h"
#include "court/roughcut/RoughCutScanJob.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/StoreOnDisk.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kMatchSeconds = 600;
constexpr int kMarks = 20000;

QTemporaryDir* folder = nullptr;
QString match;

bool makeMatch()
{
    match = folder->filePath(QStringLiteral("match-720p.mp4"));
    // Shots of about 37 s: the picture changes where a rough cut should find it.
    return runFfmpeg(
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc2=size=1280x720:rate=25:duration=%1").arg(kMatchSeconds),
         QStringLiteral("-vf"),
         QStringLiteral("eq=eval=frame:brightness=0.08*mod(floor(t/37)\\,5)-0.16"),
         QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
         QStringLiteral("ultrafast"), QStringLiteral("-g"), QStringLiteral("50"),
         QStringLiteral("-keyint_min"), QStringLiteral("50"), QStringLiteral("-sc_threshold"),
         QStringLiteral("0"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), match});
}

RoughCutScanRequest matchRequest()
{
    RoughCutScanRequest request;
    request.paintStrokes = {{QUuid::createUuid(),
                             CourtPaintScreenHalf::left,
                             {{0.05, 0.3}, {0.95, 0.3}, {0.95, 0.95}, {0.05, 0.95}}}};
    request.videoPath = match;
    return request;
}

void BM_Scan_RoughCut(benchmark::State& state)
{
    qint64 cuts = 0;
    for (auto _ : state) {
        const RoughCutScanOutcome outcome = scanRoughCut(matchRequest());
        if (const auto* result = std::get_if<RoughCutScanResult>(&outcome))
            cuts = result->boundariesMs.size();
        else
            state.SkipWithError("the scan failed");
    }
    state.counters["cuts"] = double(cuts);
}

void BM_KeyFramesTo160x90_FfmpegProgram(benchmark::State& state)
{
    for (auto _ : state) {
        runFfmpeg({QStringLiteral("-skip_frame"), QStringLiteral("nokey"), QStringLiteral("-i"),
                   match, QStringLiteral("-vf"), QStringLiteral("scale=160:90"),
                   QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    }
}

// The main thread's longest wait between two turns of a 1 ms timer, while `busy` says so.
double longestTimerGapMs(const std::function<void()>& start, const std::function<bool()>& busy)
{
    double longestMs = 0;
    QElapsedTimer clock;
    qint64 last = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestMs = std::max(longestMs, (now - last) / 1e6);
        last = now;
    });
    clock.start();
    tick.start();
    start();
    while (busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return longestMs;
}

// While a scan job runs; and, for comparison, an idle main thread for as long on this machine
// (a loaded machine delays every thread alike).
void BM_MainThreadStallDuringScan(benchmark::State& state)
{
    double longestMs = 0, idleMs = 0;
    for (auto _ : state) {
        RoughCutScanJob job(matchRequest());
        bool done = false;
        QObject::connect(&job, &RoughCutScanJob::finished, [&] { done = true; });
        QElapsedTimer scan;
        scan.start();
        longestMs =
            std::max(longestMs, longestTimerGapMs([&] { job.start(); }, [&] { return !done; }));
        const qint64 scanMs = scan.elapsed();
        QElapsedTimer idle;
        idleMs = std::max(idleMs, longestTimerGapMs([&] { idle.start(); },
                                                    [&] { return idle.elapsed() < scanMs; }));
    }
    state.counters["longestStallMs"] = longestMs;
    state.counters["idleLongestGapMs"] = idleMs;
}

void BM_ZoneMasks(benchmark::State& state)
{
    QList<CourtEnvironmentPaintStrokeV11> strokes;
    for (const CourtPaintScreenHalf half : allCourtPaintScreenHalves()) {
        QList<CGPointCodable> points;
        for (int i = 0; i < 24; ++i) {
            const double angle = 2 * M_PI * i / 24;
            points.append(
                {0.17 + 0.33 * int(half) + 0.15 * std::cos(angle), 0.6 + 0.3 * std::sin(angle)});
        }
        strokes.append({QUuid::createUuid(), half, points});
    }
    const QList<CourtEnvironmentSafeRegionV11> regions{
        {QUuid::createUuid(), {0.05, 0.2, 0.1, 0.15}, CourtSafeRegionRole::leftHoop},
        {QUuid::createUuid(), {0.85, 0.2, 0.1, 0.15}, CourtSafeRegionRole::rightHoop}};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            CourtEnvironmentV11Engine::buildZoneMasks(regions, strokes, 160, 90));
}

// One move of a dragged vertex: the model's write through the standalone host (the stored
// record read and written back, as the marking view's host does) and the canvas repainted.
void BM_VertexDragStep_StandaloneHost(benchmark::State& state)
{
    const QString root = folder->filePath(QStringLiteral("store"));
    QDir().mkpath(root);
    UserDefaults defaults(QDir(root).filePath(QStringLiteral("defaults.ini")));
    NotificationCenter notifications;
    StoreOnDisk disk(QDir(root).filePath(QStringLiteral("data")),
                     QDir(root).filePath(QStringLiteral("internal")), defaults, notifications);
    AppStateServices services;
    services.storage = &disk.storage;
    services.userDefaults = &defaults;
    services.notifications = &notifications;
    services.timings = {0, 0, 0};
    AppState store(services);
    bool loaded = false;
    store.loadVideo(QUrl::fromLocalFile(match), [&](std::optional<Media>) { loaded = true; });
    while (!loaded)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    MarkList marks;
    for (int i = 0; i < kMarks; ++i) {
        Mark mark;
        mark.id = QUuid::createUuid();
        mark.mediaId = store.currentMedia()->id;
        mark.tInMs = i * 30;
        mark.tOutMs = i * 30 + 2000;
        marks.append(mark);
    }
    store.setMarks(marks);
    CourtEnvironmentSessionV11 record;
    record.paintStrokes = {
        {QUuid::createUuid(), CourtPaintScreenHalf::left, {{0.2, 0.2}, {0.5, 0.2}, {0.5, 0.5}}}};
    store.setCourtEnvironment(record);
    disk.storage.waitForPendingWrites();

    CourtRegionEditorInputs inputs;
    inputs.paintStrokes = [&] { return store.currentCourtEnvironment().paintStrokes; };
    inputs.setPaintStrokes = [&](const QList<CourtEnvironmentPaintStrokeV11>& strokes) {
        CourtEnvironmentSessionV11 environment = store.currentCourtEnvironment();
        environment.paintStrokes = strokes;
        store.setCourtEnvironment(environment);
    };
    inputs.safeRegions = [&] { return store.currentCourtEnvironment().safeRegions; };
    inputs.setSafeRegions = [](const auto&) {};
    CourtEnvironmentROIEditorView editor(std::move(inputs));
    editor.resize(800, 700);
    CourtRegionEditorModel& model = editor.model();
    const QUuid strokeId = model.paintStrokes().first().id;
    model.adjustStroke(strokeId);
    QImage picture(editor.canvas()->size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        model.vertexDragChanged(strokeId, 0, QPointF(step % 50, step % 30),
                                editor.canvas()->size());
        QPainter painter(&picture);
        CourtRegionCanvas::paintOverlay(painter, model, editor.canvas()->size());
        ++step;
    }
    model.vertexDragEnded();
    disk.storage.waitForPendingWrites();
}

} // namespace

BENCHMARK(BM_Scan_RoughCut)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_KeyFramesTo160x90_FfmpegProgram)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_MainThreadStallDuringScan)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK(BM_ZoneMasks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VertexDragStep_StandaloneHost)->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // the application object took the user's locale
    benchmark::Initialize(&argc, argv);
    folder = new QTemporaryDir;
    if (!makeMatch()) {
        std::fprintf(stderr, "could not make the match with the ffmpeg program\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete folder;
    return 0;
}
