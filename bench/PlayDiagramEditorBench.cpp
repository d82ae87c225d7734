// The play diagram editor's canvas drag, as the user waits for it:
// - one move event of a selection drag (snapshot applied, the whole play written through the
//   binding, a 900 x 900 stage repainted) within 8 ms, with 10 players and 30 drawn paths in a
//   play of 30 steps;
// - 50 undo snapshots of that play, each taken before a changed step, within 5 MB beyond the
//   play itself (reported as the counter "undoBytes");
// - one change event of a stroke drag (sample recorded, draft rebuilt against the step's
//   players) within 1 ms, after a long wavy drag has collected its samples;
// - the overlay layer list rebuilt within 0.5 ms with a stroke selected and its palette shown.

#include "diagram/editor/PlayDiagramCanvasLayers.h"
#include "diagram/editor/PlayDiagramEditorCanvas.h"
#include "diagram/editor/PlayDiagramEditorState.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cmath>
#include <malloc.h>

namespace {

QUuid idOf(int n)
{
    return QUuid(QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

// Ten players, thirty paths: two chained movements and one dribble per player.
PlayStep busyStep(int variant)
{
    PlayStep step = PlayStep::makeEmpty();
    for (int i = 0; i < 10; ++i) {
        PlayPlayer player;
        player.id = idOf(i + 1);
        player.label = QString::number(i + 1);
        player.normX = 0.1 + 0.08 * i;
        player.normY = 0.3 + 0.04 * ((i + variant) % 5);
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
        PlayDribble dribble;
        dribble.id = idOf(300 + i);
        dribble.fromNormX = player.normX;
        dribble.fromNormY = 0.1;
        dribble.toNormX = player.normX + 0.02;
        dribble.toNormY = 0.2;
        step.movements.append(first);
        step.movements.append(second);
        step.dribbles.append(dribble);
    }
    return step;
}

Play busyPlay()
{
    Play play;
    play.id = idOf(999);
    play.name = QStringLiteral("Cuernos salida");
    for (int i = 0; i < 30; ++i)
        play.steps.append(busyStep(i));
    return play;
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

void selectionDragMove(benchmark::State& state)
{
    Play play = busyPlay();
    PlayDiagramEditorBindings bindings;
    bindings.play = UiBinding<Play>::of(play);
    PlayDiagramEditorState editor(bindings);
    editor.tool = PlayDiagramTool::select;
    PlayDiagramEditorCanvas canvas(editor);
    canvas.resize(900, 900);
    canvas.show();
    if (!QTest::qWaitForWindowExposed(&canvas))
        state.SkipWithError("the canvas was never shown");
    QSet<PlayDiagramSelection> all;
    for (const PlayPlayer& player : play.steps[0].players)
        all.insert(PlayDiagramSelection::player(player.id));
    editor.setSelection(all);
    const QPointF start(0.1 * 900 + 0, 0.3 * 900);
    QTest::mousePress(&canvas, Qt::LeftButton, {}, start.toPoint());
    QTest::mouseMove(&canvas, (start + QPointF(20, 0)).toPoint());
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 200;
        const QPoint to = (start + QPointF(20 + step, step * 0.5)).toPoint();
        QMouseEvent move(QEvent::MouseMove, QPointF(to), canvas.mapToGlobal(QPointF(to)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&canvas, &move);
        canvas.repaint();
    }
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, start.toPoint());
    if (editor.undoStack.undoCount() != 1)
        state.SkipWithError("the drag moved nothing");
}
BENCHMARK(selectionDragMove)->Unit(benchmark::kMillisecond);

void fiftyUndoSnapshots(benchmark::State& state)
{
    for (auto _ : state) {
        Play play = busyPlay();
        PlayDiagramEditorBindings bindings;
        bindings.play = UiBinding<Play>::of(play);
        const size_t before = heapInUse();
        {
            PlayDiagramEditorState editor(bindings);
            for (int i = 0; i < 50; ++i) {
                editor.stepIndex = i % 30;
                editor.commitStepEdit([i](PlayStep& step) { step.players[0].normX = 0.001 * i; });
            }
            state.counters["undoBytes"] = double(heapInUse() - before);
        }
    }
}
BENCHMARK(fiftyUndoSnapshots)->Unit(benchmark::kMillisecond)->Iterations(3);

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

void strokeDraftUpdate(benchmark::State& state)
{
    Play play = busyPlay();
    PlayDiagramEditorBindings bindings;
    bindings.play = UiBinding<Play>::of(play);
    PlayDiagramEditorState editor(bindings);
    editor.tool = PlayDiagramTool::movement;
    editor.canvasSize = QSizeF(900, 900);
    const QPointF start(0.1 * 900, 0.3 * 900);
    // A long wavy drag across the court first: every event after it scans all its samples.
    editor.handleCanvasDragChanged(start, start, {});
    for (int i = 1; i <= 400; ++i) {
        const QPointF p(90 + 1.8 * i, 450 + 120 * std::sin(i / 20.0));
        editor.handleCanvasDragChanged(p, start, p - start);
    }
    int i = 0;
    for (auto _ : state) {
        i = (i + 1) % 100;
        const QPointF p(810 - 3 * i, 450 + 60 * std::sin(i / 10.0));
        editor.handleCanvasDragChanged(p, start, p - start);
        benchmark::DoNotOptimize(editor.movementDraft);
    }
    state.counters["samples"] = double(editor.lineDragSamplesNorm.size());
    if (!editor.movementDraft)
        state.SkipWithError("no draft was made");
}
BENCHMARK(strokeDraftUpdate)->Unit(benchmark::kMicrosecond);

void layerListRebuild(benchmark::State& state)
{
    Play play = busyPlay();
    PlayDiagramEditorBindings bindings;
    bindings.play = UiBinding<Play>::of(play);
    PlayDiagramEditorState editor(bindings);
    editor.tool = PlayDiagramTool::movement;
    editor.canvasSize = QSizeF(900, 900);
    editor.setSelection({PlayDiagramSelection::movement(idOf(105))});
    editor.strokePaletteVisible = true;
    editor.chainOfferAnchor = PlayDiagramStrokeLink::movement(idOf(205));
    editor.chainOfferCanvasPoint = QPointF(500, 500);
    for (auto _ : state) {
        const QList<PlayDiagramCanvasLayer> layers = stackedCanvasLayers(canvasLayers(editor));
        benchmark::DoNotOptimize(layers);
    }
    state.counters["layers"] = double(stackedCanvasLayers(canvasLayers(editor)).size());
}
BENCHMARK(layerListRebuild)->Unit(benchmark::kMicrosecond);
