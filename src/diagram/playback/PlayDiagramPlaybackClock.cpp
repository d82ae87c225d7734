#include "diagram/playback/PlayDiagramPlaybackClock.h"

PlayDiagramSystemPlaybackClock::PlayDiagramSystemPlaybackClock()
{
    m_elapsed.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // The tick may schedule the next one; take it out first.
        const auto tick = std::move(m_tick);
        m_tick = nullptr;
        if (tick)
            tick();
    });
}

double PlayDiagramSystemPlaybackClock::nowSeconds() const
{
    return double(m_elapsed.nsecsElapsed()) / 1e9;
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
