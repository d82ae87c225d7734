#include "PlayStepTestFixtures.h"

#include "model/Play.h"

#include <gtest/gtest.h>

namespace {

using Link = PlayDiagramStrokeLink;

// Player 1 at (0.1, 0.1): movement 10 to (0.3, 0.1), screen 11 continuing it to (0.3, 0.4),
// dribble 12 continuing the screen to (0.6, 0.4).
PlayStep chainedStep()
{
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.1, 0.1), testPlayer(2, 0.8, 0.8)};
    step.movements = {testStroke<PlayMovement>(10, 1, {}, {0.3, 0.1})};
    step.screens = {testStroke<PlayScreen>(11, 1, {}, {0.3, 0.4}, Link::movement(testId(10)))};
    step.dribbles = {testStroke<PlayDribble>(12, 1, {}, {0.6, 0.4}, Link::screen(testId(11)))};
    return step;
}

} // namespace

TEST(PlayStepQueries, LookupsAndResolvedStarts)
{
    PlayStep step = chainedStep();
    EXPECT_EQ(step.player(testId(2))->normX, 0.8);
    EXPECT_EQ(step.player(testId(99)), nullptr);
    expectPoint(step.linkedStrokeEndPoint(Link::screen(testId(11))), {0.3, 0.4});
    // A link whose case does not match the stroke's kind finds nothing.
    EXPECT_FALSE(step.linkedStrokeEndPoint(Link::movement(testId(12))));
    EXPECT_EQ(step.playerIdOfStroke(Link::dribble(testId(12))), testId(1));

    // The screen starts at the movement's end, whatever its own from point says.
    step.screens[0].fromNormX = 0.9;
    EXPECT_EQ(step.resolvedScreenStart(step.screens[0]), QPointF(0.3, 0.1));
    EXPECT_EQ(step.resolvedMovementStart(step.movements[0]), QPointF(0.1, 0.1));

    // A link to a deleted stroke falls back to the player, then to the stored start.
    PlayMovement orphan =
        testStroke<PlayMovement>(20, 2, {0.5, 0.6}, {0.7, 0.7}, Link::dribble(testId(77)));
    EXPECT_EQ(step.resolvedStrokeStart(orphan), QPointF(0.8, 0.8));
    orphan.playerId.reset();
    EXPECT_EQ(step.resolvedStrokeStart(orphan), QPointF(0.5, 0.6));
    orphan.playerId = testId(55); // a player that is not on the step
    EXPECT_EQ(step.resolvedStrokeStart(orphan), QPointF(0.5, 0.6));
    // A wrong-case link is no link.
    orphan.continuesFrom = Link::movement(testId(12));
    EXPECT_EQ(step.resolvedStrokeStart(orphan), QPointF(0.5, 0.6));
}

TEST(PlayStepQueries, TypographyTitlesAndContent)
{
    PlayPlayer player = testPlayer(1, 0, 0);
    player.fontWeight = PlayDiagramFontWeight::regular;
    const auto typography = player.resolvedTypography(
        {15, PlayDiagramFontWeight::bold, PlayDiagramFontDesign::rounded});
    EXPECT_EQ(typography, (PlayDiagramTypographySettings{15, PlayDiagramFontWeight::regular,
                                                         PlayDiagramFontDesign::rounded}));

    const auto lookUp = [](const QString& key) {
        return key == PlayStep::numberedTitleKey() ? QStringLiteral("Frame %d") : key;
    };
    PlayStep step = PlayStep::makeEmpty();
    step.title = QStringLiteral(" \n  ");
    EXPECT_EQ(step.displayTitle(2, lookUp), "Frame 3");
    step.title = QStringLiteral("  Salida \n");
    EXPECT_EQ(step.displayTitle(2, lookUp), "Salida");
    step.title.reset();
    EXPECT_EQ(step.displayTitle(0, [](const QString&) { return QStringLiteral("Cuadro %1"); }),
              "Cuadro 1");

    Play play;
    EXPECT_FALSE(play.hasDiagramContent());
    step.zones = {PlayZone{testId(1)}};
    step.texts = {PlayTextAnnotation{testId(2)}};
    step.caption = PlayStepCaption{};
    play.steps = {step};
    EXPECT_FALSE(play.hasDiagramContent());
    play.steps.append(chainedStep());
    EXPECT_TRUE(play.hasDiagramContent());
}

TEST(PlayStepChains, ChainOfLinkedStrokes)
{
    PlayStep step = chainedStep();
    const QList<Link> chain = {Link::movement(testId(10)), Link::screen(testId(11)),
                               Link::dribble(testId(12))};
    EXPECT_EQ(step.strokeChain(testId(1)), chain);
    expectPoint(step.playerEndPoint(testId(1)), {0.6, 0.4});
    EXPECT_TRUE(step.hasContinuation(Link::movement(testId(10))));
    EXPECT_FALSE(step.hasContinuation(Link::dribble(testId(12))));

    // Strokes meet exactly, so each joint appears once: 3 × 33 − 2 points.
    const auto path = step.chainPathPoints(testId(1));
    EXPECT_EQ(path.size(), 97);
    EXPECT_EQ(path.first(), QPointF(0.1, 0.1));
    EXPECT_EQ(path.last(), QPointF(0.6, 0.4));
    EXPECT_EQ(step.pathPoints(Link::screen(testId(11))).size(), 33);
    EXPECT_TRUE(step.pathPoints(Link::screen(testId(99))).isEmpty());

    // Without strokes: empty chain, the player stays.
    EXPECT_TRUE(step.strokeChain(testId(2)).isEmpty());
    EXPECT_TRUE(step.chainPathPoints(testId(2)).isEmpty());
    expectPoint(step.playerEndPoint(testId(2)), {0.8, 0.8});
    // A player not on the step has no end point, though strokes may still name him.
    step.players.removeFirst();
    EXPECT_FALSE(step.playerEndPoint(testId(1)));
    EXPECT_EQ(step.strokeChain(testId(1)), chain);
}

