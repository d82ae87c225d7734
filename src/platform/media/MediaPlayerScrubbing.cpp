// Scrubbing for MediaPlayer: while the user drags along a timeline, frames come from the player's
// own FrameScrubber (which decodes on from the frame shown instead of seeking to a key frame for
// every position) and the render host shows them in place of mpv's picture. mpv moves only with
// the seek that ends the drag; once it lands, mpv's picture (the same frame) shows again.

#include "platform/media/MediaPlayer.h"

#include "platform/media/FrameScrubber.h"
#include "platform/media/MpvRenderHost.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Frames passing under the pointer need not be sharper than this; the frame the drag ends on
// comes from mpv at full size.
const QSize largestScrubPicture(960, 540);

} // namespace

void MediaPlayer::scrub(double timeSeconds)
{
    if (!m_renderHost || m_status != MediaPlayerStatus::readyToPlay) {
        // No picture of our own to show: the key frame seek a drag always made.
        const double anyFrame = std::numeric_limits<double>::infinity();
        seek(timeSeconds, anyFrame, anyFrame);
        return;
    }
    if (std::isnan(timeSeconds))
        return;
    if (m_rate != 0.0)
        pause();
    if (m_seekWaiting) {
        // Not sent yet, and the drag has moved on.
        postCompletion(std::move(m_seekWaiting->completion), false);
        m_seekWaiting.reset();
    }
    double target = std::max(timeSeconds, 0.0);
    if (std::isfinite(m_durationSeconds))
        target = std::min(target, m_durationSeconds);
    // The scrubber shows the frame at the time: none past the window's last frame.
    target = std::min(clampedToWindow(target), lastTimeOfWindowFrames());
    m_atEnd = false;
    m_mpvAtEnd = false;
    m_scrubbing = true;
    ++m_scrubSerial;
    showScrubTarget(target);
}

void MediaPlayer::showScrubTarget(double seconds)
{
    if (!m_scrubber) {
        m_scrubber = std::make_unique<FrameScrubber>(m_filePath);
        connect(m_scrubber.get(), &FrameScrubber::frameReady, this, &MediaPlayer::handleScrubFrame);
    }
    m_scrubber->setMaxSize(scrubPictureSize());
    m_scrubber->show(seconds);
}

QSize MediaPlayer::scrubPictureSize() const
{
    const QSize shown = m_renderHost->frameSize();
    if (shown.isEmpty())
        return largestScrubPicture;
    return shown.boundedTo(shown.scaled(largestScrubPicture, Qt::KeepAspectRatio));
}

void MediaPlayer::handleScrubFrame(const ScrubFrame& frame)
{
    if (!m_scrubbing || !m_renderHost)
        return; // a frame decoded before the seek that ended the scrub landed
    m_renderHost->showStill(frame.image);
    m_timeSeconds = frame.exact ? frame.requestedSeconds : frame.frameSeconds;
    m_observers.timeJumped();
}

void MediaPlayer::settleScrub(const SeekRequest& landed)
{
    // The seek that followed the last scrub has landed: mpv shows what the still showed.
    if (m_scrubbing && !m_seekWaiting && landed.scrubSerial == m_scrubSerial)
        endScrub();
}

void MediaPlayer::endScrub()
{
    if (!m_scrubbing)
        return;
    m_scrubbing = false;
    if (m_scrubber)
        m_scrubber->releaseMemory();
    if (m_renderHost)
        m_renderHost->releaseStill();
}

void MediaPlayer::bringMpvToTheScrub()
{
    // Play and frame steps go on from the frame shown, which mpv has not reached yet.
    if (m_scrubbing && !m_seekInFlight && !m_seekWaiting)
        seek(m_timeSeconds, 0, 0);
}
