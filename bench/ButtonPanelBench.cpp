// The button panel editor on a 200-button panel: painting the canvas at 1280 x 800 (target
// <= 8 ms at pixel ratio 1), one arrow-key nudge of 20 selected buttons with its save of the ".bt"
// file on the main thread (target <= 5 ms) and one live-move step of a dragged group (target
// <= 1 ms). The store writes to a real temporary folder.

#include "buttonpanel/ButtonPanelCanvas.h"
#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "storage/PersistenceManager.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>
#include <memory>

namespace {

struct BenchPanel {
    QTemporaryDir root;
    std::unique_ptr<UserDefaults> defaults;
    NotificationCenter center;
    std::unique_ptr<PersistenceManager> store;
    std::unique_ptr<ButtonPanelLayoutModel> model;

    explicit BenchPanel(int buttonCount = 200, bool editing = true)
    {
        defaults = std::make_unique<UserDefaults>(root.filePath("defaults.ini"));
        store = std::make_unique<PersistenceManager>(root.filePath("data"),
                                                     root.filePath("internal"), *defaults, center);
        model = std::make_unique<ButtonPanelLayoutModel>(*store, editing, "Bench");
        model->reloadCurrentLayout();
        QList<ButtonDefinition> buttons = model->buttons();
        const QStringList titles{"Ataque",     "Defensa",         "Contraataque rápido",
                                 "Tiro libre", "Rebote ofensivo", "Pérdida"};
        for (int i = 0; buttons.size() < buttonCount; ++i) {
            ButtonDefinition button;
            button.id = QUuid::createUuid();
            button.title = titles[i % titles.size()] + QStringLiteral(" %1").arg(i);
            button.type = i % 3 == 0 ? ButtonType::descriptor : ButtonType::category;
            button.frame = {12.0 + 126 * (i % 10), 8.0 + 40 * (i / 10), 118, 36};
            button.backgroundColor = i % 2 ? QStringLiteral("#D2691E") : QStringLiteral("#0A84FF");
            button.foregroundColor = QStringLiteral("#FFFFFF");
            button.shape = i % 3 == 0 ? ButtonShape::capsule : ButtonShape::roundedRect;
            button.fontSize = 13;
            if (button.type == ButtonType::category && i % 4 == 1)
                button.markPreSeconds = 2;
            if (i % 17 == 0)
                button.shortcut = QString(QChar(u'A' + i % 26));
            buttons.append(button);
        }
        model->setButtons(buttons);
        model->saveCurrentLayout();
    }

    void selectTwenty()
    {
        QSet<QUuid> ids;
        for (int i = 0; i < 20; ++i)
            ids.insert(model->buttons()[10 + 9 * i].id);
        model->setSelectedButtonIds(ids);
        model->setPrimarySelectedButtonId(model->buttons()[10].id);
    }
};

void BM_NudgeTwentyOfTwoHundredWithSave(benchmark::State& state)
{
    BenchPanel bench;
    bench.selectTwenty();
    int step = 1;
    for (auto _ : state) {
        bench.model->handleCanvasKeyPress(Qt::Key_Right, Qt::NoModifier);
        step = -step;
    }
}
BENCHMARK(BM_NudgeTwentyOfTwoHundredWithSave)->Unit(benchmark::kMillisecond);

void BM_SaveTwoHundredButtons(benchmark::State& state)
{
    BenchPanel bench;
    for (auto _ : state)
        bench.model->saveCurrentLayout();
}
BENCHMARK(BM_SaveTwoHundredButtons)->Unit(benchmark::kMillisecond);

void BM_LiveMoveStepOfTwenty(benchmark::State& state)
{
    BenchPanel bench;
    bench.selectTwenty();
    const QUuid dragged = bench.model->buttons()[10].id;
    bench.model->beginCanvasManipulation(dragged);
    double x = 0;
    for (auto _ : state) {
        x += 1;
        bench.model->liveMoveSelection(dragged, 12 + std::fmod(x, 50), 8);
    }
}
BENCHMARK(BM_LiveMoveStepOfTwenty)->Unit(benchmark::kMicrosecond);

// The same step as the canvas sees it: the model moves the group and the canvas brings its drawn
// frames in step and marks what to repaint.
void BM_LiveMoveStepOfTwentyWithCanvas(benchmark::State& state)
{
    BenchPanel bench;
    bench.selectTwenty();
    ButtonPanelCanvas canvas(*bench.model);
    canvas.resize(1280, 800);
    const QUuid dragged = bench.model->buttons()[10].id;
    bench.model->beginCanvasManipulation(dragged);
    double x = 0;
    for (auto _ : state) {
        x += 1;
        bench.model->liveMoveSelection(dragged, 12 + std::fmod(x, 50), 8);
    }
}
BENCHMARK(BM_LiveMoveStepOfTwentyWithCanvas)->Unit(benchmark::kMicrosecond);

void BM_CommitSnappedMoveOfTwenty(benchmark::State& state)
{
    BenchPanel bench;
    bench.selectTwenty();
    const QUuid dragged = bench.model->buttons()[10].id;
    for (auto _ : state) {
        bench.model->beginCanvasManipulation(dragged);
        bench.model->commitCanvasFrame(dragged, {33, 11, 118, 36});
    }
}
BENCHMARK(BM_CommitSnappedMoveOfTwenty)->Unit(benchmark::kMicrosecond);

// A whole pass of the canvas at 1280 x 800, pixel ratio 1, edit mode with 20 buttons selected.
void BM_PaintTwoHundredButtons(benchmark::State& state)
{
    BenchPanel bench;
    bench.selectTwenty();
    ButtonPanelCanvas canvas(*bench.model);
    canvas.resize(1280, 800);
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    for (auto _ : state) {
        QPainter painter(&image);
        canvas.renderer().paint(painter, canvas.scene());
    }
}
BENCHMARK(BM_PaintTwoHundredButtons)->Unit(benchmark::kMillisecond);

// The same pass with nothing laid out or kept before (the first paint after a load).
void BM_PaintTwoHundredButtonsFirstTime(benchmark::State& state)
{
    BenchPanel bench;
    bench.selectTwenty();
    ButtonPanelCanvas canvas(*bench.model);
    canvas.resize(1280, 800);
    const ButtonPanelCanvasScene scene = canvas.scene();
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        ButtonPanelCanvasRenderer renderer;
        QPainter painter(&image);
        renderer.paint(painter, scene);
    }
}
BENCHMARK(BM_PaintTwoHundredButtonsFirstTime)->Unit(benchmark::kMillisecond);

// One step of a drag repaints the area the moved button left and entered.
void BM_PaintDragStep(benchmark::State& state)
{
    BenchPanel bench;
    ButtonPanelCanvas canvas(*bench.model);
    canvas.resize(1280, 800);
    QImage image(1280, 800, QImage::Format_ARGB32_Premultiplied);
    const CGRectCodable frame = bench.model->buttons()[50].frame;
    const QRectF exposed =
        QRectF(frame.originX - 16, frame.originY - 16, frame.width + 40, frame.height + 34);
    const ButtonPanelCanvasScene scene = canvas.scene();
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setClipRect(exposed);
        canvas.renderer().paint(painter, scene, exposed);
    }
}
BENCHMARK(BM_PaintDragStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // the application object took the user's locale
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
