#include "state/AppState.h"

#include "state/AppStateLog.h"
#include "state/MediaMetadataLoader.h"

#include <QFileInfo>
#include <QPointer>

#include <cmath>

namespace {

qint64 millisecondsFromSeconds(double seconds)
{
    return std::isfinite(seconds) ? qint64(seconds * 1000.0) : 0;
}

} // namespace

void AppState::loadVideo(const QUrl& videoUrl, std::function<void(std::optional<Media>)> completion)
{
    std::shared_ptr<AppStatePlayer> player;
    if (m_services.playerFactory)
        player = m_services.playerFactory->makePlayer(videoUrl);
    setPlayer(player);
    if (m_player)
        m_player->setMuted(true);
    appStateLog(QStringLiteral("🚨 CLEARING manualLists en loadVideo (línea ~63)"));
    setMarks({});
    setCategories({});
    setDescriptors({});
    clearAutoLists();
    m_manualLists.clear();
    setProductionLists({});
    setActiveProductionListId(std::nullopt);
    setActiveProductionMediaId(std::nullopt);
    setActiveProductionCustomName(std::nullopt);
    m_activeProductionFileURL.reset();

    auto buildMedia = [this, videoUrl](double fps, qint64 durationMs) {
        Media media;
        media.id = QUuid::createUuid();
        media.videoFilename = QFileInfo(videoUrl.path()).fileName();
        media.videoPath = videoUrl;
        media.fps = fps;
        media.durationMs = durationMs;
        media.createdAt = nowDate();
        return media;
    };
    QPointer<AppState> weakSelf(this);
    auto finish = [weakSelf, buildMedia, completion](const MediaMetadataResult& result) {
        if (!weakSelf)
            return;
        // A file the loader could not read, or one without a video track (audio only, not a
        // video at all), gives no media: an analysis of it would take no tap's time.
        if (!result.metadata || !result.metadata->hasVideoTrack) {
            appStateLog(result.metadata
                            ? QStringLiteral("⚠️ El archivo no tiene pista de video")
                            : QStringLiteral("⚠️ Error cargando metadata del video: ") +
                                  result.errorDescription);
            weakSelf->tearDownPlayer();
            if (completion)
                completion(std::nullopt);
            return;
        }
        double fps = 30.0;
        qint64 durationMs = 0;
        if (result.metadata->durationSeconds)
            durationMs = millisecondsFromSeconds(*result.metadata->durationSeconds);
        if (result.metadata->nominalFrameRate > 0.0f)
            fps = double(result.metadata->nominalFrameRate);
        weakSelf->publishLoadedVideoMedia(buildMedia(fps, durationMs), completion);
    };
    if (m_services.metadataLoader) {
        m_services.metadataLoader->load(videoUrl, finish);
    } else {
        // Without a loader nothing is known of the file: it is taken with fallback values.
        QMetaObject::invokeMethod(
            this,
            [weakSelf, buildMedia, completion] {
                if (weakSelf)
                    weakSelf->publishLoadedVideoMedia(buildMedia(30.0, 0), completion);
            },
            Qt::QueuedConnection);
    }
}

void AppState::publishLoadedVideoMedia(const Media& media,
                                       std::function<void(std::optional<Media>)> completion)
{
    setCurrentMedia(media);
    m_latestMarkingState.reset();
    setActiveButtonLayoutName(loadActiveButtonLayout());
    rebuildAutoLists();
    if (completion)
        completion(media);
}

void AppState::updateCurrentMediaDurationFromPlayer()
{
    if (!m_currentMedia || m_currentMedia->durationMs != 0)
        return;
    if (!m_player || !m_player->hasCurrentItem())
        return;
    const std::optional<double> seconds = m_player->currentItemDurationSeconds();
    if (!seconds || !std::isfinite(*seconds) || *seconds <= 0.0)
        return;
    Media media = *m_currentMedia;
    media.durationMs = millisecondsFromSeconds(*seconds);
    setCurrentMedia(media);
}

void AppState::cancelAnalysisAutoResumeSeek()
{
    ++m_analysisAutoResumeSeekGeneration;
    m_resumeSeekObservation.reset();
    setAwaitingResumeFrame(false);
}

void AppState::setAwaitingResumeFrame(bool awaiting)
{
    if (awaiting == m_awaitingResumeFrame)
        return;
    m_awaitingResumeFrame = awaiting;
    emit awaitingResumeFrameChanged();
}

