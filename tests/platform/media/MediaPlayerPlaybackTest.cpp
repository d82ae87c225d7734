#include "platform/media/MediaPlayer.h"

#include "support/QtPrinting.h"
#include "support/TestVideos.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

class MediaPlayerPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = TestVideos::path();
        ASSERT_FALSE(path.isEmpty());
        m_player.loadFile(path);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return m_player.status() == MediaPlayerStatus::readyToPlay; }, 10000));
    }

    void seekAndWait(double seconds)
    {
        bool done = false;
        m_player.seek(seconds, 0, 0, [&](bool) { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
    }

    bool waitForTime(const std::function<bool(double)>& condition, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return condition(m_player.currentTimeSeconds()); }, timeoutMs);
    }

    // Paused, the time is the frame shown (the last that starts at most 1 ms before it), the
    // observers were told it, and both stay. A step of reverse play still decoding at the pause
    // lands after it and moves all three on together: on a loaded machine that can come well
    // after the first look.
    void expectStoppedOnTheFrameTold(const double& told, double fps = 25.0)
    {
        const auto consistent = [&] {
            const int frame = TestVideos::frameNumberInImage(m_player.videoFrameImage());
            return frame == int(std::floor((m_player.currentTimeSeconds() + 0.001) * fps)) &&
                   told == m_player.currentTimeSeconds();
        };
        EXPECT_TRUE(waitUntilSteady(consistent, 5000, 250))
            << "shown " << TestVideos::frameNumberInImage(m_player.videoFrameImage())
            << ", time " << m_player.currentTimeSeconds() << ", told " << told;
    }

    MediaPlayer m_player{MpvCoreSettings{false, false}};
};

TEST_F(MediaPlayerPlaybackTest, BoundaryFiresOncePerCrossingOfPlaybackNotOfSeeks)
{
    std::vector<double> fired;
    m_player.addBoundaryTimeObserver({0.5}, [&](double now) { fired.push_back(now); });
    // Where playback moved to, told by boundaries every 5 ms: the one at 0.5 must fire at the
    // first move past it, however far a loaded machine goes in one move.
    QList<double> everyFiveMs;
    for (int ms = 2; ms < 1000; ms += 5)
        everyFiveMs.append(ms / 1000.0);
    std::vector<double> moves;
    m_player.addBoundaryTimeObserver(everyFiveMs, [&](double now) {
        if (moves.empty() || moves.back() != now)
            moves.push_back(now);
    });
    const auto firstMove = [&](const std::function<bool(double)>& past) {
        for (const double now : moves) {
            if (past(now))
                return now;
        }
        return -1.0;
    };

    seekAndWait(0.8); // a seek across the boundary is no crossing
    seekAndWait(0.3);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(moves.empty());

    m_player.play();
    ASSERT_TRUE(waitForTime([](double t) { return t > 0.75; }));
    m_player.pause();
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_GE(fired[0], 0.5);
    EXPECT_EQ(fired[0], firstMove([](double now) { return now >= 0.5; }));

    moves.clear();
    m_player.setRate(-1.0);
    ASSERT_TRUE(waitForTime([](double t) { return t < 0.3; }));
    m_player.pause();
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_LE(fired[1], 0.5);
    EXPECT_EQ(fired[1], firstMove([](double now) { return now <= 0.5; }));
}

TEST_F(MediaPlayerPlaybackTest, SeveralBoundariesFireInTheOrderPassed)
{
    std::vector<int> order;
    m_player.addBoundaryTimeObserver({0.6, 0.2}, [&](double) { order.push_back(1); });
    m_player.addBoundaryTimeObserver({0.4}, [&](double) { order.push_back(2); });
    m_player.setRate(4.0);
    ASSERT_TRUE(waitForTime([](double t) { return t > 0.8; }));
    m_player.pause();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));
}

TEST_F(MediaPlayerPlaybackTest, PausedTimeMatchesTheFrameShownHoweverOftenThePauseIsAsked)
{
    // Screens pause with setRate(0) and pause() one after the other: the second must not drop
    // the read of where the picture stopped.
    struct Case {
        const char* name;
        std::function<void(MediaPlayer&)> pause;
    };
    const Case cases[] = {
        {"pause", [](MediaPlayer& p) { p.pause(); }},
        {"rate 0, then pause", [](MediaPlayer& p) { p.setRate(0.0); p.pause(); }},
        {"pause, pause", [](MediaPlayer& p) { p.pause(); p.pause(); }},
        {"pause after a pause has landed", [](MediaPlayer& p) {
             p.pause();
             QTest::qWait(50);
             p.setRate(0.0);
         }},
    };
    double told = -1;
    m_player.addPeriodicTimeObserver(0.05, [&](double seconds) { told = seconds; });
    for (const Case& c : cases) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(testing::Message() << c.name << ", round " << round);
            seekAndWait(0.2);
            m_player.play();
            ASSERT_TRUE(waitForTime([round](double t) { return t > 0.5 + 0.2 * round; }));
            // A busy main thread: mpv shows frames whose times are not read yet.
            QThread::msleep(120);
            c.pause(m_player);
            expectStoppedOnTheFrameTold(told);
        }
    }
}

