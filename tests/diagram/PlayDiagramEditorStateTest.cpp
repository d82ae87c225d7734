#include "DiagramTestFixtures.h"

#include "EditorTestHost.h"

#include <gtest/gtest.h>

namespace {

Play playWithBallTwice(int steps = 1)
{
    Play play = testPlay(steps);
    for (PlayStep& step : play.steps)
        step.players = {testPlayer(1, 0.2, 0.2, true), testPlayer(2, 0.4, 0.4, true),
                        testPlayer(3, 0.6, 0.6, true)};
    return play;
}

QList<bool> holders(const PlayStep& step)
{
    QList<bool> result;
    for (const PlayPlayer& player : step.players)
        result.append(player.hasBall);
    return result;
}

} // namespace

TEST(PlayDiagramEditorState, CommitNormalisesBallPerConfiguration)
{
    for (const bool multiple : {false, true}) {
        EditorTestHost host(playWithBallTwice(), multiple);
        host.editor->commitStepEdit([](PlayStep& step) { step.players[0].normX = 0.3; });
        EXPECT_EQ(holders(host.play.steps[0]),
                  multiple ? QList<bool>({true, true, true}) : QList<bool>({false, false, true}));
        EXPECT_EQ(host.writes, 1);
        EXPECT_EQ(host.editor->undoStack.undoCount(), 1);
        EXPECT_DOUBLE_EQ(host.play.steps[0].players[0].normX, 0.3);
    }
}

TEST(PlayDiagramEditorState, OutOfRangeStepsWriteNothing)
{
    struct Case {
        const char* name;
        int steps;
        int index;
    };
    for (const Case& c : {Case{"no steps", 0, 0}, Case{"past the end", 3, 3},
                          Case{"negative", 2, -1}}) {
        SCOPED_TRACE(c.name);
        EditorTestHost host(testPlay(c.steps));
        host.editor->stepIndex = c.index;
        const Play before = host.play;
        EXPECT_FALSE(host.editor->hasCurrentStep());
        EXPECT_NE(host.editor->currentStep().id, host.editor->currentStep().id);
        host.editor->updateCurrentStep(true, true, [](PlayStep& step) { step.players.clear(); });
        host.editor->commitStepEdit([](PlayStep& step) { step.players.clear(); });
        host.editor->normalizeCurrentStepBallPossession();
        host.editor->addStepWithContinuity();
        host.editor->selectedElements = {PlayDiagramSelection::player(testId(1))};
        host.editor->deleteSelection();
        EXPECT_EQ(host.play, before);
        EXPECT_EQ(host.writes, 0);
        // The commits still leave their snapshot, as an edit that found no step.
        EXPECT_EQ(host.editor->undoStack.undoCount(), 2);
    }
}

TEST(PlayDiagramEditorState, ReviewModeRefusesEveryWrite)
{
    EditorTestHost host(playWithBallTwice(2));
    host.editor->strokePaletteVisible = true;
    host.editor->showPlayerPalette = true;
    host.editor->selectedElements = {PlayDiagramSelection::player(testId(1))};
    host.editor->dragMutationRecorded = true;
    host.editor->handleReviewModeChange(true);
    EXPECT_TRUE(host.editor->isEditingLocked());
    EXPECT_FALSE(host.editor->strokePaletteVisible);
    EXPECT_FALSE(host.editor->showPlayerPalette);
    EXPECT_TRUE(host.editor->selectedElements.isEmpty());
    EXPECT_FALSE(host.editor->dragMutationRecorded);

    const Play before = host.play;
    host.editor->selectedElements = {PlayDiagramSelection::player(testId(1))};
    host.editor->commitStepEdit([](PlayStep& step) { step.players.clear(); });
    host.editor->updateCurrentStep(true, true, [](PlayStep& step) { step.players.clear(); });
    host.editor->deleteSelection();
    host.editor->placeBaseFormation();
    host.editor->applyBallAction();
    host.editor->addStepWithContinuity();
    host.editor->renameStep(0, QStringLiteral("Entrada"));
    host.editor->touchPlay();
    EXPECT_EQ(host.play, before);
    EXPECT_EQ(host.writes, 0);
    EXPECT_EQ(host.editor->undoStack.undoCount(), 0);

    host.editor->handleReviewModeChange(false);
    EXPECT_FALSE(host.editor->isEditingLocked());
}

TEST(PlayDiagramEditorState, LockFollowsPlayback)
{
    EditorTestHost host(testPlay(3));
    EXPECT_FALSE(host.editor->isEditingLocked());
    host.editor->playback.setIsTransitioning(true);
    EXPECT_TRUE(host.editor->isEditingLocked());
    host.editor->playback.setIsTransitioning(false);
    host.editor->playback.setIsPlaying(true);
    EXPECT_TRUE(host.editor->isEditingLocked());
    host.editor->handleStepCountChange();
    EXPECT_FALSE(host.editor->playback.isPlaying());
}

