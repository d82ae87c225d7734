#include "diagram/editor/PlayDiagramEditorState.h"

#include "model/PlayStepFormation.h"

#include <algorithm>

namespace {
constexpr double restingPlaybackSpeed = 0.375;
}

PlayDiagramEditorState::PlayDiagramEditorState(PlayDiagramEditorBindings bindings,
                                               std::function<Date()> clock)
    : bindings(std::move(bindings)), clock(std::move(clock))
{
}

bool PlayDiagramEditorState::hasCurrentStep() const
{
    return stepIndex >= 0 && stepIndex < play().steps.size();
}

PlayStep PlayDiagramEditorState::currentStep() const
{
    const Play current = play();
    if (stepIndex >= 0 && stepIndex < current.steps.size())
        return current.steps.at(stepIndex);
    return PlayStep::makeEmpty();
}

void PlayDiagramEditorState::updateCurrentStep(bool touch, bool normalize,
                                               const std::function<void(PlayStep&)>& change)
{
    if (reviewPlayMode)
        return;
    Play current = play();
    if (stepIndex < 0 || stepIndex >= current.steps.size())
        return;
    PlayStep step = current.steps.at(stepIndex);
    change(step);
    if (normalize)
        step.normalizeBallPossession(bindings.allowsMultipleBallPossession);
    current.steps[stepIndex] = std::move(step);
    if (touch)
        current.updatedAt = clock();
    bindings.play.write(std::move(current));
}

void PlayDiagramEditorState::commitStepEdit(const std::function<void(PlayStep&)>& change)
{
    if (reviewPlayMode)
        return;
    undoStack.record(play());
    updateCurrentStep(true, true, change);
}

void PlayDiagramEditorState::recordUndoOnceForGesture()
{
    if (dragMutationRecorded)
        return;
    undoStack.record(play());
    dragMutationRecorded = true;
}

bool PlayDiagramEditorState::isEditingLocked() const
{
    return reviewPlayMode || playback.isPlaying() || playback.isTransitioning();
}

PlayDiagramEditorTypography PlayDiagramEditorState::defaultTypography() const
{
    PlayDiagramEditorTypography typography;
    if (bindings.playerFontSize)
        typography.size = bindings.playerFontSize.value();
    if (bindings.playerFontWeight)
        typography.weight = bindings.playerFontWeight.value();
    if (bindings.playerFontDesign)
        typography.design = bindings.playerFontDesign.value();
    return typography;
}

void PlayDiagramEditorState::setStepIndex(int index)
{
    if (index == stepIndex)
        return;
    playback.stop();
    showStep(index);
}

void PlayDiagramEditorState::showStep(int index)
{
    if (index == stepIndex)
        return;
    stepIndex = index;
    resetInteractionState();
    syncEditingPlayerLabel();
    normalizeCurrentStepBallPossession();
}

UiBinding<int> PlayDiagramEditorState::stepIndexBinding()
{
    // The playback moves through the steps with this binding: it must not stop itself.
    return {[this] { return stepIndex; }, [this](int index) { showStep(index); }};
}

void PlayDiagramEditorState::clearDrawingPreviews()
{
    lineDragSamplesNorm.clear();
    lineDrawStartNorm.reset();
    lineDrawStartPlayerId.reset();
    lineDrawFromOfferedEnd.reset();
    strokeChainAnchor.reset();
    pendingPickAndRollAnchor.reset();
    chainOfferAnchor.reset();
    chainOfferCanvasPoint.reset();
    passDraft.reset();
    movementDraft.reset();
    screenDraft.reset();
    dribbleDraft.reset();
}

void PlayDiagramEditorState::closeTextEditor()
{
    showingTextEditor = false;
    editingTextId.reset();
    textEditDraft.reset();
    textEditIsNew = false;
}

void PlayDiagramEditorState::resetInteractionState()
{
    clearDrawingPreviews();
    passComposerFromPlayerId.reset();
    pendingPlayerLabel.reset();
    selectedElements.clear();
    showingCaptionEditor = false;
    closeTextEditor();
    textResizeDrag.reset();
    dragSession.reset();
    dragMutationRecorded = false;
    lastPlayerClick.reset();
    lastTextClick.reset();
    marqueeRect.reset();
    marqueeBaseSelection.clear();
}

void PlayDiagramEditorState::normalizeCurrentStepBallPossession()
{
    Play current = play();
    if (stepIndex < 0 || stepIndex >= current.steps.size())
        return;
    PlayStep repaired = current.steps.at(stepIndex);
    repaired.normalizeBallPossession(bindings.allowsMultipleBallPossession);
    if (repaired == current.steps.at(stepIndex))
        return;
    current.steps[stepIndex] = std::move(repaired);
    current.updatedAt = clock();
    bindings.play.write(std::move(current));
}

void PlayDiagramEditorState::handleReviewModeChange(bool reviewing)
{
    reviewPlayMode = reviewing;
    if (reviewing) {
        showColorPopover = false;
        showTypographyPopover = false;
        showPlayerPalette = false;
        strokePaletteVisible = false;
        resetInteractionState();
        resignTextFocus();
    } else if (playback.isPlaying() || playback.isTransitioning()) {
        playback.stop();
    }
}

void PlayDiagramEditorState::handleStepCountChange()
{
    if (playback.isPlaying() || playback.isTransitioning())
        playback.stop();
}

