// What a coach waits for in the detailed-edit modal: planning a clip with two 5 s ramps and ten
// freeze frames plus one time mapping, as every 30 Hz tick and every drag event does (goal:
// 0.5 ms at most); one frame of a handle drag on the effects timeline, the model's update and the
// bar's repaint (goal: 8 ms at most); and the modal's first picture after opening on a 1080p file,
// until the preview stands ready at the in point and the window is drawn (goal: 500 ms at most).
// The video is made with the ffmpeg program in a temporary folder when the program starts. Run
// by hand: build/bench/DetailedEditBench.

#include "export/DetailedEditModal.h"
#include "export/DetailedEditTimeMapping.h"
#include "export/DetailedEditTimelineBar.h"
#include "platform/ExternalProgram.h"
#include "state/MediaAppStatePlayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

struct Inputs {
    QTemporaryDir folder;
    QString video1080p;
};

Inputs* inputs = nullptr;

bool makeInputs()
{
    inputs = new Inputs;
    inputs->video1080p = inputs->folder.filePath(QStringLiteral("clip1080p.mp4"));
    ExternalProgram ffmpeg(QStringLiteral("ffmpeg"));
    const ExternalProgramResult result = ffmpeg.run(
        {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
         QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
         QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc2=size=1920x1080:rate=25:duration=20"), QStringLiteral("-c:v"),
         QStringLiteral("libx264"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
         inputs->video1080p});
    if (!result.succeeded())
        std::fprintf(stderr, "ffmpeg failed: %s\n", qPrintable(result.errorText));
    return result.succeeded();
}

// A 60 s clip: a core of 10 s with ramps of 5 s on both sides and ten freezes across it.
DetailedEditConfig rampsAndFreezes()
{
    DetailedEditConfig config;
    SlowMotionConfig slow;
    slow.slowStartMs = 20000;
    slow.slowEndMs = 30000;
    slow.factor = SlowMotionFactor::quarter;
    slow.rampMs = 5000;
    slow.repeatNormalBefore = true;
    slow.repeatNormalAfter = true;
    config.slowMotion = slow;
    for (int i = 0; i < 10; ++i) {
        DetailedFreezeFrame freeze;
        freeze.id = QUuid::createUuid();
        freeze.outputTimeMs = 60000 + 14000 + i * 6000; // several inside the ramps
        freeze.durationMs = 2000;
        config.freezeFrames.append(freeze);
    }
    return config;
}

void BM_PlanAndOneMapping_TwoRampsTenFreezes(benchmark::State& state)
{
    const DetailedEditConfig config = rampsAndFreezes();
    qint64 source = 15000;
    for (auto _ : state) {
        const QList<OutputSegment> pieces = planDetailedEditSegments(0, 60000, config);
        benchmark::DoNotOptimize(pieces);
        benchmark::DoNotOptimize(detailedEditOutputMs(source, 0, 60000, config));
        source = 15000 + (source + 37) % 20000;
    }
}

void BM_TimelineBarHandleDragFrame(benchmark::State& state)
{
    DetailedEditModalInputs modalInputs;
    modalInputs.context.clipIn = 0;
    modalInputs.context.clipOut = 60000;
    modalInputs.context.item.detailedEdit = rampsAndFreezes();
    DetailedEditModalModel model(std::move(modalInputs));
    model.preparePreview();
    DetailedEditTimelineBar bar(model);
    bar.resize(1200, 52);
    QImage frame(bar.size(), QImage::Format_ARGB32_Premultiplied);
    const QPointF handle(bar.handleX(DetailedEditTimelineBar::Hit::coreEnd), 26);
    QMouseEvent press(QEvent::MouseButtonPress, handle, handle, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&bar, &press);
    int step = 0;
    for (auto _ : state) {
        const QPointF at = handle + QPointF(double(step++ % 200) - 100, 0);
        QMouseEvent move(QEvent::MouseMove, at, at, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&bar, &move);
        bar.render(&frame);
    }
}

void BM_ModalFirstPicture1080p(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        DetailedEditModalInputs modalInputs;
        modalInputs.context.videoUrl = QUrl::fromLocalFile(inputs->video1080p);
        modalInputs.context.clipIn = 5000;
        modalInputs.context.clipOut = 12000;
        modalInputs.player = std::make_shared<MediaAppStatePlayer>(modalInputs.context.videoUrl);
        DetailedEditModal modal(std::move(modalInputs));
        modal.show();
        while (!modal.model().isPreviewReady() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        QImage picture(modal.size(), QImage::Format_ARGB32_Premultiplied);
        modal.render(&picture);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!modal.model().isPreviewReady())
            state.SkipWithError("the preview never became ready");
    }
}

} // namespace

BENCHMARK(BM_PlanAndOneMapping_TwoRampsTenFreezes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TimelineBarHandleDragFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModalFirstPicture1080p)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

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
