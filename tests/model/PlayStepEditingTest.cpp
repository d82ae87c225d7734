#include "PlayStepTestFixtures.h"
#include "StrokeIds.h"

#include "model/Play.h"

#include <gtest/gtest.h>

namespace {

using StrokeLink = PlayDiagramStrokeLink;

} // namespace

TEST(PlayStepBall, PassEndsFollowTheirPlayers)
{
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.1, 0.1, true), testPlayer(2, 0.5, 0.5)};
    step.movements = {testStroke<PlayMovement>(10, 1, {}, {0.2, 0.3})};
    const PlayPass pass = testPass(20, 1, 2, {0.9, 0.9}, {0.8, 0.8});
    const auto ends = step.resolvedPassEndpoints(pass);
    EXPECT_EQ(ends.from, QPointF(0.2, 0.3));
    EXPECT_EQ(ends.to, QPointF(0.5, 0.5));
    // A passer who is not on the step: the stored point, even (0, 0).
    const PlayPass stray = testPass(21, 77, std::nullopt, {0, 0}, {0.4, 0.4});
    EXPECT_EQ(step.resolvedPassEndpoints(stray).from, QPointF(0, 0));
    EXPECT_EQ(step.resolvedPassEnd(stray), QPointF(0.4, 0.4));
}

TEST(PlayStepBall, HolderAfterPassesAndHandoffs)
{
    struct Row {
        const char* name;
        QList<PlayPass> passes;
        QList<PlayHandoff> handoffs;
        std::optional<QUuid> expected;
    };
    const PlayHandoff handoff45{testId(30), 0.5, 0.5, testId(4), testId(5), {}};
    const Row rows[] = {
        {"no passes", {}, {}, testId(1)},
        {"A to B then B to C", {testPass(20, 1, 2), testPass(21, 2, 3)}, {}, testId(3)},
        {"A to a free point", {testPass(20, 1, std::nullopt)}, {}, std::nullopt},
        {"a non-holder's pass still gives the ball", {testPass(20, 3, 2)}, {}, testId(2)},
        {"hand-offs come after passes", {testPass(20, 1, 2)}, {handoff45}, testId(5)},
    };
    for (const auto& row : rows) {
        PlayStep step = PlayStep::makeEmpty();
        step.players = {testPlayer(1, 0.1, 0.1, true), testPlayer(2, 0.2, 0.2),
                        testPlayer(3, 0.3, 0.3, true)};
        step.passes = row.passes;
        step.handoffs = row.handoffs;
        EXPECT_EQ(step.ballHolderAtEnd(), row.expected) << row.name;
    }
    EXPECT_FALSE(PlayStep::makeEmpty().ballHolderAtEnd());
}

TEST(PlayStepBall, MidpointAndSuggestedHandoff)
{
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.5, 0.5, true), testPlayer(2, 0.75, 0.5),
                    testPlayer(3, 0.25, 0.5)};
    expectPoint(step.midpointBetweenPlayers(testId(1), testId(2)), {0.625, 0.5});
    EXPECT_FALSE(step.midpointBetweenPlayers(testId(1), testId(9)));
    // Equal scores: the earlier candidate receives.
    EXPECT_EQ(step.suggestedHandoff({0.5, 0.75}), (PlayHandoffPair{testId(1), testId(2)}));
    // The distance to the holder weighs 0.35: player 3 nearer the holder wins here.
    step.players[2].normX = 0.3;
    EXPECT_EQ(step.suggestedHandoff({0.5, 0.75}), (PlayHandoffPair{testId(1), testId(3)}));

    PlayStep one = PlayStep::makeEmpty();
    one.players = {testPlayer(1, 0.5, 0.5, true)};
    EXPECT_FALSE(one.suggestedHandoff({0.5, 0.5}));

    // Nobody has the ball, far apart and far from the point: the two nearest to the point.
    PlayStep far = PlayStep::makeEmpty();
    far.players = {testPlayer(1, 0.0, 0.0), testPlayer(2, 1.0, 1.0), testPlayer(3, 0.9, 0.0)};
    EXPECT_EQ(far.suggestedHandoff({0.9, 0.6}), (PlayHandoffPair{testId(2), testId(3)}));
    // Close together near the point: the hand-off pairing of the step decides.
    far.players[0] = testPlayer(1, 0.52, 0.5);
    far.players[2] = testPlayer(3, 0.5, 0.55, true);
    EXPECT_EQ(far.suggestedHandoff({0.5, 0.5}), (PlayHandoffPair{testId(3), testId(1)}));
}

