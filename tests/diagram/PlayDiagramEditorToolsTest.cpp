#include "EditorToolsTestHost.h"

#include "diagram/editor/PlayDiagramEditorTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

PlayDiagramSelection playerSel(int n) { return PlayDiagramSelection::player(testId(n)); }
PlayDiagramSelection textSel(int n) { return PlayDiagramSelection::text(testId(n)); }

} // namespace

TEST(PlayDiagramEditorTools, TypographyTitleAndHelpFollowTheSelection)
{
    struct Row {
        QSet<PlayDiagramSelection> selection;
        const char* title;
        const char* help;
    };
    const QList<Row> rows{
        {{}, "diagram.tipografia.del.cuadro", "diagram.cambia.tipografia.todos.jugadores.cuadro"},
        {{PlayDiagramSelection::movement(testId(10))}, "diagram.tipografia",
         "diagram.selecciona.jugadores.para.cambiar.tipografia"},
        {{textSel(50)}, "diagram.tipografia",
         "diagram.selecciona.jugadores.para.cambiar.tipografia"},
        {{playerSel(1)}, "diagram.tipografia.del.jugador",
         "diagram.cambia.tipografia.jugadores.seleccionados"},
        // A player id no longer on the step still counts.
        {{playerSel(99), textSel(50)}, "diagram.tipografia.del.jugador",
         "diagram.cambia.tipografia.jugadores.seleccionados"},
        {{playerSel(1), playerSel(2)}, "diagram.tipografia.de.la.seleccion",
         "diagram.cambia.tipografia.jugadores.seleccionados"},
    };
    EditorToolsTestHost host(toolsPlay(3, 1));
    for (const Row& row : rows) {
        host.editor->selectedElements = row.selection;
        EXPECT_EQ(typographyTitleKey(*host.editor), row.title);
        EXPECT_EQ(typographyHelpKey(*host.editor), row.help);
    }
}

TEST(PlayDiagramEditorTools, SelectionTypographyFallsBackPerAttribute)
{
    Play play = toolsPlay(2, 1);
    play.steps[0].players[1].fontWeight = PlayDiagramFontWeight::bold;
    play.steps[0].texts[0].fontSize = 60;
    play.steps[0].texts[0].fontDesign = PlayDiagramFontDesign::serif;
    EditorToolsTestHost host(play);
    const PlayDiagramTypographySettings defaults{16, PlayDiagramFontWeight::regular,
                                                 PlayDiagramFontDesign::defaultDesign};
    struct Row {
        QSet<PlayDiagramSelection> selection;
        PlayDiagramTypographySettings shown;
    };
    const QList<Row> rows{
        {{}, defaults},
        {{playerSel(1)}, defaults},
        {{playerSel(2)}, {16, PlayDiagramFontWeight::bold, PlayDiagramFontDesign::defaultDesign}},
        {{playerSel(1), playerSel(2)}, defaults},
        {{textSel(50)}, {60, PlayDiagramFontWeight::bold, PlayDiagramFontDesign::serif}},
        {{playerSel(99)}, defaults},
    };
    for (const Row& row : rows) {
        host.editor->selectedElements = row.selection;
        EXPECT_EQ(selectionTypography(*host.editor), row.shown);
    }
}

