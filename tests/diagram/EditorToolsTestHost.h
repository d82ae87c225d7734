#pragma once

// A host for the editor's tool menus: the play and every default the menus read and write.

#include "DiagramTestFixtures.h"

#include "diagram/editor/PlayDiagramEditorState.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

#include <memory>

struct EditorToolsTestHost {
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
    std::unique_ptr<PlayDiagramEditorState> editor;

    explicit EditorToolsTestHost(Play held) : play(std::move(held))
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
        editor = std::make_unique<PlayDiagramEditorState>(
            bindings, [this] { return Date::fromUnixSeconds(seconds); });
    }

    const PlayStep& step(int index = 0) const { return play.steps.at(index); }
    qsizetype undoCount() const { return editor->undoStack.undoCount(); }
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
