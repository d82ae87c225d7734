#include "production/preview/DazudadurePreviewController.h"

#include "platform/Localization.h"
#include "state/AppState.h"

#include <cmath>
#include <utility>

// Clip loading: the player of the clip's video, the missing-video report, the trim state of a
// fresh clip and the time observers.

void DazudadurePreviewController::handleSelectionChange()
{
    if (m_selectedItemIds.isEmpty())
        return;
    resetDetailedFreezeTriggers();
    if (const auto id = firstSelectedId())
        loadPreviewItem(*id);
}

void DazudadurePreviewController::loadCurrentClip()
{
    if (const auto item = currentItem())
        loadPreviewItem(item->id);
}

void DazudadurePreviewController::loadPreviewItem(const QUuid& itemId)
{
    // Every load outdates the ones before it: only the newest applies its trim state, so a slow
    // duration probe of an earlier clip never lands over the clip now selected.
    const quint64 generation = ++m_loadGeneration;
    std::optional<ProductionItem> item;
    for (const ProductionItem& candidate : previewItems())
        if (candidate.id == itemId)
            item = candidate;
    if (!item)
        return;
    m_videoLengthMs.reset();
    if (item->kind != ProductionItemKind::clip) {
        clearPreviewPlayer();
        bump();
        return;
    }
    m_videoLoadIssue.reset();

    double inMs = 0;
    double outMs = 0;
    bool outKnown = true;
    if (item->externalVideoURL) {
        const QUrl url = *item->externalVideoURL;
        if (!url.isLocalFile() || !m_services.fileExists(url.toLocalFile())) {
            QString filename = item->externalVideoFilename.value_or(QString()).trimmed();
            if (filename.isEmpty())
                filename = url.fileName();
            // No media stands behind an outside file: the report names none, so relinking goes
            // through the owner's missing-videos dialog rather than a media id that is no media.
            publishVideoLoadIssue(*item, filename, std::nullopt, url.path());
            return;
        }
        usePlayerFor(url);
        m_originalStartMs = 0;
        m_originalEndMs = double(item->overrideOutMs.value_or(0));
        inMs = double(item->overrideInMs.value_or(0));
        outKnown = item->overrideOutMs.has_value();
        outMs = m_originalEndMs;
    } else {
        const auto mark = markForItem(*item);
        if (!mark) {
            publishVideoLoadIssue(*item,
                                  localizedAppString(QStringLiteral("production.video.no.disponible")),
                                  std::nullopt, std::nullopt);
            return;
        }
        loadMarkVideo(*mark);
        if (!m_player)
            return; // the report is shown
        m_isMuted = m_player->isMuted();
        inMs = item->overrideInMs && *item->overrideInMs > 0 ? double(*item->overrideInMs)
                                                             : double(std::max<qint64>(mark->tInMs, 0));
        outMs = double(item->overrideOutMs.value_or(mark->tOutMs));
        outMs = std::max(outMs, inMs + kPreviewMinimumClipDurationMs);
        m_originalStartMs = inMs;
        m_originalEndMs = outMs;
    }
    // Until the length is known the clip's own range is shown, never the one of the clip before.
    m_awaitingLength = true;
    showStoredRange(inMs, outMs, outKnown);
    // The player goes to the in point now: a new one shows that frame first, not its video's
    // start while the length is read. The length moves the in point only past the video's end.
    const bool selected = firstSelectedId() == itemId;
    if (selected)
        restartFromClipIn(false);
    const std::optional<double> soughtStartMs =
        selected ? std::optional(m_currentStartMs) : std::nullopt;
    bump();

    const bool external = item->externalVideoURL.has_value();
    loadVideoDurationMs([this, generation, inMs, outMs, outKnown, external, itemId,
                         soughtStartMs](std::optional<double> durationMs) {
        if (generation != m_loadGeneration || !m_player)
            return;
        double out = outMs;
        double duration = durationMs.value_or(0);
        if (external) {
            if (!outKnown) {
                if (!durationMs) {
                    // Neither a stored out point nor a readable length: no timeline to edit.
                    m_timelineUpperBoundMs = 0;
                    m_currentStartMs = m_currentEndMs = 0;
                    applyPlaybackWindow();
                    finishAwaitingLength();
                    bump();
                    return;
                }
                out = std::trunc(*durationMs);
            }
            m_originalEndMs = out;
        }
        if (!durationMs)
            duration = std::max(m_originalEndMs, out);
        m_videoLengthMs = durationMs;
        // Sought once already: a second seek to the same frame would show it again while
        // playing, and the window moves the picture only where it no longer holds it.
        const bool restarts =
            firstSelectedId() == itemId && soughtStartMs != std::optional(m_currentStartMs);
        applyLoadedRange(inMs, out, std::max(duration, m_originalEndMs),
                         restarts ? WindowChange::aSeekFollows : WindowChange::movesThePicture);
        if (restarts)
            restartFromClipIn(false);
        finishAwaitingLength();
        bump();
    });
}

