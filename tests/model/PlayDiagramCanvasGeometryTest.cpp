#include "PlayStepTestFixtures.h"

#include "model/PlayDiagramCanvasGeometry.h"
#include "model/PlayDiagramStrokeHandleAnchors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

PlayMovement curved(int n, QPointF from, QPointF to, std::optional<int> player = std::nullopt)
{
    auto movement = testStroke<PlayMovement>(n, player, from, to);
    movement.pathStyle = PlayPathStyle::curved;
    return movement;
}

} // namespace

TEST(PlayDiagramCanvasGeometry, MapsCanvasPointsIntoTheCourtSquare)
{
    struct Row {
        QSizeF canvas;
        QPointF point;
        std::optional<QPointF> expected;
    };
    const Row rows[] = {
        {{800, 600}, {100, 0}, QPointF(0, 0)},
        {{800, 600}, {700, 600}, QPointF(1, 1)},
        {{800, 600}, {400, 300}, QPointF(0.5, 0.5)},
        {{800, 600}, {99.9, 300}, std::nullopt},
        {{800, 600}, {400, 600.5}, std::nullopt},
        {{600, 800}, {300, 50}, std::nullopt},
        {{600, 800}, {300, 400}, QPointF(0.5, 0.5)},
        {{800, 600}, {kNaN, 300}, std::nullopt},
        {{0, 600}, {0, 0}, std::nullopt},
        {{-5, -5}, {0, 0}, std::nullopt},
    };
    for (const Row& row : rows) {
        const auto mapped = normalizedCourtPoint(row.point, row.canvas);
        ASSERT_EQ(mapped.has_value(), row.expected.has_value()) << row.point.x();
        if (row.expected)
            expectPoint(mapped, *row.expected);
    }
}

TEST(PlayDiagramCanvasGeometry, PointToSegmentDistance)
{
    EXPECT_DOUBLE_EQ(distanceFromPointToSegment({5, 3}, {0, 0}, {10, 0}), 3);
    EXPECT_DOUBLE_EQ(distanceFromPointToSegment({-3, 4}, {0, 0}, {10, 0}), 5);
    EXPECT_DOUBLE_EQ(distanceFromPointToSegment({3, 4}, {0, 0}, {0, 0}), 5);
}

TEST(PlayDiagramCanvasGeometry, BendHandleOfStrokes)
{
    PlayStep step = PlayStep::makeEmpty();
    step.movements = {curved(1, {0.2, 0.5}, {0.8, 0.5}), curved(2, {0.5, 0.5}, {0.5, 0.6}),
                      testStroke<PlayMovement>(3, std::nullopt, {0.2, 0.2}, {0.6, 0.4})};
    step.movements[2].pathStyle = PlayPathStyle::angled;
    const QSizeF canvas(800, 600);
    expectPoint(strokeCurveMidpoint(PlayDiagramSelection::movement(testId(1)), step, canvas),
                {400, 372});
    const auto square = PlayDiagramCourtSquare::inSpace(canvas);
    expectPoint(strokeCurveMidpoint(PlayDiagramSelection::movement(testId(2)), step, canvas),
                square.canvasPoint(0.465, 0.55));
    expectPoint(strokeCurveMidpoint(PlayDiagramSelection::movement(testId(3)), step, canvas),
                square.canvasPoint(0.6, 0.2));
    // Straight strokes have no bend handle whatever they store; only-x stored uses the default.
    step.movements[2].pathStyle = PlayPathStyle::straight;
    step.movements[2].midNormX = 0.1;
    step.movements[2].midNormY = 0.1;
    EXPECT_FALSE(strokeCurveMidpoint(PlayDiagramSelection::movement(testId(3)), step, canvas));
    step.movements[0].midNormX = 0.3;
    expectPoint(strokeCurveMidpoint(PlayDiagramSelection::movement(testId(1)), step, canvas),
                {400, 372});
    EXPECT_FALSE(strokeCurveMidpoint(PlayDiagramSelection::pass(testId(1)), step, canvas));
}

