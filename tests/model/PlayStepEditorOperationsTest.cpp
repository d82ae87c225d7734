#include "PlayStepTestFixtures.h"

#include "model/PlayDiagramCanvasGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kClearance = 0.07090909090909092;

PlayTextAnnotation textBox(int n, double x, double y, double w, double h, double fontSize = 20)
{
    PlayTextAnnotation text;
    text.id = testId(n);
    text.normX = x;
    text.normY = y;
    text.widthNorm = w;
    text.heightNorm = h;
    text.fontSize = fontSize;
    return text;
}

} // namespace

TEST(PlayStepElements, ResizeTextBoxFromEachCorner)
{
    struct Row {
        const char* name;
        PlayTextAnnotation box;
        PlayTextResizeCorner corner;
        QPointF pointer;
        double x, y, w, h;
    };
    const Row rows[] = {
        {"top-left past the right edge",
         textBox(1, 0.2, 0.2, 0.3, 0.2),
         PlayTextResizeCorner::topLeft,
         {0.9, 0.3},
         0.42,
         0.3,
         0.08,
         0.1},
        {"top-left below the bottom",
         textBox(1, 0.2, 0.2, 0.3, 0.2),
         PlayTextResizeCorner::topLeft,
         {0.1, 0.9},
         0.1,
         0.36,
         0.4,
         0.04},
        {"bottom-right clamps the pointer",
         textBox(1, 0.5, 0.5, 0.1, 0.1),
         PlayTextResizeCorner::bottomRight,
         {1.2, 1.2},
         0.5,
         0.5,
         0.5,
         0.5},
        {"wider than 0.9 moves the fixed edge",
         textBox(1, 0.85, 0.2, 0.1, 0.1),
         PlayTextResizeCorner::topLeft,
         {-0.8, 0.2},
         0.0,
         0.2,
         0.9,
         0.1},
        {"right corner wider than 0.9",
         textBox(1, 0.05, 0.2, 0.1, 0.1),
         PlayTextResizeCorner::bottomRight,
         {1.0, 0.3},
         0.05,
         0.2,
         0.9,
         0.1},
    };
    for (const Row& row : rows) {
        PlayStep step = PlayStep::makeEmpty();
        step.texts = {row.box};
        step.resizeTextAnnotation(testId(1), row.corner, std::nullopt, row.pointer.x(),
                                  row.pointer.y());
        const PlayTextAnnotation& t = step.texts[0];
        EXPECT_NEAR(t.normX, row.x, 1e-12) << row.name;
        EXPECT_NEAR(t.normY, row.y, 1e-12) << row.name;
        EXPECT_NEAR(t.widthNorm, row.w, 1e-12) << row.name;
        EXPECT_NEAR(t.heightNorm, row.h, 1e-12) << row.name;
        EXPECT_EQ(t.fontSize, 20) << row.name; // no baseline: the font stays
    }
}

TEST(PlayStepElements, FontFollowsTheBoxFromTheBaseline)
{
    const PlayTextAnnotation baseline = textBox(1, 0, 0, 0.2, 0.1, 20);
    const std::pair<QPointF, double> rows[] = {
        {{0.4, 0.2}, 40}, {{0.08, 0.04}, 10}, {{0.9, 0.45}, 64}};
    for (const auto& [corner, font] : rows) {
        PlayStep step = PlayStep::makeEmpty();
        step.texts = {baseline};
        step.resizeTextAnnotation(testId(1), PlayTextResizeCorner::bottomRight, baseline,
                                  corner.x(), corner.y());
        EXPECT_NEAR(step.texts[0].fontSize, font, 1e-9) << corner.x();
    }
}