TEST(PlayDiagramEditorState, GestureOfTenFramesIsOneUndoAndOneStamp)
{
    EditorTestHost host(testPlay(2));
    const Play before = host.play;
    for (int frame = 1; frame <= 10; ++frame) {
        host.editor->recordUndoOnceForGesture();
        host.editor->updateCurrentStep(false, false, [frame](PlayStep& step) {
            step.players[0].normX = 0.2 + 0.01 * frame;
        });
    }
    EXPECT_EQ(host.play.updatedAt, before.updatedAt);
    host.editor->touchPlay();
    EXPECT_NE(host.play.updatedAt, before.updatedAt);
    EXPECT_EQ(host.editor->undoStack.undoCount(), 1);

    host.editor->dragMutationRecorded = false;
    host.editor->performUndoRedo(false);
    EXPECT_EQ(host.play.steps, before.steps);
    host.editor->performUndoRedo(true);
    EXPECT_DOUBLE_EQ(host.play.steps[0].players[0].normX, 0.3);
}

TEST(PlayDiagramEditorState, UndoKeepsNameAndLinksAndClampsTheStep)
{
    EditorTestHost host(testPlay(3));
    host.editor->stepIndex = 2;
    host.editor->undoStack.record(host.play);
    Play changed = host.play;
    changed.steps.removeLast();
    changed.steps.removeLast();
    changed.tags = {QStringLiteral("press")};
    changed.name = QStringLiteral("Renombrada");
    changed.notes = QStringLiteral("notas");
    changed.links = {PlayLink{PlayLinkKind::mark, testId(77), std::nullopt}};
    host.play = changed;
    host.editor->selectedElements = {PlayDiagramSelection::player(testId(1))};

    host.editor->performUndoRedo(false);
    EXPECT_EQ(host.play.steps.size(), 3);
    EXPECT_TRUE(host.play.tags.isEmpty());
    EXPECT_EQ(host.play.name, QStringLiteral("Renombrada"));
    EXPECT_EQ(host.play.notes, QStringLiteral("notas"));
    EXPECT_EQ(host.play.links, changed.links);
    EXPECT_TRUE(host.editor->selectedElements.isEmpty());

    // Redo brings the single step back: the index follows it down.
    host.editor->performUndoRedo(true);
    EXPECT_EQ(host.play.steps.size(), 1);
    EXPECT_EQ(host.editor->stepIndex, 0);

    // A snapshot of another play changes nothing.
    Play other = testPlay(1);
    other.id = testId(901);
    const Play before = host.play;
    host.editor->applyUndoSnapshot(other);
    EXPECT_EQ(host.play, before);
}

TEST(PlayDiagramEditorState, StepIndexBindingResetsTheStepAndLetsPlaybackRun)
{
    EditorTestHost host(playWithBallTwice(3));
    UiBinding<int> index = host.editor->stepIndexBinding();
    host.editor->playback.setIsPlaying(true);
    index.write(0);
    EXPECT_TRUE(host.editor->playback.isPlaying());
    EXPECT_EQ(host.writes, 0);

    host.editor->movementDraft = PlayMovement{};
    host.editor->selectedElements = {PlayDiagramSelection::player(testId(1))};
    host.editor->dragSession = CanvasDragSession{CanvasDrag::MovingPlayer{testId(1)}};
    // The playback moves through the steps with this binding: a step it reaches must not stop it.
    index.write(1);
    EXPECT_TRUE(host.editor->playback.isPlaying());
    EXPECT_EQ(index.value(), 1);
    EXPECT_FALSE(host.editor->movementDraft.has_value());
    EXPECT_TRUE(host.editor->selectedElements.isEmpty());
    EXPECT_FALSE(host.editor->dragSession.has_value());
    // The new step's two extra holders were repaired without an undo entry.
    EXPECT_EQ(holders(host.play.steps[1]), QList<bool>({false, false, true}));
    EXPECT_EQ(host.writes, 1);
    EXPECT_EQ(host.editor->undoStack.undoCount(), 0);

    // A step chosen by the user stops it.
    host.editor->setStepIndex(2);
    EXPECT_FALSE(host.editor->playback.isPlaying());
}

