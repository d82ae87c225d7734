// The play diagram editor's frame and tool menus, as the user waits for them, on a play of 30
// steps with 10 players each:
// - the editor's first paint (built, laid out, shown and painted) within 150 ms;
// - one keystroke in the play notes, written through the binding, within 2 ms;
// - the step grid shown within 100 ms;
// - each value of a typography slider drag on a step of 10 players within 8 ms.

#include "diagram/editor/PlayDiagramEditorHeaderToolbar.h"
#include "diagram/editor/PlayDiagramEditorView.h"
#include "diagram/editor/PlayDiagramGridZoomToolbar.h"
#include "diagram/editor/PlayDiagramTypographyMenu.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <clocale>

namespace {

Play thirtyStepPlay()
{
    Play play;
    play.id = QUuid::createUuid();
    play.name = QStringLiteral("Floppy");
    for (int s = 0; s < 30; ++s) {
        PlayStep step = PlayStep::makeEmpty();
        for (int i = 0; i < 10; ++i) {
            PlayPlayer player;
            player.id = QUuid::createUuid();
            player.label = i < 5 ? QString::number(i + 1) : QStringLiteral("x%1").arg(i - 4);
            player.normX = 0.1 + 0.08 * i;
            player.normY = 0.25 + 0.05 * ((i + s) % 8);
            player.hasBall = i == s % 5;
            PlayMovement run;
            run.id = QUuid::createUuid();
            run.playerId = player.id;
            run.toNormX = player.normX + 0.04;
            run.toNormY = player.normY - 0.12;
            run.pathStyle = PlayPathStyle::curved;
            step.players.append(player);
            step.movements.append(run);
        }
        play.steps.append(step);
    }
    return play;
}

// The owner's side of the editor: the play and the values the menus write.
struct Owner {
    Play play = thirtyStepPlay();
    QString playerColor = QStringLiteral("#1F4E8C");
    QString lineColor = QStringLiteral("#000000");
    double fontSize = 16;
    PlayDiagramFontWeight weight = PlayDiagramFontWeight::bold;
    PlayDiagramFontDesign design = PlayDiagramFontDesign::rounded;
    bool grid = false;
    bool circles = false;
    double zoom = 100;

    std::unique_ptr<PlayDiagramEditorView> makeEditor()
    {
        PlayDiagramEditorBindings bindings;
        bindings.play = UiBinding<Play>::of(play);
        bindings.defaultPlayerColorHex = UiBinding<QString>::of(playerColor);
        bindings.defaultLineColorHex = UiBinding<QString>::of(lineColor);
        bindings.playerFontSize = UiBinding<double>::of(fontSize);
        bindings.playerFontWeight = UiBinding<PlayDiagramFontWeight>::of(weight);
        bindings.playerFontDesign = UiBinding<PlayDiagramFontDesign>::of(design);
        bindings.showGridView = UiBinding<bool>::of(grid);
        PlayDiagramEditorViewOptions options;
        options.diagramZoomPercent = UiBinding<double>::of(zoom);
        options.showAllPlayerCircles = UiBinding<bool>::of(circles);
        auto editor = std::make_unique<PlayDiagramEditorView>(bindings, options);
        editor->resize(1280, 900);
        return editor;
    }
};

void editorFirstPaint(benchmark::State& state)
{
    Owner owner;
    for (auto _ : state) {
        auto editor = owner.makeEditor();
        editor->show();
        editor->repaint();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(editor.get());
        state.PauseTiming();
        editor.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(editorFirstPaint)->Unit(benchmark::kMillisecond);

void notesKeystroke(benchmark::State& state)
{
    Owner owner;
    auto editor = owner.makeEditor();
    editor->show();
    QCoreApplication::processEvents();
    QPlainTextEdit* notes = editor->notesField();
    notes->setFocus();
    for (auto _ : state) {
        QTest::keyClick(notes, Qt::Key_A);
        benchmark::DoNotOptimize(owner.play.notes);
    }
}
BENCHMARK(notesKeystroke)->Unit(benchmark::kMicrosecond);

void gridShown(benchmark::State& state)
{
    Owner owner;
    auto editor = owner.makeEditor();
    editor->show();
    QCoreApplication::processEvents();
    QToolButton* grid = editor->headerToolbar()->gridZoomToolbar()->gridButton();
    for (auto _ : state) {
        grid->click(); // on
        editor->repaint();
        QCoreApplication::processEvents();
        state.PauseTiming();
        grid->click(); // off again
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(gridShown)->Unit(benchmark::kMillisecond);

void typographySliderValue(benchmark::State& state)
{
    Owner owner;
    auto editor = owner.makeEditor();
    editor->show();
    QCoreApplication::processEvents();
    QSlider* slider = editor->headerToolbar()->typographyMenu()->sizeSlider();
    slider->setSliderDown(true);
    int value = 12;
    for (auto _ : state) {
        value = value == 48 ? 12 : value + 1;
        slider->setValue(value);
        editor->repaint();
    }
    slider->setSliderDown(false);
}
BENCHMARK(typographySliderValue)->Unit(benchmark::kMillisecond);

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
