#include "model/PlayStepDrawing.h"

#include "model/PlayStepTestFixtures.h"
#include "model/StrokeIds.h"

#include <gtest/gtest.h>

namespace {

constexpr double r = kDrawnStrokePlayerRadius;

// Player 1 at (0.2, 0.5) runs 10 then 11 (chained), dribbles 12 and screens 13; player 2 stands
// at (0.6, 0.5); player 3 at (0.8, 0.8) runs 14.
PlayStep routesStep()
{
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.2, 0.5), testPlayer(2, 0.6, 0.5), testPlayer(3, 0.8, 0.8)};
    step.movements = {testStroke<PlayMovement>(10, 1, {0.2, 0.5}, {0.3, 0.3}),
                      testStroke<PlayMovement>(11, std::nullopt, {}, {0.4, 0.2},
                                               PlayDiagramStrokeLink::movement(testId(10))),
                      testStroke<PlayMovement>(14, 3, {0.8, 0.8}, {0.9, 0.9})};
    step.dribbles = {testStroke<PlayDribble>(12, 1, {0.2, 0.5}, {0.1, 0.1})};
    step.screens = {testStroke<PlayScreen>(13, 1, {0.2, 0.5}, {0.2, 0.9})};
    return step;
}

template <class Stroke> Stroke draft(int n, std::optional<int> player, QPointF from, QPointF to)
{
    return testStroke<Stroke>(n, player, from, to);
}

} // namespace

TEST(PlayStepDrawing, ShapeIsCurvedFromTheCurvatureThresholdOn)
{
    struct Case {
        const char* name;
        QPointF end;
        QList<QPointF> samples;
        PlayPathStyle style;
        std::optional<QPointF> mid;
    };
    const QPointF start(0.2, 0.5);
    const Case cases[] = {
        {"no samples", {0.6, 0.5}, {}, PlayPathStyle::straight, std::nullopt},
        {"just under", {0.6, 0.5}, {{0.4, 0.5219}}, PlayPathStyle::straight, std::nullopt},
        {"at threshold", {0.6, 0.5}, {{0.4, 0.5225}}, PlayPathStyle::curved, QPointF(0.4, 0.5225)},
        {"farthest wins", {0.6, 0.5}, {{0.3, 0.47}, {0.4, 0.44}}, PlayPathStyle::curved,
         QPointF(0.4, 0.44)},
        // Beyond the chord's end the distance is to the end point.
        {"past the end", {0.6, 0.5}, {{0.7, 0.5}}, PlayPathStyle::curved, QPointF(0.7, 0.5)},
        {"tiny chord", {0.2015, 0.5}, {{0.3, 0.9}}, PlayPathStyle::straight, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayDrawnStrokeShape shape = drawnStrokeShape(start, c.end, c.samples);
        EXPECT_EQ(shape.pathStyle, c.style);
        EXPECT_EQ(shape.mid, c.mid);
    }
    // Equally far (0.125 each side, exact in binary): the earlier sample.
    const PlayDrawnStrokeShape tie =
        drawnStrokeShape({0.25, 0.5}, {0.75, 0.5}, {{0.375, 0.375}, {0.5, 0.625}});
    EXPECT_EQ(tie.mid, QPointF(0.375, 0.375));
}

TEST(PlayStepDrawing, EndClearanceKeepsEndsOutOfOtherTokens)
{
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.2, 0.5), testPlayer(2, 0.6, 0.5), testPlayer(3, 0.97, 0.2)};
    struct Case {
        const char* name;
        QPointF end;
        QPointF start;
        std::optional<int> skipped;
        QPointF expected;
    };
    const Case cases[] = {
        {"outside every token", {0.4, 0.3}, {0.2, 0.5}, 1, {0.4, 0.3}},
        {"own token skipped", {0.21, 0.5}, {0.2, 0.5}, 1, {0.21, 0.5}},
        {"own token not skipped without owner", {0.21, 0.5}, {0.2, 0.5}, std::nullopt,
         {0.2 + r, 0.5}},
        {"inside another: rim facing the start", {0.61, 0.52}, {0.2, 0.5}, 1, {0.6 - r, 0.5}},
        {"start inside the same token", {0.61, 0.5}, {0.58, 0.5}, std::nullopt, {0.58, 0.5}},
        {"start on the centre, end on it", {0.97, 0.2}, {0.97, 0.2}, std::nullopt, {1.0, 0.2}},
        {"start on the centre, end beside", {0.6, 0.52}, {0.6, 0.5}, std::nullopt,
         {0.6, 0.5 + r}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto skipped = c.skipped ? std::optional<QUuid>(testId(*c.skipped)) : std::nullopt;
        const QPointF end = drawnStrokeEndClearance(step, c.end, c.start, skipped);
        EXPECT_NEAR(end.x(), c.expected.x(), 1e-12);
        EXPECT_NEAR(end.y(), c.expected.y(), 1e-12);
    }
}

