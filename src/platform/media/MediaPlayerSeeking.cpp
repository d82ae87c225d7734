// The seek queue of MediaPlayer. At most one seek runs in mpv; a newer one waits for it, and a
// waiting one that is overtaken again is dropped. So scrubbing costs one decode at a time
// whatever the rate of requests, and the picture always catches up with the latest.

#include "platform/media/MediaPlayer.h"

#include "platform/media/FrameTiming.h"

#include <mpv/client.h>

#include <algorithm>
#include <cmath>

void MediaPlayer::seek(double timeSeconds, double toleranceBeforeSeconds,
                       double toleranceAfterSeconds, SeekCompletion completion)
{
    if (!hasItem() || m_status == MediaPlayerStatus::failed || std::isnan(timeSeconds)) {
        postCompletion(std::move(completion), false);
        return;
    }
    SeekRequest request;
    request.targetSeconds = std::max(timeSeconds, 0.0);
    if (std::isfinite(m_durationSeconds))
        request.targetSeconds = std::min(request.targetSeconds, m_durationSeconds);
    request.exact = !(std::isinf(toleranceBeforeSeconds) && std::isinf(toleranceAfterSeconds));
    request.completion = std::move(completion);
    submitSeek(std::move(request));
}

void MediaPlayer::stepByFrames(int count)
{
    if (m_status != MediaPlayerStatus::readyToPlay || count == 0)
        return;
    pause();
    const double frameSeconds = 1.0 / (m_frameRate > 0.0 ? m_frameRate : 30.0);
    double target = std::max(seekBaseSeconds() + count * frameSeconds, 0.0);
    if (std::isfinite(m_durationSeconds))
        target = std::min(target, m_durationSeconds);
    SeekRequest request;
    request.targetSeconds = target;
    submitSeek(std::move(request));
}

double MediaPlayer::seekBaseSeconds() const
{
    // Steps add up while seeks are still running, so a held key moves frame after frame.
    if (m_seekWaiting)
        return m_seekWaiting->targetSeconds;
    if (m_seekInFlight)
        return m_seekInFlight->targetSeconds;
    return m_mpvTimeSeconds; // the frame shown, also after a seek between two frames
}

void MediaPlayer::submitSeek(SeekRequest request)
{
    m_atEnd = false;
    if (m_seekWaiting)
        postCompletion(std::move(m_seekWaiting->completion), false);
    if (m_status != MediaPlayerStatus::readyToPlay || m_seekInFlight) {
        if (m_seekInFlight && m_seekInFlight->completion)
            postCompletion(std::exchange(m_seekInFlight->completion, {}), false);
        m_seekWaiting = std::move(request);
        return;
    }
    m_seekWaiting.reset();
    sendSeek(std::move(request));
}

namespace {

// mpv's exact seek shows the first frame at or after its target less this.
constexpr double mpvExactSeekToleranceSeconds = 0.005;

} // namespace

double MediaPlayer::mpvExactSeekTarget(double seconds) const
{
    // Aimed three quarters of a frame before the last time that shows the wanted frame, so mpv
    // lands on that frame as long as frames are no closer than that; where they are further
    // apart it lands one frame late, and a step back corrects it (see finishSeek).
    const double lead = m_frameRate > 0.0 ? 0.75 / m_frameRate : 0.0;
    const double limit = seconds + frameTimeToleranceSeconds + frameTimeSlackSeconds;
    // A negative time would count from the end of the item.
    return std::max(limit - lead + mpvExactSeekToleranceSeconds, 0.0);
}

void MediaPlayer::sendSeek(SeekRequest request)
{
    const double target =
        request.exact ? mpvExactSeekTarget(request.targetSeconds) : request.targetSeconds;
    const QString flags =
        request.exact ? QStringLiteral("absolute+exact") : QStringLiteral("absolute+keyframes");
    m_seekInFlight = std::move(request);
    m_seekAcknowledged = false;
    m_seekReplyId = m_nextReplyId++;
    sendCommand({QStringLiteral("seek"), QString::number(target, 'f', 6), flags}, m_seekReplyId);
}

bool MediaPlayer::landedAfterTheFrame(const SeekRequest& seek) const
{
    if (!seek.exact || seek.steppedBack)
        return false;
    const double limit = seek.targetSeconds + frameTimeToleranceSeconds + frameTimeSlackSeconds;
    // From a target at 0 mpv shows the first frame of the item, even when it starts later.
    const bool firstFrame =
        mpvExactSeekTarget(seek.targetSeconds) - mpvExactSeekToleranceSeconds <= 0.0;
    return m_mpvTimeSeconds > limit && !firstFrame;
}

void MediaPlayer::stepBackToTheFrame()
{
    // mpv decodes again up to the frame shown and shows the one before it.
    m_seekInFlight->steppedBack = true;
    m_seekAcknowledged = false;
    m_seekReplyId = m_nextReplyId++;
    sendCommand({QStringLiteral("frame-back-step")}, m_seekReplyId);
}

void MediaPlayer::handleSeekReply(int error)
{
    if (!m_seekInFlight)
        return;
    if (error < 0) {
        // A step back that mpv refuses leaves the frame of the seek itself on screen.
        finishSeek(m_seekInFlight->steppedBack);
        return;
    }
    m_seekAcknowledged = true;
}

void MediaPlayer::handleSeekRestart()
{
    if (m_seekInFlight && m_seekAcknowledged)
        finishSeek(true);
}

void MediaPlayer::finishSeek(bool landed)
{
    if (landed) {
        readLandedTime();
        // A newer seek that waits would replace the picture anyway.
        if (!m_seekWaiting && m_rate <= 0.0 && landedAfterTheFrame(*m_seekInFlight)) {
            stepBackToTheFrame();
            return;
        }
    }
    SeekRequest finished = std::move(*m_seekInFlight);
    m_seekInFlight.reset();
    m_seekReplyId = 0;
    if (landed) {
        const double from = m_timeSeconds;
        m_timeSeconds = finished.exact ? finished.targetSeconds : m_mpvTimeSeconds;
        if (finished.playbackStep) {
            m_observers.timeAdvanced(from, m_timeSeconds);
        } else {
            reanchorReverse();
            m_observers.timeJumped();
        }
    }
    postCompletion(std::move(finished.completion), landed);
    if (m_seekWaiting && m_status == MediaPlayerStatus::readyToPlay) {
        SeekRequest next = std::move(*m_seekWaiting);
        m_seekWaiting.reset();
        sendSeek(std::move(next));
    }
}

void MediaPlayer::readLandedTime()
{
    // The time-pos change of a landed seek may still be on its way: ask once.
    double seconds = 0.0;
    if (m_mpv && mpv_get_property(m_mpv.get(), "time-pos", MPV_FORMAT_DOUBLE, &seconds) >= 0)
        m_mpvTimeSeconds = seconds;
}

void MediaPlayer::cancelSeeks()
{
    if (m_seekWaiting)
        postCompletion(std::move(m_seekWaiting->completion), false);
    if (m_seekInFlight)
        postCompletion(std::move(m_seekInFlight->completion), false);
    m_seekWaiting.reset();
    m_seekInFlight.reset();
    m_seekReplyId = 0;
}

void MediaPlayer::postCompletion(SeekCompletion completion, bool finished)
{
    if (!completion)
        return;
    // Always queued, so completions run in the order they were settled and never inside seek().
    QMetaObject::invokeMethod(
        this, [completion = std::move(completion), finished] { completion(finished); },
        Qt::QueuedConnection);
}
