#pragma once

// Hosts for the play diagram editor's tools and for the whole editor.

#include "DiagramTestFixtures.h"

#include "diagram/editor/PlayDiagramEditorState.h"
#include "diagram/editor/PlayDiagramEditorView.h"
#include "model/PlayDiagramCourtCanvasMetrics.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

#include <QWidget>

#include <memory>

// The values an owner of the editor keeps, bound to the editor: the play (counting the writes)
// and every default the menus read and write, on a clock the test moves.
struct EditorOwnerValues {
    Play play;
    int writes = 0;
    QString playerColor = QStringLiteral("#112233");
    QString lineColor = QStringLiteral("#000000");
    double fontSize = 16;
    PlayDiagramFontWeight fontWeight = PlayDiagramFontWeight::regular;
    PlayDiagramFontDesign fontDesign = PlayDiagramFontDesign::defaultDesign;
    bool showGrid = false;
    bool circles = false;
    double zoom = 100;
    double seconds = 1000;

    explicit EditorOwnerValues(Play held) : play(std::move(held)) {}
    EditorOwnerValues(const EditorOwnerValues&) = delete;
    EditorOwnerValues& operator=(const EditorOwnerValues&) = delete;

    PlayDiagramEditorBindings bindings()
    {
        PlayDiagramEditorBindings bindings;
        bindings.play = {[this] { return play; },
                         [this](Play value) {
                             play = std::move(value);
                             ++writes;
                         }};
        bindings.defaultPlayerColorHex = UiBinding<QString>::of(playerColor);
        bindings.defaultLineColorHex = UiBinding<QString>::of(lineColor);
        bindings.playerFontSize = UiBinding<double>::of(fontSize);
        bindings.playerFontWeight = UiBinding<PlayDiagramFontWeight>::of(fontWeight);
        bindings.playerFontDesign = UiBinding<PlayDiagramFontDesign>::of(fontDesign);
        bindings.showGridView = UiBinding<bool>::of(showGrid);
        return bindings;
    }
    std::function<Date()> clock()
    {
        return [this] { return Date::fromUnixSeconds(seconds); };
    }
    const PlayStep& step(int index = 0) const { return play.steps.at(index); }
};

// The editor's state alone, for its tool menus.
struct EditorToolsTestHost : EditorOwnerValues {
    std::unique_ptr<PlayDiagramEditorState> editor;

    explicit EditorToolsTestHost(Play held) : EditorOwnerValues(std::move(held))
    {
        editor = std::make_unique<PlayDiagramEditorState>(bindings(), clock());
    }

    qsizetype undoCount() const { return editor->undoStack.undoCount(); }
};

// The whole editor on a held play.
struct EditorViewHost : EditorOwnerValues {
    std::unique_ptr<PlayDiagramEditorView> view;

    explicit EditorViewHost(Play held, bool clipsReview = false,
                            std::optional<double> fixedWidth = std::nullopt)
        : EditorOwnerValues(std::move(held))
    {
        playerColor = QStringLiteral("#1F4E8C");
        fontWeight = PlayDiagramFontWeight::bold;
        fontDesign = PlayDiagramFontDesign::rounded;
        PlayDiagramEditorBindings editorBindings = bindings();
        editorBindings.clipsReviewLayout = clipsReview;
        PlayDiagramEditorViewOptions options;
        options.diagramZoomPercent = UiBinding<double>::of(zoom);
        options.showAllPlayerCircles = UiBinding<bool>::of(circles);
        options.fixedCourtWidth = fixedWidth;
        view = std::make_unique<PlayDiagramEditorView>(editorBindings, options, clock());
        view->resize(1100, 900);
    }

    PlayDiagramEditorState& editor() { return view->state(); }
};

inline PlayTextAnnotation testText(int n, double size = 16)
{
    PlayTextAnnotation text;
    text.id = testId(n);
    text.fontSize = size;
    return text;
}

// One step with players 1 to `players` and texts 50, 51, ...
inline Play toolsPlay(int players, int texts = 0, int steps = 1)
{
    Play play = testPlay(steps);
    for (PlayStep& step : play.steps) {
        step.players.clear();
        step.movements.clear();
        for (int i = 1; i <= players; ++i)
            step.players.append(testPlayer(i, 0.1 * i, 0.5));
        for (int i = 0; i < texts; ++i)
            step.texts.append(testText(50 + i));
    }
    return play;
}

// Texts as the interface shows them in the tests' language.
inline QString shown(const char* key)
{
    return localizedAppString(QString::fromUtf8(key));
}
inline QString shown(const char* key, const QString& argument)
{
    return localizedAppFormat(QString::fromUtf8(key), {argument});
}

// A play of `steps` steps with players 1 to 5 in a spread, player 1 holding the ball, a text.
inline Play editorViewPlay(int steps = 3)
{
    Play play = toolsPlay(0, 0, steps);
    for (PlayStep& step : play.steps) {
        step.players = {testPlayer(1, 0.5, 0.75, true), testPlayer(2, 0.8, 0.55),
                        testPlayer(3, 0.2, 0.55), testPlayer(4, 0.65, 0.3),
                        testPlayer(5, 0.35, 0.3)};
        step.movements = {testStroke<PlayMovement>(40, 2, {0.8, 0.55}, {0.7, 0.2})};
        PlayTextAnnotation text = testText(50);
        text.text = QStringLiteral("Cuernos");
        text.normX = 0.05;
        text.normY = 0.05;
        step.texts = {text};
    }
    return play;
}

// Where court point (x, y) lies on a widget that fits the court square into its whole size.
inline QPoint courtPoint(QWidget* canvas, double x, double y)
{
    return PlayDiagramCourtSquare::inSpace(QSizeF(canvas->size())).canvasPoint(x, y).toPoint();
}