TEST(PlayStepElements, RemovingAPlayerTakesWhatDependsOnHim)
{
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.2, 0.2, true), testPlayer(2, 0.6, 0.6)};
    step.movements = {testStroke<PlayMovement>(10, 1, {}, {0.4, 0.4})};
    step.screens = {
        testStroke<PlayScreen>(11, 2, {}, {0.5, 0.5}, PlayDiagramStrokeLink::movement(testId(10)))};
    step.dribbles = {testStroke<PlayDribble>(12, 2, {}, {0.7, 0.7})};
    step.passes = {testPass(20, 1, 2), testPass(21, 2, std::nullopt)};
    step.handoffs = {PlayHandoff{testId(30), 0.4, 0.4, testId(2), testId(1), {}}};
    step.removeElement(PlayDiagramSelection::player(testId(1)));
    EXPECT_EQ(step.players.size(), 1);
    EXPECT_TRUE(step.movements.isEmpty());
    EXPECT_TRUE(step.screens.isEmpty()); // continued a removed stroke
    EXPECT_EQ(step.dribbles.size(), 1);
    ASSERT_EQ(step.passes.size(), 1);
    EXPECT_EQ(step.passes[0].id, testId(21));
    EXPECT_TRUE(step.handoffs.isEmpty());
    const PlayStep once = step;
    step.removeElement(PlayDiagramSelection::player(testId(1)));
    EXPECT_EQ(step, once);

    // A removed movement leaves the link of the screen after it as it was.
    PlayStep chain = PlayStep::makeEmpty();
    chain.movements = {testStroke<PlayMovement>(10, std::nullopt, {}, {0.4, 0.4})};
    chain.screens = {testStroke<PlayScreen>(11, std::nullopt, {0.1, 0.1}, {0.5, 0.5},
                                            PlayDiagramStrokeLink::movement(testId(10)))};
    chain.removeElement(PlayDiagramSelection::movement(testId(10)));
    EXPECT_EQ(chain.screens[0].continuesFrom, PlayDiagramStrokeLink::movement(testId(10)));
}

TEST(PlayStepElements, ChainableStrokeEnds)
{
    const QSizeF canvas(800, 600);
    PlayStep step = PlayStep::makeEmpty();
    step.movements = {testStroke<PlayMovement>(10, std::nullopt, {}, {0.5, 0.5})};
    const auto found = step.chainableStrokeEnd({410, 300}, canvas);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->link, PlayDiagramStrokeLink::movement(testId(10)));
    EXPECT_EQ(found->endPoint, QPointF(400, 300));
    EXPECT_TRUE(step.chainableStrokeEnd({424, 300}, canvas));
    EXPECT_FALSE(step.chainableStrokeEnd({424.01, 300}, canvas));
    EXPECT_FALSE(step.chainableStrokeEnd({400, 300}, QSizeF(0, 600)));
    // A dribble at the same distance loses to the movement; a continued end is not offered.
    step.dribbles = {testStroke<PlayDribble>(12, std::nullopt, {}, {0.5, 0.5})};
    EXPECT_EQ(step.chainableStrokeEnd({410, 300}, canvas)->link.kind,
              PlayDiagramStrokeLinkKind::movement);
    step.screens = {testStroke<PlayScreen>(11, std::nullopt, {}, {0.6, 0.6},
                                           PlayDiagramStrokeLink::movement(testId(10)))};
    EXPECT_EQ(step.chainableStrokeEnd({410, 300}, canvas)->link,
              PlayDiagramStrokeLink::dribble(testId(12)));
}

TEST(PlayStepStrokeEnds, StartSnapsToTheNearestPlayer)
{
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.5, 0.5), testPlayer(2, 0.2, 0.8)};
    step.movements = {testStroke<PlayMovement>(10, std::nullopt, {0.1, 0.1}, {0.9, 0.1})};
    const auto movement = PlayDiagramSelection::movement(testId(10));
    step.moveStrokeStart(movement, 0.57, 0.5);
    EXPECT_EQ(step.movements[0].playerId, testId(1));
    EXPECT_EQ(step.movements[0].storedStart(), QPointF(0.5, 0.5));
    step.moveStrokeStart(movement, 0.5701, 0.5);
    EXPECT_FALSE(step.movements[0].playerId);
    EXPECT_EQ(step.movements[0].storedStart(), QPointF(0.5701, 0.5));
    // A pass never starts at its own receiver.
    step.passes = {testPass(20, 2, 1, {0.2, 0.8}, {0.5, 0.5})};
    step.moveStrokeStart(PlayDiagramSelection::pass(testId(20)), 0.5, 0.5);
    EXPECT_FALSE(step.passes[0].fromPlayerId);
    EXPECT_EQ(step.passes[0].storedStart(), QPointF(0.5, 0.5));
    // Not-a-number pointers change nothing.
    const PlayStep before = step;
    step.moveStrokeStart(movement, std::nan(""), 0.5);
    step.moveStrokeEnd(movement, 0.5, std::nan(""));
    EXPECT_EQ(step, before);
}

