#pragma once

#include "diagram/editor/PlayDiagramEditorState.h"

#include <functional>

// Tool activations of the header toolbar and the step commands of the filmstrip, grid and step
// bar, on the editor state.

void togglePlayerPalette(PlayDiagramEditorState& editor);
void activateHandoffTool(PlayDiagramEditorState& editor);
// A text sheet still open is cancelled, as its Cancel would.
void activateZoneTool(PlayDiagramEditorState& editor, PlayZoneKind kind);
void activateTextTool(PlayDiagramEditorState& editor);
// The tool's title and, for a tool with a letter, " (A)".
QString toolHelpText(PlayDiagramTool tool);
std::optional<QChar> toolShortcutLetter(PlayDiagramTool tool);

// Refused in review mode; otherwise one undo snapshot before the command, even when it changes
// nothing.
void performUndoableStepCommand(PlayDiagramEditorState& editor, int index,
                                const std::function<void(int)>& command);
// A copy after the step (new id, same players), made current. Nothing for an index out of range.
void duplicateStep(PlayDiagramEditorState& editor, int index);
// Never the last step; the index is clamped, not shifted. Nothing for an index out of range.
void deleteStep(PlayDiagramEditorState& editor, int index);
void appendBlankStep(PlayDiagramEditorState& editor);
// The filmstrip adds an empty step, the grid and the step bar a continued one; each one undo
// entry, none in review mode.
void addStepFromFilmstrip(PlayDiagramEditorState& editor);
void addStepFromGrid(PlayDiagramEditorState& editor);
void deleteCurrentStepFromStepBar(PlayDiagramEditorState& editor);

// The play's notes: empty is absent, anything else kept as typed; every change stamps the play.
UiBinding<QString> playNotesBinding(PlayDiagramEditorState& editor);
// The single selected player takes the trimmed label; a blank label changes nothing.
void commitPlayerLabelEdit(PlayDiagramEditorState& editor);