TEST(PlayStepChainEditing, AppendingReplacesTheContinuation)
{
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.1, 0.1)};
    step.movements = {testStroke<PlayMovement>(10, 1, {}, {0.3, 0.1})};
    step.screens = {
        testStroke<PlayScreen>(11, 1, {}, {0.3, 0.4}, StrokeLink::movement(testId(10)))};
    step.dribbles = {
        testStroke<PlayDribble>(12, 1, {}, {0.6, 0.4}, StrokeLink::screen(testId(11)))};

    step.appendChainedMovement(testStroke<PlayMovement>(13, std::nullopt, {0.9, 0.9}, {0.5, 0.1}),
                               StrokeLink::movement(testId(10)));
    EXPECT_TRUE(step.screens.isEmpty());
    ASSERT_EQ(step.movements.size(), 2);
    const PlayMovement& added = step.movements.last();
    EXPECT_EQ(added.continuesFrom, StrokeLink::movement(testId(10)));
    EXPECT_EQ(added.storedStart(), QPointF(0.3, 0.1));
    EXPECT_EQ(added.playerId, testId(1));
    EXPECT_EQ(step.dribbles[0].continuesFrom, StrokeLink::screen(testId(11))); // now dangling
    EXPECT_EQ(step.strokeChain(testId(1)), (QList<StrokeLink>{StrokeLink::movement(testId(10)),
                                                              StrokeLink::movement(testId(13))}));

    // An explicit start point wins over the linked end.
    step.appendChainedMovement(testStroke<PlayMovement>(14, 1, {}, {0.5, 0.5}),
                               StrokeLink::movement(testId(13)), QPointF(0.45, 0.12));
    EXPECT_EQ(step.movements.last().storedStart(), QPointF(0.45, 0.12));
}

TEST(PlayStepChainEditing, AppendedStrokesTakeThePlayer)
{
    struct Row {
        const char* name;
        StrokeLink link;
        std::optional<int> dribblePlayer;
        std::optional<int> expected;
    };
    const Row rows[] = {
        {"after a movement, unset", StrokeLink::movement(testId(10)), std::nullopt, 1},
        {"after a movement, set", StrokeLink::movement(testId(10)), 2, 2},
        {"after a screen, always the screen's", StrokeLink::screen(testId(11)), 2, 1},
        {"after an unanchored screen", StrokeLink::screen(testId(12)), 2, std::nullopt},
        {"after a missing stroke", StrokeLink::dribble(testId(99)), 2, 2},
    };
    for (const auto& row : rows) {
        PlayStep step = PlayStep::makeEmpty();
        step.players = {testPlayer(1, 0.1, 0.1), testPlayer(2, 0.9, 0.9)};
        step.movements = {testStroke<PlayMovement>(10, 1, {}, {0.3, 0.1})};
        step.screens = {testStroke<PlayScreen>(11, 1, {}, {0.3, 0.4}),
                        testStroke<PlayScreen>(12, std::nullopt, {}, {0.7, 0.4})};
        step.appendChainedDribble(
            testStroke<PlayDribble>(20, row.dribblePlayer, {0.05, 0.05}, {0.5, 0.5}), row.link);
        const std::optional<QUuid> expected =
            row.expected ? std::optional<QUuid>(testId(*row.expected)) : std::nullopt;
        EXPECT_EQ(step.dribbles.last().playerId, expected) << row.name;
    }
}

