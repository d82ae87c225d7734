#include "diagram/playback/PlayDiagramPlaybackClock.h"

PlayDiagramSystemPlaybackClock::PlayDiagramSystemPlaybackClock(TimeSource timeSource)
    : m_timeSource(std::move(timeSource))
{
    m_elapsed.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { fireTick(); });
}

double PlayDiagramSystemPlaybackClock::nowSeconds() const
{
    if (m_timeSource)
        return m_timeSource();
    return double(m_elapsed.nsecsElapsed()) / 1e9;
}

void PlayDiagramSystemPlaybackClock::fireTick()
{
    m_timer.stop();
    // The tick may schedule the next one; take it out first.
    const auto tick = std::move(m_tick);
    m_tick = nullptr;
    if (tick)
        tick();
}

void PlayDiagramSystemPlaybackClock::scheduleTick(int delayMs, std::function<void()> tick)
{
    m_tick = std::move(tick);
    m_timer.start(delayMs);
}

void PlayDiagramSystemPlaybackClock::cancelTick()
{
    m_timer.stop();
    m_tick = nullptr;
}
