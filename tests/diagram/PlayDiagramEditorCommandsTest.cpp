#include "EditorToolsTestHost.h"

#include "diagram/editor/PlayDiagramEditorCommands.h"
#include "diagram/editor/PlayDiagramEditorTools.h"

#include <gtest/gtest.h>

#include <limits>

TEST(PlayDiagramEditorCommands, DeleteStepClampsTheIndex)
{
    struct Row {
        int current;
        int deleted;
        int steps;
        int indexAfter;
    };
    const QList<Row> rows{{2, 0, 2, 1}, {1, 2, 2, 1}, {1, 0, 2, 1}, {0, 7, 3, 0}, {0, -1, 3, 0}};
    for (const Row& row : rows) {
        EditorToolsTestHost host(toolsPlay(1, 0, 3));
        const QUuid third = host.step(2).id;
        host.editor->stepIndex = row.current;
        performUndoableStepCommand(*host.editor, row.deleted,
                                   [&host](int i) { deleteStep(*host.editor, i); });
        EXPECT_EQ(host.play.steps.size(), row.steps) << row.deleted;
        EXPECT_EQ(host.editor->stepIndex, row.indexAfter) << row.deleted;
        if (row.current == 1 && row.deleted == 0) {
            EXPECT_EQ(host.step(1).id, third);
        }
    }
    // The last step stays, yet the command still records its snapshot.
    EditorToolsTestHost single(toolsPlay(1));
    performUndoableStepCommand(*single.editor, 0,
                               [&single](int i) { deleteStep(*single.editor, i); });
    EXPECT_EQ(single.play.steps.size(), 1);
    EXPECT_EQ(single.undoCount(), 1);
}

TEST(PlayDiagramEditorCommands, DuplicateKeepsPlayersAndOneHolder)
{
    Play play = toolsPlay(3, 0, 3);
    play.steps[1].players[0].hasBall = true;
    play.steps[1].players[2].hasBall = true;
    EditorToolsTestHost host(play);
    performUndoableStepCommand(*host.editor, 1,
                               [&host](int i) { duplicateStep(*host.editor, i); });
    ASSERT_EQ(host.play.steps.size(), 4);
    EXPECT_EQ(host.editor->stepIndex, 2);
    const PlayStep& copy = host.step(2);
    EXPECT_NE(copy.id, host.step(1).id);
    ASSERT_EQ(copy.players.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(copy.players[i].id, host.step(1).players[i].id);
    EXPECT_FALSE(copy.players[0].hasBall);
    EXPECT_TRUE(copy.players[2].hasBall);
    EXPECT_TRUE(host.step(1).players[0].hasBall);
    host.editor->performUndoRedo(false);
    EXPECT_EQ(host.play.steps.size(), 3);
}

TEST(PlayDiagramEditorCommands, AddsBlankOrContinuedAndRefusesInReview)
{
    {
        EditorToolsTestHost host(toolsPlay(2, 0, 2));
        addStepFromFilmstrip(*host.editor);
        ASSERT_EQ(host.play.steps.size(), 3);
        EXPECT_TRUE(host.step(2).players.isEmpty());
        EXPECT_EQ(host.editor->stepIndex, 2);
        host.editor->setStepIndex(0);
        addStepFromGrid(*host.editor);
        ASSERT_EQ(host.play.steps.size(), 4);
        EXPECT_EQ(host.step(3).players.size(), 2);
        EXPECT_EQ(host.editor->stepIndex, 3);
        EXPECT_EQ(host.undoCount(), 2);
    }
    {
        EditorToolsTestHost host(toolsPlay(2, 0, 2));
        host.editor->reviewPlayMode = true;
        addStepFromFilmstrip(*host.editor);
        addStepFromGrid(*host.editor);
        deleteCurrentStepFromStepBar(*host.editor);
        performUndoableStepCommand(*host.editor, 0,
                                   [&host](int i) { duplicateStep(*host.editor, i); });
        EXPECT_EQ(host.writes, 0);
        EXPECT_EQ(host.undoCount(), 0);
    }
    {
        // An empty play: the grid's add changes nothing but still records.
        Play empty = toolsPlay(0);
        empty.steps.clear();
        EditorToolsTestHost host(empty);
        addStepFromGrid(*host.editor);
        EXPECT_TRUE(host.play.steps.isEmpty());
        EXPECT_EQ(host.undoCount(), 1);
        addStepFromFilmstrip(*host.editor);
        EXPECT_EQ(host.play.steps.size(), 1);
    }
}

TEST(PlayDiagramEditorCommands, NotesBinding)
{
    EditorToolsTestHost host(toolsPlay(1));
    UiBinding<QString> notes = playNotesBinding(*host.editor);
    struct Row {
        QString typed;
        std::optional<QString> stored;
    };
    const QList<Row> rows{{"a", QStringLiteral("a")},
                          {"", std::nullopt},
                          {" ", QStringLiteral(" ")},
                          {QString(100000, u'n'), QString(100000, u'n')}};
    for (const Row& row : rows) {
        host.seconds += 10;
        notes.write(row.typed);
        EXPECT_EQ(host.play.notes, row.stored);
        EXPECT_EQ(host.play.updatedAt, Date::fromUnixSeconds(host.seconds));
        EXPECT_EQ(notes.value(), row.typed);
    }
    EXPECT_EQ(host.undoCount(), 0);
}

TEST(PlayDiagramEditorCommands, ToolActivations)
{
    EditorToolsTestHost host(toolsPlay(2));
    PlayDiagramEditorState& editor = *host.editor;
    editor.showPlayerPalette = true;
    editor.pendingPlayerLabel = QStringLiteral("3");
    editor.passComposerFromPlayerId = testId(1);
    activateHandoffTool(editor);
    EXPECT_EQ(editor.tool, PlayDiagramTool::handoff);
    EXPECT_FALSE(editor.showPlayerPalette);
    EXPECT_FALSE(editor.pendingPlayerLabel);
    EXPECT_FALSE(editor.passComposerFromPlayerId);
    activateZoneTool(editor, PlayZoneKind::oval);
    EXPECT_EQ(editor.tool, PlayDiagramTool::zone);
    EXPECT_EQ(editor.zoneKind, PlayZoneKind::oval);
    togglePlayerPalette(editor);
    EXPECT_TRUE(editor.showPlayerPalette);
    EXPECT_EQ(editor.tool, PlayDiagramTool::select);
    activateTextTool(editor);
    EXPECT_EQ(editor.tool, PlayDiagramTool::text);
    EXPECT_FALSE(editor.showPlayerPalette);
    EXPECT_TRUE(toolHelpText(PlayDiagramTool::select).endsWith(QStringLiteral("(A)")));
    EXPECT_TRUE(toolHelpText(PlayDiagramTool::draw).endsWith(QStringLiteral("(S)")));
}

TEST(PlayDiagramEditorCommands, PlayerLabelEdits)
{
    EditorToolsTestHost host(toolsPlay(2));
    host.editor->selectedElements = {PlayDiagramSelection::player(testId(1))};
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        host.editor->editingPlayerLabel = blank;
        commitPlayerLabelEdit(*host.editor);
    }
    EXPECT_EQ(host.writes, 0);
    host.editor->editingPlayerLabel = QStringLiteral(" 7 ");
    commitPlayerLabelEdit(*host.editor);
    EXPECT_EQ(host.step().players[0].label, QStringLiteral("7"));
    EXPECT_EQ(host.undoCount(), 1);
}