TEST(PlayDiagramEditorTools, TypographyEditsTargetsAndMakesOneUndoEntry)
{
    {
        // One player without typography: choosing bold makes all three attributes explicit.
        EditorToolsTestHost host(toolsPlay(3));
        host.editor->selectedElements = {playerSel(1)};
        EXPECT_TRUE(applyTypographyToSelection(*host.editor, std::nullopt,
                                               PlayDiagramFontWeight::bold, std::nullopt));
        const PlayPlayer& player = host.step().players[0];
        EXPECT_EQ(player.fontSize, 16.0);
        EXPECT_EQ(player.fontWeight, PlayDiagramFontWeight::bold);
        EXPECT_EQ(player.fontDesign, PlayDiagramFontDesign::defaultDesign);
        EXPECT_FALSE(host.step().players[1].fontWeight.has_value());
        EXPECT_EQ(host.undoCount(), 1);
        EXPECT_EQ(host.play.updatedAt, Date::fromUnixSeconds(1000));
    }
    {
        // Two players, one bold: the base is the default typography.
        Play play = toolsPlay(3);
        play.steps[0].players[0].fontWeight = PlayDiagramFontWeight::bold;
        EditorToolsTestHost host(play);
        host.editor->selectedElements = {playerSel(1), playerSel(2)};
        applyTypographyToSelection(*host.editor, 20, std::nullopt, std::nullopt);
        for (int i : {0, 1}) {
            EXPECT_EQ(host.step().players[i].fontSize, 20.0);
            EXPECT_EQ(host.step().players[i].fontWeight, PlayDiagramFontWeight::regular);
        }
        EXPECT_FALSE(host.step().players[2].fontSize.has_value());
    }
    {
        // Nothing selected: defaults and every player, texts untouched.
        EditorToolsTestHost host(toolsPlay(3, 2));
        applyTypographyToSelection(*host.editor, std::nullopt, std::nullopt,
                                   PlayDiagramFontDesign::serif);
        EXPECT_EQ(host.fontDesign, PlayDiagramFontDesign::serif);
        for (const PlayPlayer& player : host.step().players) {
            EXPECT_EQ(player.fontDesign, PlayDiagramFontDesign::serif);
            EXPECT_EQ(player.fontSize, 16.0);
        }
        EXPECT_EQ(host.step().texts[0].fontDesign, PlayDiagramFontDesign::rounded);
        EXPECT_EQ(host.undoCount(), 1);
    }
    {
        // Nothing selected on an empty step: defaults change, one entry, a stamp.
        EditorToolsTestHost host(toolsPlay(0));
        const PlayStep before = host.step();
        applyTypographyToSelection(*host.editor, 30, std::nullopt, std::nullopt);
        EXPECT_EQ(host.fontSize, 30);
        EXPECT_EQ(host.step(), before);
        EXPECT_EQ(host.undoCount(), 1);
        EXPECT_EQ(host.play.updatedAt, Date::fromUnixSeconds(1000));
    }
    {
        // Only a stroke selected: nothing anywhere.
        EditorToolsTestHost host(toolsPlay(2));
        host.editor->selectedElements = {PlayDiagramSelection::movement(testId(10))};
        EXPECT_FALSE(applyTypographyToSelection(*host.editor, 30, std::nullopt, std::nullopt));
        EXPECT_EQ(host.fontSize, 16);
        EXPECT_EQ(host.writes, 0);
        EXPECT_EQ(host.undoCount(), 0);
    }
    {
        // A single text selected: the controls change it.
        EditorToolsTestHost host(toolsPlay(1, 1));
        host.editor->selectedElements = {textSel(50)};
        applyTypographyToSelection(*host.editor, 22, std::nullopt, std::nullopt);
        EXPECT_EQ(host.step().texts[0].fontSize, 22);
        EXPECT_EQ(host.step().texts[0].fontWeight, PlayDiagramFontWeight::bold);
    }
    {
        // Review mode: defaults still follow, the step does not.
        EditorToolsTestHost host(toolsPlay(2));
        host.editor->reviewPlayMode = true;
        applyTypographyToSelection(*host.editor, 30, std::nullopt, std::nullopt);
        EXPECT_EQ(host.fontSize, 30);
        EXPECT_EQ(host.writes, 0);
        EXPECT_EQ(host.undoCount(), 0);
    }
}

// A drag of the size slider is one user action: one undo entry, one stamp at its end.
TEST(PlayDiagramEditorTools, SliderDragRecordsOneSnapshot)
{
    EditorToolsTestHost host(toolsPlay(10));
    host.editor->selectedElements = {playerSel(1)};
    for (int i = 0; i < 3; ++i) { // earlier edits the drag must not push out
        host.editor->commitStepEdit([](PlayStep& step) { step.players[2].normX += 0.01; });
    }
    const Play beforeDrag = host.play;
    host.seconds = 2000;
    applyTypographyToSelection(*host.editor, 15, std::nullopt, std::nullopt,
                               PlayDiagramTypographyWrite::dragFirst);
    for (double size : {16.0, 17.0, 18.0})
        applyTypographyToSelection(*host.editor, size, std::nullopt, std::nullopt,
                                   PlayDiagramTypographyWrite::dragContinued);
    EXPECT_EQ(host.undoCount(), 4);
    EXPECT_EQ(host.step().players[0].fontSize, 18.0);
    EXPECT_EQ(host.play.updatedAt, beforeDrag.updatedAt);
    host.editor->performUndoRedo(false);
    EXPECT_EQ(host.play.steps, beforeDrag.steps);
    EXPECT_EQ(host.undoCount(), 3);
}

TEST(PlayDiagramEditorTools, SelectionColourReadsTheOneSelectedElement)
{
    Play play = toolsPlay(2, 1);
    play.steps[0].passes = {testPass(20, 1, 2)};
    play.steps[0].players[1].colorHex = QStringLiteral("#FF0000");
    EditorToolsTestHost host(play);
    struct Row {
        QSet<PlayDiagramSelection> selection;
        QString shown;
    };
    const QList<Row> rows{
        {{}, "#112233"},
        {{PlayDiagramSelection::pass(testId(20))}, "#000000"},
        {{playerSel(1)}, "#112233"},
        {{playerSel(2)}, "#FF0000"},
        {{playerSel(2), textSel(50)}, "#112233"},
        {{PlayDiagramSelection::zone(testId(77))}, "#000000"},
    };
    for (const Row& row : rows) {
        host.editor->selectedElements = row.selection;
        EXPECT_EQ(selectionColorHex(*host.editor), row.shown);
    }
}

