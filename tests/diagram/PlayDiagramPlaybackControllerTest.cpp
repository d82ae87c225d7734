#include "DiagramTestFixtures.h"

#include "diagram/playback/PlayDiagramPlaybackController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A clock the test advances; the pending tick runs when the test says so.
class ManualClock : public PlayDiagramPlaybackClock {
public:
    double now = 100.0;
    std::function<void()> pending;
    int lastDelayMs = -1;

    double nowSeconds() const override { return now; }
    void scheduleTick(int delayMs, std::function<void()> tick) override
    {
        lastDelayMs = delayMs;
        pending = std::move(tick);
    }
    void cancelTick() override { pending = nullptr; }

    // Advances the clock and runs the pending tick; false when none was pending.
    bool tick(double seconds)
    {
        now += seconds;
        if (!pending)
            return false;
        auto run = std::move(pending);
        pending = nullptr;
        run();
        return true;
    }
};

class PlaybackControllerTest : public ::testing::Test {
protected:
    ManualClock* clock = new ManualClock;
    PlayDiagramPlaybackController controller{std::unique_ptr<PlayDiagramPlaybackClock>(clock)};
    int index = 0;
    QList<int> writtenIndexes;
    PlayDiagramPlaybackController::StepIndex binding{[this] { return index; },
                                                     [this](int value) {
                                                         index = value;
                                                         writtenIndexes.append(value);
                                                     }};

    // Runs ticks of 16 ms until nothing is pending; the number of transitions completed.
    int runToTheEnd()
    {
        int guard = 0;
        while (clock->tick(0.016) && ++guard < 100000) {
        }
        return int(writtenIndexes.size());
    }
};

} // namespace

TEST_F(PlaybackControllerTest, FourStepsPlayThreeTransitions)
{
    controller.togglePlayback(4, binding);
    EXPECT_TRUE(controller.isPlaying());
    EXPECT_TRUE(controller.isTransitioning());
    EXPECT_EQ(runToTheEnd(), 3);
    EXPECT_EQ(writtenIndexes, (QList<int>{1, 2, 3}));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(controller.isPlaying());
    EXPECT_FALSE(controller.isTransitioning());
    EXPECT_EQ(controller.transitionProgress(), 0);
}

TEST_F(PlaybackControllerTest, ProgressFollowsTheClockNotTheTicks)
{
    controller.togglePlayback(3, binding);
    clock->tick(0); // the task starts
    EXPECT_EQ(clock->lastDelayMs, 16);
    clock->tick(1.7333 / 2); // one late tick half way
    EXPECT_NEAR(controller.transitionProgress(), 0.5, 1e-3);
    clock->tick(1.0);
    EXPECT_EQ(index, 1); // done and the next one started
    EXPECT_TRUE(controller.isTransitioning());
}

TEST_F(PlaybackControllerTest, StopMidTransitionKeepsTheFromStep)
{
    index = 1;
    controller.togglePlayback(4, binding);
    clock->tick(0);
    clock->tick(0.5);
    auto stale = clock->pending;
    controller.stop();
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(controller.isTransitioning());
    EXPECT_EQ(controller.transitionProgress(), 0);
    // A late tick of the old task changes nothing.
    clock->now += 10;
    stale();
    EXPECT_EQ(index, 1);
    EXPECT_EQ(controller.transitionProgress(), 0);
    EXPECT_TRUE(writtenIndexes.isEmpty());
}

TEST_F(PlaybackControllerTest, LastStepWithAndWithoutLoop)
{
    index = 3;
    controller.togglePlayback(4, binding);
    EXPECT_FALSE(controller.isPlaying());
    EXPECT_FALSE(controller.isTransitioning());
    EXPECT_EQ(index, 3);

    controller.setLoopPlayback(true);
    controller.togglePlayback(4, binding);
    EXPECT_EQ(index, 0); // jumps back, no animation of the way back
    EXPECT_TRUE(controller.isTransitioning());
    for (int i = 0; i < 1000 && writtenIndexes.size() < 5; ++i)
        clock->tick(0.05);
    EXPECT_EQ(writtenIndexes.mid(0, 5), (QList<int>{0, 1, 2, 3, 0}));
    EXPECT_TRUE(controller.isPlaying());
    controller.togglePlayback(4, binding);
    EXPECT_FALSE(controller.isPlaying());
}

TEST_F(PlaybackControllerTest, StepsAndShortPlays)
{
    controller.togglePlayback(1, binding);
    EXPECT_FALSE(controller.isPlaying());
    EXPECT_FALSE(clock->pending);
    controller.stepBackward(binding);
    EXPECT_EQ(index, 0);
    controller.stepForward(3, binding);
    controller.stepForward(3, binding);
    controller.stepForward(3, binding);
    EXPECT_EQ(index, 2);
    controller.stepForward(0, binding); // no steps: stays at 0 rather than -1
    EXPECT_EQ(index, 0);
}

TEST(PlaybackControllerDurations, TableOfSpeeds)
{
    const std::pair<double, double> rows[] = {
        {0.1875, 3.4667}, {0.28125, 2.3111}, {0.375, 1.7333}, {0.5625, 1.1556},
        {0.75, 0.8667},   {0.01, 3.4667},    {5.0, 0.8667},   {std::nan(""), 3.4667},
    };
    for (const auto& [speed, seconds] : rows)
        EXPECT_NEAR(PlayDiagramPlaybackController::transitionSeconds(speed), seconds, 1e-4)
            << speed;
    EXPECT_EQ(PlayDiagramPlaybackController::speedOptions(),
              (QList<double>{0.1875, 0.28125, 0.375, 0.5625, 0.75}));
}

TEST_F(PlaybackControllerTest, AnimationFrameOnlyWhileTransitioning)
{
    const Play play = testPlay(3);
    EXPECT_FALSE(controller.currentAnimationFrame(play.steps, 0));
    controller.togglePlayback(3, binding);
    clock->tick(0);
    clock->tick(0.8);
    const auto frame = controller.currentAnimationFrame(play.steps, 0);
    ASSERT_TRUE(frame);
    EXPECT_GT(frame->players[0].normX, 0.2);
    EXPECT_LT(frame->players[0].normX, 0.3);
    EXPECT_FALSE(controller.currentAnimationFrame(play.steps, 2)); // the last step
    EXPECT_FALSE(controller.currentAnimationFrame(play.steps, -1));
}

TEST_F(PlaybackControllerTest, CallerStartedPlaybackAndPausing)
{
    // A transition started by a caller that set isPlaying itself (slides, projection).
    controller.setIsPlaying(true);
    controller.playNextTransition(2, binding);
    EXPECT_TRUE(controller.isTransitioning());
    controller.setIsPlaying(false); // a tick after this ends the task without touching anything
    clock->tick(5);
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(controller.isTransitioning());
    controller.stop();
    EXPECT_FALSE(controller.isTransitioning());
}
