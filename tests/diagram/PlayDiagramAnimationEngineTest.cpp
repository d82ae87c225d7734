#include "DiagramTestFixtures.h"

#include "diagram/playback/PlayDiagramAnimationEngine.h"
#include "diagram/playback/PlayDiagramAnimationTiming.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const PlayPlayer& playerIn(const PlayDiagramAnimationFrame& frame, int n)
{
    for (const PlayPlayer& player : frame.players) {
        if (player.id == testId(n))
            return player;
    }
    ADD_FAILURE() << "no player " << n;
    return frame.players.first();
}

std::optional<int> holderIn(const PlayDiagramAnimationFrame& frame)
{
    for (const PlayPlayer& player : frame.players) {
        if (player.hasBall)
            return int(player.id.toString(QUuid::WithoutBraces).right(12).toInt());
    }
    return std::nullopt;
}

// A passes to B; A stands still, B stands at the receive point.
PlayStep standingPass()
{
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.2, 0.5, true), testPlayer(2, 0.8, 0.5)};
    step.passes = {testPass(20, 1, 2)};
    return step;
}

} // namespace

TEST(PlayDiagramPassTiming, SlotsOfThreePasses)
{
    using namespace PlayDiagramAnimationTiming;
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.1, 0.1, true), testPlayer(2, 0.5, 0.1), testPlayer(3, 0.5, 0.5),
                    testPlayer(4, 0.1, 0.5)};
    step.passes = {testPass(20, 1, 2), testPass(21, 2, 3), testPass(22, 3, 4)};
    struct Row {
        double progress;
        int index;
        double local;
    };
    const Row rows[] = {{1.0 / 3.0, 0, 1.0}, {0.5, 1, 0.5}, {0.1, 0, 0.3}, {0.999, 2, 0.997}};
    for (const Row& row : rows) {
        const PassAnimationContext context = passContext(row.progress, step);
        EXPECT_EQ(context.activeIndex, row.index) << row.progress;
        EXPECT_NEAR(context.localProgress, row.local, 1e-6) << row.progress;
        EXPECT_NEAR(globalProgress(context, context.localProgress), row.progress, 1e-6);
    }
    // No passes: no active pass, local progress is the progress.
    const PassAnimationContext none = passContext(0.4, PlayStep::makeEmpty());
    EXPECT_EQ(none.activeIndex, -1);
    EXPECT_DOUBLE_EQ(none.localProgress, 0.4);
}

TEST(PlayDiagramPassTiming, PassOrderFromTheHolder)
{
    using namespace PlayDiagramAnimationTiming;
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.1, 0.1, true), testPlayer(2, 0.5, 0.1),
                    testPlayer(3, 0.5, 0.5)};
    // Stored out of order; one pass cannot be reached from any holder.
    step.passes = {testPass(21, 2, 3), testPass(20, 1, 2), testPass(29, 7, 8)};
    const QList<PlayPass> order = orderedPasses(step);
    ASSERT_EQ(order.size(), 2);
    EXPECT_EQ(order[0].id, testId(20));
    EXPECT_EQ(order[1].id, testId(21));
}

TEST(PlayDiagramPassTiming, PassWindows)
{
    using namespace PlayDiagramAnimationTiming;
    // A standing passer throws at 0.05; the ball arrives at 0.98.
    const PlayStep standing = standingPass();
    const PassWindow still = passWindow(testId(1), standing.passes[0], standing);
    EXPECT_DOUBLE_EQ(still.release, 0.05);
    EXPECT_DOUBLE_EQ(still.arrival, 0.98);
    // A runner whose run is as long as the pass arrives at 0.5 and throws at 0.52.
    PlayStep running = standing;
    running.movements = {testStroke<PlayMovement>(10, 1, {}, {0.2, 0.2})};
    running.players[1].normY = 0.2;
    running.players[1].normX = 0.5;
    const PassWindow run = passWindow(testId(1), running.passes[0], running);
    EXPECT_NEAR(run.arrive, 0.5, 1e-9);
    EXPECT_NEAR(run.release, 0.52, 1e-9);
    // A screen alone does not count as running.
    PlayStep screening = standing;
    screening.screens = {testStroke<PlayScreen>(11, 1, {}, {0.2, 0.2})};
    EXPECT_FALSE(playerRelocates(screening, testId(1)));
    EXPECT_DOUBLE_EQ(passWindow(testId(1), screening.passes[0], screening).release, 0.05);
}

