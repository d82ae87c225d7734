#include "projection/ProjectionViewController.h"

#include "model/ClipVideoRange.h"
#include "platform/DiagnosticLog.h"
#include "platform/LocalizedFormat.h"

#include <cmath>

void ProjectionViewController::handleTimeObserverTick(double seconds)
{
    if (m_isSeeking || !std::isfinite(seconds))
        return;
    m_currentTime = seconds;
    if (m_isPlayingClip && m_playbackRate > 0)
        syncPlayerRate();
    checkFreezeFrames(m_currentTime);
    checkClipEnd(m_currentTime);
    react();
}

void ProjectionViewController::installClipEndBoundaryObserver(const ProductionItem& item)
{
    removeClipEndBoundaryObserver();
    if (!m_player)
        return;
    const qint64 startMs = clipStartMs(item);
    const qint64 endMs = clipEndMs(item);
    const double boundary = std::max(double(startMs) / 1000.0 + 0.01, double(endMs) / 1000.0 - 0.03);
    // At the player's 1/600 s grid, as the boundary is asked for.
    const double seconds = std::round(boundary * 600.0) / 600.0;
    m_clipEndBoundaryItemId = item.id;
    const QUuid itemId = item.id;
    m_clipEndBoundaryTimes = {seconds};
    m_clipEndBoundaryObserver = m_player->addBoundaryTimeObserver(
        {seconds}, [this, itemId](double) { handleClipEndBoundary(itemId); });
    m_clipEndBoundaryPlayer = m_player;
}

void ProjectionViewController::removeClipEndBoundaryObserver()
{
    // The token ends the observation on the player it was added to, whichever is current now.
    m_clipEndBoundaryObserver.reset();
    m_clipEndBoundaryItemId.reset();
    m_clipEndBoundaryPlayer.reset();
    m_clipEndBoundaryTimes.clear();
}

void ProjectionViewController::handleClipEndBoundary(const QUuid& itemId)
{
    if (m_clipEndBoundaryItemId != itemId || m_currentClipItemId != itemId)
        return;
    // Crossing the end backwards (J at the end of a clip) ends nothing.
    if (!(m_playbackRate > 0))
        return;
    for (const ProductionItem& item : filteredItems())
        if (item.id == itemId) {
            handleClipEnd(ProductionItem(item));
            break;
        }
    react();
}

void ProjectionViewController::checkClipEnd(double seconds)
{
    if (!m_isPlayingClip || m_isSeeking || !std::isfinite(seconds) || !(m_playbackRate > 0))
        return;
    const std::optional<ProductionItem> item = currentItem();
    if (!item || item->kind != ProductionItemKind::clip)
        return;
    if (seconds >= double(clipPlayEndMs(*item)) / 1000.0 - 0.03)
        handleClipEnd(*item);
}

std::optional<qint64> ProjectionViewController::loadedVideoDurationMs() const
{
    if (!m_player || !m_player->hasCurrentItem())
        return std::nullopt;
    const std::optional<double> seconds = m_player->currentItemDurationSeconds();
    if (!seconds || !std::isfinite(*seconds) || *seconds <= 0)
        return std::nullopt;
    return qint64(std::llround(*seconds * 1000.0));
}

qint64 ProjectionViewController::clipPlayEndMs(const ProductionItem& item) const
{
    return clipPlayableEndMs(clipStartMs(item), clipEndMs(item), loadedVideoDurationMs());
}

// Marks kept from a longer recording than the video (an import does that) must neither leave
// the projection playing a stopped picture nor show another part of the video.
bool ProjectionViewController::endsForWantOfVideo(const ProductionItem& item, bool forwards)
{
    if (item.kind != ProductionItemKind::clip)
        return false;
    const std::optional<qint64> durationMs = loadedVideoDurationMs();
    switch (clipVideoRangeFit(clipStartMs(item), clipEndMs(item), durationMs)) {
    case ClipVideoRangeFit::insideVideo:
        return false;
    case ClipVideoRangeFit::endsPastVideo:
        // Its video has ended: nothing is left to play forwards, so it ends again at once.
        if (!forwards || m_currentTime < double(*durationMs) / 1000.0 - 0.03)
            return false;
        handleClipEnd(item);
        return true;
    case ClipVideoRangeFit::startsPastVideo:
        break;
    }
    diagnosticLog(
        QStringLiteral("⚠️ ProjectionView: el clip empieza tras el final de su vídeo: ") +
        item.id.toString(QUuid::WithoutBraces).toUpper());
    showPlaybackNotice(localizedAppFormat(
        QStringLiteral("projection.clip.tras.final.del.video.fmt"), {clipLabel(item)}));
    pausePlayback();
    // Nothing when no shown item lies that way: the clip stays, paused.
    if (m_reachedBackwards)
        previousClip();
    else
        nextClip();
    return true;
}

bool ProjectionViewController::currentClipStartsPastVideoEnd() const
{
    const std::optional<ProductionItem> item = currentVisibleItem();
    return item && item->kind == ProductionItemKind::clip
           && clipVideoRangeFit(clipStartMs(*item), clipEndMs(*item), loadedVideoDurationMs())
                  == ClipVideoRangeFit::startsPastVideo;
}

void ProjectionViewController::showPlaybackNotice(const QString& text)
{
    m_playbackNotice = text;
    m_playbackNoticeTimer.start(m_services.playbackNoticeMs);
}

void ProjectionViewController::handleClipEnd(const ProductionItem& item)
{
    if (m_isHandlingClipEnd || m_currentClipItemId != item.id)
        return;
    if (holdFreezeBeforeClipEnd(item))
        return;
    m_isHandlingClipEnd = true;
    pausePlayback();
    const double endSeconds = double(clipPlayEndMs(item)) / 1000.0;
    setCurrentTime(endSeconds);
    if (m_player)
        seekExactly(endSeconds, {});
    const std::optional<DetailedEditConfig> edit = effectiveDetailedEdit(item);
    const qint64 startMs = clipStartMs(item);
    std::optional<ProjectionClipPhase> next;
    switch (m_clipPhase) {
    case ProjectionClipPhase::repeatBefore:
        next = ProjectionClipPhase::main;
        break;
    case ProjectionClipPhase::main:
        if (edit && edit->slowMotion && edit->slowMotion->repeatNormalAfter)
            next = ProjectionClipPhase::repeatAfter;
        break;
    case ProjectionClipPhase::repeatAfter:
        break;
    }
    if (next) {
        m_clipPhase = *next;
        m_triggeredDetailedFreezeIds.clear();
        m_lastDetailedOutputMs = -1.0; // a new pass starts its freeze bookkeeping afresh
        restartClip(startMs, true);
    } else {
        advanceAfterClipEnd();
    }
    m_isHandlingClipEnd = false;
}

void ProjectionViewController::restartClip(qint64 fromMs, bool play)
{
    m_isSeeking = true;
    const double seconds = double(fromMs) / 1000.0;
    setCurrentTime(seconds);
    if (m_player)
        seekExactly(seconds, [this, seconds, play](bool finished) {
            finishRestartSeek(seconds, play, finished);
        });
}

void ProjectionViewController::advanceAfterClipEnd()
{
    if (m_currentClipIndex < filteredItems().size() - 1) {
        nextClip();
        return;
    }
    pausePlayback();
}
