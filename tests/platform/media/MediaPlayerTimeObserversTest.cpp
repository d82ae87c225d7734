#include "platform/media/MediaPlayerTimeObservers.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(MediaPlayerTimeObservers, BoundaryCrossingsTable)
{
    struct Row {
        double from;
        double to;
        std::vector<double> fired; // the boundary times, in firing order
    };
    // Boundaries at 0.5, 1.0 and 2.0. Reaching a time counts; leaving it does not.
    const Row rows[] = {
        {0.0, 0.4, {}},         {0.4, 0.5, {0.5}},           {0.5, 0.6, {}},
        {0.4, 1.2, {0.5, 1.0}}, {1.2, 0.4, {1.0, 0.5}},      {1.0, 0.9, {}},
        {1.1, 1.0, {1.0}},      {0.0, 3.0, {0.5, 1.0, 2.0}}, {0.7, 0.7, {}},
    };
    for (const Row& row : rows) {
        double now = 0.0;
        MediaPlayerTimeObservers observers([&] { return now; });
        std::vector<double> fired;
        for (double time : {0.5, 1.0, 2.0})
            observers.addBoundary({time}, [&fired, time](double) { fired.push_back(time); });
        now = row.to;
        observers.timeAdvanced(row.from, row.to);
        EXPECT_EQ(fired, row.fired) << row.from << " -> " << row.to;
    }
}

TEST(MediaPlayerTimeObservers, CallbacksGetTheCurrentTimeAndMayRemoveOthers)
{
    double now = 0.0;
    MediaPlayerTimeObservers observers([&] { return now; });
    std::vector<double> seen;
    MediaTimeObserverToken second = 0;
    observers.addBoundary({0.2}, [&](double time) {
        seen.push_back(time);
        observers.remove(second);
    });
    second = observers.addBoundary({0.3}, [&](double time) { seen.push_back(-time); });
    now = 0.35;
    observers.timeAdvanced(0.1, 0.35);
    EXPECT_EQ(seen, (std::vector<double>{0.35}));
    EXPECT_FALSE(observers.remove(second));
}

TEST(MediaPlayerTimeObservers, PeriodicFiresOnStartStopAndJumpsAndTicksOnlyWhilePlaying)
{
    MediaPlayerTimeObservers observers([] { return 1.5; });
    int calls = 0;
    const MediaTimeObserverToken token = observers.addPeriodic(0.01, [&](double time) {
        EXPECT_EQ(time, 1.5);
        ++calls;
    });
    QTest::qWait(40);
    EXPECT_EQ(calls, 0);
    observers.timeJumped();
    EXPECT_EQ(calls, 1);
    observers.setPlaying(true);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls >= 5; }, 2000));
    observers.setPlaying(false);
    const int stopped = calls;
    QTest::qWait(40);
    EXPECT_EQ(calls, stopped);
    EXPECT_TRUE(observers.remove(token));
    observers.timeJumped();
    EXPECT_EQ(calls, stopped);
}

} // namespace