TEST(PlayDiagramEditorTools, ColourRecoloursSelectionOrWholeStep)
{
    {
        Play play = toolsPlay(2);
        play.steps[0].passes = {testPass(20, 1, 2)};
        EditorToolsTestHost host(play);
        host.editor->selectedElements = {PlayDiagramSelection::pass(testId(20)), playerSel(1)};
        applyColorToSelection(*host.editor, QStringLiteral("#FF00FF00"));
        EXPECT_EQ(host.step().passes[0].colorHex, QStringLiteral("#FF00FF00"));
        EXPECT_EQ(host.step().players[0].colorHex, QStringLiteral("#FF00FF00"));
        EXPECT_FALSE(host.step().players[1].colorHex.has_value());
        EXPECT_EQ(host.playerColor, "#112233");
        EXPECT_EQ(host.undoCount(), 1);
    }
    {
        Play play = toolsPlay(1);
        play.steps[0].movements = {testStroke<PlayMovement>(10, 1, {}, {0.3, 0.3})};
        play.steps[0].zones = {PlayZone{}};
        play.steps[0].zones[0].id = testId(30);
        EditorToolsTestHost host(play);
        applyColorToSelection(*host.editor, QStringLiteral("#FF0000FF"));
        EXPECT_EQ(host.playerColor, "#FF0000FF");
        EXPECT_EQ(host.lineColor, "#FF0000FF");
        EXPECT_EQ(host.step().players[0].colorHex, QStringLiteral("#FF0000FF"));
        EXPECT_EQ(host.step().movements[0].colorHex, QStringLiteral("#FF0000FF"));
        EXPECT_EQ(host.step().zones[0].colorHex, QStringLiteral("#FF0000FF"));
        EXPECT_EQ(host.undoCount(), 1);
    }
    {
        EditorToolsTestHost host(toolsPlay(0));
        applyColorToSelection(*host.editor, QStringLiteral("#FF0000FF"));
        EXPECT_EQ(host.playerColor, "#FF0000FF");
        EXPECT_EQ(host.lineColor, "#FF0000FF");
        EXPECT_EQ(host.undoCount(), 0);
        EXPECT_EQ(host.writes, 0);
    }
    {
        EditorToolsTestHost host(toolsPlay(2));
        host.editor->reviewPlayMode = true;
        host.editor->selectedElements = {playerSel(1)};
        applyColorToSelection(*host.editor, QStringLiteral("#FF0000FF"));
        host.editor->selectedElements.clear();
        applyColorToSelection(*host.editor, QStringLiteral("#FF0000FF"));
        EXPECT_EQ(host.writes, 0);
        EXPECT_EQ(host.undoCount(), 0);
    }
}

TEST(PlayDiagramEditorTools, BallActionNeedsOneSelectedPlayer)
{
    Play play = toolsPlay(4);
    play.steps[0].players[1].hasBall = true;
    play.steps[0].zones = {PlayZone{}};
    play.steps[0].zones[0].id = testId(30);
    EditorToolsTestHost host(play);
    host.editor->selectedElements = {PlayDiagramSelection::zone(testId(30))};
    EXPECT_FALSE(canApplyBallAction(*host.editor));
    host.editor->applyBallAction();
    EXPECT_EQ(host.writes, 0);

    host.editor->selectedElements = {playerSel(4)};
    ASSERT_TRUE(canApplyBallAction(*host.editor));
    host.editor->applyBallAction();
    EXPECT_FALSE(host.step().players[1].hasBall);
    EXPECT_TRUE(host.step().players[3].hasBall);
    host.editor->performUndoRedo(false);
    EXPECT_TRUE(host.step().players[1].hasBall);
    EXPECT_FALSE(host.step().players[3].hasBall);
}

TEST(PlayDiagramEditorTools, ArmingALabelSelectsAndDropsDrafts)
{
    EditorToolsTestHost host(toolsPlay(1));
    host.editor->tool = PlayDiagramTool::movement;
    host.editor->lineDrawStartNorm = QPointF(0.2, 0.2);
    host.editor->passComposerFromPlayerId = testId(1);
    armPlayerPlacement(*host.editor, QStringLiteral("3"));
    armPlayerPlacement(*host.editor, QStringLiteral("x2"));
    EXPECT_EQ(host.editor->pendingPlayerLabel, QStringLiteral("x2"));
    EXPECT_EQ(host.editor->tool, PlayDiagramTool::select);
    EXPECT_FALSE(host.editor->lineDrawStartNorm.has_value());
    EXPECT_FALSE(host.editor->passComposerFromPlayerId.has_value());
    EXPECT_EQ(host.writes, 0);
}

TEST(PlayDiagramEditorTools, ZoomStaysInRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        double from;
        double step;
        double expected;
    };
    const QList<Row> rows{{200, 5, 200}, {40, -5, 40},     {197, 5, 200},
                          {100, -5, 95}, {10000, 5, 200},  {10000, -5, 195},
                          {nan, 5, 105}, {-inf, 5, 45},    {inf, -5, 195}};
    for (const Row& row : rows)
        EXPECT_DOUBLE_EQ(adjustedDiagramZoom(row.from, row.step), row.expected) << row.from;
}