TEST(PlayStepChains, DanglingAndWrongCaseLinks)
{
    PlayStep step = chainedStep();
    step.screens.clear(); // the dribble's link now dangles
    EXPECT_EQ(step.strokeChain(testId(1)), QList<Link>{Link::movement(testId(10))});
    expectPoint(step.playerEndPoint(testId(1)), {0.3, 0.1});

    // The dribble's link says movement but names the screen: the dribble is an anchor of its
    // own, and the walk still finds it after the screen.
    step = chainedStep();
    step.dribbles[0].continuesFrom = Link::movement(testId(11));
    step.movements.clear();
    step.screens[0].continuesFrom.reset();
    EXPECT_EQ(step.chainAnchor(testId(1)), Link::screen(testId(11)));
    EXPECT_EQ(step.strokeChain(testId(1)),
              (QList<Link>{Link::screen(testId(11)), Link::dribble(testId(12))}));
    step.screens.clear();
    EXPECT_EQ(step.chainAnchor(testId(1)), Link::dribble(testId(12)));
}

TEST(PlayStepChains, FirstContinuationIsFollowed)
{
    PlayStep step = chainedStep();
    step.movements.append(
        testStroke<PlayMovement>(13, 1, {}, {0.9, 0.1}, Link::movement(testId(10))));
    EXPECT_EQ(step.continuation(Link::movement(testId(10))), Link::movement(testId(13)));
    step.movements.insert(
        1, testStroke<PlayMovement>(14, 1, {}, {0.9, 0.2}, Link::movement(testId(10))));
    EXPECT_EQ(step.continuation(Link::movement(testId(10))), Link::movement(testId(14)));
}

TEST(PlayStepChains, LoopingLinksEndTheWalk)
{
    // Anchor A (dangling by case) → B → C → back to B through a shared-id link.
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.1, 0.1)};
    step.movements = {
        testStroke<PlayMovement>(10, 1, {}, {0.2, 0.1}, Link::screen(testId(12))),
        testStroke<PlayMovement>(11, 1, {}, {0.3, 0.1}, Link::movement(testId(10))),
        testStroke<PlayMovement>(12, 1, {}, {0.4, 0.1}, Link::movement(testId(11))),
    };
    const auto chain = step.strokeChain(testId(1));
    EXPECT_EQ(chain, (QList<Link>{Link::movement(testId(10)), Link::movement(testId(11)),
                                  Link::movement(testId(12))}));
    expectPoint(step.playerEndPoint(testId(1)), {0.4, 0.1});

    // A stroke that continues itself.
    step.movements = {testStroke<PlayMovement>(10, 1, {}, {0.2, 0.1}, Link::dribble(testId(10)))};
    EXPECT_EQ(step.strokeChain(testId(1)).size(), 1);
    EXPECT_EQ(step.chainPathPoints(testId(1)).size(), 33);
}

TEST(PlayStepChains, JointsAreMergedOnlyWhenCloserThanTwoThousandths)
{
    struct Row {
        double gap;
        qsizetype points;
    };
    for (const Row row : {Row{0.0, 65}, Row{0.001, 65}, Row{0.002, 66}}) {
        PlayStep step = PlayStep::makeEmpty();
        step.players = {testPlayer(1, 0.1, 0.1)};
        // The wrong-case link still joins the walk, but the stroke starts at its stored start.
        step.movements = {testStroke<PlayMovement>(10, 1, {}, {0.3, 0.1}),
                          testStroke<PlayMovement>(11, std::nullopt, {0.3 + row.gap, 0.1},
                                                   {0.6, 0.1}, Link::screen(testId(10)))};
        EXPECT_EQ(step.chainPathPoints(testId(1)).size(), row.points) << row.gap;
    }
}

TEST(PlayStepChains, FallbackEndPoints)
{
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.5, 0.5), testPlayer(2, 0.1, 0.9)};
    // Player 1's only stroke continues player 2's movement: no chain, end through rule 3.
    step.movements = {testStroke<PlayMovement>(10, 2, {}, {0.2, 0.9}),
                      testStroke<PlayMovement>(11, 1, {}, {0.9, 0.5}, Link::movement(testId(10)))};
    EXPECT_TRUE(step.strokeChain(testId(1)).isEmpty());
    expectPoint(step.playerEndPoint(testId(1)), {0.9, 0.5});

    // Free strokes near the player count; farther than 0.08 they do not.
    PlayStep free = PlayStep::makeEmpty();
    free.players = {testPlayer(1, 0.5, 0.5)};
    free.movements = {testStroke<PlayMovement>(10, std::nullopt, {0.55, 0.5}, {0.5, 0.9})};
    expectPoint(free.playerEndPoint(testId(1)), {0.5, 0.9});
    free.movements[0].fromNormX = 0.59;
    expectPoint(free.playerEndPoint(testId(1)), {0.5, 0.5});

    // Two unchained movements: the first one anchors the chain, not the farther one.
    PlayStep two = PlayStep::makeEmpty();
    two.players = {testPlayer(1, 0.1, 0.1)};
    two.movements = {testStroke<PlayMovement>(10, 1, {}, {0.4, 0.1}),
                     testStroke<PlayMovement>(11, 1, {}, {0.6, 0.1})};
    expectPoint(two.playerEndPoint(testId(1)), {0.4, 0.1});
    expectPoint(two.farthestStrokeEnd(two.players[0]), {0.6, 0.1});
}
