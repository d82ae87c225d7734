#include "production/preview/DazudadurePreviewController.h"

#include <cmath>
#include <limits>

// The player's playback window in clip mode. Noticed by the preview, the clip's out point came
// a tick or more late, after the player had shown frames past it; the player's window stops
// playback on the clip's last frame (and reverse play on its first) whatever the speed and
// however busy the main thread. The playhead may still be taken outside the clip on purpose
// (the timeline, frame steps, skips): an edge behind it then leaves playback free on that side,
// as the clip's end never stopped a playhead already past it.

namespace {

// A playhead this close to an edge stands on it: the edges are whole milliseconds of a time
// read from the player, and a frame shows up to a millisecond before its time.
constexpr double kEdgeSlackSeconds = 0.001;

} // namespace

void DazudadurePreviewController::holdPlaybackWindowAround(double seconds)
{
    m_windowHoldsIn = seconds >= m_currentStartMs / 1000.0 - kEdgeSlackSeconds;
    m_windowHoldsOut = seconds < m_currentEndMs / 1000.0 - kEdgeSlackSeconds;
    applyPlaybackWindow();
}

void DazudadurePreviewController::narrowPlaybackWindowTo(double seconds)
{
    m_windowHoldsIn = m_windowHoldsIn || seconds >= m_currentStartMs / 1000.0 - kEdgeSlackSeconds;
    m_windowHoldsOut = m_windowHoldsOut || seconds < m_currentEndMs / 1000.0 - kEdgeSlackSeconds;
    applyPlaybackWindow();
}

void DazudadurePreviewController::applyPlaybackWindow()
{
    if (!m_player) {
        m_playbackWindow.reset();
        return;
    }
    // A handle being dragged shows the frames at the handle, in or out of the clip.
    const bool clipRange = std::isfinite(m_currentStartMs) && std::isfinite(m_currentEndMs) &&
                           m_currentEndMs > m_currentStartMs;
    if (m_playbackMode != PreviewPlaybackMode::clip || m_trimDragging || !clipRange ||
        clipStartsPastVideoEnd() || !(m_windowHoldsIn || m_windowHoldsOut)) {
        m_playbackWindow.reset();
        m_player->clearPlaybackWindow();
        return;
    }
    const std::pair<double, double> window{
        m_windowHoldsIn ? std::max(m_currentStartMs / 1000.0, 0.0) : 0.0,
        m_windowHoldsOut ? m_currentEndMs / 1000.0 : std::numeric_limits<double>::infinity()};
    m_playbackWindow = window;
    m_player->setPlaybackWindow(window.first, window.second);
}

double DazudadurePreviewController::playbackWindowStartSeconds() const
{
    return m_playbackWindow ? m_playbackWindow->first : 0.0;
}

bool DazudadurePreviewController::playbackWindowEndsAtOutPoint() const
{
    return m_playbackWindow && std::isfinite(m_playbackWindow->second);
}

bool DazudadurePreviewController::stoppedAtPlaybackWindowEnd() const
{
    // There the time is the out point and the picture the clip's last frame; play goes nowhere.
    return playbackWindowEndsAtOutPoint() &&
           std::abs(playbackPositionSeconds() - m_playbackWindow->second) <= kEdgeSlackSeconds;
}