TEST(PlayStepDrawing, UnchainedStrokesReplaceTheOwnersRoute)
{
    {
        SCOPED_TRACE("movement: movements and dribbles with their chains go, screens stay");
        PlayStep step = routesStep();
        // Pressed on the player's token above him, clear of his screen's path.
        insertDrawnMovement(step, draft<PlayMovement>(20, 1, {0.2, 0.44}, {0.3, 0.8}),
                            std::nullopt, std::nullopt);
        EXPECT_EQ(idsOf(step.movements), (QList<QUuid>{testId(14), testId(20)}));
        EXPECT_TRUE(step.dribbles.isEmpty());
        EXPECT_EQ(idsOf(step.screens), QList<QUuid>{testId(13)});
        // Unchained, it starts at its player's centre.
        EXPECT_EQ(step.movements.last().storedStart(), QPointF(0.2, 0.5));
        EXPECT_FALSE(step.movements.last().continuesFrom);
    }
    {
        SCOPED_TRACE("dribble: the same family");
        PlayStep step = routesStep();
        insertDrawnDribble(step, draft<PlayDribble>(20, 1, {0.2, 0.44}, {0.3, 0.8}), std::nullopt,
                           std::nullopt);
        EXPECT_EQ(idsOf(step.movements), QList<QUuid>{testId(14)});
        EXPECT_EQ(idsOf(step.dribbles), QList<QUuid>{testId(20)});
        EXPECT_EQ(idsOf(step.screens), QList<QUuid>{testId(13)});
    }
    {
        SCOPED_TRACE("screen: screens go too");
        PlayStep step = routesStep();
        insertDrawnScreen(step, draft<PlayScreen>(20, 1, {0.2, 0.5}, {0.3, 0.8}), std::nullopt);
        EXPECT_EQ(idsOf(step.movements), QList<QUuid>{testId(14)});
        EXPECT_TRUE(step.dribbles.isEmpty());
        EXPECT_EQ(idsOf(step.screens), QList<QUuid>{testId(20)});
    }
}

TEST(PlayStepDrawing, ChainedStrokesReplaceOnlyTheFormerContinuation)
{
    {
        SCOPED_TRACE("movement after movement 10: 11 goes");
        PlayStep step = routesStep();
        insertDrawnMovement(step, draft<PlayMovement>(20, 1, {0.3, 0.3}, {0.5, 0.1}),
                            PlayDiagramStrokeLink::movement(testId(10)), std::nullopt);
        EXPECT_EQ(idsOf(step.movements), (QList<QUuid>{testId(10), testId(14), testId(20)}));
        EXPECT_EQ(idsOf(step.dribbles), QList<QUuid>{testId(12)});
        EXPECT_EQ(step.movements.last().continuesFrom, PlayDiagramStrokeLink::movement(testId(10)));
        EXPECT_EQ(step.movements.last().storedStart(), QPointF(0.3, 0.3));
    }
    {
        SCOPED_TRACE("screen with a chain anchor removes none of the player's other strokes");
        PlayStep step = routesStep();
        insertDrawnScreen(step, draft<PlayScreen>(20, 1, {0.4, 0.2}, {0.5, 0.1}),
                          PlayDiagramStrokeLink::movement(testId(11)));
        EXPECT_EQ(step.movements.size(), 3);
        EXPECT_EQ(step.dribbles.size(), 1);
        EXPECT_EQ(idsOf(step.screens), (QList<QUuid>{testId(13), testId(20)}));
        EXPECT_EQ(step.screens.last().continuesFrom, PlayDiagramStrokeLink::movement(testId(11)));
    }
}