TEST(PlayStepChainEditing, ChainedScreenAfterAMissingStroke)
{
    PlayStep step = PlayStep::makeEmpty();
    step.movements = {
        testStroke<PlayMovement>(10, 1, {}, {0.3, 0.1}, StrokeLink::dribble(testId(99)))};
    const PlayScreen screen = testStroke<PlayScreen>(11, 2, {0.2, 0.2}, {0.4, 0.4});
    step.appendChainedScreen(screen, StrokeLink::dribble(testId(99)));
    // The dangling continuation went; the screen keeps its own start and player.
    EXPECT_TRUE(step.movements.isEmpty());
    ASSERT_EQ(step.screens.size(), 1);
    EXPECT_EQ(step.screens[0].storedStart(), QPointF(0.2, 0.2));
    EXPECT_EQ(step.screens[0].playerId, testId(2));
    EXPECT_EQ(step.screens[0].continuesFrom, StrokeLink::dribble(testId(99)));
}

TEST(PlayStepChainEditing, RemovePlayerStrokesFollowsChains)
{
    const auto build = [] {
        PlayStep step = PlayStep::makeEmpty();
        step.players = {testPlayer(1, 0.1, 0.1), testPlayer(2, 0.9, 0.9)};
        step.movements = {
            testStroke<PlayMovement>(10, 1, {}, {0.3, 0.1}),
            // player 2 continues player 1's movement
            testStroke<PlayMovement>(13, 2, {}, {0.3, 0.9}, StrokeLink::dribble(testId(10))),
            testStroke<PlayMovement>(14, 2, {}, {0.9, 0.5})};
        step.screens = {
            testStroke<PlayScreen>(11, 1, {}, {0.3, 0.4}, StrokeLink::movement(testId(10))),
            testStroke<PlayScreen>(15, 1, {}, {0.6, 0.6})};
        step.dribbles = {testStroke<PlayDribble>(12, 1, {}, {0.6, 0.4})};
        step.passes = {testPass(20, 1, 2)};
        return step;
    };
    PlayStep step = build();
    step.removePlayerStrokes(testId(1), false);
    EXPECT_EQ(idsOf(step.movements), QList<QUuid>{testId(14)});
    EXPECT_EQ(idsOf(step.screens), QList<QUuid>{testId(15)});
    EXPECT_TRUE(step.dribbles.isEmpty());
    EXPECT_EQ(step.passes.size(), 1);

    step = build();
    step.removePlayerStrokes(testId(1), true);
    EXPECT_TRUE(step.screens.isEmpty());

    // Looping links never keep the closure going.
    step = build();
    step.movements[0].continuesFrom = StrokeLink::screen(testId(11));
    step.removePlayerStrokes(testId(1), true);
    EXPECT_EQ(idsOf(step.movements), QList<QUuid>{testId(14)});
}

TEST(PlayStepChainEditing, SearchesNearThePointer)
{
    PlayStep step = PlayStep::makeEmpty();
    step.screens = {testStroke<PlayScreen>(11, std::nullopt, {0.0, 0.5}, {1.0, 0.5}),
                    testStroke<PlayScreen>(12, std::nullopt, {0.0, 0.3}, {1.0, 0.3})};
    const auto hit = step.nearestScreenPath({0.5, 0.4}, 0.1 + 1e-12);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->link, StrokeLink::screen(testId(11))); // equal distances: the earlier screen
    expectPoint(hit->point, {0.5, 0.5});
    EXPECT_TRUE(step.nearestScreenPath({0.5, 0.625}, 0.125)); // inclusive
    EXPECT_FALSE(step.nearestScreenPath({0.5, 0.625}, 0.1249));

    PlayStep ends = PlayStep::makeEmpty();
    ends.movements = {testStroke<PlayMovement>(10, 1, {}, {0.55, 0.5})};
    ends.dribbles = {testStroke<PlayDribble>(12, 2, {}, {0.45, 0.5})};
    ends.screens = {testStroke<PlayScreen>(11, std::nullopt, {}, {0.5, 0.5})};
    EXPECT_EQ(ends.playerWithStrokeEndNear({0.5, 0.5}, 0.07), testId(2));
    EXPECT_EQ(ends.playerWithStrokeEndNear({0.5, 0.5}, 0.07, testId(2)), testId(1));
    EXPECT_FALSE(ends.playerWithStrokeEndNear({0.5, 0.5}, 0.01));
}

