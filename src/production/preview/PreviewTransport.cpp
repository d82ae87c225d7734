#include "production/preview/DazudadurePreviewController.h"

#include "platform/LocalizedFormat.h"
#include "platform/UserDefaults.h"
#include "state/FrameStepRate.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

// Transport: play and pause, shuttle speeds, simulated reverse, frame steps, skips, the
// throttled seek and the two observer handlers.

namespace {

constexpr double kThrottleSeconds = 0.033;
// A playhead this close to the out point has played the clip.
constexpr double kClipEndToleranceSeconds = 0.05;

} // namespace

double DazudadurePreviewController::playbackPositionSeconds() const
{
    if (m_player) {
        const double seconds = m_player->currentTimeSeconds();
        if (std::isfinite(seconds))
            return std::max(seconds, 0.0);
    }
    return std::isfinite(m_currentVideoTime) ? m_currentVideoTime : 0.0;
}

bool DazudadurePreviewController::isPlaying() const
{
    return m_player && m_player->rate() != 0;
}

void DazudadurePreviewController::seekExactly(double seconds, std::function<void(bool)> completion)
{
    if (!m_player)
        return;
    // The window first: a seek outside the one before would land on its edge.
    holdPlaybackWindowAround(seconds, WindowChange::aSeekFollows);
    m_player->seek(seconds, 0, 0, std::move(completion));
}

void DazudadurePreviewController::toggleMute()
{
    if (!m_player)
        return;
    m_isMuted = !m_isMuted;
    m_services.defaults->setBool(isMutedKey, m_isMuted);
    m_player->setMuted(m_isMuted);
    bump();
}

void DazudadurePreviewController::playAtNormalRate()
{
    stopSimulatedReverse();
    narrowPlaybackWindowTo(playbackPositionSeconds());
    m_speedMode = PreviewSpeedMode::normal();
    m_player->setRate(effectivePlaybackRate(1.0));
}

double DazudadurePreviewController::playableEndMs() const
{
    return m_videoLengthMs ? std::min(m_currentEndMs, *m_videoLengthMs) : m_currentEndMs;
}

bool DazudadurePreviewController::clipStartsPastVideoEnd() const
{
    return m_videoLengthMs && !m_awaitingLength && m_currentStartMs >= *m_videoLengthMs;
}

QString DazudadurePreviewController::pastVideoEndNotice() const
{
    if (!clipStartsPastVideoEnd())
        return {};
    return localizedAppFormat(QStringLiteral("production.clip.fuera.del.video.fmt"),
                              {previewMinutesSecondsText(qint64(m_currentStartMs / 1000)),
                               previewMinutesSecondsText(qint64(*m_videoLengthMs / 1000))});
}

void DazudadurePreviewController::handlePlayedToEnd()
{
    // The player stopped on the clip's last frame at its out point (the end of the playback
    // window), or at the end of the video: a pass of the detailed edit still to come plays from
    // the in point; otherwise playback ends there, no shuttle speed left on.
    if (playbackWindowEndsAtOutPoint() && startNextDetailedEditPass())
        return;
    pausePlayback();
}

void DazudadurePreviewController::handlePlayedBackToStart()
{
    // Reverse play stopped at the start of the video (the clip's in point does not stop it).
    if (!m_speedMode.isReverse())
        return;
    m_speedMode = PreviewSpeedMode::normal();
    bump();
}

void DazudadurePreviewController::togglePlayPause()
{
    if (!m_player)
        return;
    if (m_player->rate() != 0) {
        pausePlayback();
        return;
    }
    if (clipStartsPastVideoEnd())
        return; // nothing of it to play: the notice says so
    // A clip that played to its out point, or to its video's end before it, plays again from
    // its in point.
    if (m_playbackMode == PreviewPlaybackMode::clip &&
        playbackPositionSeconds() >= playableEndMs() / 1000.0 - kClipEndToleranceSeconds) {
        restartFromClipIn(true);
        return;
    }
    if (m_playbackMode == PreviewPlaybackMode::clip &&
        playbackPositionSeconds() <= m_currentStartMs / 1000.0 + 0.08)
        resetDetailedEditPlayback();
    playAtNormalRate();
    bump();
}

void DazudadurePreviewController::pausePlayback()
{
    stopSimulatedReverse();
    if (m_player) {
        m_player->setRate(0);
        m_player->pause();
    }
    m_speedMode = PreviewSpeedMode::normal();
    bump();
}

void DazudadurePreviewController::stopSimulatedReverse()
{
    m_simulatedReverseTimer.stop();
    if (m_speedMode.isReverse())
        installBoundaryTimeObserver();
}

void DazudadurePreviewController::stepSpeedReverse()
{
    stepSpeed(PreviewSpeedMode::Direction::reverse);
}

void DazudadurePreviewController::stepSpeedForward()
{
    stepSpeed(PreviewSpeedMode::Direction::forward);
}