TEST(PlayStepStrokeEnds, EndStaysOffOtherTokens)
{
    struct Row {
        const char* name;
        QPointF start;
        std::optional<int> owner;
        QPointF drop;
        QPointF expected;
    };
    const Row rows[] = {
        {"rim facing the start",
         {0.2, 0.5},
         std::nullopt,
         {0.52, 0.51},
         {0.42909090909090908, 0.5}},
        {"start inside the token", {0.45, 0.5}, std::nullopt, {0.52, 0.51}, {0.45, 0.5}},
        {"own token is allowed", {0.5, 0.5}, 1, {0.52, 0.51}, {0.52, 0.51}},
        {"start and end on the centre",
         {0.5, 0.5},
         std::nullopt,
         {0.5, 0.5},
         {0.5 + kClearance, 0.5}},
    };
    for (const Row& row : rows) {
        PlayStep step = PlayStep::makeEmpty();
        step.players = {testPlayer(1, 0.5, 0.5)};
        step.movements = {testStroke<PlayMovement>(10, row.owner, row.start, {0.9, 0.9})};
        step.moveStrokeEnd(PlayDiagramSelection::movement(testId(10)), row.drop.x(), row.drop.y());
        EXPECT_NEAR(step.movements[0].toNormX, row.expected.x(), 1e-12) << row.name;
        EXPECT_NEAR(step.movements[0].toNormY, row.expected.y(), 1e-12) << row.name;
    }
}

TEST(PlayStepStrokeEnds, PassReceiverAndTargets)
{
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.2, 0.2), testPlayer(2, 0.5, 0.5), testPlayer(3, 0.25, 0.2)};
    step.movements = {testStroke<PlayMovement>(10, 2, {}, {0.6, 0.7})};
    step.passes = {testPass(20, 1, std::nullopt, {0.2, 0.2}, {0.9, 0.9})};
    const auto pass = PlayDiagramSelection::pass(testId(20));
    step.moveStrokeEnd(pass, 0.58, 0.5);
    EXPECT_EQ(step.passes[0].toPlayerId, testId(2));
    EXPECT_EQ(step.passes[0].storedEnd(), QPointF(0.58, 0.5));
    // The passer nearest: no receiver even with another player 0.05 away.
    step.moveStrokeEnd(pass, 0.2, 0.2);
    EXPECT_FALSE(step.passes[0].toPlayerId);
    // A target is placed where he ends the step; his own passer or a stranger changes nothing.
    step.setPassTarget(testId(20), testId(2));
    EXPECT_EQ(step.passes[0].toPlayerId, testId(2));
    EXPECT_EQ(step.passes[0].storedEnd(), QPointF(0.6, 0.7));
    const PlayStep before = step;
    step.setPassTarget(testId(20), testId(1));
    step.setPassTarget(testId(20), testId(99));
    EXPECT_EQ(step, before);
}

TEST(PlayStepStrokeEnds, BarAngleAnchorAndDetach)
{
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.3, 0.4)};
    step.screens = {testStroke<PlayScreen>(11, std::nullopt, {}, {0.5, 0.5})};
    step.setScreenBarAngle(testId(11), 0.6, 0.5);
    EXPECT_DOUBLE_EQ(*step.screens[0].barAngle, 0);
    step.setScreenBarAngle(testId(11), 0.5, 0.6);
    EXPECT_DOUBLE_EQ(*step.screens[0].barAngle, std::numbers::pi / 2);

    step.movements = {testStroke<PlayMovement>(10, 1, {0, 0}, {0.8, 0.8})};
    const auto movement = PlayDiagramSelection::movement(testId(10));
    EXPECT_EQ(step.strokeStartPlayerId(movement), testId(1));
    step.detachStrokeStart(movement);
    EXPECT_FALSE(step.movements[0].playerId);
    EXPECT_EQ(step.movements[0].storedStart(), QPointF(0.3, 0.4));
    step.anchorStrokeStart(movement, testId(1));
    EXPECT_EQ(step.movements[0].playerId, testId(1));
    step.moveStrokeMidpoint(movement, 1.4, -0.2); // stored unclamped
    EXPECT_EQ(step.movements[0].middlePoint(), QPointF(1.4, -0.2));
}

