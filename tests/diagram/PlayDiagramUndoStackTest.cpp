#include "DiagramTestFixtures.h"

#include "diagram/playback/PlayDiagramUndoStack.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

Play named(const QString& name, int id = 900)
{
    Play play = testPlay(1, name);
    play.id = testId(id);
    return play;
}

} // namespace

TEST(PlayDiagramUndoStack, UndoAndRedoSequence)
{
    PlayDiagramUndoStack stack;
    QSignalSpy undoFlags(&stack, &PlayDiagramUndoStack::canUndoChanged);
    const Play a = named("A"), b = named("B"), c = named("C");
    stack.record(a); // A changed to B
    stack.record(b); // B changed to C
    EXPECT_TRUE(stack.canUndo());
    EXPECT_EQ(stack.undo(c), b);
    EXPECT_EQ(stack.undo(b), a);
    EXPECT_FALSE(stack.canUndo());
    EXPECT_TRUE(stack.canRedo());
    EXPECT_EQ(stack.redo(a), b);
    EXPECT_EQ(stack.redo(b), c);
    EXPECT_FALSE(stack.canRedo());
    EXPECT_TRUE(stack.canUndo());
    EXPECT_EQ(undoFlags.count(), 3); // on, off, on
    // A record after an undo drops the redo history.
    EXPECT_EQ(stack.undo(c), b);
    stack.record(b);
    EXPECT_FALSE(stack.canRedo());
}

TEST(PlayDiagramUndoStack, KeepsTheLastFifty)
{
    PlayDiagramUndoStack stack;
    for (int i = 0; i < 51; ++i)
        stack.record(named(QString::number(i)));
    EXPECT_EQ(stack.undoCount(), 50);
    Play current = named("now");
    std::optional<Play> last;
    while (const auto previous = stack.undo(current)) {
        last = previous;
        current = *previous;
    }
    EXPECT_EQ(last->name, QStringLiteral("1"));
}

TEST(PlayDiagramUndoStack, HistoryNeverCrossesPlays)
{
    PlayDiagramUndoStack stack;
    EXPECT_FALSE(stack.undo(named("A")));
    stack.record(named("A"));
    stack.record(named("B"));
    EXPECT_TRUE(stack.undo(named("C")));
    EXPECT_FALSE(stack.undo(named("other", 901)));
    EXPECT_FALSE(stack.canUndo());
    EXPECT_FALSE(stack.canRedo());
    // Copies are values: changing the edited play never reaches a stored copy.
    Play edited = named("A");
    stack.record(edited);
    edited.name = QStringLiteral("changed");
    EXPECT_EQ(stack.undo(edited)->name, QStringLiteral("A"));
}