TEST(PlayDiagramEditorState, AppearingOnAConsistentStepWritesNothing)
{
    EditorTestHost host(testPlay(2));
    host.editor->selectedElements = {PlayDiagramSelection::player(testId(1))};
    host.editor->appear();
    EXPECT_EQ(host.writes, 0);
    EXPECT_EQ(host.editor->editingPlayerLabel, QStringLiteral("1"));

    host.editor->playback.setIsPlaying(true);
    host.editor->playback.setLoopPlayback(true);
    host.editor->playback.setPlaybackSpeed(1.0);
    host.editor->disappear();
    EXPECT_FALSE(host.editor->playback.isPlaying());
    EXPECT_FALSE(host.editor->playback.loopPlayback());
    EXPECT_DOUBLE_EQ(host.editor->playback.playbackSpeed(), 0.375);
}

TEST(PlayDiagramEditorState, SelectionChangesAndTheStrokePalette)
{
    EditorTestHost host(testPlay(1));
    struct Case {
        const char* name;
        QSet<PlayDiagramSelection> selection;
        bool suppress;
        bool paletteAfter;
    };
    const Case cases[] = {
        {"one movement keeps it", {PlayDiagramSelection::movement(testId(10))}, false, true},
        {"one pass keeps it", {PlayDiagramSelection::pass(testId(11))}, false, true},
        {"a player hides it", {PlayDiagramSelection::player(testId(1))}, false, false},
        {"a zone hides it", {PlayDiagramSelection::zone(testId(3))}, false, false},
        {"two strokes hide it",
         {PlayDiagramSelection::movement(testId(10)), PlayDiagramSelection::pass(testId(11))},
         false,
         false},
        {"suppressed once", {PlayDiagramSelection::screen(testId(12))}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.editor->selectedElements.clear();
        host.editor->strokePaletteVisible = true;
        host.editor->suppressStrokePaletteOnNextSelection = c.suppress;
        host.editor->setSelection(c.selection);
        EXPECT_EQ(host.editor->strokePaletteVisible, c.paletteAfter);
        EXPECT_FALSE(host.editor->suppressStrokePaletteOnNextSelection);
    }
}

TEST(PlayDiagramEditorState, DeleteFormationBallAndRename)
{
    EditorTestHost host(playWithBallTwice(1));
    PlayTextAnnotation text;
    text.id = testId(40);
    host.play.steps[0].texts = {text};
    host.editor->editingTextId = testId(40);
    host.editor->showingTextEditor = true;
    host.editor->selectedElements = {PlayDiagramSelection::player(testId(1)),
                                     PlayDiagramSelection::text(testId(40))};
    host.editor->deleteSelection();
    EXPECT_FALSE(host.editor->showingTextEditor);
    EXPECT_TRUE(host.editor->selectedElements.isEmpty());
    EXPECT_EQ(host.play.steps[0].players.size(), 2);
    EXPECT_TRUE(host.play.steps[0].texts.isEmpty());
    EXPECT_EQ(host.editor->undoStack.undoCount(), 1);

    host.editor->selectedElements = {PlayDiagramSelection::player(testId(2))};
    host.editor->applyBallAction();
    EXPECT_EQ(holders(host.play.steps[0]), QList<bool>({true, false}));

    host.editor->placeBaseFormation();
    ASSERT_EQ(host.play.steps[0].players.size(), 5);
    EXPECT_EQ(host.play.steps[0].players[0].colorHex, QStringLiteral("#112233"));
    EXPECT_EQ(host.editor->undoStack.undoCount(), 3);

    host.editor->renameStep(0, QStringLiteral("  Salida \n"));
    EXPECT_EQ(host.play.steps[0].title, QStringLiteral("Salida"));
    host.editor->renameStep(0, QStringLiteral(" \t "));
    EXPECT_FALSE(host.play.steps[0].title.has_value());
    host.editor->renameStep(5, QStringLiteral("Nada"));
    EXPECT_EQ(host.editor->undoStack.undoCount(), 3);
}

TEST(PlayDiagramEditorState, StepContinuedFromTheSecondOfFive)
{
    EditorTestHost host(testPlay(5));
    host.editor->stepIndex = 1;
    host.editor->selectedElements = {PlayDiagramSelection::player(testId(1))};
    const PlayStep expected = host.play.steps[1].continuationStep();
    host.editor->addStepWithContinuity();
    ASSERT_EQ(host.play.steps.size(), 6);
    EXPECT_EQ(host.editor->stepIndex, 5);
    EXPECT_TRUE(host.editor->selectedElements.isEmpty());
    const PlayStep& added = host.play.steps[5];
    EXPECT_NE(added.id, host.play.steps[1].id);
    ASSERT_EQ(added.players.size(), expected.players.size());
    EXPECT_DOUBLE_EQ(added.players[0].normX, expected.players[0].normX);
    EXPECT_TRUE(added.movements.isEmpty());
}