TEST(PlayDiagramPassTiming, FreeStrokeBoundIsStrict)
{
    using namespace PlayDiagramAnimationTiming;
    PlayStep step = PlayStep::makeEmpty();
    step.players = {testPlayer(1, 0.0, 0.5)};
    step.movements = {testStroke<PlayMovement>(10, std::nullopt, {0.08, 0.5}, {0.9, 0.9})};
    EXPECT_FALSE(playerStroke(testId(1), step));
    step.movements[0].fromNormX = 0.079;
    EXPECT_TRUE(playerStroke(testId(1), step));
}

TEST(PlayDiagramAnimationEngine, ProgressOutsideTheTransition)
{
    PlayStep from = standingPass();
    PlayStep to = PlayStep::makeEmpty();
    to.players = {testPlayer(1, 0.3, 0.3)};
    for (const double p : {-1.0, 0.0, std::numeric_limits<double>::quiet_NaN()}) {
        const auto frame = PlayDiagramAnimationEngine::frame(from, to, p);
        EXPECT_EQ(frame.players, from.players);
        EXPECT_EQ(frame.strokeSourceStep, from);
        EXPECT_FALSE(frame.floatingBall);
    }
    for (const double p : {1.0, 5.0, std::numeric_limits<double>::infinity()}) {
        const auto frame = PlayDiagramAnimationEngine::frame(from, to, p);
        EXPECT_EQ(frame.players, to.players);
        EXPECT_EQ(frame.strokeSourceStep, to);
    }
    EXPECT_EQ(PlayDiagramAnimationEngine::frame(from, to, 0.7).strokeSourceStep, from);
    EXPECT_TRUE(PlayDiagramAnimationEngine::frame(PlayStep::makeEmpty(), PlayStep::makeEmpty(), 0.5)
                    .players.isEmpty());
}

TEST(PlayDiagramAnimationEngine, BallOfOneStandingPass)
{
    const PlayStep from = standingPass();
    PlayStep to = from;
    to.passes.clear();
    struct Row {
        double progress;
        std::optional<int> holder;
        std::optional<double> ballX;
    };
    const Row rows[] = {{0.05, 1, std::nullopt},
                        {0.515, std::nullopt, 0.5},
                        {0.97, std::nullopt, 0.2 + 0.6 * (0.92 / 0.93)},
                        {0.98, 2, std::nullopt}};
    for (const Row& row : rows) {
        const auto frame = PlayDiagramAnimationEngine::frame(from, to, row.progress);
        EXPECT_EQ(holderIn(frame), row.holder) << row.progress;
        ASSERT_EQ(frame.floatingBall.has_value(), row.ballX.has_value()) << row.progress;
        if (row.ballX) {
            EXPECT_NEAR(frame.floatingBall->x(), *row.ballX, 1e-9) << row.progress;
            EXPECT_NEAR(frame.floatingBall->y(), 0.5, 1e-9);
        }
    }
    // A pass that names nobody still flies from its stored start to its stored end.
    PlayStep free = PlayStep::makeEmpty();
    free.passes = {testPass(20, std::nullopt, std::nullopt, {0.1, 0.1}, {0.9, 0.1})};
    EXPECT_FALSE(PlayDiagramAnimationEngine::frame(free, free, 0.049).floatingBall);
    expectPoint(PlayDiagramAnimationEngine::frame(free, free, 0.515).floatingBall, {0.5, 0.1});
    EXPECT_FALSE(PlayDiagramAnimationEngine::frame(free, free, 0.981).floatingBall);
}

TEST(PlayDiagramAnimationEngine, RunningReceiverSlowsTheBall)
{
    PlayStep from = PlayStep::makeEmpty();
    from.players = {testPlayer(1, 0.1, 0.5, true), testPlayer(2, 0.5, 0.9)};
    from.movements = {testStroke<PlayMovement>(10, 2, {}, {0.5, 0.5})};
    from.passes = {testPass(20, 1, 2)};
    for (const double p : {0.2, 0.4, 0.6, 0.8, 0.95}) {
        const auto frame = PlayDiagramAnimationEngine::frame(from, from, p);
        if (!frame.floatingBall)
            continue;
        const double ballFraction = (frame.floatingBall->x() - 0.1) / 0.4;
        const double runFraction = (0.9 - playerIn(frame, 2).normY) / 0.4;
        EXPECT_LE(ballFraction, runFraction + 1e-9) << p;
    }
}

