// The seek queue of MediaPlayer. At most one seek runs in mpv; a newer one waits for it, and a
// waiting one that is overtaken again is dropped. So scrubbing costs one decode at a time
// whatever the rate of requests, and the picture always catches up with the latest.

#include "platform/media/MediaPlayer.h"

#include "platform/media/FrameTiming.h"
#include "platform/media/MpvRenderHost.h"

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
    request.targetSeconds = clampedToWindow(request.targetSeconds);
    // A key frame may lie outside the window.
    request.exact = m_hasWindow ||
                    !(std::isinf(toleranceBeforeSeconds) && std::isinf(toleranceAfterSeconds));
    request.completion = std::move(completion);
    // The frame a drag ends on shows at once, decoded as the drag's frames were.
    if (m_scrubbing && request.exact)
        showScrubTarget(clampedToWindowFrames(request.targetSeconds));
    submitSeek(std::move(request));
}

void MediaPlayer::stepByFrames(int count)
{
    if (m_status != MediaPlayerStatus::readyToPlay || count == 0)
        return;
    pause();
    const double frameSeconds = 1.0 / framesPerSecond();
    double target = std::max(seekBaseSeconds() + count * frameSeconds, 0.0);
    if (std::isfinite(m_durationSeconds))
        target = std::min(target, m_durationSeconds);
    target = clampedToWindow(target);
    SeekRequest request;
    request.targetSeconds = target;
    if (m_scrubbing)
        showScrubTarget(clampedToWindowFrames(target));
    submitSeek(std::move(request));
}

double MediaPlayer::seekBaseSeconds() const
{
    // Steps add up while seeks are still running, so a held key moves frame after frame. A seek
    // to the window's end shows its last frame: steps count from that frame's times.
    if (m_seekWaiting)
        return clampedToWindowFrames(m_seekWaiting->targetSeconds);
    if (m_seekInFlight)
        return clampedToWindowFrames(m_seekInFlight->targetSeconds);
    if (m_scrubbing)
        return m_timeSeconds; // the frame the scrub shows
    return m_mpvTimeSeconds;  // the frame shown, also after a seek between two frames
}

void MediaPlayer::submitSeek(SeekRequest request)
{
    // Playback's last frame, still on its way when the end was heard, shows before the seek's
    // (whose paused landing holds the pictures rendered meanwhile).
    if (m_atEnd && m_renderHost && !m_opening)
        m_renderHost->drawShownFrame();
    m_atEnd = false;
    m_mpvAtEnd = false;
    request.scrubSerial = m_scrubSerial;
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
// Key frames further apart than this are left to the step back.
constexpr double maxDemuxerSeekOffsetSeconds = 32.0;

} // namespace

double MediaPlayer::mpvExactSeekTarget(double seconds) const
{
    // Aimed three quarters of a frame before the last time that shows the wanted frame, so mpv
    // lands on that frame as long as frames are no closer than that; where they are further
    // apart it lands one frame late, and a step back corrects it (see finishSeek). The frame
    // measured is the closest spacing known: by the average alone, a variable-rate file whose
    // frames come closer than that would show the frame before the wanted one.
    const double rate = std::max(m_frameRate, m_closestFrameRate);
    double lead = rate > 0.0 ? 0.75 / rate : 0.0;
    double limit = seconds + frameTimeToleranceSeconds + frameTimeSlackSeconds;
    if (m_hasWindow && limit >= m_windowEndSeconds - frameTimeSlackSeconds) {
        // The window's last frame starts up to a frame before its end. Aimed a whole frame early,
        // mpv lands on it rather than on the first frame past the end, which it would drop, and
        // stays out of the end of the window.
        limit = m_windowEndSeconds - 2 * frameTimeSlackSeconds;
        lead = rate > 0.0 ? 1.0 / rate : 0.0;
    }
    double aim = limit - lead + mpvExactSeekToleranceSeconds;
    // On the picture's last frame mpv tells the time of the sound, not of the frame, so a landing
    // there one frame late is not seen to be: a time before the last frame is aimed at the frame
    // before it (a frame earlier, at the nominal rate), not three quarters of a frame early.
    const double frameSeconds = m_frameRate > 0.0 ? 1.0 / m_frameRate : 0.0;
    const double lastFrameSeconds = m_pictureEndSeconds - frameSeconds;
    if (frameSeconds > 0.0 && std::isfinite(lastFrameSeconds) &&
        limit < lastFrameSeconds - frameTimeSlackSeconds)
        aim = std::min(aim, lastFrameSeconds - frameSeconds + mpvExactSeekToleranceSeconds -
                                frameTimeToleranceSeconds);
    // A negative time would count from the end of the item.
    return std::max(aim, 0.0);
}

