#include "EditorCanvasPoints.h"
#include "EditorTestHost.h"

#include "model/PlayDiagramCourtCanvasMetrics.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Player 1 (ball) at (0.2, 0.5) runs movement 10 to (0.2, 0.2); player 2 at (0.6, 0.5) sets
// screen 13 down to (0.6, 0.8); player 3 at (0.8, 0.2) stands.
Play strokesPlay(int steps = 1)
{
    Play play = testPlay(steps);
    PlayStep& step = play.steps[0];
    step.players = {testPlayer(1, 0.2, 0.5, true), testPlayer(2, 0.6, 0.5),
                    testPlayer(3, 0.8, 0.2)};
    step.movements = {testStroke<PlayMovement>(10, 1, {0.2, 0.5}, {0.2, 0.2})};
    step.screens = {testStroke<PlayScreen>(13, 2, {0.6, 0.5}, {0.6, 0.8})};
    step.dribbles.clear();
    return play;
}

struct StrokeHost : EditorTestHost {
    QString lineColor = QStringLiteral("#445566");

    explicit StrokeHost(PlayDiagramTool tool, Play held = strokesPlay())
        : EditorTestHost(std::move(held))
    {
        editor->bindings.defaultLineColorHex = UiBinding<QString>::of(lineColor);
        editor->canvasSize = canvasSize;
        editor->tool = tool;
    }

    // A press at `from`, moves along the straight line, the release at `to`; the callback runs
    // before the release.
    void drag(QPointF from, QPointF to, int moves = 4,
              const std::function<void()>& beforeRelease = {})
    {
        editor->handleCanvasDragChanged(from, from, {});
        for (int i = 1; i <= moves; ++i) {
            const QPointF p = from + (to - from) * (double(i) / moves);
            editor->handleCanvasDragChanged(p, from, p - from);
        }
        if (beforeRelease)
            beforeRelease();
        editor->handleCanvasDragEnded(to, from, to - from);
    }
    void click(QPointF point) { drag(point, point, 0); }

    const PlayStep& step() const { return play.steps[0]; }
};

QList<QUuid> idsOf(const auto& strokes)
{
    QList<QUuid> ids;
    for (const auto& stroke : strokes)
        ids.append(stroke.id);
    return ids;
}

} // namespace

