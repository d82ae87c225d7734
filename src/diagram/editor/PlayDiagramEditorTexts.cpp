#include "diagram/editor/PlayDiagramEditorState.h"

#include <algorithm>

void PlayDiagramEditorState::beginTextEditing(const QUuid& textId, bool isNew)
{
    if (reviewPlayMode || isEditingLocked())
        return;
    const PlayStep step = currentStep();
    const auto found = std::find_if(step.texts.cbegin(), step.texts.cend(),
                                    [&](const PlayTextAnnotation& text) { return text.id == textId; });
    if (found == step.texts.cend())
        return;
    if (showingTextEditor && editingTextId == textId)
        return;
    if (showingTextEditor)
        cancelTextEdit();
    if (!isNew)
        undoStack.record(play());
    editingTextId = textId;
    textEditDraft = *found;
    textEditBaseline = *found;
    textEditIsNew = isNew;
    setSelection({PlayDiagramSelection::text(textId)});
    showingTextEditor = true;
}

void PlayDiagramEditorState::commitTextEdit(const QString& text)
{
    if (!showingTextEditor || !textEditDraft) {
        closeTextEditor();
        return;
    }
    const PlayTextAnnotation copy = *textEditDraft;
    const QString words = text.trimmed();
    if (words.isEmpty()) {
        if (!reviewPlayMode)
            undoStack.record(play());
        deleteEditedText(copy);
    } else {
        updateCurrentStep(true, false, [&](PlayStep& step) {
            for (PlayTextAnnotation& stored : step.texts) {
                if (stored.id != copy.id)
                    continue;
                PlayTextAnnotation written = copy;
                written.text = words;
                // The sheet brings the words and the style; the box keeps its place and size.
                written.normX = stored.normX;
                written.normY = stored.normY;
                written.widthNorm = stored.widthNorm;
                written.heightNorm = stored.heightNorm;
                stored = written;
                break;
            }
        });
    }
    closeTextEditor();
}

void PlayDiagramEditorState::cancelTextEdit()
{
    if (showingTextEditor && textEditIsNew && editingTextId) {
        const QUuid id = *editingTextId;
        updateCurrentStep(true, false, [&id](PlayStep& step) {
            step.removeElement(PlayDiagramSelection::text(id));
        });
        QSet<PlayDiagramSelection> remaining = selectedElements;
        remaining.remove(PlayDiagramSelection::text(id));
        setSelection(remaining);
    }
    closeTextEditor();
}

void PlayDiagramEditorState::deleteEditedText(const PlayTextAnnotation& copy)
{
    updateCurrentStep(true, false, [&copy](PlayStep& step) {
        step.removeElement(PlayDiagramSelection::text(copy.id));
    });
    QSet<PlayDiagramSelection> remaining = selectedElements;
    remaining.remove(PlayDiagramSelection::text(copy.id));
    setSelection(remaining);
}
