// Drawing one step of a play: a video export frame (1080 x 1080 at the export line scale) and a
// filmstrip thumbnail. Target: a video frame well under 40 ms so that export keeps pace with
// 25 frames per second on one core; a thumbnail under 2 ms.

#include "model/PlayDiagramCourtCanvas.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <clocale>

namespace {

PlayPlayer player(const QString& label, double x, double y)
{
    PlayPlayer p;
    p.id = QUuid::createUuid();
    p.label = label;
    p.normX = x;
    p.normY = y;
    return p;
}

template <typename Stroke>
Stroke strokeOf(const QUuid& playerId, double x, double y, PlayPathStyle style)
{
    Stroke stroke;
    stroke.id = QUuid::createUuid();
    stroke.playerId = playerId;
    stroke.toNormX = x;
    stroke.toNormY = y;
    stroke.pathStyle = style;
    return stroke;
}

PlayDiagramCourtCanvas busyCanvas()
{
    PlayStep step;
    for (int i = 0; i < 5; ++i)
        step.players.append(player(QString::number(i + 1), 0.15 + 0.17 * i, 0.3 + 0.1 * (i % 3)));
    step.players[0].hasBall = true;
    step.dribbles.append(
        strokeOf<PlayDribble>(step.players[0].id, 0.5, 0.8, PlayPathStyle::curved));
    step.movements.append(
        strokeOf<PlayMovement>(step.players[1].id, 0.2, 0.1, PlayPathStyle::angled));
    step.movements.append(
        strokeOf<PlayMovement>(step.players[2].id, 0.7, 0.15, PlayPathStyle::curved));
    step.screens.append(
        strokeOf<PlayScreen>(step.players[3].id, 0.45, 0.35, PlayPathStyle::straight));
    PlayPass pass;
    pass.id = QUuid::createUuid();
    pass.fromPlayerId = step.players[0].id;
    pass.toPlayerId = step.players[4].id;
    step.passes.append(pass);
    PlayTextAnnotation text;
    text.id = QUuid::createUuid();
    text.text = QStringLiteral("Cuerno\nsalida");
    step.texts.append(text);
    PlayDiagramCourtCanvas canvas;
    canvas.step = step;
    canvas.showAllPlayerCircles = true;
    return canvas;
}

void renderVideoFrame(benchmark::State& state)
{
    PlayDiagramCourtCanvas canvas = busyCanvas();
    canvas.strokeExportScale = 1080.0 / 220.0 * 0.7;
    for (auto _ : state)
        benchmark::DoNotOptimize(canvas.render(QSize(1080, 1080)));
}
BENCHMARK(renderVideoFrame)->Unit(benchmark::kMillisecond);

void renderThumbnail(benchmark::State& state)
{
    PlayDiagramCourtCanvas canvas = busyCanvas();
    canvas.compactScale = 0.4;
    for (auto _ : state)
        benchmark::DoNotOptimize(canvas.render(QSize(160, 160)));
}
BENCHMARK(renderThumbnail)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // the application object took the user's locale
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
