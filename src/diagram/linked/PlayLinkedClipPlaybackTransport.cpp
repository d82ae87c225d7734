#include "diagram/linked/PlayLinkedClipPlaybackSession.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

// --- Clock ---------------------------------------------------------------------------------

qint64 PlayLinkedClipPlaybackSession::currentTimeMs() const
{
    const qint64 fallback = m_activeClip ? m_activeClip->startMs : 0;
    if (!m_player)
        return fallback;
    const double seconds = m_player->currentTimeSeconds();
    if (!std::isfinite(seconds))
        return fallback;
    return qint64(std::trunc(std::max(seconds * 1000.0, 0.0)));
}

qint64 PlayLinkedClipPlaybackSession::clampToActiveClip(qint64 timeMs) const
{
    return std::min(m_activeClip->endMs, std::max(m_activeClip->startMs, timeMs));
}

qint64 PlayLinkedClipPlaybackSession::clipDurationMs() const
{
    return m_activeClip ? std::max<qint64>(m_activeClip->endMs - m_activeClip->startMs, 0) : 0;
}

qint64 PlayLinkedClipPlaybackSession::clipCurrentOffsetMs() const
{
    if (!m_activeClip)
        return 0;
    return std::max<qint64>(
        std::min(clipDurationMs(), currentTimeMs() - m_activeClip->startMs), 0);
}

void PlayLinkedClipPlaybackSession::updateClipProgress()
{
    if (!m_activeClip) {
        m_clipProgress = 0;
    } else {
        const qint64 span = std::max<qint64>(m_activeClip->endMs - m_activeClip->startMs, 1);
        const qint64 elapsed = currentTimeMs() - m_activeClip->startMs;
        m_clipProgress = elapsed < 0 ? 0.0 : double(std::min(span, elapsed)) / double(span);
    }
    publish();
}

// --- Seeking -------------------------------------------------------------------------------

void PlayLinkedClipPlaybackSession::seekToMs(qint64 timeMs, Completion completion)
{
    if (!m_player || !m_activeClip || m_isSeeking)
        return;
    m_isSeeking = true;
    const int token = ++m_seekToken;
    const double seconds = double(clampToActiveClip(timeMs)) / 1000.0;
    QPointer<PlayLinkedClipPlaybackSession> self(this);
    m_player->seek(seconds, 0.0, 0.0, [self, token, completion = std::move(completion)](bool done) {
        if (self)
            self->finishSeek(done, token, completion);
    });
}

void PlayLinkedClipPlaybackSession::finishSeek(bool finished, int token,
                                               const Completion& completion)
{
    if (token != m_seekToken)
        return;
    m_isSeeking = false;
    if (!finished) {
        pause();
        return;
    }
    updateClipProgress();
    if (completion)
        completion();
}

void PlayLinkedClipPlaybackSession::seekToRatio(double ratio)
{
    if (!m_activeClip)
        return;
    const double clamped = std::isnan(ratio) ? 1.0 : std::clamp(ratio, 0.0, 1.0);
    const qint64 span = std::max<qint64>(m_activeClip->endMs - m_activeClip->startMs, 1);
    const qint64 target = m_activeClip->startMs + qint64(std::trunc(clamped * double(span)));
    seekToMs(std::min(m_activeClip->endMs, target));
}

// --- Play, pause, mute -----------------------------------------------------------------------

void PlayLinkedClipPlaybackSession::pause()
{
    if (m_player)
        m_player->pause();
    m_speedMode = PlayLinkedClipSpeedMode::normal();
    m_isPlaying = false;
    publish();
}

void PlayLinkedClipPlaybackSession::play()
{
    if (!m_activeClip || !m_player)
        return;
    const qint64 now = currentTimeMs();
    if (now >= m_activeClip->endMs - 80 || now < m_activeClip->startMs) {
        seekToMs(m_activeClip->startMs,
                 [this] { applySpeedMode(PlayLinkedClipSpeedMode::normal()); });
        return;
    }
    applySpeedMode(m_speedMode);
}