TEST(PlayDiagramAnimationEngine, HandoffsAndHolderChanges)
{
    PlayStep from = PlayStep::makeEmpty();
    from.players = {testPlayer(1, 0.2, 0.5, true), testPlayer(2, 0.3, 0.5)};
    from.handoffs = {PlayHandoff{testId(30), 0.25, 0.5, testId(1), testId(2), {}}};
    EXPECT_EQ(holderIn(PlayDiagramAnimationEngine::frame(from, from, 0.87)), 1);
    EXPECT_EQ(holderIn(PlayDiagramAnimationEngine::frame(from, from, 0.88)), 2);
    EXPECT_FALSE(PlayDiagramAnimationEngine::frame(from, from, 0.9).floatingBall);

    // No passes or hand-offs: the holder changes exactly at 0.5 when the steps disagree.
    PlayStep plain = from;
    plain.handoffs.clear();
    PlayStep to = plain;
    to.players[0].hasBall = false;
    to.players[1].hasBall = true;
    EXPECT_EQ(holderIn(PlayDiagramAnimationEngine::frame(plain, to, 0.4999)), 1);
    EXPECT_EQ(holderIn(PlayDiagramAnimationEngine::frame(plain, to, 0.5)), 2);
    EXPECT_EQ(holderIn(PlayDiagramAnimationEngine::frame(plain, plain, 0.9)), 1);
}

TEST(PlayDiagramAnimationEngine, PlayersAlongTheirPaths)
{
    PlayStep from = PlayStep::makeEmpty();
    from.players = {testPlayer(1, 0.2, 0.2), testPlayer(2, 0.6, 0.6)};
    from.movements = {testStroke<PlayMovement>(10, 1, {}, {0.4, 0.2})};
    from.movements.append(testStroke<PlayMovement>(11, 1, {}, {0.4, 0.4},
                                                   PlayDiagramStrokeLink::movement(testId(10))));
    PlayStep to = PlayStep::makeEmpty();
    PlayPlayer renamed = testPlayer(2, 0.9, 0.9);
    renamed.label = QStringLiteral("B");
    to.players = {testPlayer(1, 0.4, 0.4), renamed, testPlayer(3, 0.7, 0.1)};
    const auto frame = PlayDiagramAnimationEngine::frame(from, to, 0.5);
    // The chain of two legs is run at one speed: half way is the corner.
    EXPECT_NEAR(playerIn(frame, 1).normX, 0.4, 1e-9);
    EXPECT_NEAR(playerIn(frame, 1).normY, 0.2, 1e-9);
    // A player without strokes stays put, drawn with his destination record.
    EXPECT_DOUBLE_EQ(playerIn(frame, 2).normX, 0.6);
    EXPECT_EQ(playerIn(frame, 2).label, QStringLiteral("B"));
    // A player only in the destination comes in from the corner.
    EXPECT_NEAR(playerIn(frame, 3).normX, 0.35, 1e-9);
    EXPECT_NEAR(playerIn(frame, 3).normY, 0.05, 1e-9);
    ASSERT_EQ(frame.players.size(), 3);
}

TEST(PlayDiagramAnimationEngine, BadStepsDoNotUpsetIt)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    PlayStep from = PlayStep::makeEmpty();
    from.players = {testPlayer(1, 0.2, 0.2, true), testPlayer(1, 0.4, 0.4, true),
                    testPlayer(2, nan, 0.5)};
    // Two strokes that continue each other, one naming a missing player, a pass to nobody.
    from.movements = {testStroke<PlayMovement>(10, 1, {}, {0.5, 0.5},
                                               PlayDiagramStrokeLink::movement(testId(11))),
                      testStroke<PlayMovement>(11, 1, {}, {0.6, 0.6},
                                               PlayDiagramStrokeLink::movement(testId(10))),
                      testStroke<PlayMovement>(12, 77, {}, {1e300, -1e300})};
    from.passes = {testPass(20, 1, 99), testPass(21, 99, 1)};
    for (const double p : {0.01, 0.3, 0.5, 0.77, 0.999}) {
        const auto frame = PlayDiagramAnimationEngine::frame(from, PlayStep::makeEmpty(), p);
        EXPECT_EQ(frame.players.size(), 2) << p; // duplicate ids count once
    }
}