TEST(PlayStepEditing, SingleBallHolder)
{
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0, 0, true), testPlayer(2, 0, 0), testPlayer(3, 0, 0, true)};
    PlayStep allowed = step;
    allowed.normalizeBallPossession(true);
    EXPECT_EQ(allowed, step);
    step.normalizeBallPossession(false);
    EXPECT_FALSE(step.players[0].hasBall);
    EXPECT_TRUE(step.players[2].hasBall);
}

TEST(PlayStepEditing, ContinuationStep)
{
    PlayStep step = PlayStep::makeEmpty();
    step.title = QStringLiteral("Uno");
    step.caption = PlayStepCaption{};
    step.players = {testPlayer(1, 0.1, 0.1, true), testPlayer(2, 0.5, 0.5),
                    testPlayer(3, 0.7, 0.7)};
    step.movements = {testStroke<PlayMovement>(10, 1, {}, {0.3, 0.1})};
    step.screens = {
        testStroke<PlayScreen>(11, 1, {}, {0.3, 0.4}, StrokeLink::movement(testId(10)))};
    step.passes = {testPass(20, 1, 2)};
    step.handoffs = {PlayHandoff{testId(21), 0.6, 0.6, testId(2), testId(3), {}}};

    const PlayStep next = step.continuationStep();
    EXPECT_NE(next.id, step.id);
    EXPECT_FALSE(next.title || next.caption);
    EXPECT_TRUE(next.movements.isEmpty() && next.screens.isEmpty() && next.passes.isEmpty() &&
                next.handoffs.isEmpty());
    ASSERT_EQ(next.players.size(), 3);
    EXPECT_EQ(next.players[0].id, testId(1));
    EXPECT_EQ(next.players[0].position(), QPointF(0.3, 0.4));
    EXPECT_FALSE(next.players[0].hasBall || next.players[1].hasBall);
    EXPECT_TRUE(next.players[2].hasBall);
}

TEST(PlayStepEditing, SeparateOverlappingPlayers)
{
    const auto xs = [](const QList<PlayPlayer>& players) {
        QList<double> values;
        for (const auto& player : players)
            values.append(player.normX);
        return values;
    };
    struct Row {
        const char* name;
        QList<double> startX;
        double size;
        QList<double> expectedX;
    };
    const Row rows[] = {
        {"two coincident", {0.5, 0.5}, 15, {0.4645455, 0.5354545}},
        {"already apart", {0.5, 0.6}, 15, {0.5, 0.6}},
        {"at the border", {0.0, 0.01}, 15, {0.0, 0.0671023}},
        {"three coincident", {0.5, 0.5, 0.5}, 15, {0.4293679, 0.5707706, 0.4998615}},
        {"size zero", {0.5, 0.5}, 0, {0.5, 0.5}},
        {"one player", {0.5}, 15, {0.5}},
    };
    for (const auto& row : rows) {
        QList<PlayPlayer> players;
        for (int i = 0; i < row.startX.size(); ++i)
            players.append(testPlayer(i + 1, row.startX[i], 0.5));
        const auto result = separateOverlappingPlayers(players, row.size);
        const auto actual = xs(result);
        ASSERT_EQ(actual.size(), row.expectedX.size()) << row.name;
        for (int i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i], row.expectedX[i], 5e-7) << row.name << " " << i;
            EXPECT_EQ(result[i].normY, 0.5) << row.name;
            EXPECT_EQ(result[i].id, players[i].id) << row.name;
        }
    }
}