void PlayLinkedClipPlaybackSession::togglePlayPause()
{
    if (!m_player || !m_activeClip)
        return;
    if (m_player->rate() != 0)
        pause();
    else
        play();
}

void PlayLinkedClipPlaybackSession::toggleMute()
{
    if (!m_player)
        return;
    m_player->setMuted(!m_player->isMuted());
    m_isMuted = m_player->isMuted();
    publish();
}

// --- Speed modes -----------------------------------------------------------------------------

void PlayLinkedClipPlaybackSession::stepSpeedForward()
{
    if (!m_player)
        return;
    const int n = int(speedSteps.size());
    switch (m_speedMode.kind) {
    case PlayLinkedClipSpeedMode::Kind::normal:
        return applySpeedMode(PlayLinkedClipSpeedMode::forward(1));
    case PlayLinkedClipSpeedMode::Kind::forward:
        return applySpeedMode(PlayLinkedClipSpeedMode::forward((m_speedMode.index + 1) % n));
    case PlayLinkedClipSpeedMode::Kind::reverse:
        return applySpeedMode(PlayLinkedClipSpeedMode::normal());
    }
}

void PlayLinkedClipPlaybackSession::stepSpeedReverse()
{
    if (!m_player)
        return;
    const int n = int(speedSteps.size());
    switch (m_speedMode.kind) {
    case PlayLinkedClipSpeedMode::Kind::normal:
        return applySpeedMode(PlayLinkedClipSpeedMode::reverse(1));
    case PlayLinkedClipSpeedMode::Kind::reverse:
        return applySpeedMode(PlayLinkedClipSpeedMode::reverse((m_speedMode.index + 1) % n));
    case PlayLinkedClipSpeedMode::Kind::forward:
        return applySpeedMode(PlayLinkedClipSpeedMode::normal());
    }
}

void PlayLinkedClipPlaybackSession::applySpeedMode(PlayLinkedClipSpeedMode mode)
{
    if (!m_player || !m_activeClip || m_isSeeking)
        return;
    const qint64 now = currentTimeMs();
    if (now < m_activeClip->startMs - 50) {
        seekToMs(m_activeClip->startMs, [this, mode] { applySpeedMode(mode); });
        return;
    }
    if (now >= m_activeClip->endMs - 80) {
        handleClipEnd(m_playlistActive);
        return;
    }
    m_speedMode = mode;
    double rate = 1.0;
    if (mode.kind == PlayLinkedClipSpeedMode::Kind::forward) {
        rate = speedSteps.at(mode.index);
    } else if (mode.kind == PlayLinkedClipSpeedMode::Kind::reverse) {
        if (!m_player->canPlayReverse()) {
            m_speedMode = PlayLinkedClipSpeedMode::normal();
            publish();
            return;
        }
        rate = -speedSteps.at(mode.index);
    }
    m_player->setRate(rate);
    m_isPlaying = true;
    publish();
}

// --- Frame steps -----------------------------------------------------------------------------

// Never longer than 33 ms: below 30 fps a step may show the same frame again.
qint64 PlayLinkedClipPlaybackSession::frameStepMs() const
{
    const double fps = m_cachedNominalFPS > 30 ? m_cachedNominalFPS : 30;
    return qint64(std::trunc(1000.0 * (1.0 / fps)));
}

void PlayLinkedClipPlaybackSession::stepFrameForward()
{
    if (!m_activeClip)
        return;
    pause();
    seekToMs(std::min(currentTimeMs() + frameStepMs(), m_activeClip->endMs));
}

void PlayLinkedClipPlaybackSession::stepFrameBackward()
{
    if (!m_activeClip)
        return;
    pause();
    seekToMs(std::max(currentTimeMs() - frameStepMs(), m_activeClip->startMs));
}
