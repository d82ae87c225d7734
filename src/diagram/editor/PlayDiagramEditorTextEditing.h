#pragma once

#include "diagram/editor/PlayDiagramEditorState.h"
#include "model/PlayDiagramTextStyle.h"
#include "ui/UiBinding.h"

// The sheet side of text and caption editing: bindings into the working copies, OK and Cancel.

// Bindings into the text being edited; a missing working copy reads as an empty text with the
// text box's default style and takes no writes.
UiBinding<QString> textEditTextBinding(PlayDiagramEditorState& editor);
UiBinding<PlayDiagramTextStyle> textEditStyleBinding(PlayDiagramEditorState& editor);
// OK: the text box takes the trimmed words and the style (one undo entry, taken when editing
// began); an empty text removes it.
void commitTextEdit(PlayDiagramEditorState& editor);
// Cancel: a text box made just now goes again; an existing one stays as it was.
void cancelTextEdit(PlayDiagramEditorState& editor);

// The caption being edited, of the step at `index` (not necessarily the one shown).
struct PlayDiagramCaptionEdit {
    int index = 0;
    PlayStepCaption draft;
};

// A caption for a step that has none: the default line colour, 14, regular, rounded, leading.
PlayStepCaption newStepCaption(const PlayDiagramEditorState& editor);
// Fills the working copy from the step and shows the sheet; refused for an index out of range
// in review mode and during playback. Shows that step first; an open text sheet is cancelled.
bool beginCaptionEdit(PlayDiagramEditorState& editor, PlayDiagramCaptionEdit& edit, int index);
UiBinding<QString> captionTextBinding(PlayDiagramCaptionEdit& edit);
UiBinding<PlayDiagramTextStyle> captionStyleBinding(PlayDiagramCaptionEdit& edit);
// OK: one undo entry and a stamp on every OK; a blank text removes the caption.
void commitCaptionEdit(PlayDiagramEditorState& editor, const PlayDiagramCaptionEdit& edit);
void cancelCaptionEdit(PlayDiagramEditorState& editor);
