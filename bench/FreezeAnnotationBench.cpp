// What a coach waits for around freeze frames: the annotation layer redrawn with 100 objects on a
// 1920 x 1080 canvas for each pointer move of a drag (goal: 8 ms at most), the composite picture
// of a 3840 x 2160 freeze rendered at scale 2 as the export makes one per hold (time and peak
// memory), and the exact capture of a frame on 1080p and 4K files with long stretches between key
// frames (goal at 1080p: 300 ms at most). The videos are made with the ffmpeg program in a
// temporary folder when the program starts. Run by hand: build/bench/FreezeAnnotationBench.

#include "export/DetailedEditFreezeAnnotationLayer.h"
#include "export/FreezeFrameCapture.h"
#include "export/FreezeFrameCompositeRender.h"
#include "BenchFfmpeg.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <random>

namespace {

constexpr int kObjectCount = 100;
constexpr double kVideoSeconds = 10.0;
constexpr int kVideoRate = 25;
// One key frame every 8 s, as long as match recordings carry.
constexpr int kKeyFrameInterval = 200;

struct Inputs {
    QTemporaryDir folder;
    QString video1080p;
    QString video4k;
    QList<double> captureTimes; // spread over the stretch between the key frames
};

Inputs* inputs = nullptr;

bool makeVideo(const QString& path, const QString& size)
{
    return runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc2=size=%1:rate=%2:duration=%3")
                          .arg(size)
                          .arg(kVideoRate)
                          .arg(kVideoSeconds),
                      QStringLiteral("-c:v"), QStringLiteral("libx264"),
                      QStringLiteral("-preset"), QStringLiteral("veryfast"),
                      QStringLiteral("-g"), QString::number(kKeyFrameInterval),
                      QStringLiteral("-keyint_min"), QString::number(kKeyFrameInterval),
                      QStringLiteral("-sc_threshold"), QStringLiteral("0"),
                      QStringLiteral("-bf"), QStringLiteral("2"), QStringLiteral("-pix_fmt"),
                      QStringLiteral("yuv420p"), path});
}

bool makeInputs()
{
    inputs = new Inputs;
    inputs->video1080p = inputs->folder.filePath(QStringLiteral("match-1080p.mp4"));
    inputs->video4k = inputs->folder.filePath(QStringLiteral("match-4k.mp4"));
    if (!makeVideo(inputs->video1080p, QStringLiteral("1920x1080")) ||
        !makeVideo(inputs->video4k, QStringLiteral("3840x2160")))
        return false;
    // From just after a key frame to just before the next one.
    for (const double seconds : {0.5, 2.0, 4.0, 6.0, 7.9, 8.5, 9.9})
        inputs->captureTimes.append(seconds);
    return true;
}

double peakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

QList<FreezeFrameObject> sampleObjects(int count)
{
    static const FreezeFrameObjectType kinds[] = {
        FreezeFrameObjectType::arrow,  FreezeFrameObjectType::dribble,
        FreezeFrameObjectType::screen, FreezeFrameObjectType::line,
        FreezeFrameObjectType::circle, FreezeFrameObjectType::rectangle,
        FreezeFrameObjectType::text};
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(0.1, 0.8);
    std::uniform_real_distribution<double> extent(0.03, 0.15);
    QList<FreezeFrameObject> objects;
    for (int index = 0; index < count; ++index) {
        FreezeFrameObject object;
        object.id = QUuid::createUuid();
        object.type = kinds[index % std::size(kinds)];
        object.position = {place(random), place(random)};
        object.size = {extent(random), extent(random)};
        object.colorHex = QStringLiteral("#FFD60A");
        object.strokeWidth = 0.005;
        if (object.type == FreezeFrameObjectType::text) {
            object.text = QStringLiteral("Bloqueo %1").arg(index);
            object.fontSize = 0.04;
            object.textHasBackground = index % 2 == 0;
        }
        if (index % 5 == 0)
            object.opacity = 0.7; // drawn through a layer of its own
        if (object.type == FreezeFrameObjectType::rectangle)
            object.rotation = 20;
        objects.append(object);
    }
    return objects;
}