TEST_F(MediaPlayerPlaybackTest, PlayAtOnceAfterAFrameStepTakesTheTimeWherePlaybackWent)
{
    // A step while playing, and play again at once: mpv plays on through the step's seek, and
    // when its landing is read it is frames past the one stepped to (more than a frame and a half
    // at 50 fps). The time is where mpv is. Taken for a late landing instead, the seek would go
    // again and step back a frame, and the pause would tell the frame stepped to under a later
    // picture.
    TestVideoSpec spec;
    spec.fps = 50.0;
    const QString path = TestVideos::path(spec);
    ASSERT_FALSE(path.isEmpty());
    double told = -1;
    m_player.addPeriodicTimeObserver(0.05, [&](double seconds) { told = seconds; });
    const auto frameShown = [&] {
        return TestVideos::frameNumberInImage(m_player.videoFrameImage());
    };
    // The main thread is busy while mpv lands and plays on, reads the landing, and is busy as
    // long again before the pause: spans spread over two frames' periods.
    for (int busyMs = 40; busyMs < 80; busyMs += 5) {
        SCOPED_TRACE(testing::Message() << "busy " << busyMs << " ms");
        // A new item each round: a landing taken for a late one widens how far back mpv seeks
        // for the rest of the item, and once that is at its widest none is sought again.
        m_player.loadFile(path);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return m_player.status() == MediaPlayerStatus::readyToPlay; }, 10000));
        m_player.play();
        ASSERT_TRUE(waitForTime([](double t) { return t > 0.1; }));
        // mpv shows frames whose times are not read yet.
        QThread::msleep(40);
        m_player.stepByFrames(1);
        m_player.play();
        QThread::msleep(busyMs);
        QCoreApplication::processEvents();
        QThread::msleep(busyMs);
        m_player.pause();
        expectStoppedOnTheFrameTold(told, spec.fps);
        const int paused = frameShown();
        m_player.stepByFrames(1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return frameShown() == paused + 1; }, 5000))
            << "paused on " << paused << ", a step shows " << frameShown();
        expectStoppedOnTheFrameTold(told, spec.fps);
    }
}

TEST_F(MediaPlayerPlaybackTest, ReversePlayPausedTellsTheTimeOfItsLastStep)
{
    double told = -1;
    m_player.addPeriodicTimeObserver(0.05, [&](double seconds) { told = seconds; });
    // Paused at moments spread over a step's period: some while a step is still decoding.
    for (int waitMs = 0; waitMs <= 45; waitMs += 5) {
        SCOPED_TRACE(waitMs);
        seekAndWait(1.8);
        m_player.setRate(waitMs % 2 ? -1.0 : -4.0);
        ASSERT_TRUE(waitForTime([](double t) { return t < 1.7; }));
        QTest::qWait(waitMs);
        m_player.setRate(0.0);
        m_player.pause();
        expectStoppedOnTheFrameTold(told);
    }
}

TEST_F(MediaPlayerPlaybackTest, RatesMoveTheTimeTheRightWayAndSpeed)
{
    struct Case {
        double rate;
        double startSeconds;
    };
    const Case cases[] = {{1.0, 0.2}, {2.0, 0.2}, {0.5, 0.2}, {-1.0, 1.8}, {-4.0, 1.8}};
    for (const Case& c : cases) {
        seekAndWait(c.startSeconds);
        QSignalSpy rateChanges(&m_player, &MediaPlayer::rateChanged);
        m_player.setRate(c.rate);
        EXPECT_EQ(m_player.rate(), c.rate);
        ASSERT_EQ(rateChanges.count(), 1);
        // The speed is measured once the time moves: on a busy machine (tests run in parallel)
        // the first frame of reverse play, decoded from a key frame, can take longer than the
        // rest of the measure.
        ASSERT_TRUE(waitForTime([&](double t) { return t != c.startSeconds; })) << "rate " << c.rate;
        const double from = m_player.currentTimeSeconds();
        QElapsedTimer clock;
        clock.start();
        // Long enough for a quarter of a second or more of steps, short enough to stay inside
        // the 2 s video.
        const double wantedMove = std::min(0.3 * std::max(1.0, std::abs(c.rate)), 1.0);
        ASSERT_TRUE(waitForTime([&](double t) { return std::abs(t - from) >= wantedMove; }))
            << "rate " << c.rate;
        const double moved = m_player.currentTimeSeconds() - from;
        const double elapsed = clock.elapsed() / 1000.0;
        m_player.pause();
        EXPECT_EQ(moved > 0, c.rate > 0) << "rate " << c.rate;
        // Loose bounds: a busy machine (tests run in parallel) slows decoding, but the speed
        // must stay of the asked order.
        EXPECT_GT(std::abs(moved) / elapsed, std::abs(c.rate) * 0.25) << "rate " << c.rate;
        EXPECT_LT(std::abs(moved) / elapsed, std::abs(c.rate) * 1.75) << "rate " << c.rate;
    }
}