TEST(PlayDiagramStrokeHandleAnchors, WorkedExampleOfAnAnchoredMovement)
{
    PlayStep step = PlayStep::makeEmpty();
    PlayPlayer four = testPlayer(4, 0.5, 0.5);
    four.label = QStringLiteral("4");
    step.players = {four};
    step.movements = {testStroke<PlayMovement>(10, 4, {0, 0}, {0.9, 0.5})};
    const auto anchors = PlayDiagramStrokeHandleAnchors::forSelection(
        PlayDiagramSelection::movement(testId(10)), step, 100, 100, 15, 1);
    expectPoint(anchors.start, {60.0625, 50});
    expectPoint(anchors.end, {90, 50});
    expectPoint(anchors.originMenu, {60.0625, 72});
    EXPECT_FALSE(anchors.mid);
    EXPECT_FALSE(anchors.bar);

    // A player missing from the step trims nothing; a canvas of 1 point has no handles.
    step.players.clear();
    expectPoint(PlayDiagramStrokeHandleAnchors::forSelection(
                    PlayDiagramSelection::movement(testId(10)), step, 100, 100, 15, 1)
                    .start,
                {0, 0});
    EXPECT_EQ(PlayDiagramStrokeHandleAnchors::forSelection(
                  PlayDiagramSelection::movement(testId(10)), step, 1, 100, 15, 1),
              PlayDiagramStrokeHandleAnchors{});
}

TEST(PlayDiagramStrokeHandleAnchors, ScreenBarAndShortStrokes)
{
    PlayStep step = PlayStep::makeEmpty();
    step.screens = {testStroke<PlayScreen>(11, std::nullopt, {0.2, 0.5}, {0.6, 0.5})};
    const auto select = PlayDiagramSelection::screen(testId(11));
    auto anchors = PlayDiagramStrokeHandleAnchors::forSelection(select, step, 100, 100, 15, 1);
    expectPoint(anchors.bar, {60, 61});
    step.screens[0].barAngle = 0;
    anchors = PlayDiagramStrokeHandleAnchors::forSelection(select, step, 100, 100, 15, 1);
    expectPoint(anchors.bar, {71, 50});
    // A zero-length stroke: the menu sits up and to the right of the start.
    step.screens[0].toNormX = 0.2;
    anchors = PlayDiagramStrokeHandleAnchors::forSelection(select, step, 100, 100, 15, 1);
    expectPoint(anchors.originMenu, {42, 28});
}

TEST(PlayStepHitTest, PriorityAndTolerances)
{
    const QSizeF canvas(800, 600); // square 600 at x 100
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.5, 0.5), testPlayer(2, 0.5, 0.5)};
    // Of two players on one spot the later one is found; 22 points hits, 22.5 does not.
    EXPECT_EQ(step.hitTest({400, 300}, canvas), PlayDiagramSelection::player(testId(2)));
    EXPECT_EQ(step.hitTest({422, 300}, canvas), PlayDiagramSelection::player(testId(2)));
    EXPECT_FALSE(step.hitTest({422.5, 300}, canvas));

    // Hand-off radius: 22.8 on a 600 square, 20 on a 400 one.
    PlayStep handoffs = PlayStep::makeEmpty();
    handoffs.handoffs = {PlayHandoff{testId(5), 0.5, 0.5, testId(1), testId(2), {}}};
    EXPECT_TRUE(handoffs.hitTest({400 + 22.79, 300}, canvas));
    EXPECT_FALSE(handoffs.hitTest({400 + 22.9, 300}, canvas));
    EXPECT_TRUE(handoffs.hitTest({200 + 19.99, 200}, QSizeF(400, 400)));
    EXPECT_FALSE(handoffs.hitTest({200 + 20.1, 200}, QSizeF(400, 400)));

    // A tiny text still has a 24-point box from its corner, and lies over players.
    PlayTextAnnotation text;
    text.id = testId(7);
    text.text = QStringLiteral(".");
    text.fontSize = 1;
    text.normX = 0.5;
    text.normY = 0.5;
    text.widthNorm = 0.01;
    text.heightNorm = 0.01;
    step.texts = {text};
    EXPECT_EQ(step.hitTest({423.9, 323.9}, canvas), PlayDiagramSelection::text(testId(7)));
    EXPECT_EQ(step.hitTest({400, 300}, canvas), PlayDiagramSelection::text(testId(7)));
    EXPECT_EQ(step.hitTest({424, 300}, canvas), std::nullopt); // right edge is outside
    EXPECT_FALSE(PlayStep::makeEmpty().hitTest({400, 300}, canvas));
}