TEST(PlayStepMoveSnapshot, SqueezedGroupRegainsItsShape)
{
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.8, 0.5), testPlayer(2, 0.9, 0.5)};
    step.movements = {testStroke<PlayMovement>(10, std::nullopt, {0.7, 0.3}, {0.95, 0.3})};
    step.movements[0].midNormX = 0.8;
    step.movements[0].midNormY = 0.2;
    QSet<PlayDiagramSelection> selection{PlayDiagramSelection::player(testId(1)),
                                         PlayDiagramSelection::player(testId(2)),
                                         PlayDiagramSelection::movement(testId(10))};
    const PlayStep original = step;
    const auto snapshot = step.makeMoveSnapshot(selection);
    step.applyMoveSnapshot(snapshot, {0.15, 0});
    EXPECT_DOUBLE_EQ(step.players[0].normX, 0.95);
    EXPECT_DOUBLE_EQ(step.players[1].normX, 1.0); // squeezed at the edge
    EXPECT_DOUBLE_EQ(step.movements[0].toNormX, 1.0);
    step.applyMoveSnapshot(snapshot, {0, 0});
    EXPECT_EQ(step, original);
}

TEST(PlayStepMoveSnapshot, AttachedPlayersAndSeparation)
{
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.2, 0.2), testPlayer(2, 0.6, 0.2), testPlayer(3, 0.5, 0.5)};
    step.passes = {testPass(20, 1, 2, {0.2, 0.2}, {0.6, 0.2})};
    auto snapshot = step.makeMoveSnapshot({PlayDiagramSelection::pass(testId(20))});
    EXPECT_EQ(snapshot.players.size(), 2);
    step.applyMoveSnapshot(snapshot, {0, 0.1});
    EXPECT_DOUBLE_EQ(step.players[0].normY, 0.3);
    EXPECT_DOUBLE_EQ(step.players[1].normY, 0.3);

    // A player dropped on one that stays is placed the clearance to its right; one near it
    // stops at the clearance on the line from it.
    PlayStep pair = PlayStep::makeEmpty();
    pair.players = {testPlayer(1, 0.2, 0.5), testPlayer(2, 0.5, 0.5)};
    snapshot = pair.makeMoveSnapshot({PlayDiagramSelection::player(testId(1))});
    pair.applyMoveSnapshot(snapshot, {0.3, 0});
    EXPECT_NEAR(pair.players[0].normX, 0.5 + kClearance, 1e-12);
    pair.applyMoveSnapshot(snapshot, {0.26, 0});
    EXPECT_NEAR(pair.players[0].normX, 0.5 - kClearance, 1e-12);
    // Deleted elements are skipped; an empty selection moves nothing.
    pair.players.removeFirst();
    const PlayStep before = pair;
    pair.applyMoveSnapshot(snapshot, {0.1, 0.1});
    pair.applyMoveSnapshot(pair.makeMoveSnapshot({}), {0.1, 0.1});
    EXPECT_EQ(pair, before);
}

TEST(PlayStepStrokeConversion, ConversionTable)
{
    PlayStep base = PlayStep::makeEmpty();
    base.players = {testPlayer(1, 0.2, 0.2), testPlayer(2, 0.6, 0.62)};
    auto run = testStroke<PlayMovement>(10, 1, {0, 0}, {0.6, 0.6});
    run.pathStyle = PlayPathStyle::curved;
    run.midNormX = 0.5;
    run.midNormY = 0.3;
    run.colorHex = QStringLiteral("#FF0000");
    base.movements = {run, testStroke<PlayMovement>(13, 1, {}, {0.9, 0.1})};
    base.dribbles = {testStroke<PlayDribble>(12, 1, {}, {0.1, 0.9})};
    base.screens = {testStroke<PlayScreen>(11, 1, {}, {0.3, 0.9})};
    base.screens[0].barAngle = 1.0;

    // Into a screen: the player's other strokes all go.
    PlayStep step = base;
    EXPECT_EQ(step.convertStroke(PlayDiagramSelection::movement(testId(10)),
                                 PlayDiagramStrokeKind::screen),
              PlayDiagramSelection::screen(testId(10)));
    ASSERT_EQ(step.screens.size(), 1);
    EXPECT_TRUE(step.movements.isEmpty());
    EXPECT_TRUE(step.dribbles.isEmpty());
    EXPECT_EQ(step.screens[0].storedStart(), QPointF(0.2, 0.2));
    EXPECT_EQ(step.screens[0].colorHex, QStringLiteral("#FF0000"));
    EXPECT_FALSE(step.screens[0].barAngle);

    // Into a dribble: the screens stay.
    step = base;
    step.convertStroke(PlayDiagramSelection::movement(testId(10)), PlayDiagramStrokeKind::dribble);
    EXPECT_EQ(step.screens.size(), 1);
    EXPECT_TRUE(step.movements.isEmpty());
    ASSERT_EQ(step.dribbles.size(), 1);
    EXPECT_EQ(step.dribbles[0].middlePoint(), QPointF(0.5, 0.3));

    // Into a pass and back: straight, no mid point; receiver the player near the end.
    step = base;
    step.convertStroke(PlayDiagramSelection::movement(testId(10)), PlayDiagramStrokeKind::pass);
    ASSERT_EQ(step.passes.size(), 1);
    EXPECT_EQ(step.passes[0].fromPlayerId, testId(1));
    EXPECT_EQ(step.passes[0].toPlayerId, testId(2));
    step.convertStroke(PlayDiagramSelection::pass(testId(10)), PlayDiagramStrokeKind::movement);
    const PlayMovement& back = step.movements.last();
    EXPECT_EQ(back.pathStyle, PlayPathStyle::straight);
    EXPECT_FALSE(back.middlePoint());
    EXPECT_EQ(back.playerId, testId(1));

    // Players, hand-offs and missing strokes are not converted.
    step = base;
    EXPECT_FALSE(
        step.convertStroke(PlayDiagramSelection::player(testId(1)), PlayDiagramStrokeKind::pass));
    EXPECT_FALSE(step.convertStroke(PlayDiagramSelection::movement(testId(99)),
                                    PlayDiagramStrokeKind::pass));
    EXPECT_EQ(step, base);
}

