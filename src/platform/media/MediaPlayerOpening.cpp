// The first picture of a MediaPlayer's item, and of every exact seek. mpv shows a picture as it
// opens a file, before the seek that takes it where the caller wants (aimed at a window's start
// before the file's frame rate is known, or at 0 when the window came too late), and a rate
// applied on loading would play on from there before that seek lands. So from loadFile on, the
// render host holds mpv's pictures and the rate waits: once the item is ready and its first seek
// has landed, the frame sought is drawn and shown first, and playback starts from it. An exact
// seek later on holds the pictures and the rate the same way (mpv may land a frame late, and is
// stepped back before anything shows); a cleared item's pictures are held until mpv has stopped.

#include "platform/media/MediaPlayer.h"

#include "platform/media/FrameTiming.h"
#include "platform/media/MpvRenderHost.h"

#include <algorithm>
#include <cmath>

void MediaPlayer::beginOpening()
{
    m_opening = true;
    if (m_renderHost)
        m_renderHost->holdPictures(PictureHold::opening);
}

void MediaPlayer::settleOpening()
{
    if (!std::exchange(m_opening, false))
        return;
    if (m_renderHost)
        m_renderHost->releasePictures(PictureHold::opening);
    if (m_status != MediaPlayerStatus::readyToPlay)
        return;
    // A rate asked for while opening, from the frame now shown.
    m_playWaitsForLanding = false;
    applyRateFromLanding();
}

void MediaPlayer::applyRateFromLanding()
{
    if (m_rate > 0.0 && m_mpvAtEnd) {
        playedToEnd(); // landed on the end of the item or its window: nothing to play
        return;
    }
    applyRate();
}

void MediaPlayer::endOpening()
{
    // No picture to wait for (the item failed or is gone): none of its pictures so far shows,
    // and the surfaces are free again.
    m_opening = false;
    if (m_renderHost)
        m_renderHost->releasePictures(PictureHold::opening, false);
}

void MediaPlayer::holdPicturesForSeek(const SeekRequest& seek)
{
    if (!m_renderHost)
        return;
    // Frames played up to the seek (a clip's last ones, when the main thread is late) show
    // before what the seek brings.
    m_renderHost->adoptWaitingFrames();
    // A key frame seek plays on from where it lands; a scrub's still covers mpv.
    if (m_opening || m_scrubbing || !seek.exact || m_seekHoldsPictures)
        return;
    m_renderHost->holdPictures(PictureHold::seek);
    m_seekHoldsPictures = true;
}

void MediaPlayer::releaseSeekPictures(bool drawNow)
{
    if (std::exchange(m_seekHoldsPictures, false) && m_renderHost)
        m_renderHost->releasePictures(PictureHold::seek, drawNow);
}

void MediaPlayer::settleLanding()
{
    // A seek sent as the last one settled (play at a new speed readies the sound by one) holds
    // the pictures and the rate until its own landing.
    if (m_seekInFlight || m_seekWaiting)
        return;
    // The frame landed on reaches the surfaces before whatever the seek's completion starts: a
    // held one drawn now, else the frames rendered since, handed on now rather than one per
    // turn of the event loop behind the frames of a play started meanwhile.
    if (m_seekHoldsPictures)
        releaseSeekPictures(true);
    else if (m_renderHost && !m_opening)
        m_renderHost->adoptWaitingFrames();
    settleOpening();
    // Forward play asked while the seek was on its way starts from the frame it landed on.
    if (!m_opening && m_status == MediaPlayerStatus::readyToPlay &&
        std::exchange(m_playWaitsForLanding, false))
        applyRateFromLanding();
}

bool MediaPlayer::showsFrameAt(double seconds) const
{
    // The frame at a time is the last one starting at or before it (FrameTiming.h); frames come
    // no closer than the closest spacing known.
    const double rate = std::max(m_frameRate, m_closestFrameRate);
    if (rate <= 0.0)
        return false;
    const double limit = seconds + frameTimeToleranceSeconds + frameTimeSlackSeconds;
    return m_mpvTimeSeconds <= limit && m_mpvTimeSeconds > limit - 1.0 / rate;
}