DetailedFreezeFrame sampleFreeze(const QString& video, QSizeF canvas, int objectCount)
{
    DetailedFreezeFrame freeze;
    freeze.id = QUuid::createUuid();
    freeze.durationMs = 3000;
    freeze.canvasSize = {canvas.width(), canvas.height()};
    if (const auto captured = captureVideoFrameImageData(video, 3.0))
        freeze.capturedImageData = captured->imageData;
    freeze.objects = sampleObjects(objectCount);
    return freeze;
}

// One pointer move of a drag that moves a selected object, and the redraw it causes.
void BM_LayerRedrawPerPointerMove_100Objects1080p(benchmark::State& state)
{
    DetailedEditFreezeAnnotationLayer layer;
    layer.resize(1920, 1080);
    const DetailedFreezeFrame freeze = sampleFreeze(inputs->video1080p, {1920, 1080}, kObjectCount);
    FreezeAnnotationLayerController& controller = layer.controller();
    controller.setFreeze(freeze);
    const QSizeF canvas = layer.canvasRect().size();
    const FreezeFrameObject& moved = freeze.objects[4]; // a circle: position is its centre
    controller.setSelectedObjectIds({moved.id});
    const QPointF start(moved.position.x * canvas.width(), moved.position.y * canvas.height());
    QImage target(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        const QPointF location = start + QPointF(step % 200, (step / 2) % 100);
        ++step;
        controller.handleCanvasDragChanged({start, location}, canvas, false);
        QPainter painter(&target);
        layer.paintLayer(painter);
    }
    controller.handleCanvasDragEnded({start, start}, canvas, false);
}

// What the export does for a hold: build the composite (decode the picture, normalise) and
// render it at the canvas size x 2 (7680 x 4320).
void BM_CompositeRender4kAtScale2(benchmark::State& state)
{
    const DetailedFreezeFrame freeze = sampleFreeze(inputs->video4k, {3840, 2160}, 20);
    const double memoryBefore = peakMemoryMb();
    for (auto _ : state) {
        const FreezeFrameCompositeRender composite(freeze);
        const QImage image = composite.render(2.0);
        if (image.width() != 7680)
            state.SkipWithError("no picture");
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["peak_rss_mb"] = peakMemoryMb();
    state.counters["peak_rss_growth_mb"] = peakMemoryMb() - memoryBefore;
    state.counters["picture_bytes"] = double(freeze.capturedImageData->size());
}

void capture(benchmark::State& state, const QString& video)
{
    for (auto _ : state) {
        for (const double seconds : inputs->captureTimes) {
            if (!captureVideoFrameImageData(video, seconds))
                state.SkipWithError("no frame");
        }
    }
    state.counters["captures"] = double(inputs->captureTimes.size()); // per iteration
}

// The worst case: just before the next key frame, everything from the last one is decoded.
void captureWorst(benchmark::State& state, const QString& video)
{
    for (auto _ : state) {
        if (!captureVideoFrameImageData(video, 7.9))
            state.SkipWithError("no frame");
    }
}

void BM_ExactCapture1080p(benchmark::State& state) { capture(state, inputs->video1080p); }
void BM_ExactCapture1080p_BeforeKeyFrame(benchmark::State& state)
{
    captureWorst(state, inputs->video1080p);
}
void BM_ExactCapture4k(benchmark::State& state) { capture(state, inputs->video4k); }
void BM_ExactCapture4k_BeforeKeyFrame(benchmark::State& state)
{
    captureWorst(state, inputs->video4k);
}

} // namespace

BENCHMARK(BM_LayerRedrawPerPointerMove_100Objects1080p)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositeRender4kAtScale2)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExactCapture1080p)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExactCapture1080p_BeforeKeyFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExactCapture4k)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ExactCapture4k_BeforeKeyFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!makeInputs())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete inputs;
    return 0;
}
