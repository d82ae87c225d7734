#include "diagram/editor/PlayDiagramEditorCommands.h"

#include "diagram/editor/PlayDiagramEditorTextEditing.h"
#include "platform/Localization.h"

void togglePlayerPalette(PlayDiagramEditorState& editor)
{
    editor.showPlayerPalette = !editor.showPlayerPalette;
    editor.strokePaletteVisible = false;
    if (editor.showPlayerPalette) {
        editor.tool = PlayDiagramTool::select;
        editor.pendingPlayerLabel.reset();
    }
}

namespace {

void activatePlacingTool(PlayDiagramEditorState& editor, PlayDiagramTool tool)
{
    editor.tool = tool;
    editor.strokePaletteVisible = false;
    editor.showPlayerPalette = false;
    editor.pendingPlayerLabel.reset();
    editor.passComposerFromPlayerId.reset();
    editor.handoffHoverPreview.reset();
}

} // namespace

void activateHandoffTool(PlayDiagramEditorState& editor)
{
    activatePlacingTool(editor, PlayDiagramTool::handoff);
}

void activateZoneTool(PlayDiagramEditorState& editor, PlayZoneKind kind)
{
    editor.zoneKind = kind;
    activatePlacingTool(editor, PlayDiagramTool::zone);
    if (editor.showingTextEditor)
        cancelTextEdit(editor);
}

void activateTextTool(PlayDiagramEditorState& editor)
{
    activatePlacingTool(editor, PlayDiagramTool::text);
}

std::optional<QChar> toolShortcutLetter(PlayDiagramTool tool)
{
    switch (tool) {
    case PlayDiagramTool::select:
        return QChar(u'A');
    case PlayDiagramTool::draw:
        return QChar(u'S');
    case PlayDiagramTool::text:
        return QChar(u'T');
    default:
        return std::nullopt;
    }
}

QString toolHelpText(PlayDiagramTool tool)
{
    const QString title = localizedAppString(titleKey(tool));
    const std::optional<QChar> letter = toolShortcutLetter(tool);
    return letter ? title + QStringLiteral(" (") + *letter + u')' : title;
}

void performUndoableStepCommand(PlayDiagramEditorState& editor, int index,
                                const std::function<void(int)>& command)
{
    if (editor.reviewPlayMode)
        return;
    editor.undoStack.record(editor.play());
    command(index);
}

void duplicateStep(PlayDiagramEditorState& editor, int index)
{
    Play play = editor.play();
    if (index < 0 || index >= play.steps.size())
        return;
    PlayStep copy = play.steps.at(index);
    copy.id = QUuid::createUuid();
    copy.normalizeBallPossession(editor.bindings.allowsMultipleBallPossession);
    play.steps.insert(index + 1, std::move(copy));
    play.updatedAt = editor.clock();
    editor.bindings.play.write(std::move(play));
    // The selection stays as it is: the copy holds the same players.
    editor.stepIndex = index + 1;
}

void deleteStep(PlayDiagramEditorState& editor, int index)
{
    Play play = editor.play();
    if (play.steps.size() <= 1 || index < 0 || index >= play.steps.size())
        return;
    editor.playback.stop();
    play.steps.removeAt(index);
    play.updatedAt = editor.clock();
    const int last = int(play.steps.size()) - 1;
    editor.bindings.play.write(std::move(play));
    editor.stepIndex = std::min(editor.stepIndex, last);
    editor.resetInteractionState();
}

void appendBlankStep(PlayDiagramEditorState& editor)
{
    Play play = editor.play();
    play.steps.append(PlayStep::makeEmpty());
    play.updatedAt = editor.clock();
    const int last = int(play.steps.size()) - 1;
    editor.bindings.play.write(std::move(play));
    editor.stepIndex = last;
    editor.resetInteractionState();
}

void addStepFromFilmstrip(PlayDiagramEditorState& editor)
{
    if (editor.reviewPlayMode)
        return;
    editor.undoStack.record(editor.play());
    appendBlankStep(editor);
}

void addStepFromGrid(PlayDiagramEditorState& editor)
{
    if (editor.reviewPlayMode)
        return;
    editor.undoStack.record(editor.play());
    editor.addStepWithContinuity();
}

void deleteCurrentStepFromStepBar(PlayDiagramEditorState& editor)
{
    performUndoableStepCommand(editor, editor.stepIndex,
                               [&editor](int index) { deleteStep(editor, index); });
}

UiBinding<QString> playNotesBinding(PlayDiagramEditorState& editor)
{
    return {[&editor] { return editor.play().notes.value_or(QString()); },
            [&editor](QString text) {
                Play play = editor.play();
                play.notes = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
                play.updatedAt = editor.clock();
                editor.bindings.play.write(std::move(play));
            }};
}

void commitPlayerLabelEdit(PlayDiagramEditorState& editor)
{
    const std::optional<QUuid> playerId = editor.ballActionTargetPlayerId();
    const QString label = editor.editingPlayerLabel.trimmed();
    if (!playerId || label.isEmpty() || !editor.currentStep().player(*playerId))
        return;
    editor.commitStepEdit([&](PlayStep& step) {
        for (PlayPlayer& player : step.players) {
            if (player.id == *playerId)
                player.label = label;
        }
    });
}
