#include "diagram/editor/PlayDiagramEditorState.h"

#include <algorithm>

namespace {

constexpr double zoomStep = 5;
constexpr double minimumZoom = 40;
constexpr double maximumZoom = 200;

// Keys the other platform flags as function or keypad keys: with them a key counts as modified,
// so plain arrows never act as bare keys.
bool isFunctionKey(const KeyEventInfo& key)
{
    if (!key.keyCode)
        return false;
    switch (PlatformKeyCode(*key.keyCode)) {
    case PlatformKeyCode::leftArrow:
    case PlatformKeyCode::rightArrow:
    case PlatformKeyCode::upArrow:
    case PlatformKeyCode::downArrow:
    case PlatformKeyCode::home:
    case PlatformKeyCode::end:
    case PlatformKeyCode::pageUp:
    case PlatformKeyCode::pageDown:
    case PlatformKeyCode::forwardDelete:
    case PlatformKeyCode::help:
    case PlatformKeyCode::f1:
    case PlatformKeyCode::f2:
    case PlatformKeyCode::f3:
    case PlatformKeyCode::f4:
    case PlatformKeyCode::f5:
    case PlatformKeyCode::f6:
    case PlatformKeyCode::f7:
    case PlatformKeyCode::f8:
    case PlatformKeyCode::f9:
    case PlatformKeyCode::f10:
    case PlatformKeyCode::f11:
    case PlatformKeyCode::f12:
        return true;
    default:
        return false;
    }
}

bool hasAnyModifier(const KeyEventInfo& key)
{
    return key.command || key.option || key.shift || key.control || isFunctionKey(key);
}

} // namespace

bool PlayDiagramEditorState::isDeleteKey(const KeyEventInfo& key)
{
    return isKey(key, PlatformKeyCode::deleteKey) || isKey(key, PlatformKeyCode::forwardDelete)
        || key.charactersIgnoringModifiers == QStringLiteral("\u007f")
        || key.charactersIgnoringModifiers == QStringLiteral("\u0008");
}

bool PlayDiagramEditorState::isAnySheetShown() const
{
    return showingTextEditor || showingCaptionEditor || playerEditSheetId || renameStepIndex;
}

bool PlayDiagramEditorState::isTypingInTextField(bool textFieldFocused) const
{
    return playNotesFocused || isAnySheetShown() || textFieldFocused;
}

bool PlayDiagramEditorState::handleKeyDown(const KeyEventInfo& key, bool editorWindowEvent,
                                           bool textFieldFocused)
{
    if (!editorWindowEvent || isAnySheetShown())
        return false;
    const QString text = key.charactersIgnoringModifiers.toLower();
    const bool typing = isTypingInTextField(textFieldFocused);

    if (key.command) {
        if (text == QLatin1String("z")) {
            performUndoRedo(key.shift);
            return true;
        }
        if (text == QLatin1String("y")) {
            performUndoRedo(true);
            return true;
        }
        if (text == QLatin1String("-") || text == QLatin1String("=")
            || text == QLatin1String("+")) {
            const double delta = text == QLatin1String("-") ? -zoomStep : zoomStep;
            const double zoom = bindings.diagramZoomPercent.value();
            bindings.diagramZoomPercent.write(std::clamp(zoom + delta, minimumZoom, maximumZoom));
            return true;
        }
        if (text == QLatin1String("a")) {
            setSelection(currentStep().allElementSelections());
            takeKeyboardFromNotes();
            return true;
        }
    }
    if (isDeleteKey(key)) {
        if (selectedElements.isEmpty() || typing)
            return false;
        deleteSelection();
        return true;
    }
    if (!hasAnyModifier(key) && !typing) {
        if (text == QLatin1String("a")) {
            setTool(PlayDiagramTool::select);
            return true;
        }
        if (text == QLatin1String("s")) {
            setTool(PlayDiagramTool::draw);
            return true;
        }
        if (text == QLatin1String("t")) {
            setTool(PlayDiagramTool::text);
            return true;
        }
    }
    if (isKey(key, PlatformKeyCode::escape) || text == QStringLiteral("\u001b")) {
        if (!pendingPlayerLabel && !lineDrawStartNorm) {
            setSelection({});
        } else {
            clearDrawingPreviews();
            passComposerFromPlayerId.reset();
        }
        return true;
    }
    // Typed into the notes, "b" is a letter and Shift+arrows select text.
    if (text == QLatin1String("b") && !typing) {
        if (!ballActionTargetPlayerId())
            return false;
        applyBallAction();
        return true;
    }
    if (key.shift && !typing) {
        const int count = int(play().steps.size());
        if (isKey(key, PlatformKeyCode::leftArrow) && stepIndex >= 1) {
            playback.stop();
            setStepIndex(stepIndex - 1);
            return true;
        }
        if (isKey(key, PlatformKeyCode::rightArrow) && stepIndex < count - 1) {
            playback.stop();
            setStepIndex(stepIndex + 1);
            return true;
        }
    }
    if (hasAnyModifier(key))
        return false;
    if (isKey(key, PlatformKeyCode::space)) {
        const int count = int(play().steps.size());
        if (typing || bindings.clipsReviewLayout || count < 2)
            return false;
        playback.togglePlayback(count, stepIndexBinding());
        return true;
    }
    return false;
}

void PlayDiagramEditorState::cancelPlayerEdit()
{
    playerEditSheetId.reset();
}

void PlayDiagramEditorState::commitPlayerLabel(const QUuid& playerId)
{
    const QString label = editingPlayerLabel.trimmed();
    if (label.isEmpty() || reviewPlayMode)
        return;
    undoStack.record(play());
    updateCurrentStep(true, true, [&](PlayStep& step) {
        for (PlayPlayer& player : step.players) {
            if (player.id == playerId) {
                player.label = label;
                break;
            }
        }
    });
}

void PlayDiagramEditorState::savePlayerEdit(const QUuid& playerId)
{
    commitPlayerLabel(playerId);
    playerEditSheetId.reset();
}