TEST_F(MediaPlayerPlaybackTest, ReversePlayStopsAtTheStart)
{
    seekAndWait(0.3);
    std::vector<double> fired;
    m_player.addBoundaryTimeObserver({0.0}, [&](double now) { fired.push_back(now); });
    m_player.setRate(-2.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_player.rate() == 0.0; }, 5000));
    EXPECT_DOUBLE_EQ(m_player.currentTimeSeconds(), 0.0);
    EXPECT_EQ(TestVideos::frameNumberInImage(m_player.videoFrameImage()), 0);
    EXPECT_EQ(fired, (std::vector<double>{0.0}));
}

TEST_F(MediaPlayerPlaybackTest, SeekDuringReversePlayFinishesAndReverseGoesOnFromThere)
{
    seekAndWait(1.8);
    m_player.setRate(-1.0);
    ASSERT_TRUE(waitForTime([](double t) { return t < 1.7; }));
    std::optional<bool> finished;
    m_player.seek(0.9, 0, 0, [&](bool done) { finished = done; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.has_value(); }, 5000));
    EXPECT_TRUE(*finished); // the steps of reverse play never overtake a seek of the caller
    EXPECT_EQ(m_player.rate(), -1.0);
    EXPECT_TRUE(waitForTime([](double t) { return t < 0.85; }));
    m_player.pause();
}

TEST_F(MediaPlayerPlaybackTest, PlayingToTheEndSignalsAndStops)
{
    seekAndWait(1.7);
    QSignalSpy ended(&m_player, &MediaPlayer::didPlayToEnd);
    int endBoundary = 0;
    m_player.addBoundaryTimeObserver({m_player.durationSeconds()}, [&](double) { ++endBoundary; });
    m_player.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() > 0; }, 5000));
    EXPECT_EQ(m_player.rate(), 0.0);
    EXPECT_DOUBLE_EQ(m_player.currentTimeSeconds(), m_player.durationSeconds());
    EXPECT_EQ(endBoundary, 1);

    m_player.play(); // nothing left to play
    EXPECT_EQ(m_player.rate(), 0.0);

    seekAndWait(1.8); // a seek back plays again
    m_player.play();
    EXPECT_EQ(m_player.rate(), 1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 2; }, 5000));
}

TEST_F(MediaPlayerPlaybackTest, PeriodicObserverTicksWhilePlayingOnly)
{
    int ticks = 0;
    const MediaTimeObserverToken token =
        m_player.addPeriodicTimeObserver(0.05, [&](double) { ++ticks; });
    QTest::qWait(150);
    EXPECT_EQ(ticks, 0); // paused: no ticks

    QElapsedTimer clock;
    clock.start();
    m_player.play();
    ASSERT_TRUE(waitForTime([](double t) { return t >= 0.6; }));
    const double expected = clock.elapsed() / 50.0;
    m_player.pause();
    EXPECT_GE(ticks, expected * 0.5);
    EXPECT_LE(ticks, expected * 1.5 + 3);

    // Once more at most, when the pause lands on a later frame than the one it was asked at.
    const int atPause = ticks;
    QTest::qWait(150);
    EXPECT_LE(ticks, atPause + 1);
    const int afterPause = ticks;
    QTest::qWait(150);
    EXPECT_EQ(ticks, afterPause);

    seekAndWait(0.2); // a jump fires once
    EXPECT_EQ(ticks, afterPause + 1);

    m_player.removeTimeObserver(token);
    m_player.play();
    QTest::qWait(150);
    m_player.pause();
    EXPECT_EQ(ticks, afterPause + 1);
}

TEST_F(MediaPlayerPlaybackTest, TokensOfAnotherPlayerRemoveNothing)
{
    MediaPlayer other(MpvCoreSettings{false, false});
    int ticks = 0;
    const MediaTimeObserverToken token =
        m_player.addPeriodicTimeObserver(0.03, [&](double) { ++ticks; });
    other.removeTimeObserver(token);
    m_player.play();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 3000));
    m_player.pause();
}

TEST_F(MediaPlayerPlaybackTest, ObserverMayRemoveItselfWhileFiring)
{
    int ticks = 0;
    MediaTimeObserverToken token = 0;
    token = m_player.addPeriodicTimeObserver(0.02, [&](double) {
        ++ticks;
        m_player.removeTimeObserver(token);
    });
    m_player.play();
    QTest::qWait(150);
    m_player.pause();
    EXPECT_EQ(ticks, 1);
}

TEST_F(MediaPlayerPlaybackTest, RateSetBeforeReadyAppliesWhenReady)
{
    MediaPlayer player(MpvCoreSettings{false, false});
    player.loadFile(TestVideos::path());
    player.play();
    EXPECT_EQ(player.rate(), 1.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.currentTimeSeconds() > 0.2; }, 5000));
}

} // namespace