void DazudadurePreviewController::stepSpeed(PreviewSpeedMode::Direction direction)
{
    if (!m_player || clipStartsPastVideoEnd())
        return;
    // The same direction cycles its levels; the other one returns to forward play at 1.
    if (m_speedMode.direction == PreviewSpeedMode::Direction::normal)
        applySpeedMode(1, direction);
    else if (m_speedMode.direction == direction)
        applySpeedMode((m_speedMode.level + 1) % kPreviewSpeedLevelCount, direction);
    else
        playAtNormalRate();
    bump();
}

void DazudadurePreviewController::applySpeedMode(int level, PreviewSpeedMode::Direction direction)
{
    if (!m_player)
        return;
    switch (direction) {
    case PreviewSpeedMode::Direction::forward:
        stopSimulatedReverse();
        // Resting on the clip's last frame at its end, the shuttle plays on past the out point:
        // a seek there lets go of the window's end and takes the player off it.
        if (stoppedAtPlaybackWindowEnd())
            seekExactly(*m_playbackWindowEnd);
        else
            narrowPlaybackWindowTo(playbackPositionSeconds());
        // The mode first: the player tells the new rate to the tick at once, which sets the
        // rate of the mode it finds.
        m_speedMode = PreviewSpeedMode::forward(level);
        m_player->setRate(effectivePlaybackRate(previewSpeedRate(level)));
        break;
    case PreviewSpeedMode::Direction::normal:
        playAtNormalRate();
        break;
    case PreviewSpeedMode::Direction::reverse: {
        const double raw = m_player->currentTimeSeconds();
        if (std::isfinite(raw) && raw < 0) {
            m_speedMode = PreviewSpeedMode::normal();
            break;
        }
        const double position = std::isfinite(raw) ? raw : m_currentVideoTime;
        if (position <= 0.1) {
            m_speedMode = PreviewSpeedMode::normal(); // no reverse from the very start
            break;
        }
        stopSimulatedReverse();
        m_speedMode = PreviewSpeedMode::reverse(level);
        if (m_player->hasCurrentItem() && m_player->canPlayReverse())
            m_player->setRate(-previewSpeedRate(level));
        else
            startSimulatedReverse(level);
        break;
    }
    }
    bump();
}

void DazudadurePreviewController::startSimulatedReverse(int level)
{
    m_simulatedReverseTimer.stop();
    removeBoundaryTimeObserver();
    m_player->pause();
    m_reverseStepSeconds = previewSpeedRate(level) * 0.08;
    m_simulatedReverseTimer.start();
}

void DazudadurePreviewController::simulatedReverseTick()
{
    if (!m_player)
        return;
    constexpr double floorSeconds = 0.0; // the start of the video, not the clip's in point
    const double target = std::max(playbackPositionSeconds() - m_reverseStepSeconds, floorSeconds);
    if (target <= floorSeconds + 0.05) {
        m_simulatedReverseTimer.stop();
        QTimer::singleShot(0, this, [this] {
            m_speedMode = PreviewSpeedMode::normal();
            seekThrottled(floorSeconds * 1000);
            installBoundaryTimeObserver();
            bump();
        });
        return;
    }
    m_player->seek(target, 0.1, 0.1, {});
    m_currentVideoTime = target;
    bump();
}

// The clip's video's own rate: its media's, else the player's, read from the file (an analysis
// the store did not read whole records none, and a video from outside has no media).
double DazudadurePreviewController::clipFramesPerSecond() const
{
    const auto item = currentItem();
    const auto mark = item ? markForItem(*item) : std::nullopt;
    double recorded = 0.0;
    if (mark) {
        for (const Media& media : m_inputs.mediaItems) {
            if (media.id == mark->mediaId) {
                recorded = media.fps;
                break;
            }
        }
    }
    return frameStepRate(recorded, m_player.get()).value_or(30.0);
}

double DazudadurePreviewController::frameStepBaseSeconds() const
{
    // Stopped at the window's end, the time is the out point and the picture the frame before
    // it: the steps count from that frame.
    if (stoppedAtPlaybackWindowEnd())
        return *m_playbackWindowEnd - 0.001;
    return playbackPositionSeconds();
}

void DazudadurePreviewController::stepFrameBackward()
{
    if (!m_player)
        return;
    pausePlayback();
    const double step = 1.0 / std::max(clipFramesPerSecond(), 1.0);
    const double seconds = std::max(frameStepBaseSeconds() - step, 0.0);
    seekExactly(seconds);
    m_currentVideoTime = seconds;
    bump();
}

void DazudadurePreviewController::stepFrameForward()
{
    if (!m_player)
        return;
    pausePlayback();
    const double step = 1.0 / std::max(clipFramesPerSecond(), 1.0);
    const double seconds = std::min(frameStepBaseSeconds() + step,
                                    std::max(m_timelineUpperBoundMs / 1000.0, 0.0));
    seekExactly(seconds);
    m_currentVideoTime = seconds;
    bump();
}