TEST(PlayStepStrokeConversion, FollowersKeepTheirLink)
{
    // A free run continued by a screen of another player.
    PlayStep base = PlayStep::makeEmpty();
    base.players = {testPlayer(1, 0.2, 0.2), testPlayer(2, 0.8, 0.8)};
    base.movements = {testStroke<PlayMovement>(10, std::nullopt, {0.2, 0.3}, {0.5, 0.5})};
    base.screens = {testStroke<PlayScreen>(11, 2, {0.9, 0.9}, {0.6, 0.4},
                                           PlayDiagramStrokeLink::movement(testId(10)))};
    PlayStep step = base;
    step.convertStroke(PlayDiagramSelection::movement(testId(10)), PlayDiagramStrokeKind::dribble);
    EXPECT_EQ(step.screens[0].continuesFrom, PlayDiagramStrokeLink::dribble(testId(10)));
    EXPECT_EQ(step.resolvedScreenStart(step.screens[0]), QPointF(0.5, 0.5));

    // A pass cannot be continued: the follower is freed where it is drawn, link and anchor
    // dropped, so it does not jump to its player.
    step = base;
    step.convertStroke(PlayDiagramSelection::movement(testId(10)), PlayDiagramStrokeKind::pass);
    EXPECT_FALSE(step.screens[0].continuesFrom);
    EXPECT_FALSE(step.screens[0].playerId);
    EXPECT_EQ(step.screens[0].storedStart(), QPointF(0.5, 0.5));
    EXPECT_EQ(step.resolvedScreenStart(step.screens[0]), QPointF(0.5, 0.5));
}

TEST(PlayStepStrokeConversion, NearestPlayerWithinReach)
{
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.25, 0.5), testPlayer(2, 0.25, 0.5), testPlayer(3, 0.1, 0.1)};
    EXPECT_EQ(step.nearestPlayerId({0.31, 0.5}, std::nullopt), testId(1));
    EXPECT_FALSE(step.nearestPlayerId({0.31, 0.5}, testId(1)));
    EXPECT_FALSE(step.nearestPlayerId({0.3101, 0.5}, std::nullopt));
    EXPECT_FALSE(PlayStep::makeEmpty().nearestPlayerId({0.5, 0.5}, std::nullopt));
}

TEST(PlayStepElements, AllSelectionsAndColours)
{
    PlayStep step = PlayStep::makeEmpty();
    EXPECT_TRUE(step.allElementSelections().isEmpty());
    PlayZone zone;
    zone.id = testId(30);
    zone.opacity = 0.4;
    step.zones = {zone};
    step.players = {testPlayer(1, 0.5, 0.5)};
    EXPECT_EQ(step.allElementSelections(),
              (QSet<PlayDiagramSelection>{PlayDiagramSelection::zone(testId(30)),
                                          PlayDiagramSelection::player(testId(1))}));
    step.setElementColor(QStringLiteral("#00FF00"), PlayDiagramSelection::zone(testId(30)));
    EXPECT_EQ(step.zones[0].colorHex, QStringLiteral("#00FF00"));
    EXPECT_EQ(step.zones[0].opacity, 0.4);
}