void DazudadurePreviewController::showStoredRange(double inMs, double outMs, bool outKnown)
{
    // The restart at the clip's in point follows.
    if (outKnown) {
        applyLoadedRange(inMs, outMs, m_originalEndMs, WindowChange::aSeekFollows);
        return;
    }
    // An outside clip without an out point of its own ends where its video does: nothing to
    // edit before that is known.
    m_timelineUpperBoundMs = 0;
    m_currentStartMs = m_currentEndMs = std::max(inMs, 0.0);
    m_zoomStartClip = 0;
    m_zoomEndClip = 1000;
    m_zoomedBounds = {0, 1000};
    removeBoundaryTimeObserver();
    applyPlaybackWindow(WindowChange::aSeekFollows); // no clip range yet: none
}

void DazudadurePreviewController::finishAwaitingLength()
{
    m_awaitingLength = false;
    // The detailed editor asked for meanwhile opens now, on the clip it was asked for.
    const auto waiting = std::exchange(m_detailedEditAwaitingItem, std::nullopt);
    if (waiting && firstSelectedId() == *waiting)
        openDetailedEdit();
    else if (waiting)
        m_editSheetUnderDetailedEdit = false; // no editor opens for the sheet to come back over
}

void DazudadurePreviewController::loadMarkVideo(const Mark& mark)
{
    if (const auto url = resolveMarkVideoURL(mark)) {
        usePlayerFor(*url);
        return;
    }
    std::optional<Media> media;
    for (const Media& candidate : m_inputs.mediaItems)
        if (candidate.id == mark.mediaId)
            media = candidate;
    // The open video stands in only when it is the mark's own: another video's name would send
    // the user to relink the wrong file.
    if (!media && m_inputs.currentMedia && m_inputs.currentMedia->id == mark.mediaId)
        media = m_inputs.currentMedia;
    QString filename;
    if (const auto mapped = AppState::valueForMediaIdKey(
            mark.mediaId, m_services.appState->productionMediaIdToFilename()))
        filename = *mapped;
    else if (media)
        filename = media->videoFilename;
    else
        filename = localizedAppString(QStringLiteral("production.video.no.disponible"));
    std::optional<QString> originalPath;
    if (media && media->videoPath)
        originalPath = media->videoPath->isLocalFile() ? media->videoPath->toLocalFile()
                                                       : media->videoPath->path();
    if (const auto item = currentItem())
        publishVideoLoadIssue(*item, filename, mark.mediaId, originalPath);
}

std::optional<QUrl> DazudadurePreviewController::resolveMarkVideoURL(const Mark& mark) const
{
    if (const auto resolved = AppState::valueForMediaIdKey(
            mark.mediaId, m_services.appState->productionMediaResolvedPaths());
        resolved && m_services.fileExists(*resolved))
        return QUrl::fromLocalFile(*resolved);
    std::optional<QUrl> candidate;
    for (const Media& media : m_inputs.mediaItems)
        if (media.id == mark.mediaId) {
            candidate = media.videoPath;
            break;
        }
    if (!candidate && m_inputs.currentMedia && m_inputs.currentMedia->id == mark.mediaId)
        candidate = m_inputs.currentMedia->videoPath;
    if (candidate && candidate->isLocalFile() && m_services.fileExists(candidate->toLocalFile()))
        return candidate;
    return std::nullopt;
}

void DazudadurePreviewController::usePlayerFor(const QUrl& url)
{
    if (m_player && m_currentMediaURL == url)
        return;
    removePeriodicTimeObserver();
    removeBoundaryTimeObserver();
    m_endOfFileObserver.reset();
    m_backToStartObserver.reset();
    stopSimulatedReverse();
    if (m_player)
        m_player->pause();
    m_playbackWindowEnd.reset(); // the new player has none yet
    m_player = m_services.playerFactory ? m_services.playerFactory->makePlayer(url) : nullptr;
    if (m_player) {
        ++m_playersMade;
        m_player->setMuted(m_isMuted);
    }
    m_currentMediaURL = url;
    m_videoLoadIssue.reset();
    m_speedMode = PreviewSpeedMode::normal();
    installPeriodicTimeObserver();
    if (m_player) {
        std::weak_ptr<AppStatePlayer> weak = m_player;
        // The end of the video, or of the clip's playback window; backwards, its start.
        m_endOfFileObserver = m_player->observePlayToEnd([this, weak] {
            const auto player = weak.lock();
            if (player && player == m_player)
                handlePlayedToEnd();
        });
        m_backToStartObserver = m_player->observePlayBackToStart([this, weak] {
            const auto player = weak.lock();
            if (player && player == m_player)
                handlePlayedBackToStart();
        });
    }
    emit playerChanged();
}

void DazudadurePreviewController::publishVideoLoadIssue(const ProductionItem& item,
                                                        const QString& filename,
                                                        const std::optional<QUuid>& mediaId,
                                                        const std::optional<QString>& originalPath)
{
    ++m_loadGeneration; // a load still waiting for its duration no longer applies
    m_awaitingLength = false;
    m_detailedEditAwaitingItem.reset();
    m_videoLoadIssue = ClipVideoLoadIssue{clipLabel(item), filename, mediaId, originalPath};
    dropPlayer();
    bump();
}

