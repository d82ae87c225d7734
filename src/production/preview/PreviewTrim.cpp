#include "production/preview/DazudadurePreviewController.h"

#include "platform/Localization.h"

#include <algorithm>
#include <cmath>

// Trimming: the range editor's callbacks, the commit of a finished trim, the in and out keys,
// the playback mode and the time labels.

void DazudadurePreviewController::handleTrimStartChanged(double ms)
{
    if (!std::isfinite(ms))
        return;
    if (m_awaitingLength) {
        bump(); // the handle goes back to the clip's range
        return;
    }
    m_currentStartMs = previewClampedTrimStart(ms, m_currentEndMs, m_timelineUpperBoundMs);
    applyPlaybackWindow();
    seekThrottled(m_currentStartMs);
    bump();
}

void DazudadurePreviewController::handleTrimEndChanged(double ms)
{
    if (!std::isfinite(ms))
        return;
    if (m_awaitingLength) {
        bump();
        return;
    }
    m_currentEndMs = previewClampedTrimEnd(ms, m_currentStartMs, m_timelineUpperBoundMs);
    applyPlaybackWindow();
    installBoundaryTimeObserver();
    seekThrottled(m_currentEndMs);
    bump();
}

void DazudadurePreviewController::handleTrimEditingChanged(bool editing)
{
    m_trimDragging = editing;
    // A handle being dragged shows the frames at the handle; its release holds the clip again
    // and restarts it from its in point, the picture going there straight from the handle's.
    const bool restarts = !editing && !m_awaitingLength;
    applyPlaybackWindow(restarts ? WindowChange::aSeekFollows : WindowChange::movesThePicture);
    if (!restarts)
        return;
    commitTrimTimes();
    restartFromClipIn(false);
}

void DazudadurePreviewController::handleTimelineScrub(double ms)
{
    if (!m_player || !std::isfinite(ms))
        return;
    double v = std::max(ms, 0.0);
    v = m_timelineUpperBoundMs / 1000.0 <= 0 ? 0.0 : std::min(v, m_timelineUpperBoundMs);
    m_seekDebounce.stop();
    seekExactly(v / 1000.0);
    m_currentVideoTime = v / 1000.0;
    installBoundaryTimeObserver();
    bump();
}

void DazudadurePreviewController::commitTrimTimes()
{
    const auto item = currentItem();
    // Before the clip's length is known the range shown may not be the one to keep.
    if (!item || !m_callbacks.onUpdateTimes || m_awaitingLength)
        return;
    const PreviewClipRange range = previewClipRange(m_currentStartMs, m_currentEndMs);
    m_callbacks.onUpdateTimes(m_inputs.list.id, item->id, range.inMs, range.outMs);
}

void DazudadurePreviewController::setInPointAtPlayhead()
{
    const auto item = currentItem();
    if (!m_player || !item || m_awaitingLength)
        return;
    const double raw = m_player->currentTimeSeconds();
    const double position = std::isfinite(raw) ? std::max(raw, 0.0) : m_currentStartMs / 1000.0;
    const double in = double(std::max<qint64>(previewRounded(position * 1000).value_or(0), 0));
    // The same shortest clip as the range editor keeps, which loads and exports apply anyway.
    const double upper = m_timelineUpperBoundMs;
    m_currentStartMs = std::clamp(in, 0.0, std::max(upper - kPreviewMinimumClipDurationMs, 0.0));
    m_currentEndMs = std::max(m_currentEndMs, m_currentStartMs + kPreviewMinimumClipDurationMs);
    if (upper >= kPreviewMinimumClipDurationMs)
        m_currentEndMs = std::min(m_currentEndMs, upper);
    holdPlaybackWindowAround(position); // the picture stays where it is
    installBoundaryTimeObserver();
    commitTrimTimes();
    bump();
}

void DazudadurePreviewController::setOutPointAtPlayhead()
{
    const auto item = currentItem();
    if (!m_player || !item || m_awaitingLength)
        return;
    const double raw = m_player->currentTimeSeconds();
    const double position = std::isfinite(raw) ? std::max(raw, 0.0) : m_currentEndMs / 1000.0;
    const double out = double(std::max<qint64>(previewRounded(position * 1000).value_or(0), 0));
    m_currentEndMs = std::max(out, m_currentStartMs + kPreviewMinimumClipDurationMs);
    if (m_timelineUpperBoundMs >= kPreviewMinimumClipDurationMs &&
        m_currentEndMs > m_timelineUpperBoundMs) {
        m_currentEndMs = m_timelineUpperBoundMs;
        m_currentStartMs =
            std::min(m_currentStartMs, m_currentEndMs - kPreviewMinimumClipDurationMs);
    }
    holdPlaybackWindowAround(position); // the picture stays where it is
    installBoundaryTimeObserver();
    commitTrimTimes();
    bump();
}

void DazudadurePreviewController::setPlaybackMode(PreviewPlaybackMode mode)
{
    m_playbackMode = mode;
    if (mode == PreviewPlaybackMode::full) {
        m_zoomedBounds = {0.0, m_timelineUpperBoundMs};
        applyPlaybackWindow(); // the whole video plays
        installBoundaryTimeObserver();
    } else {
        m_zoomedBounds = {m_zoomStartClip, m_zoomEndClip};
        bringPlayheadIntoClip(true);
    }
    bump();
}

bool DazudadurePreviewController::controlsPanelVisible() const
{
    const auto item = currentItem();
    return m_player && !m_videoLoadIssue && item && item->kind == ProductionItemKind::clip &&
           (markForItem(*item).has_value() || item->externalVideoURL.has_value());
}

QString DazudadurePreviewController::currentTimeLabel() const
{
    // Read by the end label's rule and never beyond it while the end holds playback: a player
    // resting on the out point may give a time a little past it. A playhead taken past the out
    // point on purpose (no window holds it) shows where it is.
    double ms = playbackPositionSeconds() * 1000.0;
    const std::optional<double> endMs = endLabelMs();
    if (endMs && (m_playbackMode == PreviewPlaybackMode::full || m_playbackWindowEnd))
        ms = std::min(ms, *endMs);
    return previewClockLabel(ms);
}

QString DazudadurePreviewController::endTimeLabel() const
{
    return previewClockLabel(endLabelMs().value_or(0));
}

std::optional<double> DazudadurePreviewController::endLabelMs() const
{
    if (m_playbackMode == PreviewPlaybackMode::clip)
        return m_currentEndMs;
    const auto duration = m_player ? m_player->currentItemDurationSeconds() : std::nullopt;
    if (!duration || !std::isfinite(*duration))
        return std::nullopt;
    return *duration * 1000.0;
}
