// Reverse play for MediaPlayer: a timer asks for exact seeks backwards along a wall clock, one at
// a time, so the time moves at the asked rate and the decoder is never queued up.

#include "platform/media/MediaPlayer.h"

#include <algorithm>
#include <cmath>

void MediaPlayer::startReverse()
{
    reanchorReverse();
    const double frameMs = 1000.0 / framesPerSecond();
    m_reverseTimer.setInterval(std::clamp(int(std::lround(frameMs)), 20, 50));
    if (!m_reverseTimer.isActive())
        m_reverseTimer.start();
}

void MediaPlayer::stopReverse()
{
    m_reverseTimer.stop();
}

void MediaPlayer::reanchorReverse()
{
    m_reverseAnchorSeconds = m_timeSeconds;
    m_reverseClock.start();
}

void MediaPlayer::handleReverseTick()
{
    if (m_rate >= 0.0 || m_status != MediaPlayerStatus::readyToPlay) {
        stopReverse();
        return;
    }
    if (m_seekInFlight || m_seekWaiting)
        return; // the last step (or a seek of the caller) is still decoding
    const double elapsedSeconds = m_reverseClock.elapsed() / 1000.0;
    const double target = m_reverseAnchorSeconds + m_rate * elapsedSeconds;
    // The start of the item, or of the playback window: no step goes below it.
    const double start = m_hasWindow ? m_windowStartSeconds : 0.0;
    SeekRequest step;
    step.playbackStep = true;
    step.targetSeconds = std::max(target, start);
    if (target <= start) {
        // The last step: the rate falls to 0 once the start is shown.
        stopReverse();
        step.completion = [this](bool landed) {
            if (m_rate >= 0.0 || m_reverseTimer.isActive())
                return;
            updateRate(0.0);
            if (landed)
                emit didPlayBackToStart();
        };
    }
    submitSeek(std::move(step));
}