void AppState::tearDownPlayer()
{
    cancelAnalysisAutoResumeSeek();
    if (m_player) {
        m_player->pause();
        m_player->replaceCurrentItemWithNone();
    }
    setPlayer(nullptr);
    releaseSecurityScopedVideoAccess();
}

void AppState::releaseSecurityScopedVideoAccess()
{
    // Access to a file the user chose needs no grant on this platform; only the record is kept.
    m_retainedSecurityScopedVideoURL.reset();
}

void AppState::clearActiveProductionContext()
{
    setActiveProductionMediaId(std::nullopt);
    setActiveProductionCustomName(std::nullopt);
    m_activeProductionFileURL.reset();
    setProductionMediaIdToFilename({});
    setProductionMediaResolvedPaths({});
}

void AppState::scheduleAnalysisAutoResumeSeek(double seconds,
                                              const std::shared_ptr<AppStatePlayer>& player)
{
    m_resumeSeekObservation.reset();
    const qint64 generation = ++m_analysisAutoResumeSeekGeneration;
    const double target = (std::isnan(seconds) || seconds < 0.0) ? 0.0 : seconds;
    if (!player || !player->hasCurrentItem()) {
        setAwaitingResumeFrame(false);
        return;
    }
    setAwaitingResumeFrame(true);
    const std::weak_ptr<AppStatePlayer> weakPlayer = player;
    QPointer<AppState> weakSelf(this);
    const int delayMs = m_services.timings.resumeSeekDelayMs;
    auto performLater = [weakSelf, generation, weakPlayer, target, delayMs] {
        QTimer::singleShot(delayMs, weakSelf, [weakSelf, generation, weakPlayer, target] {
            if (weakSelf)
                weakSelf->performAnalysisAutoResumeSeek(generation, weakPlayer, target);
        });
    };
    if (player->currentItemStatus() == AppStatePlayer::ItemStatus::readyToPlay) {
        performLater();
        return;
    }
    m_resumeSeekObservation = player->observeCurrentItemStatus(
        [weakSelf, generation, performLater](AppStatePlayer::ItemStatus status) {
            if (status == AppStatePlayer::ItemStatus::failed) {
                // Nothing will be shown at the resume point: the viewer stops waiting for it.
                QMetaObject::invokeMethod(
                    weakSelf,
                    [weakSelf, generation] {
                        if (weakSelf && weakSelf->m_analysisAutoResumeSeekGeneration == generation)
                            weakSelf->setAwaitingResumeFrame(false);
                    },
                    Qt::QueuedConnection);
                return;
            }
            if (status != AppStatePlayer::ItemStatus::readyToPlay)
                return;
            QMetaObject::invokeMethod(
                weakSelf,
                [weakSelf, generation, performLater] {
                    if (!weakSelf || weakSelf->m_analysisAutoResumeSeekGeneration != generation)
                        return;
                    weakSelf->m_resumeSeekObservation.reset();
                    performLater();
                },
                Qt::QueuedConnection);
        });
}

void AppState::performAnalysisAutoResumeSeek(qint64 generation,
                                             std::weak_ptr<AppStatePlayer> weakPlayer,
                                             double targetSeconds)
{
    const std::shared_ptr<AppStatePlayer> player = weakPlayer.lock();
    if (generation != m_analysisAutoResumeSeekGeneration)
        return;
    if (!player || m_player != player ||
        player->currentItemStatus() != AppStatePlayer::ItemStatus::readyToPlay) {
        setAwaitingResumeFrame(false);
        return;
    }
    QPointer<AppState> weakSelf(this);
    // The exact frame where the analyst left off, not the key frame before it: it is the first
    // picture the viewer shows.
    player->seek(targetSeconds, 0.0, 0.0, [weakSelf, generation, weakPlayer](bool finished) {
        QMetaObject::invokeMethod(
            weakSelf,
            [weakSelf, generation, weakPlayer, finished] {
                if (!weakSelf || weakSelf->m_analysisAutoResumeSeekGeneration != generation)
                    return;
                weakSelf->setAwaitingResumeFrame(false);
                if (!finished)
                    return;
                if (auto held = weakPlayer.lock())
                    held->pause();
            },
            Qt::QueuedConnection);
    });
}
