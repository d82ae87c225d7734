#pragma once

// A host for the play diagram editor in tests.

#include "DiagramTestFixtures.h"

#include "diagram/editor/PlayDiagramEditorState.h"

#include <memory>

// A host holding one play, counting what the editor writes through the binding, on a clock the
// test moves.
struct EditorTestHost {
    Play play;
    int writes = 0;
    QString playerColor = QStringLiteral("#112233");
    double seconds = 1000;
    std::unique_ptr<PlayDiagramEditorState> editor;

    explicit EditorTestHost(Play held, bool multipleBall = false) : play(std::move(held))
    {
        PlayDiagramEditorBindings bindings;
        bindings.play = {[this] { return play; },
                         [this](Play value) {
                             play = std::move(value);
                             ++writes;
                         }};
        bindings.defaultPlayerColorHex = UiBinding<QString>::of(playerColor);
        bindings.allowsMultipleBallPossession = multipleBall;
        editor = std::make_unique<PlayDiagramEditorState>(
            bindings, [this] { return Date::fromUnixSeconds(seconds); });
    }
};
