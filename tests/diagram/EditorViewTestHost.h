#pragma once

// The whole play diagram editor on a held play, with every value the owner keeps.

#include "EditorToolsTestHost.h"

#include "diagram/editor/PlayDiagramEditorView.h"

struct EditorViewHost {
    Play play;
    int writes = 0;
    QString playerColor = QStringLiteral("#1F4E8C");
    QString lineColor = QStringLiteral("#000000");
    double fontSize = 16;
    PlayDiagramFontWeight fontWeight = PlayDiagramFontWeight::bold;
    PlayDiagramFontDesign fontDesign = PlayDiagramFontDesign::rounded;
    bool showGrid = false;
    bool circles = false;
    double zoom = 100;
    double seconds = 1000;
    std::unique_ptr<PlayDiagramEditorView> view;

    explicit EditorViewHost(Play held, bool clipsReview = false,
                            std::optional<double> fixedWidth = std::nullopt)
        : play(std::move(held))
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
        bindings.clipsReviewLayout = clipsReview;
        PlayDiagramEditorViewOptions options;
        options.diagramZoomPercent = UiBinding<double>::of(zoom);
        options.showAllPlayerCircles = UiBinding<bool>::of(circles);
        options.fixedCourtWidth = fixedWidth;
        view = std::make_unique<PlayDiagramEditorView>(
            bindings, options, [this] { return Date::fromUnixSeconds(seconds); });
        view->resize(1100, 900);
    }

    PlayDiagramEditorState& editor() { return view->state(); }
    const PlayStep& step(int index = 0) const { return play.steps.at(index); }
};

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
