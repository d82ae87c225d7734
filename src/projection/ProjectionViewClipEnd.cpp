#include "projection/ProjectionViewController.h"

#include "model/ClipVideoRange.h"
#include "platform/DiagnosticLog.h"
#include "platform/LocalizedFormat.h"

#include <algorithm>
#include <cmath>

void ProjectionViewController::handleTimeObserverTick(double seconds)
{
    if (m_isSeeking || !std::isfinite(seconds))
        return;
    m_currentTime = seconds;
    if (m_isPlayingClip && m_playbackRate > 0)
        syncPlayerRate();
    checkFreezeFrames(m_currentTime);
    react();
}

// The player keeps to the clip by its own means (its playback window, the clip's range): forward
// play stops on the clip's last frame and reverse play on its first, however late the main thread
// hears of it, and says so; no frame outside the clip reaches the screen on the way.
void ProjectionViewController::installClipEndObserver(const ProductionItem& item)
{
    removeClipEndObserver();
    if (!m_player)
        return;
    const QUuid itemId = item.id;
    m_clipEndItemId = itemId;
    m_clipEndObserver =
        m_player->observePlayToEnd([this, itemId] { handlePlayedToClipEnd(itemId); });
    m_clipStartObserver =
        m_player->observePlayBackToStart([this, itemId] { handlePlayedBackToClipStart(itemId); });
}

void ProjectionViewController::removeClipEndObserver()
{
    // The tokens end the observations on the player they were added to, whichever is current.
    m_clipEndObserver.reset();
    m_clipStartObserver.reset();
    m_clipEndItemId.reset();
}

void ProjectionViewController::seekIntoClip(const ProductionItem& item, double seconds,
                                            std::function<void(bool finished)> completion)
{
    if (!m_player)
        return;
    m_player->seekIntoPlaybackWindow(clipWindowStartSeconds(item), clipWindowEndSeconds(item),
                                     [&] { seekExactly(seconds, std::move(completion)); });
}

double ProjectionViewController::clipWindowStartSeconds(const ProductionItem& item) const
{
    // A clip that starts past its video's end has nothing to show: the video's last frame stands.
    qint64 startMs = clipStartMs(item);
    if (const std::optional<qint64> durationMs = loadedVideoDurationMs())
        startMs = std::min(startMs, *durationMs);
    return double(startMs) / 1000.0;
}

double ProjectionViewController::clipWindowEndSeconds(const ProductionItem& item) const
{
    return double(clipPlayEndMs(item)) / 1000.0;
}

std::optional<ProductionItem> ProjectionViewController::clipEndItem(const QUuid& itemId) const
{
    if (m_clipEndItemId != itemId || m_currentClipItemId != itemId)
        return std::nullopt;
    for (const ProductionItem& item : filteredItems())
        if (item.id == itemId)
            return item;
    return std::nullopt;
}

void ProjectionViewController::handlePlayedToClipEnd(const QUuid& itemId)
{
    if (!m_isPlayingClip || !(m_playbackRate > 0))
        return;
    if (const std::optional<ProductionItem> item = clipEndItem(itemId)) {
        handleClipEnd(*item);
        react();
    }
}

// Reverse play stopped on the clip's first frame: the clip rests there.
void ProjectionViewController::handlePlayedBackToClipStart(const QUuid& itemId)
{
    if (!m_isPlayingClip || !(m_playbackRate < 0) || !clipEndItem(itemId))
        return;
    pausePlayback();
    if (m_player)
        setCurrentTime(m_player->currentTimeSeconds());
    react();
}

// Playback keeps to the current clip again wherever frame steps or skips left the picture:
// forward play stops on its last frame, reverse play on its first. From a frame before the clip
// the video plays on into it, and backwards rests where it is; from past its end, reverse play
// moves onto the clip's last frame and plays back from there. While a seek is on its way the
// picture goes where it was sent.
void ProjectionViewController::keepPlaybackToClip(double rate)
{
    const std::optional<ProductionItem> item = currentVisibleItem();
    if (!m_player || !item || item->kind != ProductionItemKind::clip || rate == 0)
        return;
    const double start = clipWindowStartSeconds(*item);
    const double now = m_isSeeking ? m_seekTargetSeconds : m_player->currentTimeSeconds();
    m_player->setPlaybackWindow(std::isfinite(now) ? std::min(start, now) : start,
                                clipWindowEndSeconds(*item));
}

// Play on a clip that rests on its end (the player refuses to play on there): the clip ends again
// at once, as it would have the moment it played on.
bool ProjectionViewController::endsAtClipEnd(const ProductionItem& item, bool forwards)
{
    // A seek on its way (back to the clip's start) decides where playback starts.
    if (!forwards || !m_player || m_isSeeking || item.kind != ProductionItemKind::clip)
        return false;
    const double now = m_player->currentTimeSeconds();
    if (!std::isfinite(now) || now < double(clipPlayEndMs(item)) / 1000.0 - 0.001)
        return false;
    handleClipEnd(item);
    return true;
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
    beginCommand(); // the end decides what plays next
    m_isHandlingClipEnd = true;
    pausePlayback();
    const double endSeconds = double(clipPlayEndMs(item)) / 1000.0;
    setCurrentTime(endSeconds);
    // On the clip's last frame, also when frame steps had left it.
    if (m_player) {
        m_player->setPlaybackWindow(clipWindowStartSeconds(item), endSeconds);
        seekExactly(endSeconds, {});
    }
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
    const quint64 command = m_commandSerial;
    if (play)
        m_playOnLandingCommand = command;
    if (m_player)
        seekExactly(seconds, [this, seconds, play, command](bool finished) {
            finishRestartSeek(seconds, play, command, finished);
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
