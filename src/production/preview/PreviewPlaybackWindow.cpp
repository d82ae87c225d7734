#include "production/preview/DazudadurePreviewController.h"

#include <cmath>

// The player's playback window in clip mode: from the start of the video to the clip's out
// point. Noticed by the preview, the out point came a tick or more late, after the player had
// shown frames past it; the player's window stops forward playback on the clip's last frame
// whatever the speed and however busy the main thread. Backwards the preview plays past the in
// point to the start of the video, so the window has no start of its own. The playhead may
// still be taken past the out point on purpose (the timeline, frame steps, skips, the forward
// shuttle at the clip's end): the window then leaves playback free, as the clip's end never
// stopped a playhead already past it.

namespace {

// A playhead this close to the out point stands on it: the out point is whole milliseconds of
// a time read from the player, and a frame shows up to a millisecond before its time.
constexpr double kEdgeSlackSeconds = 0.001;

} // namespace

void DazudadurePreviewController::holdPlaybackWindowAround(double seconds, WindowChange change)
{
    m_windowHoldsOut = seconds < m_currentEndMs / 1000.0 - kEdgeSlackSeconds;
    applyPlaybackWindow(change);
}

void DazudadurePreviewController::narrowPlaybackWindowTo(double seconds)
{
    m_windowHoldsOut = m_windowHoldsOut || seconds < m_currentEndMs / 1000.0 - kEdgeSlackSeconds;
    applyPlaybackWindow();
}

void DazudadurePreviewController::applyPlaybackWindow(WindowChange change)
{
    if (!m_player) {
        m_playbackWindowEnd.reset();
        return;
    }
    // A handle being dragged shows the frames at the handle, in or out of the clip.
    const bool clipRange = std::isfinite(m_currentStartMs) && std::isfinite(m_currentEndMs) &&
                           m_currentEndMs > m_currentStartMs;
    if (m_playbackMode != PreviewPlaybackMode::clip || m_trimDragging || !clipRange ||
        clipStartsPastVideoEnd() || !m_windowHoldsOut || !(m_currentEndMs > 0)) {
        m_playbackWindowEnd.reset();
        if (change == WindowChange::aSeekFollows)
            m_player->movePlaybackWindow(0.0, 0.0); // no seek off a held end of its own
        else
            m_player->clearPlaybackWindow();
        return;
    }
    m_playbackWindowEnd = m_currentEndMs / 1000.0;
    // With a seek to come, the picture goes straight there, not by the new window's edge first
    // (a clip earlier in the file showed its last frame before its in point's).
    if (change == WindowChange::aSeekFollows)
        m_player->movePlaybackWindow(0.0, *m_playbackWindowEnd);
    else
        m_player->setPlaybackWindow(0.0, *m_playbackWindowEnd);
}

bool DazudadurePreviewController::playbackWindowEndsAtOutPoint() const
{
    return m_playbackWindowEnd.has_value();
}

bool DazudadurePreviewController::stoppedAtPlaybackWindowEnd() const
{
    // There the time is the out point and the picture the clip's last frame; play goes nowhere.
    return m_playbackWindowEnd &&
           std::abs(playbackPositionSeconds() - *m_playbackWindowEnd) <= kEdgeSlackSeconds;
}
