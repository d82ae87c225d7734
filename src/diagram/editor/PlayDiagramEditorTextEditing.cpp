#include "diagram/editor/PlayDiagramEditorTextEditing.h"

#include <algorithm>

namespace {

PlayDiagramTextStyle defaultTextBoxStyle()
{
    return PlayTextAnnotation{}.style();
}

} // namespace

UiBinding<QString> textEditTextBinding(PlayDiagramEditorState& editor)
{
    return {[&editor] { return editor.textEditDraft ? editor.textEditDraft->text : QString(); },
            [&editor](QString text) {
                if (editor.textEditDraft)
                    editor.textEditDraft->text = std::move(text);
            }};
}

UiBinding<PlayDiagramTextStyle> textEditStyleBinding(PlayDiagramEditorState& editor)
{
    return {[&editor] {
                return editor.textEditDraft ? editor.textEditDraft->style() : defaultTextBoxStyle();
            },
            [&editor](PlayDiagramTextStyle style) {
                if (editor.textEditDraft)
                    editor.textEditDraft->applyStyle(style);
            }};
}

void commitTextEdit(PlayDiagramEditorState& editor)
{
    editor.commitTextEdit(editor.textEditDraft ? editor.textEditDraft->text : QString());
    editor.resignTextFocus();
}

void cancelTextEdit(PlayDiagramEditorState& editor)
{
    editor.cancelTextEdit();
    editor.resignTextFocus();
}

PlayStepCaption newStepCaption(const PlayDiagramEditorState& editor)
{
    PlayStepCaption caption;
    caption.colorHex = editor.bindings.defaultLineColorHex.value();
    caption.fontSize = 14;
    caption.fontWeight = PlayDiagramFontWeight::regular;
    caption.fontDesign = PlayDiagramFontDesign::rounded;
    caption.alignment = PlayDiagramTextAlignment::leading;
    return caption;
}

bool beginCaptionEdit(PlayDiagramEditorState& editor, PlayDiagramCaptionEdit& edit, int index)
{
    if (editor.isEditingLocked())
        return false;
    if (index < 0 || index >= editor.play().steps.size())
        return false;
    // The step change is handled first, so its reset does not close the sheet opened below.
    editor.setStepIndex(index);
    editor.setSelection({});
    if (editor.showingTextEditor)
        cancelTextEdit(editor);
    edit.index = index;
    edit.draft = editor.play().steps.at(index).caption.value_or(newStepCaption(editor));
    editor.showingCaptionEditor = true;
    return true;
}

UiBinding<QString> captionTextBinding(PlayDiagramCaptionEdit& edit)
{
    return {[&edit] { return edit.draft.text; },
            [&edit](QString text) { edit.draft.text = std::move(text); }};
}

UiBinding<PlayDiagramTextStyle> captionStyleBinding(PlayDiagramCaptionEdit& edit)
{
    return {[&edit] { return edit.draft.style(); },
            [&edit](PlayDiagramTextStyle style) { edit.draft.applyStyle(style); }};
}

void commitCaptionEdit(PlayDiagramEditorState& editor, const PlayDiagramCaptionEdit& edit)
{
    Play play = editor.play();
    // Review mode shows no caption sheet; a late OK writes nothing either.
    if (editor.reviewPlayMode || edit.index < 0 || edit.index >= play.steps.size()) {
        editor.showingCaptionEditor = false;
        return;
    }
    editor.undoStack.record(play);
    PlayStep& step = play.steps[edit.index];
    if (edit.draft.text.trimmed().isEmpty())
        step.caption.reset();
    else
        step.caption = edit.draft;
    play.updatedAt = editor.clock();
    editor.bindings.play.write(std::move(play));
    editor.showingCaptionEditor = false;
}

void cancelCaptionEdit(PlayDiagramEditorState& editor)
{
    editor.showingCaptionEditor = false;
}