void PlayDiagramEditorState::syncEditingPlayerLabel()
{
    if (selectedElements.size() != 1)
        return;
    const PlayDiagramSelection only = *selectedElements.cbegin();
    if (only.kind != PlayDiagramSelectionKind::player)
        return;
    const PlayStep step = currentStep();
    if (const PlayPlayer* player = step.player(only.id))
        editingPlayerLabel = player->label;
}

void PlayDiagramEditorState::handleSelectionChange()
{
    syncEditingPlayerLabel();
    if (suppressStrokePaletteOnNextSelection) {
        suppressStrokePaletteOnNextSelection = false;
        strokePaletteVisible = false;
        return;
    }
    if (selectedElements.size() == 1 && isStrokeSelection(*selectedElements.cbegin()))
        return;
    strokePaletteVisible = false;
}

void PlayDiagramEditorState::setSelection(const QSet<PlayDiagramSelection>& selection)
{
    if (selection == selectedElements)
        return;
    selectedElements = selection;
    handleSelectionChange();
}

void PlayDiagramEditorState::touchPlay()
{
    if (reviewPlayMode)
        return;
    Play current = play();
    current.updatedAt = clock();
    bindings.play.write(std::move(current));
}

void PlayDiagramEditorState::appear()
{
    syncEditingPlayerLabel();
    normalizeCurrentStepBallPossession();
}

void PlayDiagramEditorState::disappear()
{
    playback.stop();
    playback.setLoopPlayback(false);
    playback.setPlaybackSpeed(restingPlaybackSpeed);
}

void PlayDiagramEditorState::applyUndoSnapshot(const Play& snapshot)
{
    Play current = play();
    if (snapshot.id != current.id)
        return;
    current.tags = snapshot.tags;
    current.steps = snapshot.steps;
    current.updatedAt = clock();
    const auto count = int(current.steps.size());
    bindings.play.write(std::move(current));
    stepIndex = count == 0 ? std::min(stepIndex, 0) : std::min(stepIndex, count - 1);
    resetInteractionState();
}

void PlayDiagramEditorState::performUndoRedo(bool redo)
{
    // A reviewed play is read-only: undo would rewrite it as surely as an edit.
    if (reviewPlayMode)
        return;
    const Play current = play();
    const std::optional<Play> snapshot = redo ? undoStack.redo(current) : undoStack.undo(current);
    if (snapshot)
        applyUndoSnapshot(*snapshot);
}

void PlayDiagramEditorState::deleteSelection()
{
    if (selectedElements.isEmpty() || reviewPlayMode)
        return;
    if (editingTextId
        && selectedElements.contains(PlayDiagramSelection{PlayDiagramSelectionKind::text,
                                                          *editingTextId}))
        closeTextEditor();
    const QSet<PlayDiagramSelection> removed = selectedElements;
    commitStepEdit([&removed](PlayStep& step) { removeElements(step, removed); });
    setSelection({});
}

void PlayDiagramEditorState::placeBaseFormation()
{
    const QString color = bindings.defaultPlayerColorHex.value();
    commitStepEdit([&color](PlayStep& step) { ::placeBaseFormation(step, color); });
}

void PlayDiagramEditorState::addStepWithContinuity()
{
    if (reviewPlayMode)
        return;
    Play current = play();
    if (stepIndex < 0 || stepIndex >= current.steps.size())
        return;
    PlayStep next = current.steps.at(stepIndex).continuationStep();
    next.normalizeBallPossession(bindings.allowsMultipleBallPossession);
    current.steps.append(std::move(next));
    current.updatedAt = clock();
    const auto last = int(current.steps.size()) - 1;
    bindings.play.write(std::move(current));
    stepIndex = last;
    resetInteractionState();
}

void PlayDiagramEditorState::setTool(PlayDiagramTool newTool)
{
    tool = newTool;
    strokePaletteVisible = false;
    clearDrawingPreviews();
    passComposerFromPlayerId.reset();
    resignTextFocus();
}

void PlayDiagramEditorState::resignTextFocus()
{
    diagramKeyboardFocused = true;
    if (playNotesFocused)
        return;
    keyboardFocusRequested = true;
}

void PlayDiagramEditorState::takeKeyboardFromNotes()
{
    playNotesFocused = false;
    resignTextFocus();
}

std::optional<QUuid> PlayDiagramEditorState::ballActionTargetPlayerId() const
{
    if (selectedElements.size() != 1)
        return std::nullopt;
    const PlayDiagramSelection only = *selectedElements.cbegin();
    if (only.kind != PlayDiagramSelectionKind::player)
        return std::nullopt;
    return only.id;
}

void PlayDiagramEditorState::applyBallAction()
{
    const std::optional<QUuid> target = ballActionTargetPlayerId();
    if (!target)
        return;
    commitStepEdit([&target](PlayStep& step) {
        for (PlayPlayer& player : step.players)
            player.hasBall = player.id == *target;
    });
}

void PlayDiagramEditorState::renameStep(int index, const QString& name)
{
    if (reviewPlayMode)
        return;
    Play current = play();
    if (index < 0 || index >= current.steps.size())
        return;
    const QString trimmed = name.trimmed();
    current.steps[index].title =
        trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    current.updatedAt = clock();
    bindings.play.write(std::move(current));
}
