#include "EditorCanvasPoints.h"
#include "EditorTestHost.h"

#include "model/PlayDiagramCanvasGeometry.h"
#include "model/PlayDiagramCourtCanvasMetrics.h"
#include "model/PlayDiagramCourtCanvasText.h"
#include "model/PlayDiagramStrokeHandleAnchors.h"

#include <gtest/gtest.h>

namespace {

// Three players, a movement of player 1 with a bend, a zone and a text.
Play gesturePlay()
{
    Play play = testPlay(1);
    PlayStep& step = play.steps[0];
    step.players = {testPlayer(1, 0.2, 0.3), testPlayer(2, 0.5, 0.5), testPlayer(3, 0.8, 0.3)};
    PlayMovement run = testStroke<PlayMovement>(10, 1, {0.2, 0.3}, {0.4, 0.8});
    run.pathStyle = PlayPathStyle::curved;
    run.midNormX = 0.1;
    run.midNormY = 0.6;
    step.movements = {run};
    PlayTextAnnotation text;
    text.id = testId(40);
    text.normX = 0.5;
    text.normY = 0.1;
    step.texts = {text};
    return play;
}

struct GestureHost : EditorTestHost {
    bool shift = false;
    Qt::KeyboardModifiers modifiers() const { return shift ? Qt::ShiftModifier : Qt::NoModifier; }

    GestureHost() : EditorTestHost(gesturePlay())
    {
        editor->canvasSize = canvasSize;
        editor->tool = PlayDiagramTool::select;
    }

    // A press at `from`, moves along the straight line in `moves` steps, the release at `to`.
    void drag(QPointF from, QPointF to, int moves = 4)
    {
        editor->handleCanvasDragChanged(from, from, {}, modifiers());
        for (int i = 1; i <= moves; ++i) {
            const QPointF p = from + (to - from) * (double(i) / moves);
            editor->handleCanvasDragChanged(p, from, p - from, modifiers());
        }
        editor->handleCanvasDragEnded(to, from, to - from, modifiers());
    }
    void click(QPointF point) { drag(point, point, 0); }

    const PlayPlayer& player(int n) const { return *play.steps[0].player(testId(n)); }
};

} // namespace

TEST(PlayDiagramEditorGestures, TwelvePointRuleSplitsClicksFromDrags)
{
    struct Case {
        double distance;
        bool moves;
    };
    for (const Case& c : {Case{11.9, false}, Case{12.0, true}, Case{30.0, true}}) {
        SCOPED_TRACE(c.distance);
        GestureHost host;
        const QPointF start = at(0.5, 0.5);
        host.drag(start, start + QPointF(c.distance, 0), 1);
        const bool moved = host.player(2).normX != 0.5;
        // The classifying event moves nothing; a second move carries the player.
        EXPECT_FALSE(moved);
        EXPECT_EQ(host.editor->undoStack.undoCount(), c.moves ? 1 : 0);
        // A click selects the player; a drag of an unselected player leaves the selection alone.
        EXPECT_EQ(host.editor->selectedElements.contains(PlayDiagramSelection::player(testId(2))),
                  !c.moves);
    }
}

TEST(PlayDiagramEditorGestures, UnselectedPlayerMovesAloneWithOneUndoAndOneStamp)
{
    GestureHost host;
    host.editor->setSelection({PlayDiagramSelection::player(testId(1))});
    const Play before = host.play;
    host.seconds = 5000;
    host.drag(at(0.5, 0.5), at(0.6, 0.7), 10);
    EXPECT_NEAR(host.player(2).normX, 0.6, 1e-9);
    EXPECT_NEAR(host.player(2).normY, 0.7, 1e-9);
    EXPECT_EQ(host.player(1).normX, 0.2);
    EXPECT_EQ(host.editor->selectedElements,
              QSet<PlayDiagramSelection>({PlayDiagramSelection::player(testId(1))}));
    EXPECT_EQ(host.editor->undoStack.undoCount(), 1);
    EXPECT_EQ(host.play.updatedAt, Date::fromUnixSeconds(5000));
    EXPECT_FALSE(host.editor->dragSession.has_value());
    EXPECT_FALSE(host.editor->dragMutationRecorded);

    host.editor->performUndoRedo(false);
    EXPECT_EQ(host.play.steps, before.steps);
}

TEST(PlayDiagramEditorGestures, SelectedElementsMoveTogetherAndStayOnTheCourt)
{
    GestureHost host;
    host.editor->setSelection(
        {PlayDiagramSelection::player(testId(2)), PlayDiagramSelection::player(testId(3))});
    // Far past the right edge: the pointer leaves the court square, the players stay where the
    // last court point left them.
    host.drag(at(0.5, 0.5), at(0.6, 0.5), 5);
    EXPECT_NEAR(host.player(2).normX, 0.6, 1e-9);
    EXPECT_NEAR(host.player(3).normX, 0.9, 1e-9);
    host.drag(at(0.6, 0.5), QPointF(900, 300), 3);
    EXPECT_LE(host.player(3).normX, 1.0);
    EXPECT_EQ(host.editor->undoStack.undoCount(), 2);
}