void DazudadurePreviewController::dropPlayer()
{
    releasePlayer(true);
}

void DazudadurePreviewController::clearPreviewPlayer()
{
    ++m_loadGeneration;
    m_awaitingLength = false;
    m_detailedEditAwaitingItem.reset();
    m_videoLoadIssue.reset();
    releasePlayer(false);
}

void DazudadurePreviewController::releasePlayer(bool emptyItem)
{
    removePeriodicTimeObserver();
    removeBoundaryTimeObserver();
    m_endOfFileObserver.reset();
    m_backToStartObserver.reset();
    m_playbackWindowEnd.reset();
    m_videoLengthMs.reset();
    stopSimulatedReverse();
    if (m_player) {
        m_player->pause();
        if (emptyItem)
            m_player->replaceCurrentItemWithNone();
    }
    const bool hadPlayer = m_player != nullptr;
    m_player.reset();
    m_currentMediaURL.reset();
    m_activeFreeze.reset();
    if (hadPlayer)
        emit playerChanged();
}

void DazudadurePreviewController::loadVideoDurationMs(
    std::function<void(std::optional<double> durationMs)> done)
{
    if (m_player)
        if (const auto seconds = m_player->currentItemDurationSeconds();
            seconds && std::isfinite(*seconds)) {
            done(*seconds * 1000.0);
            return;
        }
    if (!m_currentMediaURL) {
        done(std::nullopt);
        return;
    }
    m_services.loadDurationSeconds(*m_currentMediaURL, this,
                                   [done = std::move(done)](std::optional<double> seconds) {
                                       if (seconds && std::isfinite(*seconds))
                                           done(*seconds * 1000.0);
                                       else
                                           done(std::nullopt);
                                   });
}

void DazudadurePreviewController::applyLoadedRange(double inMs, double outMs, double durationMs,
                                                   WindowChange change)
{
    const PreviewTrimState state =
        previewLoadedRange(inMs, outMs, m_originalStartMs, m_originalEndMs, durationMs);
    m_timelineUpperBoundMs = state.timelineUpperBoundMs;
    m_currentStartMs = state.currentStartMs;
    m_currentEndMs = state.currentEndMs;
    m_zoomStartClip = state.zoomStartClip;
    m_zoomEndClip = state.zoomEndClip;
    m_zoomedBounds = m_playbackMode == PreviewPlaybackMode::full
                         ? std::pair{0.0, m_timelineUpperBoundMs}
                         : std::pair{m_zoomStartClip, m_zoomEndClip};
    // The new range, held or not as the last seek left it (the time the player tells may still
    // be that of before a seek on its way to the in point).
    applyPlaybackWindow(change);
    installBoundaryTimeObserver();
    resetDetailedEditPlayback();
}

void DazudadurePreviewController::installPeriodicTimeObserver()
{
    if (!m_player)
        return;
    removePeriodicTimeObserver();
    std::weak_ptr<AppStatePlayer> weak = m_player;
    m_timeObserver = m_player->addPeriodicTimeObserver(0.1, [this, weak](double seconds) {
        const auto player = weak.lock();
        if (player && player == m_player)
            handlePeriodicTick(seconds);
    });
}

void DazudadurePreviewController::removePeriodicTimeObserver()
{
    m_timeObserver.reset(); // the token removes itself from the player it was added to
}

void DazudadurePreviewController::installBoundaryTimeObserver()
{
    if (!m_player)
        return;
    double endSeconds = std::max(m_timelineUpperBoundMs / 1000.0, 0.0);
    if (endSeconds < 0.5)
        endSeconds = 0.5;
    removeBoundaryTimeObserver();
    std::weak_ptr<AppStatePlayer> weak = m_player;
    // In clip mode the clip's out point is the end of the player's playback window, which
    // stops playback there by itself (handlePlayedToEnd).
    m_boundaryObserver =
        m_player->addBoundaryTimeObserver({0.0, endSeconds}, [this, weak, endSeconds](double) {
            const auto player = weak.lock();
            if (player && player == m_player)
                handleBoundaryCrossing(0.0, endSeconds);
        });
}

void DazudadurePreviewController::removeBoundaryTimeObserver()
{
    m_boundaryObserver.reset();
}

bool DazudadurePreviewController::canRelinkIssue() const
{
    return m_videoLoadIssue &&
           (m_videoLoadIssue->mediaId.has_value() || bool(m_callbacks.onOpenMissingVideosModal));
}

void DazudadurePreviewController::relinkMissingVideo()
{
    if (!m_videoLoadIssue)
        return;
    if (!m_videoLoadIssue->mediaId) {
        if (m_callbacks.onOpenMissingVideosModal)
            m_callbacks.onOpenMissingVideosModal();
        return;
    }
    if (m_callbacks.onVideoNeedsRelinking)
        m_callbacks.onVideoNeedsRelinking(*m_videoLoadIssue->mediaId, m_videoLoadIssue->filename,
                                          m_videoLoadIssue->originalPath);
}

void DazudadurePreviewController::retryVideoLoadIfNeeded()
{
    if (m_videoLoadIssue)
        if (const auto id = firstSelectedId())
            loadPreviewItem(*id);
}