TEST(PlayDiagramEditorStrokes, PressRulesPickTheStart)
{
    struct Case {
        const char* name;
        PlayDiagramTool tool;
        QPointF press;
        std::optional<QPointF> start;
        std::optional<int> player;
        bool offered;
        bool pickAndRoll;
    };
    const Case cases[] = {
        // On the token but off its centre: the press point is kept, the draft starts at the
        // centre.
        {"player", PlayDiagramTool::movement, at(0.21, 0.51), QPointF(0.21, 0.51), 1, false, false},
        {"movement end", PlayDiagramTool::movement, at(0.21, 0.21), QPointF(0.2, 0.2), 1, true,
         false},
        {"screen path, dribble", PlayDiagramTool::dribble, at(0.63, 0.7), QPointF(0.6, 0.7), 2,
         false, true},
        {"screen path, pick and roll", PlayDiagramTool::pickAndRoll, at(0.63, 0.7),
         QPointF(0.63, 0.7), std::nullopt, false, false},
        {"empty court", PlayDiagramTool::draw, at(0.4, 0.9), QPointF(0.4, 0.9), std::nullopt,
         false, false},
        {"outside the court", PlayDiagramTool::draw, QPointF(300, -5), std::nullopt, std::nullopt,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StrokeHost host(c.tool);
        host.editor->beginStrokeAt(c.press);
        ASSERT_EQ(host.editor->lineDrawStartNorm.has_value(), c.start.has_value());
        if (c.start) {
            EXPECT_NEAR(host.editor->lineDrawStartNorm->x(), c.start->x(), 1e-9);
            EXPECT_NEAR(host.editor->lineDrawStartNorm->y(), c.start->y(), 1e-9);
            EXPECT_EQ(host.editor->lineDragSamplesNorm.size(), 1);
        }
        EXPECT_EQ(host.editor->lineDrawStartPlayerId,
                  c.player ? std::optional<QUuid>(testId(*c.player)) : std::nullopt);
        EXPECT_EQ(host.editor->chainOfferAnchor.has_value(), c.offered);
        EXPECT_EQ(host.editor->pendingPickAndRollAnchor.has_value(), c.pickAndRoll);
    }

    // An accepted chain starts at the anchored end wherever the press is.
    StrokeHost host(PlayDiagramTool::movement);
    host.editor->strokeChainAnchor = PlayDiagramStrokeLink::movement(testId(10));
    host.editor->beginStrokeAt(at(0.9, 0.9));
    EXPECT_EQ(host.editor->lineDrawStartNorm, QPointF(0.2, 0.2));
    EXPECT_EQ(host.editor->lineDrawStartPlayerId, testId(1));
}

TEST(PlayDiagramEditorStrokes, SamplesAreSpacedMoreThan0008Apart)
{
    StrokeHost host(PlayDiagramTool::draw);
    host.editor->beginStrokeAt(at(0.4, 0.9));
    for (const double dx : {0.0079, 0.0081, 0.016, 0.0242})
        host.editor->appendStrokeSample(at(0.4 + dx, 0.9));
    // 0.0079 from the start: no; 0.0081: yes; 0.016 is 0.0079 past it: no; 0.0242: yes.
    EXPECT_EQ(host.editor->lineDragSamplesNorm.size(), 3);
    host.editor->appendStrokeSample(QPointF(700, 10));
    EXPECT_EQ(host.editor->lineDragSamplesNorm.size(), 3);
}

TEST(PlayDiagramEditorStrokes, PreviewStartsAtThePlayersCentreAndBends)
{
    StrokeHost host(PlayDiagramTool::movement);
    const QPointF press = at(0.21, 0.51);
    host.editor->handleCanvasDragChanged(press, press, {});
    // At the press a straight draft already exists.
    ASSERT_TRUE(host.editor->movementDraft);
    EXPECT_EQ(host.editor->movementDraft->storedStart(), QPointF(0.2, 0.5));
    EXPECT_EQ(host.editor->movementDraft->pathStyle, PlayPathStyle::straight);
    EXPECT_EQ(host.editor->movementDraft->colorHex, host.playerColor);
    // Through (0.3, 0.6) to (0.4, 0.5): the bulge is far over 0.022.
    for (const QPointF p : {at(0.3, 0.6), at(0.4, 0.5)})
        host.editor->handleCanvasDragChanged(p, press, p - press);
    EXPECT_EQ(host.editor->movementDraft->pathStyle, PlayPathStyle::curved);
    EXPECT_NEAR(*host.editor->movementDraft->midNormX, 0.3, 1e-9);
    EXPECT_NEAR(*host.editor->movementDraft->midNormY, 0.6, 1e-9);
    // Leaving the court keeps the last draft.
    const PlayMovement kept = *host.editor->movementDraft;
    host.editor->handleCanvasDragChanged(QPointF(650, 300), press, QPointF(650, 300) - press);
    EXPECT_EQ(*host.editor->movementDraft, kept);
}

TEST(PlayDiagramEditorStrokes, CommittedMovementReplacesTheRouteWithOneUndoAndStamp)
{
    StrokeHost host(PlayDiagramTool::movement);
    host.seconds = 7000;
    host.drag(at(0.2, 0.5), at(0.45, 0.3));
    ASSERT_EQ(host.step().movements.size(), 1);
    const PlayMovement& run = host.step().movements.first();
    EXPECT_NE(run.id, testId(10));
    EXPECT_EQ(run.playerId, testId(1));
    EXPECT_EQ(host.editor->selectedElements,
              QSet<PlayDiagramSelection>({PlayDiagramSelection::movement(run.id)}));
    EXPECT_TRUE(host.editor->strokePaletteVisible);
    EXPECT_EQ(host.editor->undoStack.undoCount(), 1);
    EXPECT_EQ(host.play.updatedAt, Date::fromUnixSeconds(7000));
    EXPECT_FALSE(host.editor->movementDraft);
    EXPECT_TRUE(host.editor->lineDragSamplesNorm.isEmpty());

    host.editor->performUndoRedo(false);
    EXPECT_EQ(idsOf(host.step().movements), QList<QUuid>{testId(10)});
}

TEST(PlayDiagramEditorStrokes, DrawingToolsCommitTheirKinds)
{
    {
        SCOPED_TRACE("dribble keeps the palette as it was");
        StrokeHost host(PlayDiagramTool::dribble);
        host.drag(at(0.8, 0.2), at(0.9, 0.5));
        ASSERT_EQ(host.step().dribbles.size(), 1);
        EXPECT_EQ(host.step().dribbles.first().playerId, testId(3));
        EXPECT_FALSE(host.editor->strokePaletteVisible);
        EXPECT_TRUE(host.editor->selectedElements.contains(
            PlayDiagramSelection::dribble(host.step().dribbles.first().id)));
    }
    {
        SCOPED_TRACE("pick and roll draws a screen without bar angle, replacing every stroke");
        StrokeHost host(PlayDiagramTool::pickAndRoll);
        host.drag(at(0.2, 0.5), at(0.5, 0.2));
        EXPECT_TRUE(host.step().movements.isEmpty());
        ASSERT_EQ(host.step().screens.size(), 2);
        EXPECT_EQ(host.step().screens.last().playerId, testId(1));
        EXPECT_FALSE(host.step().screens.last().barAngle);
        EXPECT_EQ(host.editor->undoStack.undoCount(), 1);
    }
    {
        SCOPED_TRACE("a press outside the court commits nothing");
        StrokeHost host(PlayDiagramTool::draw);
        host.drag(QPointF(300, -20), at(0.5, 0.5));
        EXPECT_EQ(host.step().movements.size(), 1);
        EXPECT_EQ(host.writes, 0);
    }
    {
        SCOPED_TRACE("review mode writes nothing");
        StrokeHost host(PlayDiagramTool::draw);
        host.editor->handleReviewModeChange(true);
        host.drag(at(0.4, 0.9), at(0.6, 0.9));
        EXPECT_EQ(host.writes, 0);
        EXPECT_EQ(host.editor->undoStack.undoCount(), 0);
    }
}

TEST(PlayDiagramEditorStrokes, ADragFromAnOfferedEndContinuesThatStroke)
{
    StrokeHost host(PlayDiagramTool::movement);
    bool previewFromEnd = false;
    host.drag(at(0.2, 0.2), at(0.4, 0.1), 4, [&] {
        previewFromEnd = host.editor->movementDraft
            && host.editor->movementDraft->storedStart() == QPointF(0.2, 0.2);
    });
    EXPECT_TRUE(previewFromEnd);
    // The offered stroke stays and the new one continues it, as the preview showed.
    ASSERT_EQ(host.step().movements.size(), 2);
    EXPECT_EQ(host.step().movements.first().id, testId(10));
    const PlayMovement& next = host.step().movements.last();
    EXPECT_EQ(next.continuesFrom, PlayDiagramStrokeLink::movement(testId(10)));
    EXPECT_EQ(next.storedStart(), QPointF(0.2, 0.2));
    EXPECT_EQ(next.playerId, testId(1));
    EXPECT_FALSE(host.editor->chainOfferAnchor);
}

TEST(PlayDiagramEditorStrokes, ChainOfferIsMadeAcceptedAndDrawnFrom)
{
    StrokeHost host(PlayDiagramTool::movement);
    // A click 10 points from the free end of movement 10.
    host.click(at(0.2, 0.2) + QPointF(10, 0));
    ASSERT_EQ(host.editor->chainOfferAnchor, PlayDiagramStrokeLink::movement(testId(10)));
    ASSERT_TRUE(host.editor->chainOfferCanvasPoint);
    EXPECT_NEAR(host.editor->chainOfferCanvasPoint->x(), at(0.2, 0.2).x(), 1e-9);
    EXPECT_NEAR(host.editor->chainOfferCanvasPoint->y(), at(0.2, 0.2).y(), 1e-9);
    EXPECT_EQ(host.writes, 0);

    host.editor->acceptChainOffer();
    EXPECT_EQ(host.editor->strokeChainAnchor, PlayDiagramStrokeLink::movement(testId(10)));
    EXPECT_FALSE(host.editor->chainOfferAnchor);
    EXPECT_EQ(host.editor->lineDragSamplesNorm, QList<QPointF>{QPointF(0.2, 0.2)});
    // While armed nothing else is offered.
    EXPECT_FALSE(host.editor->offerChainAt(at(0.2, 0.2)));

    host.drag(at(0.7, 0.9), at(0.5, 0.05));
    ASSERT_EQ(host.step().movements.size(), 2);
    EXPECT_EQ(host.step().movements.last().continuesFrom,
              PlayDiagramStrokeLink::movement(testId(10)));
    EXPECT_FALSE(host.editor->strokeChainAnchor);

    // Screens are not offered; nor is a movement something already continues.
    EXPECT_FALSE(host.editor->offerChainAt(at(0.6, 0.8)));
    EXPECT_FALSE(host.editor->offerChainAt(at(0.2, 0.2)));
}

TEST(PlayDiagramEditorStrokes, PickAndRollPressOnAHandleDragsItWithTheSelectTool)
{
    StrokeHost host(PlayDiagramTool::pickAndRoll);
    host.drag(at(0.6, 0.8), at(0.7, 0.85), 4);
    EXPECT_EQ(host.editor->tool, PlayDiagramTool::select);
    EXPECT_EQ(host.editor->selectedElements,
              QSet<PlayDiagramSelection>({PlayDiagramSelection::screen(testId(13))}));
    EXPECT_FALSE(host.editor->strokePaletteVisible);
    ASSERT_EQ(host.step().screens.size(), 1);
    EXPECT_NEAR(host.step().screens.first().toNormX, 0.7, 1e-9);
    EXPECT_EQ(host.editor->undoStack.undoCount(), 1);
}

TEST(PlayDiagramEditorStrokes, PaletteConvertsOtherKindsAndOnlyClosesOnItsOwn)
{
    {
        SCOPED_TRACE("another kind");
        StrokeHost host(PlayDiagramTool::select);
        host.editor->setSelection({PlayDiagramSelection::movement(testId(10))});
        host.editor->strokePaletteVisible = true;
        host.editor->applyStrokeKindChoice(PlayDiagramStrokeKind::dribble);
        EXPECT_TRUE(host.step().movements.isEmpty());
        ASSERT_EQ(host.step().dribbles.size(), 1);
        EXPECT_EQ(host.editor->selectedElements,
                  QSet<PlayDiagramSelection>({PlayDiagramSelection::dribble(testId(10))}));
        EXPECT_EQ(host.editor->undoStack.undoCount(), 1);
        EXPECT_FALSE(host.editor->strokePaletteVisible);
        EXPECT_TRUE(host.editor->suppressCourtDragAfterPalette);
        QCoreApplication::processEvents();
        EXPECT_FALSE(host.editor->suppressCourtDragAfterPalette);
    }
    {
        SCOPED_TRACE("its own kind keeps the stroke and its player's others");
        Play play = strokesPlay();
        play.steps[0].dribbles = {testStroke<PlayDribble>(12, 1, {0.2, 0.5}, {0.4, 0.4})};
        StrokeHost host(PlayDiagramTool::select, play);
        host.editor->setSelection({PlayDiagramSelection::movement(testId(10))});
        host.editor->strokePaletteVisible = true;
        host.editor->applyStrokeKindChoice(PlayDiagramStrokeKind::movement);
        EXPECT_EQ(host.play.steps, play.steps);
        EXPECT_EQ(host.writes, 0);
        EXPECT_EQ(host.editor->undoStack.undoCount(), 0);
        EXPECT_FALSE(host.editor->strokePaletteVisible);
    }
    {
        SCOPED_TRACE("nothing selected: the palette stays");
        StrokeHost host(PlayDiagramTool::select);
        host.editor->strokePaletteVisible = true;
        host.editor->applyStrokeKindChoice(PlayDiagramStrokeKind::pass);
        EXPECT_TRUE(host.editor->strokePaletteVisible);
        EXPECT_EQ(host.writes, 0);
    }
    {
        SCOPED_TRACE("review mode closes without converting");
        StrokeHost host(PlayDiagramTool::select);
        host.editor->setSelection({PlayDiagramSelection::movement(testId(10))});
        host.editor->reviewPlayMode = true;
        host.editor->strokePaletteVisible = true;
        host.editor->applyStrokeKindChoice(PlayDiagramStrokeKind::screen);
        EXPECT_EQ(host.writes, 0);
        EXPECT_FALSE(host.editor->strokePaletteVisible);
    }
    {
        SCOPED_TRACE("a drag starting with the closing click is not taken");
        StrokeHost host(PlayDiagramTool::select);
        host.editor->dismissStrokePalette();
        host.drag(at(0.6, 0.5), at(0.7, 0.6));
        EXPECT_EQ(host.writes, 0);
        QCoreApplication::processEvents();
        host.drag(at(0.6, 0.5), at(0.7, 0.6));
        EXPECT_NEAR(host.step().player(testId(2))->normX, 0.7, 1e-9);
    }
}

TEST(PlayDiagramEditorStrokes, PassToolClicksChooseThePasserThenPass)
{
    StrokeHost host(PlayDiagramTool::pass);
    // No passer chosen: the ball holder (1) passes to the clicked player.
    host.click(at(0.8, 0.2));
    ASSERT_EQ(host.step().passes.size(), 1);
    const PlayPass& pass = host.step().passes.first();
    EXPECT_EQ(pass.fromPlayerId, testId(1));
    EXPECT_EQ(pass.toPlayerId, testId(3));
    EXPECT_EQ(pass.colorHex, host.lineColor);
    // From where the passer's run ends.
    EXPECT_EQ(pass.storedStart(), QPointF(0.2, 0.2));
    EXPECT_EQ(host.editor->selectedElements,
              QSet<PlayDiagramSelection>({PlayDiagramSelection::pass(pass.id)}));
    EXPECT_EQ(host.editor->tool, PlayDiagramTool::pass);
    EXPECT_EQ(host.editor->undoStack.undoCount(), 1);
    // The ball holder after the pass becomes the passer.
    EXPECT_EQ(host.editor->passComposerFromPlayerId, testId(1));

    // A click on the passer keeps it; a click on empty court does nothing.
    host.seconds += 1;
    host.click(at(0.2, 0.5));
    EXPECT_EQ(host.editor->passComposerFromPlayerId, testId(1));
    host.click(at(0.5, 0.95));
    EXPECT_EQ(host.step().passes.size(), 1);
}

TEST(PlayDiagramEditorStrokes, ZoneBoxes)
{
    struct Case {
        const char* name;
        PlayZoneKind kind;
        QPointF from;
        QPointF to;
        QList<QPointF> vertices;
    };
    const Case cases[] = {
        {"narrow", PlayZoneKind::rectangle, {0.5, 0.5}, {0.505, 0.7},
         {{0.5, 0.5}, {0.52, 0.5}, {0.52, 0.7}, {0.5, 0.7}}},
        {"corner", PlayZoneKind::oval, {0.99, 0.99}, {1.0, 1.0},
         {{0.98, 0.98}, {1.0, 0.98}, {1.0, 1.0}, {0.98, 1.0}}},
        {"trapezoid", PlayZoneKind::trapezoid, {0.2, 0.2}, {0.7, 0.6},
         {{0.29, 0.2}, {0.61, 0.2}, {0.7, 0.6}, {0.2, 0.6}}},
        {"backwards", PlayZoneKind::rectangle, {0.7, 0.6}, {0.2, 0.2},
         {{0.2, 0.2}, {0.7, 0.2}, {0.7, 0.6}, {0.2, 0.6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<PlayZoneVertex> vertices = zoneDraftVertices(c.kind, c.from, c.to);
        ASSERT_EQ(vertices.size(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(vertices[i].normX, c.vertices[i].x(), 1e-9);
            EXPECT_NEAR(vertices[i].normY, c.vertices[i].y(), 1e-9);
        }
    }
}

TEST(PlayDiagramEditorStrokes, ZoneToolCommitsADraggedZone)
{
    StrokeHost host(PlayDiagramTool::zone);
    host.editor->zoneKind = PlayZoneKind::circle;
    host.drag(at(0.3, 0.3), at(0.5, 0.6));
    ASSERT_EQ(host.step().zones.size(), 1);
    const PlayZone& zone = host.step().zones.first();
    EXPECT_EQ(zone.kind, PlayZoneKind::circle);
    EXPECT_EQ(zone.opacity, 0.28);
    EXPECT_EQ(zone.colorHex, host.lineColor);
    EXPECT_EQ(host.editor->selectedElements,
              QSet<PlayDiagramSelection>({PlayDiagramSelection::zone(zone.id)}));
    EXPECT_EQ(host.editor->undoStack.undoCount(), 1);
    EXPECT_FALSE(host.editor->zoneDraft);

    // Short drags, drags that come back, and drags from outside the court add nothing.
    host.drag(at(0.3, 0.3), at(0.3, 0.3) + QPointF(11, 0));
    host.drag(at(0.3, 0.3), at(0.3, 0.3), 0);
    host.drag(QPointF(-10, 300), at(0.5, 0.5));
    EXPECT_EQ(host.step().zones.size(), 1);
    StrokeHost back(PlayDiagramTool::zone);
    back.editor->handleCanvasDragChanged(at(0.3, 0.3), at(0.3, 0.3), {});
    back.editor->handleCanvasDragChanged(at(0.5, 0.5), at(0.3, 0.3), at(0.5, 0.5) - at(0.3, 0.3));
    back.editor->handleCanvasDragEnded(at(0.3, 0.3) + QPointF(3, 0), at(0.3, 0.3), QPointF(3, 0));
    EXPECT_TRUE(back.step().zones.isEmpty());
}

TEST(PlayDiagramEditorStrokes, HandoffsArePlacedBetweenTheirPairAndMoved)
{
    Play two = testPlay(1);
    two.steps[0].players = {testPlayer(1, 0.3, 0.5, true), testPlayer(2, 0.5, 0.5)};
    two.steps[0].movements.clear();
    StrokeHost host(PlayDiagramTool::handoff, two);
    // Far from both: still between them, at their middle.
    host.click(at(0.9, 0.9));
    ASSERT_EQ(host.step().handoffs.size(), 1);
    const PlayHandoff placed = host.step().handoffs.first();
    EXPECT_NEAR(placed.normX, 0.4, 1e-9);
    EXPECT_NEAR(placed.normY, 0.5, 1e-9);
    EXPECT_EQ(placed.fromPlayerId, testId(1));
    EXPECT_EQ(placed.toPlayerId, testId(2));
    EXPECT_EQ(placed.colorHex, host.lineColor);
    EXPECT_FALSE(host.editor->handoffHoverPreview);
    EXPECT_EQ(host.editor->undoStack.undoCount(), 1);

    // A drag from it moves it (one undo step), and places nothing.
    host.editor->setSelection({});
    host.drag(at(0.4, 0.5), at(0.4, 0.7), 4);
    ASSERT_EQ(host.step().handoffs.size(), 1);
    EXPECT_NEAR(host.step().handoffs.first().normY, 0.7, 1e-9);
    EXPECT_EQ(host.editor->selectedElements,
              QSet<PlayDiagramSelection>({PlayDiagramSelection::handoff(placed.id)}));
    EXPECT_EQ(host.editor->undoStack.undoCount(), 2);

    // A drag on empty court shows the preview and places one at the release.
    bool previewed = false;
    host.drag(at(0.1, 0.1), at(0.2, 0.2), 3,
              [&] { previewed = host.editor->handoffHoverPreview.has_value(); });
    EXPECT_TRUE(previewed);
    EXPECT_EQ(host.step().handoffs.size(), 2);

    // A step of one player gives no hand-off.
    Play one = testPlay(1);
    StrokeHost lonely(PlayDiagramTool::handoff, one);
    lonely.click(at(0.5, 0.5));
    EXPECT_TRUE(lonely.step().handoffs.isEmpty());
    EXPECT_EQ(lonely.editor->undoStack.undoCount(), 0);
}

TEST(PlayDiagramEditorStrokes, TextDefaultsClampTheFont)
{
    struct Case {
        double playerFont;
        double textFont;
    };
    for (const Case c : {Case{80, 64}, Case{8, 10}, Case{18, 18}}) {
        SCOPED_TRACE(c.playerFont);
        StrokeHost host(PlayDiagramTool::text);
        double font = c.playerFont;
        host.editor->bindings.playerFontSize = UiBinding<double>::of(font);
        host.click(at(0.3, 0.9));
        ASSERT_EQ(host.step().texts.size(), 1);
        const PlayTextAnnotation& text = host.step().texts.first();
        EXPECT_EQ(text.text, QStringLiteral("Texto"));
        EXPECT_EQ(text.fontSize, c.textFont);
        EXPECT_EQ(text.widthNorm, 0.28);
        EXPECT_EQ(text.heightNorm, 0.1);
        EXPECT_EQ(text.colorHex, host.lineColor);
        EXPECT_EQ(text.alignment, PlayDiagramTextAlignment::leading);
        EXPECT_TRUE(host.editor->showingTextEditor);
        EXPECT_TRUE(host.editor->textEditIsNew);
        host.editor->performUndoRedo(false);
        EXPECT_TRUE(host.step().texts.isEmpty());
    }
    StrokeHost host(PlayDiagramTool::text);
    const PlayTextAnnotation outside = host.editor->newTextAnnotation(QPointF(1.4, -0.2));
    EXPECT_EQ(outside.normX, 1.0);
    EXPECT_EQ(outside.normY, 0.0);
}