// A text drawn moved onto the court (too wide to start at mid-court) follows the pointer from
// the first move of a drag, and its stored corner becomes the drawn one.
TEST(PlayDiagramEditorGestures, ATextMovedOntoTheCourtFollowsTheDragAtOnce)
{
    GestureHost host;
    PlayTextAnnotation& text = host.play.steps[0].texts[0];
    text.text = QStringLiteral("Quedan 5 segundos");
    text.normY = 0.5;
    const PlayDiagramCourtSquare square = PlayDiagramCourtSquare::inSpace(canvasSize);
    const QPointF drawn = playDiagramTextDrawnCorner(text, square);
    ASSERT_LT(drawn.x(), text.normX - 0.05) << "the case is meant to be moved onto the court";
    host.editor->setSelection({PlayDiagramSelection::text(testId(40))});
    const QRectF box = playDiagramTextHitBox(text, square);
    host.drag(box.center(), box.center() - QPointF(0.1 * square.side, 0), 4);
    const PlayTextAnnotation& moved = host.play.steps[0].texts[0];
    EXPECT_NEAR(moved.normX, drawn.x() - 0.1, 1e-9);
    EXPECT_NEAR(playDiagramTextDrawnCorner(moved, square).x(), drawn.x() - 0.1, 1e-9);
}

TEST(PlayDiagramEditorGestures, ClickSelectionWithShift)
{
    GestureHost host;
    const auto p1 = PlayDiagramSelection::player(testId(1));
    const auto p2 = PlayDiagramSelection::player(testId(2));
    host.click(at(0.2, 0.3));
    EXPECT_EQ(host.editor->selectedElements, QSet<PlayDiagramSelection>({p1}));
    host.seconds += 1;
    host.shift = true;
    host.click(at(0.5, 0.5));
    EXPECT_EQ(host.editor->selectedElements, QSet<PlayDiagramSelection>({p1, p2}));
    host.seconds += 1;
    host.click(at(0.2, 0.3));
    EXPECT_EQ(host.editor->selectedElements, QSet<PlayDiagramSelection>({p2}));
    // Empty court: Shift keeps the selection, a plain click empties it.
    host.click(at(0.95, 0.95));
    EXPECT_EQ(host.editor->selectedElements, QSet<PlayDiagramSelection>({p2}));
    host.shift = false;
    host.click(at(0.95, 0.95));
    EXPECT_TRUE(host.editor->selectedElements.isEmpty());
    EXPECT_EQ(host.writes, 0);
}

TEST(PlayDiagramEditorGestures, DoubleClickNeedsTimeDistanceAndTheSameElement)
{
    struct Case {
        const char* name;
        double seconds;
        QPointF second;
        bool opens;
    };
    const QPointF onTwo = at(0.5, 0.5);
    const Case cases[] = {
        {"quick and close", 0.39, onTwo + QPointF(5, 0), true},
        {"too slow", 0.401, onTwo, false},
        {"too far", 0.1, onTwo + QPointF(0, 12), false},
        {"another player", 0.1, at(0.8, 0.3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GestureHost host;
        host.click(onTwo);
        host.seconds += c.seconds;
        host.click(c.second);
        EXPECT_EQ(host.editor->playerEditSheetId.has_value(), c.opens);
        if (c.opens) {
            EXPECT_EQ(*host.editor->playerEditSheetId, testId(2));
            EXPECT_EQ(host.editor->editingPlayerLabel, QStringLiteral("2"));
            EXPECT_FALSE(host.editor->lastPlayerClick.has_value());
        }
    }
}

TEST(PlayDiagramEditorGestures, DoubleClickOnATextOpensItsEditor)
{
    GestureHost host;
    const QPointF onText = at(0.5, 0.1);
    host.click(onText);
    host.click(onText);
    EXPECT_TRUE(host.editor->showingTextEditor);
    EXPECT_EQ(host.editor->editingTextId, testId(40));
    EXPECT_EQ(host.editor->undoStack.undoCount(), 1);
}

TEST(PlayDiagramEditorGestures, MarqueeWithAndWithoutShift)
{
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift);
        GestureHost host;
        host.editor->setSelection({PlayDiagramSelection::player(testId(3))});
        host.shift = shift;
        // Around players 1 and 2, from empty court.
        host.drag(at(0.05, 0.2), at(0.6, 0.6));
        QSet<PlayDiagramSelection> expected = {PlayDiagramSelection::player(testId(1)),
                                               PlayDiagramSelection::player(testId(2))};
        if (shift)
            expected.insert(PlayDiagramSelection::player(testId(3)));
        for (const PlayDiagramSelection& selection : expected)
            EXPECT_TRUE(host.editor->selectedElements.contains(selection));
        EXPECT_EQ(host.editor->selectedElements.contains(PlayDiagramSelection::player(testId(3))),
                  shift);
        EXPECT_FALSE(host.editor->marqueeRect.has_value());
        EXPECT_EQ(host.writes, 0);
        EXPECT_EQ(host.editor->undoStack.undoCount(), 0);
    }
}

