#include "EditorToolsTestHost.h"

#include "diagram/editor/PlayDiagramPassTool.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace {

Play passPlay()
{
    Play play = toolsPlay(0);
    PlayStep& step = play.steps[0];
    step.players = {testPlayer(10, 0.5, 0.5), testPlayer(4, 0.2, 0.2, true),
                    testPlayer(2, 0.8, 0.8)};
    // Player 2 runs to (0.9, 0.1); player 4 runs to (0.3, 0.3).
    step.movements = {testStroke<PlayMovement>(30, 2, {0.8, 0.8}, {0.9, 0.1}),
                      testStroke<PlayMovement>(31, 4, {0.2, 0.2}, {0.3, 0.3})};
    return play;
}

QStringList entries(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() && action->text().isEmpty() ? QStringLiteral("--")
                                                                     : action->text());
    return texts;
}

QAction* entry(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

TEST(PlayDiagramPassTool, PasserOrder)
{
    EditorToolsTestHost host(passPlay());
    EXPECT_EQ(effectivePasserId(*host.editor), testId(4));
    host.editor->selectedElements = {PlayDiagramSelection::player(testId(2))};
    EXPECT_EQ(effectivePasserId(*host.editor), testId(2));
    host.editor->passComposerFromPlayerId = testId(10);
    EXPECT_EQ(effectivePasserId(*host.editor), testId(10));
    host.play.steps[0].players[0].hasBall = true; // two holders: the first in step order
    host.editor->passComposerFromPlayerId.reset();
    host.editor->selectedElements.clear();
    EXPECT_EQ(effectivePasserId(*host.editor), testId(10));
}

TEST(PlayDiagramPassTool, MenuListsReceiversByLabel)
{
    EditorToolsTestHost host(passPlay());
    PlayDiagramPassMenuButton button(*host.editor);
    EXPECT_EQ(button.text(), shown("diagram.pase"));
    button.rebuildMenu();
    EXPECT_EQ(entries(button.passMenu()),
              QStringList({shown("diagram.clic.en.receptor.en.la.pista"), "--",
                           shown("Desde jugador %@", "4"), shown("Pase a %@", "2"),
                           shown("Pase a %@", "10"), "--", shown("diagram.elegir.otro.pasador")}));

    // Choosing a receiver: the pass runs from the passer's run end to the receiver's.
    entry(button.passMenu(), shown("Pase a %@", "2"))->trigger();
    ASSERT_EQ(host.step().passes.size(), 1);
    const PlayPass& pass = host.step().passes[0];
    EXPECT_EQ(pass.fromPlayerId, testId(4));
    EXPECT_EQ(pass.toPlayerId, testId(2));
    EXPECT_DOUBLE_EQ(pass.fromNormX, 0.3);
    EXPECT_DOUBLE_EQ(pass.toNormX, 0.9);
    EXPECT_DOUBLE_EQ(pass.toNormY, 0.1);
    EXPECT_EQ(pass.colorHex, QStringLiteral("#000000"));
    EXPECT_EQ(host.editor->selectedElements,
              QSet<PlayDiagramSelection>({PlayDiagramSelection::pass(pass.id)}));
    EXPECT_EQ(host.editor->tool, PlayDiagramTool::pass);
    EXPECT_EQ(button.text(), shown("diagram.pase") + QStringLiteral(" \u00B7 4"));
    EXPECT_EQ(host.undoCount(), 1);
    host.editor->performUndoRedo(false);
    EXPECT_TRUE(host.step().passes.isEmpty());
}

TEST(PlayDiagramPassTool, MenuWithoutPasserOrPlayers)
{
    {
        Play play = passPlay();
        play.steps[0].players[1].hasBall = false;
        EditorToolsTestHost host(play);
        host.editor->passComposerFromPlayerId = testId(99); // deleted meanwhile
        PlayDiagramPassMenuButton button(*host.editor);
        button.rebuildMenu();
        const QStringList texts = entries(button.passMenu());
        EXPECT_EQ(texts.mid(3), QStringList({shown("Pasador: %@", "2"), shown("Pasador: %@", "4"),
                                            shown("Pasador: %@", "10")}));
        entry(button.passMenu(), shown("Pasador: %@", "10"))->trigger();
        EXPECT_EQ(host.editor->passComposerFromPlayerId, testId(10));
        EXPECT_EQ(host.editor->tool, PlayDiagramTool::pass);
        EXPECT_EQ(host.writes, 0);
    }
    {
        EditorToolsTestHost host(toolsPlay(1));
        PlayDiagramPassMenuButton button(*host.editor);
        button.rebuildMenu();
        EXPECT_EQ(entries(button.passMenu()),
                  QStringList({shown("diagram.clic.en.receptor.en.la.pista"), "--",
                               shown("diagram.necesitas.al.menos.2.jugadores")}));
        EXPECT_FALSE(button.passMenu()->actions().last()->isEnabled());
    }
}

TEST(PlayDiagramPassTool, CreatePassRefusals)
{
    EditorToolsTestHost host(passPlay());
    createPass(*host.editor, testId(4), testId(4));
    createPass(*host.editor, testId(4), testId(99));
    host.editor->reviewPlayMode = true;
    createPass(*host.editor, testId(4), testId(2));
    host.editor->reviewPlayMode = false;
    host.editor->stepIndex = 5;
    createPass(*host.editor, testId(4), testId(2));
    EXPECT_EQ(host.writes, 0);
    EXPECT_EQ(host.undoCount(), 0);
}