TEST(PlayStepDrawing, AStartNearAScreenPathContinuesTheScreen)
{
    PlayStep step = routesStep();
    // Screen 13 runs from (0.2, 0.5) down to (0.2, 0.9); this start lies 0.04 off it.
    insertDrawnDribble(step, draft<PlayDribble>(20, std::nullopt, {0.24, 0.7}, {0.5, 0.7}),
                       std::nullopt, std::nullopt);
    ASSERT_EQ(step.dribbles.last().id, testId(20));
    const PlayDribble& dribble = step.dribbles.last();
    EXPECT_EQ(dribble.continuesFrom, PlayDiagramStrokeLink::screen(testId(13)));
    EXPECT_NEAR(dribble.fromNormX, 0.2, 1e-6);
    EXPECT_NEAR(dribble.fromNormY, 0.7, 1e-6);
    EXPECT_EQ(dribble.playerId, testId(1));
    // Continuing, it replaced nothing of player 1's route.
    EXPECT_EQ(step.dribbles.size(), 2);
    EXPECT_EQ(step.movements.size(), 3);

    PlayStep far = routesStep();
    insertDrawnDribble(far, draft<PlayDribble>(20, std::nullopt, {0.26, 0.7}, {0.5, 0.7}),
                       std::nullopt, std::nullopt);
    EXPECT_FALSE(far.dribbles.last().continuesFrom);
}

TEST(PlayStepDrawing, OwnerlessStrokesTakeThePlayerWithin008)
{
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.3, 0.5), testPlayer(2, 0.5, 0.5)};
    step.movements = {testStroke<PlayMovement>(10, 1, {0.3, 0.5}, {0.3, 0.2})};
    struct Case {
        const char* name;
        QPointF from;
        std::optional<int> owner;
    };
    const Case cases[] = {
        {"within 0.08", {0.36, 0.5}, 1},
        {"beyond 0.08", {0.39, 0.5}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayStep changed = step;
        const PlayMovement finished =
            finishDrawnStroke(changed, draft<PlayMovement>(20, std::nullopt, c.from, {0.9, 0.9}),
                              false);
        EXPECT_EQ(finished.playerId,
                  c.owner ? std::optional<QUuid>(testId(*c.owner)) : std::nullopt);
    }
    // Equally near two players (0.05 from each): the earlier one owns it.
    PlayStep close = PlayStep::makeEmpty();
    close.players = {testPlayer(1, 0.40, 0.5), testPlayer(2, 0.50, 0.5)};
    const PlayMovement tie =
        finishDrawnStroke(close, draft<PlayMovement>(20, std::nullopt, {0.45, 0.5}, {0.9, 0.9}),
                          false);
    EXPECT_EQ(tie.playerId, testId(1));
    EXPECT_EQ(tie.storedStart(), QPointF(0.40, 0.5));

    // Ownerless, it removes nothing.
    PlayStep alone = step;
    insertDrawnMovement(alone, draft<PlayMovement>(20, std::nullopt, {0.8, 0.8}, {0.9, 0.9}),
                        std::nullopt, std::nullopt);
    EXPECT_EQ(alone.movements.size(), 2);
    EXPECT_FALSE(alone.movements.last().playerId);
}