TEST(PlayDiagramEditorGestures, HandleGrabsMidpointFirst)
{
    GestureHost host;
    const auto run = PlayDiagramSelection::movement(testId(10));
    host.editor->setSelection({run});
    const PlayStep step = host.play.steps[0];
    ASSERT_TRUE(strokeCurveMidpoint(run, step, canvasSize).has_value());
    const QPointF mid = *strokeCurveMidpoint(run, step, canvasSize);
    host.editor->handleCanvasDragChanged(mid, mid, {});
    host.editor->handleCanvasDragChanged(mid + QPointF(20, 0), mid, {20, 0});
    ASSERT_TRUE(host.editor->dragSession.has_value());
    EXPECT_TRUE(std::holds_alternative<CanvasDrag::MovingMidpoint>(*host.editor->dragSession));
    host.editor->handleCanvasDragChanged(mid + QPointF(40, 0), mid, {40, 0});
    host.editor->handleCanvasDragEnded(mid + QPointF(40, 0), mid, {40, 0});
    EXPECT_NE(host.play.steps[0].movements[0].midNormX, 0.1);
    EXPECT_EQ(host.editor->undoStack.undoCount(), 1);

    // The end handle.
    const PlayStep moved = host.play.steps[0];
    const auto anchors = PlayDiagramStrokeHandleAnchors::forSelection(run, moved, 600, 600, 15, 1);
    ASSERT_TRUE(anchors.end.has_value());
    const QPointF end = *anchors.end;
    host.drag(end, end + QPointF(-30, -30), 3);
    EXPECT_NE(host.play.steps[0].movements[0].toNormY, 0.8);
    EXPECT_EQ(host.editor->undoStack.undoCount(), 2);
}

TEST(PlayDiagramEditorGestures, UnselectedStrokesAndLockedCanvasMoveNothing)
{
    struct Case {
        const char* name;
        std::function<void(EditorTestHost&)> setUp;
        QPointF from;
    };
    const Case cases[] = {
        {"unselected text", [](EditorTestHost&) {}, at(0.5, 0.1)},
        {"playing", [](EditorTestHost& h) { h.editor->playback.setIsPlaying(true); }, at(0.5, 0.5)},
        {"review", [](EditorTestHost& h) { h.editor->handleReviewModeChange(true); }, at(0.5, 0.5)},
        {"palette shown", [](EditorTestHost& h) { h.editor->strokePaletteVisible = true; },
         at(0.5, 0.5)},
        {"no canvas yet", [](EditorTestHost& h) { h.editor->canvasSize = QSizeF(0, 600); },
         at(0.5, 0.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GestureHost host;
        c.setUp(host);
        const Play before = host.play;
        host.drag(c.from, c.from + QPointF(60, 60));
        EXPECT_EQ(host.play, before);
        EXPECT_EQ(host.editor->undoStack.undoCount(), 0);
        EXPECT_FALSE(host.editor->dragSession.has_value());
    }
}

TEST(PlayDiagramEditorGestures, PendingLabelPlacesAPlayerOnTheCourtOnly)
{
    GestureHost host;
    host.editor->pendingPlayerLabel = QStringLiteral("C");
    host.click(QPointF(700, 300)); // off the court: still pending
    EXPECT_TRUE(host.editor->pendingPlayerLabel.has_value());
    host.click(at(0.7, 0.8));
    EXPECT_FALSE(host.editor->pendingPlayerLabel.has_value());
    ASSERT_EQ(host.play.steps[0].players.size(), 4);
    const PlayPlayer& placed = host.play.steps[0].players.last();
    EXPECT_EQ(placed.label, QStringLiteral("C"));
    EXPECT_NEAR(placed.normX, 0.7, 1e-9);
    EXPECT_EQ(placed.colorHex, QStringLiteral("#112233"));
    EXPECT_EQ(host.editor->selectedElements,
              QSet<PlayDiagramSelection>({PlayDiagramSelection::player(placed.id)}));
    EXPECT_EQ(host.editor->undoStack.undoCount(), 1);

    // On a player: selects him and drops the label.
    host.editor->pendingPlayerLabel = QStringLiteral("D");
    host.click(at(0.2, 0.3));
    EXPECT_FALSE(host.editor->pendingPlayerLabel.has_value());
    EXPECT_EQ(host.play.steps[0].players.size(), 4);
}