void MediaPlayer::sendSeek(SeekRequest request)
{
    // A window set while the seek waited for the item.
    request.targetSeconds = clampedToWindow(request.targetSeconds);
    request.exact = request.exact || m_hasWindow;
    const double target =
        request.exact ? mpvExactSeekTarget(request.targetSeconds) : request.targetSeconds;
    const QString flags =
        request.exact ? QStringLiteral("absolute+exact") : QStringLiteral("absolute+keyframes");
    holdPicturesForSeek(request);
    // Playing forwards, mpv pauses for an exact seek and plays on once it has landed (see
    // startForwardPlay): a landing a frame late is corrected before play goes on from it.
    if (request.exact && m_rate > 0.0 && !m_opening) {
        m_playWaitsForLanding = true;
        pauseMpv();
    }
    // mpv readies the sound from the landing on at the speed it has as the seek goes: the one
    // forward play asked for plays at.
    if (m_rate > 0.0)
        setMpvSpeed(mpvSpeed(m_rate));
    m_soundSpeed = m_mpvSpeed;
    m_seekInFlight = std::move(request);
    m_seekAcknowledged = false;
    m_seekReplyId = m_nextReplyId++;
    sendCommand({QStringLiteral("seek"), QString::number(target, 'f', 6), flags}, m_seekReplyId);
}

double MediaPlayer::landedLateBySeconds(const SeekRequest& seek) const
{
    // Every time before the item's first picture shows that picture. mpv stays paused until an
    // exact seek has landed, so the time read is where it landed.
    const double limit = seek.targetSeconds + frameTimeToleranceSeconds + frameTimeSlackSeconds;
    return m_mpvTimeSeconds - std::max(limit, m_firstFrameSeconds + frameTimeSlackSeconds);
}

bool MediaPlayer::landedAfterTheFrame(const SeekRequest& seek) const
{
    return seek.exact && !seek.steppedBack && landedLateBySeconds(seek) > 0.0;
}

bool MediaPlayer::landedAfterTheKeyFrame(const SeekRequest& seek) const
{
    // More than a frame and a half late: mpv decoded from a later key frame. Landing where the
    // last try landed is a gap between frames instead, which a step back mends.
    return seek.exact && !seek.steppedBack && m_frameRate > 0.0 &&
           landedLateBySeconds(seek) > 1.5 / m_frameRate &&
           m_demuxerSeekOffsetSeconds < maxDemuxerSeekOffsetSeconds &&
           seek.lateLandingSeconds != m_mpvTimeSeconds;
}

void MediaPlayer::widenDemuxerSeekOffset()
{
    m_demuxerSeekOffsetSeconds =
        std::min(std::max(2.0 * m_demuxerSeekOffsetSeconds, 1.0), maxDemuxerSeekOffsetSeconds);
    setMpvDouble("hr-seek-demuxer-offset", m_demuxerSeekOffsetSeconds);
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
    // A scrub that began after this seek was sent shows its own frames and time.
    const bool overtakenByAScrub =
        m_scrubbing && m_seekInFlight->scrubSerial != m_scrubSerial;
    // Once playback went on from the seek, the picture is where it went: no correction.
    const bool playedOn = m_seekInFlight->playbackMoved;
    if (landed && !overtakenByAScrub) {
        readLandedTime();
        if (!playedOn && landedAfterTheKeyFrame(*m_seekInFlight)) {
            widenDemuxerSeekOffset();
            if (!m_seekWaiting) {
                SeekRequest again = std::move(*m_seekInFlight);
                again.lateLandingSeconds = m_mpvTimeSeconds;
                sendSeek(std::move(again));
                return;
            }
        }
        // A newer seek that waits would replace the picture anyway. mpv is paused (also with
        // play asked, which waits for this landing).
        if (!playedOn && !m_seekWaiting && landedAfterTheFrame(*m_seekInFlight)) {
            stepBackToTheFrame();
            return;
        }
    }
    SeekRequest finished = std::move(*m_seekInFlight);
    m_seekInFlight.reset();
    m_seekReplyId = 0;
    if (landed && !overtakenByAScrub) {
        const double from = m_timeSeconds;
        m_timeSeconds = finished.exact && !playedOn ? finished.targetSeconds : m_mpvTimeSeconds;
        if (finished.playbackStep) {
            m_observers.timeAdvanced(from, m_timeSeconds);
            // A step of reverse play that lands after a pause: the pause told the time before it.
            if (m_rate == 0.0)
                m_observers.timeJumped();
        } else {
            reanchorReverse();
            m_observers.timeJumped();
        }
        // The item's first picture is this frame; a still of a scrub gives way to it after.
        if (!m_seekWaiting)
            settleLanding();
        settleScrub(finished);
    }
    postCompletion(std::move(finished.completion), landed);
    if (m_seekWaiting && m_status == MediaPlayerStatus::readyToPlay) {
        SeekRequest next = std::move(*m_seekWaiting);
        m_seekWaiting.reset();
        sendSeek(std::move(next));
    } else if (!m_seekWaiting) {
        settleLanding();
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
    releaseSeekPictures(false);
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
