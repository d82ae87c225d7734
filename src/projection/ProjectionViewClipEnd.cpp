#include "projection/ProjectionViewController.h"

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
    if (seconds >= double(clipEndMs(*item)) / 1000.0 - 0.03)
        handleClipEnd(*item);
}

void ProjectionViewController::handleClipEnd(const ProductionItem& item)
{
    if (m_isHandlingClipEnd || m_currentClipItemId != item.id)
        return;
    if (holdFreezeBeforeClipEnd(item))
        return;
    m_isHandlingClipEnd = true;
    pausePlayback();
    const double endSeconds = double(clipEndMs(item)) / 1000.0;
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
