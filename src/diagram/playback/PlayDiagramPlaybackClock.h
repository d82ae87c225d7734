#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

// The time source of a playback controller: a monotonic clock and one pending single-shot tick.
// Tests put in a clock they advance and fire by hand.
class PlayDiagramPlaybackClock {
public:
    virtual ~PlayDiagramPlaybackClock() = default;
    virtual double nowSeconds() const = 0;
    // Replaces any pending tick.
    virtual void scheduleTick(int delayMs, std::function<void()> tick) = 0;
    virtual void cancelTick() = 0;
};

// QElapsedTimer (or the caller's time source, in seconds) and a precise single-shot QTimer on the
// main thread.
class PlayDiagramSystemPlaybackClock : public PlayDiagramPlaybackClock {
public:
    using TimeSource = std::function<double()>;

    explicit PlayDiagramSystemPlaybackClock(TimeSource timeSource = {});
    double nowSeconds() const override;
    void scheduleTick(int delayMs, std::function<void()> tick) override;
    void cancelTick() override;
    // Runs the pending tick now instead of at its time (callers that move their time source).
    void fireTick();

private:
    TimeSource m_timeSource;
    QElapsedTimer m_elapsed;
    QTimer m_timer;
    std::function<void()> m_tick;
};