TEST(PlayStepHitTest, ZonesAndStrokeBodies)
{
    const QSizeF canvas(100, 100);
    PlayStep step = PlayStep::makeEmpty();
    PlayZone circle;
    circle.id = testId(30);
    circle.kind = PlayZoneKind::circle;
    circle.vertices = {{0.3, 0.4}, {0.7, 0.4}, {0.7, 0.6}, {0.3, 0.6}};
    step.zones = {circle};
    EXPECT_TRUE(step.hitTest({50, 59.9}, canvas));
    EXPECT_FALSE(step.hitTest({69, 50}, canvas)); // radius 0.1: the circle, not the box
    step.zones[0].kind = PlayZoneKind::oval;
    EXPECT_TRUE(step.hitTest({69, 50}, canvas));
    // Outside the court square, beside it, no zone is found.
    step.zones[0].vertices = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    step.zones[0].kind = PlayZoneKind::rectangle;
    EXPECT_EQ(step.hitTest({150, 50}, QSizeF(300, 100)), PlayDiagramSelection::zone(testId(30)));
    EXPECT_FALSE(step.hitTest({210, 50}, QSizeF(300, 100)));
    step.zones.clear();

    // Bodies: screen 13 points, movement 11; the nearer one wins.
    const QSizeF big(1000, 1000);
    step.movements = {testStroke<PlayMovement>(10, std::nullopt, {0.1, 0.5}, {0.9, 0.5})};
    step.screens = {testStroke<PlayScreen>(11, std::nullopt, {0.1, 0.5225}, {0.9, 0.5225})};
    EXPECT_EQ(step.hitTest({500, 510.5}, big), PlayDiagramSelection::movement(testId(10)));
    step.movements.clear();
    EXPECT_EQ(step.hitTest({500, 510.5}, big), PlayDiagramSelection::screen(testId(11)));
    step.screens.clear();
    step.movements = {testStroke<PlayMovement>(10, std::nullopt, {0.1, 0.5}, {0.9, 0.5})};
    EXPECT_FALSE(step.hitTest({500, 512}, big));
    // A press near a stroke's end finds it before another stroke's body nearer by.
    step.passes = {testPass(20, std::nullopt, std::nullopt, {0.902, 0.1}, {0.902, 0.9})};
    EXPECT_EQ(step.hitTest({900, 512}, big), PlayDiagramSelection::movement(testId(10)));
    EXPECT_EQ(step.hitTest({900, 530}, big), PlayDiagramSelection::pass(testId(20)));
}

TEST(PlayStepMarquee, CatchRules)
{
    const QSizeF canvas(1000, 1000);
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.5, 0.5)};
    step.handoffs = {PlayHandoff{testId(5), 0.2, 0.2, testId(1), testId(1), {}}};
    step.movements = {testStroke<PlayMovement>(10, std::nullopt, {0.1, 0.1}, {0.9, 0.9})};
    // Thin rectangles catch nothing.
    EXPECT_TRUE(step.marqueeSelection(QRectF(0, 0, 300, 1), canvas).isEmpty());
    // A player 2 points outside is not caught.
    EXPECT_FALSE(step.marqueeSelection(QRectF(502, 400, 50, 200), canvas)
                     .contains(PlayDiagramSelection::player(testId(1))));
    // A hand-off 25 points outside is caught, 27 not.
    const auto handoff = PlayDiagramSelection::handoff(testId(5));
    EXPECT_TRUE(step.marqueeSelection(QRectF(225, 150, 50, 100), canvas).contains(handoff));
    EXPECT_FALSE(step.marqueeSelection(QRectF(227, 150, 50, 100), canvas).contains(handoff));
    // A small rectangle across the middle of a long diagonal stroke catches it.
    EXPECT_TRUE(step.marqueeSelection(QRectF(600, 350, 20, 20), canvas)
                    .contains(PlayDiagramSelection::movement(testId(10))));
    EXPECT_FALSE(step.marqueeSelection(QRectF(20, 950, 20, 20), canvas)
                     .contains(PlayDiagramSelection::movement(testId(10))));
}