TEST(PlayEditing, CopyFormationAndDuplicate)
{
    Play source;
    source.steps = {PlayStep::makeEmpty()};
    source.steps[0].players = {testPlayer(1, 0.2, 0.2, true), testPlayer(2, 0.4, 0.4, true)};

    Play edited;
    edited.updatedAt = Date{5};
    Play emptySource;
    emptySource.steps = {PlayStep::makeEmpty()};
    edited.copyFormationToFirstStep(emptySource, false, Date{9});
    EXPECT_EQ(edited.updatedAt, Date{5});
    EXPECT_TRUE(edited.steps.isEmpty());

    edited.copyFormationToFirstStep(source, false, Date{9});
    ASSERT_EQ(edited.steps.size(), 1);
    EXPECT_EQ(edited.updatedAt, Date{9});
    const auto& players = edited.steps[0].players;
    ASSERT_EQ(players.size(), 2);
    EXPECT_NE(players[0].id, testId(1));
    EXPECT_FALSE(players[0].hasBall);
    EXPECT_TRUE(players[1].hasBall);

    const Play copy = source.duplicated(QStringLiteral("Copia"), 4, Date{12});
    EXPECT_NE(copy.id, source.id);
    EXPECT_EQ(copy.name, "Copia");
    EXPECT_EQ(copy.sortOrder, 4);
    EXPECT_EQ(copy.createdAt, Date{12});
    EXPECT_NE(copy.steps[0].id, source.steps[0].id);
    EXPECT_EQ(copy.steps[0].players, source.steps[0].players);
    EXPECT_EQ(Play().duplicated(QStringLiteral("x"), 0, Date{1}).steps.size(), 1);
}

TEST(PlayEditing, MoveLinks)
{
    const auto linkTo = [](int n) { return PlayLink{PlayLinkKind::mark, testId(n), {}}; };
    struct Row {
        const char* name;
        std::function<void(Play&)> move;
        QList<int> expected;
    };
    const Row rows[] = {
        {"0 to 2", [](Play& p) { p.moveLink(0, 2, Date{9}); }, {2, 3, 1}},
        {"2 to 0", [](Play& p) { p.moveLink(2, 0, Date{9}); }, {3, 1, 2}},
        {"1 to 1", [](Play& p) { p.moveLink(1, 1, Date{9}); }, {1, 2, 3}},
        {"-1 to 0", [](Play& p) { p.moveLink(-1, 0, Date{9}); }, {1, 2, 3}},
        {"0 to 3", [](Play& p) { p.moveLink(0, 3, Date{9}); }, {1, 2, 3}},
        {"3 to 0", [](Play& p) { p.moveLink(3, 0, Date{9}); }, {1, 2, 3}},
        {"up at 2", [](Play& p) { p.moveLinkUp(2, Date{9}); }, {1, 3, 2}},
        {"up at 0", [](Play& p) { p.moveLinkUp(0, Date{9}); }, {1, 2, 3}},
        {"up at 3", [](Play& p) { p.moveLinkUp(3, Date{9}); }, {1, 2, 3}},
    };
    for (const auto& row : rows) {
        Play play;
        play.updatedAt = Date{5};
        play.links = {linkTo(1), linkTo(2), linkTo(3)};
        row.move(play);
        QList<PlayLink> expected;
        for (int n : row.expected)
            expected.append(linkTo(n));
        EXPECT_EQ(play.links, expected) << row.name;
        const bool moved = row.expected != QList<int>{1, 2, 3};
        EXPECT_EQ(play.updatedAt.secondsSinceReferenceDate, moved ? 9.0 : 5.0) << row.name;
    }
}