void DazudadurePreviewController::skipForward(double seconds)
{
    if (!m_player)
        return;
    pausePlayback();
    const double current = playbackPositionSeconds();
    const double target = std::min(current + seconds, std::max(m_timelineUpperBoundMs / 1000.0, 0.0));
    if (!(target > current))
        return;
    removeBoundaryTimeObserver();
    QPointer<DazudadurePreviewController> self(this);
    seekExactly(target, [self](bool) {
        if (self)
            QTimer::singleShot(0, self, [self] { self->installBoundaryTimeObserver(); });
    });
}

void DazudadurePreviewController::skipBackward(double seconds)
{
    if (!m_player)
        return;
    pausePlayback();
    const double current = playbackPositionSeconds();
    const double target = std::max(current - seconds, 0.0);
    if (!(target < current))
        return;
    removeBoundaryTimeObserver();
    QPointer<DazudadurePreviewController> self(this);
    seekExactly(target, [self](bool) {
        if (self)
            QTimer::singleShot(0, self, [self] { self->installBoundaryTimeObserver(); });
    });
}

void DazudadurePreviewController::seekThrottled(double ms)
{
    if (!m_player || !std::isfinite(ms))
        return;
    const qint64 now = m_services.monotonicMs();
    if (now - m_lastSeekMs >= qint64(kThrottleSeconds * 1000)) {
        m_seekDebounce.stop();
        showThrottledTime(ms / 1000.0);
        m_currentVideoTime = ms / 1000.0;
        m_lastSeekMs = now;
        return;
    }
    m_pendingSeekMs = ms;
    m_seekDebounce.start(); // restarts: only the last value of a burst is sought
}

void DazudadurePreviewController::showThrottledTime(double seconds)
{
    // While a handle is dragged the player shows each frame as soon as it is decoded (an exact
    // seek per move cannot keep up with long key-frame intervals); the release settles it with
    // an exact seek to the in point.
    if (m_trimDragging)
        m_player->scrub(seconds);
    else
        seekExactly(seconds);
}

void DazudadurePreviewController::runThrottledSeek()
{
    m_seekDebounce.stop();
    if (!m_player)
        return;
    showThrottledTime(m_pendingSeekMs / 1000.0);
    m_currentVideoTime = m_pendingSeekMs / 1000.0;
    bump();
}

void DazudadurePreviewController::restartFromClipIn(bool autoplay)
{
    if (!m_player)
        return;
    resetDetailedFreezeTriggers();
    resetDetailedEditPlayback();
    // A trailing seek of the drag that just ended must not pull the playhead off the in point.
    m_seekDebounce.stop();
    const double seconds = std::isfinite(m_currentStartMs) ? m_currentStartMs / 1000.0 : 0.0;
    seekExactly(seconds);
    m_currentVideoTime = seconds;
    if (autoplay && !clipStartsPastVideoEnd())
        playAtNormalRate();
    installBoundaryTimeObserver();
    bump();
}

void DazudadurePreviewController::bringPlayheadIntoClip(bool restartIfOutside)
{
    if (!m_player) {
        installBoundaryTimeObserver();
        return;
    }
    const double positionMs = playbackPositionSeconds() * 1000.0;
    if (restartIfOutside &&
        (positionMs + 50 < m_currentStartMs || positionMs - 50 > m_currentEndMs)) {
        restartFromClipIn(false);
        return;
    }
    holdPlaybackWindowAround(positionMs / 1000.0);
    installBoundaryTimeObserver();
}

void DazudadurePreviewController::handlePeriodicTick(double seconds)
{
    if (!std::isfinite(seconds))
        return; // a time the player cannot give is no position
    m_currentVideoTime = seconds;
    refreshDetailedEditRate();
    checkDetailedFreezeTrigger(seconds);
    if (m_speedMode.isReverse() && m_player && m_player->rate() < 0 && seconds <= 0.1) {
        m_player->pause();
        m_speedMode = PreviewSpeedMode::normal();
    }
    bump();
}

void DazudadurePreviewController::handleBoundaryCrossing(double startSeconds, double endSeconds)
{
    if (!m_player)
        return;
    const double position = playbackPositionSeconds();
    if ((m_speedMode.isReverse() && position <= startSeconds + 0.15) ||
        position >= endSeconds - 0.15) {
        m_player->pause();
        m_speedMode = PreviewSpeedMode::normal();
        bump();
    }
}

QString DazudadurePreviewController::forwardCaption() const
{
    return previewSpeedCaption(
        m_speedMode.direction == PreviewSpeedMode::Direction::forward ? m_speedMode.level : 0);
}

QString DazudadurePreviewController::reverseCaption() const
{
    return previewSpeedCaption(m_speedMode.isReverse() ? m_speedMode.level : 0);
}