TEST(PlayDiagramCourtArea, CourtSides)
{
    struct Row {
        QSizeF viewport;
        std::optional<double> fixed;
        double zoom;
        double side;
    };
    const QList<Row> rows{{{800, 600}, std::nullopt, 100, 544},
                          {{800, 600}, std::nullopt, 50, 272},
                          {{800, 600}, std::nullopt, 10, 72},
                          {{90, 100}, std::nullopt, 100, 72},
                          {{90, 100}, std::nullopt, 150, 108},
                          {{10, 10}, 400.0, 150, 600},
                          {{0, 0}, std::nullopt, std::numeric_limits<double>::quiet_NaN(), 72}};
    for (const Row& row : rows)
        EXPECT_DOUBLE_EQ(zoomableCourtSide(row.viewport, row.fixed, row.zoom), row.side)
            << row.viewport.width() << " " << row.zoom;
}

// A wide, short viewport puts the caption bar beside the court, which then takes the viewport's
// height; a tall one, a fixed court or no room across for the bar keep it under the court.
TEST(PlayDiagramCourtArea, TheCaptionGoesBesideTheCourtWhereThatGivesTheCourtMoreRoom)
{
    struct Row {
        QSizeF viewport;
        std::optional<double> fixed;
        double zoom;
        bool beside;
        double side;
        double captionWidth;
    };
    const QList<Row> rows{{{834, 268}, std::nullopt, 100, true, 260, 260},
                          {{834, 268}, std::nullopt, 150, true, 390, 260},
                          {{1388, 580}, std::nullopt, 100, true, 572, 572},
                          {{500, 268}, std::nullopt, 100, true, 260, 204},
                          {{460, 268}, std::nullopt, 100, true, 244, 180},
                          {{400, 268}, std::nullopt, 100, false, 212, 0},
                          {{600, 900}, std::nullopt, 100, false, 576, 0},
                          {{834, 268}, 300.0, 100, false, 300, 0},
                          {{200, 100}, std::nullopt, 100, false, 72, 0}};
    for (const Row& row : rows) {
        const PlayDiagramZoomableCourtPlacement placement =
            zoomableCourtPlacement(row.viewport, row.fixed, row.zoom);
        EXPECT_EQ(placement.captionBeside, row.beside) << row.viewport.width();
        EXPECT_DOUBLE_EQ(placement.side, row.side) << row.viewport.width();
        EXPECT_DOUBLE_EQ(placement.captionWidth, row.captionWidth) << row.viewport.width();
    }
}

TEST(PlayDiagramCourtArea, PinchIsRelativeToItsStart)
{
    struct Row {
        QList<double> magnifications;
        QList<double> zooms;
    };
    const QList<Row> rows{{{2.0}, {200}}, {{0.25}, {40}}, {{1.5, 0.9}, {180, 108}}};
    for (const Row& row : rows) {
        PlayDiagramPinchZoom pinch;
        double zoom = 120;
        for (qsizetype i = 0; i < row.magnifications.size(); ++i) {
            zoom = pinch.changed(zoom, row.magnifications[i]);
            EXPECT_DOUBLE_EQ(zoom, row.zooms[i]);
        }
        pinch.ended();
        EXPECT_FALSE(pinch.referenceZoom);
    }
}
