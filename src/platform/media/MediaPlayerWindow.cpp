// The playback window of MediaPlayer: the part of the item that playback, seeks, steps and scrubs
// keep to. Forward play ends at the window's end in mpv itself (its "end" option drops every frame
// that starts at or after it, as at the end of a file), so no frame past it reaches the screen
// however late the main thread hears of it; reverse play and seeks are clamped here.

#include "platform/media/MediaPlayer.h"

#include "platform/media/FrameTiming.h"

#include <mpv/client.h>

#include <algorithm>
#include <cmath>
#include <limits>

void MediaPlayer::setPlaybackWindow(double startSeconds, double endSeconds)
{
    const bool held = heldAtWindowEnd();
    const double endBefore = m_windowEndSeconds;
    if (!assignWindow(startSeconds, endSeconds) || m_status != MediaPlayerStatus::readyToPlay)
        return; // a seek before it is ready is clamped when it is sent
    if (!m_hasWindow) {
        if (held)
            leaveWindowEnd(endBefore);
        return;
    }
    // The picture (or the seek on its way to one) moves into the window.
    const double base = m_seekWaiting     ? m_seekWaiting->targetSeconds
                        : m_seekInFlight ? m_seekInFlight->targetSeconds
                                         : m_timeSeconds;
    if (clampedToWindow(base) != base || base > lastTimeOfWindowFrames())
        seek(base, 0, 0);
    else if (held && endSeconds > endBefore)
        leaveWindowEnd(endBefore);
}

void MediaPlayer::clearPlaybackWindow()
{
    setPlaybackWindow(0.0, 0.0);
}

void MediaPlayer::movePlaybackWindow(double startSeconds, double endSeconds)
{
    // The caller's seek, asked next, is clamped into the new window and replaces the picture.
    assignWindow(startSeconds, endSeconds);
}

bool MediaPlayer::assignWindow(double startSeconds, double endSeconds)
{
    if (!std::isfinite(startSeconds) || std::isnan(endSeconds) || endSeconds <= startSeconds) {
        if (!m_hasWindow)
            return false;
        m_hasWindow = false;
        m_windowStartSeconds = 0.0;
        m_windowEndSeconds = std::numeric_limits<double>::infinity();
    } else {
        const double start = std::max(startSeconds, 0.0);
        if (m_hasWindow && start == m_windowStartSeconds && endSeconds == m_windowEndSeconds)
            return false;
        m_hasWindow = true;
        m_windowStartSeconds = start;
        m_windowEndSeconds = endSeconds;
    }
    applyWindowEnd();
    applyWindowStartForLoading();
    return true;
}

bool MediaPlayer::heldAtWindowEnd() const
{
    return m_status == MediaPlayerStatus::readyToPlay && m_hasWindow && (m_atEnd || m_mpvAtEnd) &&
           !m_seekInFlight && !m_seekWaiting && std::isfinite(m_windowEndSeconds) &&
           m_timeSeconds >= m_windowEndSeconds - frameTimeSlackSeconds;
}

// Stopped at the window's end, mpv holds the window's last frame as at the end of a file, and
// play there is refused. With the end moved on (or gone) an exact seek to that frame, the picture
// unchanged, lets play go on from it. At the file's own end nothing is left to play anyway.
void MediaPlayer::leaveWindowEnd(double endSeconds)
{
    if (std::isfinite(m_durationSeconds) && endSeconds >= m_durationSeconds - frameTimeSlackSeconds)
        return;
    seek(heldFrameTimeSeconds(endSeconds, endSeconds), 0, 0);
}

void MediaPlayer::applyWindowEnd()
{
    if (!m_mpv)
        return;
    // mpv drops frames whose time is at or after "end"; the slack keeps a frame that starts at the
    // end (its time read back from the file's time base) out as well.
    const QByteArray end =
        m_hasWindow && std::isfinite(m_windowEndSeconds)
            ? QByteArray::number(m_windowEndSeconds - frameTimeSlackSeconds, 'f', 6)
            : QByteArrayLiteral("none");
    const char* text = end.constData();
    mpv_set_property_async(m_mpv.get(), 0, "end", MPV_FORMAT_STRING, &text);
}

void MediaPlayer::applyWindowStartForLoading()
{
    // mpv shows an item's first picture as it opens it, before any seek: opened at the start of
    // a window set before then, that picture is the window's. mpv reads "start" once it has
    // opened the file, so a window set just after loadFile still counts.
    if (!m_mpv || m_fileLoaded || (!m_hasWindow && !m_opensAtWindowStart))
        return;
    m_opensAtWindowStart = m_hasWindow;
    const QByteArray start =
        m_hasWindow ? QByteArray::number(mpvExactSeekTarget(m_windowStartSeconds), 'f', 6)
                    : QByteArrayLiteral("none");
    const char* text = start.constData();
    mpv_set_property_async(m_mpv.get(), 0, "start", MPV_FORMAT_STRING, &text);
}

double MediaPlayer::clampedToWindow(double seconds) const
{
    if (!m_hasWindow)
        return seconds;
    return std::clamp(seconds, m_windowStartSeconds, m_windowEndSeconds);
}

double MediaPlayer::clampedToWindowFrames(double seconds) const
{
    if (!m_hasWindow)
        return seconds;
    return std::clamp(seconds, m_windowStartSeconds, lastTimeOfWindowFrames());
}

double MediaPlayer::lastTimeOfWindowFrames() const
{
    // The frame at a time starts at most a millisecond after it (FrameTiming.h): a time within
    // that of the end would show the frame at the end.
    if (!m_hasWindow)
        return std::numeric_limits<double>::infinity();
    return std::max(frameBeforeTimeSeconds(m_windowEndSeconds), m_windowStartSeconds);
}

bool MediaPlayer::atWindowEnd() const
{
    // A seek under way (into a new window, from past its end) decides where playback starts.
    const double now = m_seekWaiting    ? m_seekWaiting->targetSeconds
                       : m_seekInFlight ? m_seekInFlight->targetSeconds
                                        : m_timeSeconds;
    return m_hasWindow && now >= m_windowEndSeconds - frameTimeSlackSeconds;
}
