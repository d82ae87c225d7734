#include "marking/MarkingWorkspaceSession.h"

#include "state/AppState.h"
#include "state/VideoPropertyLoaders.h"

#include <algorithm>
#include <cmath>

using ItemStatus = AppStatePlayer::ItemStatus;

namespace {

bool isReady(const AppStatePlayer& player)
{
    return player.hasCurrentItem() && player.currentItemStatus() == ItemStatus::readyToPlay;
}

bool hasFailed(const AppStatePlayer& player)
{
    return player.hasCurrentItem() && player.currentItemStatus() == ItemStatus::failed;
}

} // namespace

// --- Times and durations -------------------------------------------------------------------------

std::optional<double> MarkingWorkspaceSession::currentPlaybackSecondsIfReady(AppState& store) const
{
    const auto& player = store.player();
    if (!player || !isReady(*player))
        return std::nullopt;
    const double seconds = player->currentTimeSeconds();
    if (!std::isfinite(seconds) || seconds < 0.0)
        return std::nullopt;
    return seconds;
}

std::optional<double> MarkingWorkspaceSession::videoDurationSeconds(AppState& store) const
{
    if (const auto& player = store.player(); player && player->hasCurrentItem()) {
        const std::optional<double> seconds = player->currentItemDurationSeconds();
        if (seconds && std::isfinite(*seconds) && *seconds > 0.0)
            return seconds;
    }
    if (store.currentMedia() && store.currentMedia()->durationMs >= 1)
        return double(store.currentMedia()->durationMs) / 1000.0;
    return std::nullopt;
}

double MarkingWorkspaceSession::currentPlaybackProgress(AppState& store) const
{
    const auto& player = store.player();
    if (!player)
        return 0.0;
    const std::optional<double> duration = videoDurationSeconds(store);
    if (!duration || *duration <= 0.0)
        return 0.0;
    const double progress = player->currentTimeSeconds() / *duration;
    return std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
}

void MarkingWorkspaceSession::refreshResolvedDuration(AppState& store)
{
    store.updateCurrentMediaDurationFromPlayer();
    const std::optional<double> seconds = videoDurationSeconds(store);
    const qint64 ms = seconds ? qint64(*seconds * 1000.0) : 0;
    if (ms != m_resolvedVideoDurationMs)
        setResolvedVideoDurationMs(ms);
}

void MarkingWorkspaceSession::syncTimelineProgressFromPlayer(AppState& store)
{
    if (m_isScrubbingTimeline || m_pendingTimelineSeek || m_pendingTimelineScrubNormalized)
        return;
    setTimelineProgressValue(currentPlaybackProgress(store));
}

// --- The capture step -------------------------------------------------------------------------

void MarkingWorkspaceSession::captureMarkTime(MarkingViewModel& viewModel, AppState& store,
                                              const std::optional<MarkingViewModel::MarkLead>& lead,
                                              bool refresh)
{
    if (const std::optional<double> seconds = currentPlaybackSecondsIfReady(store)) {
        viewModel.recordPlaybackTime(*seconds);
        return;
    }
    const auto& player = store.player();
    // A video that failed to open never gives a time: nothing may wait for one.
    if (!player || hasFailed(*player))
        return;
    store.cancelAnalysisAutoResumeSeek();
    m_pendingMarkTimeCapture = PendingMarkTimeCapture{&viewModel, lead, refresh};
}

void MarkingWorkspaceSession::resolvePendingMarkTimeCapture(AppState& store)
{
    if (!m_pendingMarkTimeCapture)
        return;
    const PendingMarkTimeCapture capture = *m_pendingMarkTimeCapture;
    m_pendingMarkTimeCapture.reset();
    if (!capture.viewModel)
        return;
    const std::optional<double> seconds = currentPlaybackSecondsIfReady(store);
    if (!seconds)
        return;
    if (capture.markLead) {
        capture.viewModel->setPendingMarkLead(MarkingViewModel::MarkLead{
            std::isnan(capture.markLead->pre) ? 0.0 : std::max(capture.markLead->pre, 0.0),
            std::isnan(capture.markLead->post) ? 0.0 : std::max(capture.markLead->post, 0.0)});
    }
    capture.viewModel->applyCapturedTime(*seconds, capture.refreshSummaryAfterTime);
    resolvePendingSystemDiagramLink(store);
}

// --- Observers -----------------------------------------------------------------------------------

void MarkingWorkspaceSession::attachPlayerObservers(AppState& store)
{
    detachPlayerObservers();
    const std::shared_ptr<AppStatePlayer> player = store.player();
    if (!player)
        return;
    m_progressObserverPlayer = player;
    setIsVideoReadyForPlayback(isReady(*player));
    setIsPlayerSurfaceReady(false);
    setPlayerSurfaceLayoutGeneration(m_playerSurfaceLayoutGeneration + 1);
    setPlayerFailureText(hasFailed(*player) ? player->errorText() : QString());
    refreshResolvedDuration(store);
    QPointer<AppState> weakStore(&store);
    QMetaObject::invokeMethod(
        this,
        [this, weakStore] {
            if (weakStore)
                refreshVideoDisplayAspectRatio(*weakStore);
        },
        Qt::QueuedConnection);
    if (player->hasCurrentItem()) {
        m_playbackEndObserver = player->observePlayToEnd([this, weakStore] {
            QMetaObject::invokeMethod(
                this,
                [this, weakStore] {
                    if (weakStore)
                        handlePlaybackDidEnd(*weakStore);
                },
                Qt::QueuedConnection);
        });
    }
    m_progressObserver =
        player->addPeriodicTimeObserver(tickIntervalSeconds, [this, weakStore](double) {
            if (weakStore)
                handlePeriodicTimeTick(*weakStore);
        });
    // A video that fails to open says so, and nothing keeps waiting for it.
    m_playerFailureObservation = player->observeCurrentItemStatus([this](ItemStatus status) {
        if (status != ItemStatus::failed)
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_progressObserverPlayer && hasFailed(*m_progressObserverPlayer))
                    handlePlayerItemFailed(m_progressObserverPlayer->errorText());
            },
            Qt::QueuedConnection);
    });
    if (hasFailed(*player)) {
        handlePlayerItemFailed(player->errorText());
        return;
    }
    observeItemReady(store, player);
}

void MarkingWorkspaceSession::detachPlayerObservers()
{
    cancelPendingPlayerWork();
    m_progressObserver.reset();
    m_progressObserverPlayer.reset();
    m_playbackEndObserver.reset();
    m_playerFailureObservation.reset();
}

void MarkingWorkspaceSession::cancelPendingPlayerWork()
{
    if (m_pendingTimelineSeek) {
        const PendingTimelineSeek seek = std::move(*m_pendingTimelineSeek);
        m_pendingTimelineSeek.reset();
        if (seek.completion)
            seek.completion(false);
    }
    m_pendingMarkTimeCapture.reset();
    m_pendingTimelineScrubNormalized.reset();
    if (m_isVideoReadyForPlayback)
        setIsVideoReadyForPlayback(false);
    if (m_isPlayerSurfaceReady)
        setIsPlayerSurfaceReady(false);
    if (m_resolvedVideoDurationMs != 0)
        setResolvedVideoDurationMs(0);
    m_playerItemReadyObservation.reset();
    m_playerItemReadyObservationPlayer.reset();
}

void MarkingWorkspaceSession::handlePlayerItemFailed(const QString& why)
{
    setPlayerFailureText(why.isEmpty() ? QStringLiteral("?") : why);
    m_pendingMarkTimeCapture.reset();
    m_pendingTimelineScrubNormalized.reset();
    if (m_isScrubbingTimeline)
        setIsScrubbingTimeline(false);
    if (m_pendingTimelineSeek) {
        const PendingTimelineSeek seek = std::move(*m_pendingTimelineSeek);
        m_pendingTimelineSeek.reset();
        if (seek.completion)
            seek.completion(false);
    }
    m_playerItemReadyObservation.reset();
    m_playerItemReadyObservationPlayer.reset();
}

void MarkingWorkspaceSession::observeItemReady(AppState& store,
                                               const std::shared_ptr<AppStatePlayer>& player)
{
    if (!player)
        return;
    if (m_playerItemReadyObservationPlayer == player && m_playerItemReadyObservation)
        return;
    m_playerItemReadyObservation.reset();
    m_playerItemReadyObservationPlayer = player;
    if (!player->hasCurrentItem())
        return;
    if (isReady(*player)) {
        handlePlayerItemReady(store);
        return;
    }
    QPointer<AppState> weakStore(&store);
    m_playerItemReadyObservation =
        player->observeCurrentItemStatus([this, weakStore](ItemStatus status) {
            if (status != ItemStatus::readyToPlay)
                return;
            QMetaObject::invokeMethod(
                this,
                [this, weakStore] {
                    m_playerItemReadyObservation.reset();
                    if (weakStore)
                        handlePlayerItemReady(*weakStore);
                },
                Qt::QueuedConnection);
        });
}

void MarkingWorkspaceSession::handlePlayerItemReady(AppState& store)
{
    setIsVideoReadyForPlayback(true);
    setPlayerFailureText(QString());
    refreshResolvedDuration(store);
    resolvePendingMarkTimeCapture(store);
    refreshResolvedDuration(store);
    refreshVideoDisplayAspectRatio(store);
    resumePendingTimelineScrub(store);
    runPendingTimelineSeek(store);
    if (!m_pendingTimelineSeek && !m_pendingTimelineScrubNormalized && !m_isScrubbingTimeline)
        syncTimelineProgressFromPlayer(store);
}

void MarkingWorkspaceSession::markPlayerSurfaceReady(AppState& store)
{
    const bool forced =
        m_pendingTimelineSeek || m_pendingTimelineScrubNormalized || m_isScrubbingTimeline;
    const bool wasReady = m_isPlayerSurfaceReady;
    setIsPlayerSurfaceReady(true);
    if (wasReady && !forced)
        return;
    refreshResolvedDuration(store);
    resumePendingTimelineScrub(store);
    runPendingTimelineSeek(store);
    if (!m_pendingTimelineSeek && !m_pendingTimelineScrubNormalized && !m_isScrubbingTimeline)
        syncTimelineProgressFromPlayer(store);
}

void MarkingWorkspaceSession::refreshVideoDisplayAspectRatio(AppState& store)
{
    const auto& player = store.player();
    if (!player)
        return;
    QPointer<MarkingWorkspaceSession> self(this);
    loadVideoPresentationSize(player, this, [self](double ratio) {
        if (self && std::fabs(ratio - self->m_videoDisplayAspectRatio) > 0.002)
            self->setVideoDisplayAspectRatio(ratio);
    });
}

void MarkingWorkspaceSession::handlePlaybackDidEnd(AppState& store)
{
    pausePlayback(store);
    setTimelineProgressValue(1.0);
}

// --- Seeks ---------------------------------------------------------------------------------------

void MarkingWorkspaceSession::issueSeek(AppStatePlayer& player, double seconds,
                                        double toleranceSeconds,
                                        std::function<void(bool finished)> completion)
{
    const int generation = ++m_timelineSeekGeneration;
    const double target = std::isnan(seconds) ? 0.0 : std::max(seconds, 0.0);
    QPointer<MarkingWorkspaceSession> self(this);
    auto landed = [self, generation, completion = std::move(completion)](bool finished) {
        if (!completion)
            return;
        completion(self && finished && generation == self->m_timelineSeekGeneration);
    };
    if (std::isinf(toleranceSeconds))
        player.seekFast(target, std::move(landed));
    else
        player.seek(target, toleranceSeconds, toleranceSeconds, std::move(landed));
}

void MarkingWorkspaceSession::issueOrHoldSeek(PendingTimelineSeek seek, AppState& store)
{
    const std::shared_ptr<AppStatePlayer> player = store.player();
    if (seek.seconds <= exactSeekThresholdSeconds)
        seek.toleranceSeconds = 0.0;
    if (isReady(*player) && m_isPlayerSurfaceReady) {
        issueSeek(*player, seek.seconds, seek.toleranceSeconds, std::move(seek.completion));
        return;
    }
    if (hasFailed(*player)) {
        if (seek.completion)
            seek.completion(false);
        return;
    }
    // One seek waits; a newer one without a completion keeps the older one's.
    if (!seek.completion && m_pendingTimelineSeek && m_pendingTimelineSeek->completion)
        seek.completion = std::move(m_pendingTimelineSeek->completion);
    m_pendingTimelineSeek = std::move(seek);
    observeItemReady(store, player);
}

void MarkingWorkspaceSession::performSeek(double seconds, AppState& store, double toleranceSeconds,
                                          std::function<void(bool finished)> completion)
{
    if (!store.player()) {
        if (completion)
            completion(false);
        return;
    }
    issueOrHoldSeek({seconds, toleranceSeconds, std::move(completion)}, store);
}

void MarkingWorkspaceSession::performDragSeek(double seconds, AppState& store,
                                              double toleranceSeconds)
{
    const std::shared_ptr<AppStatePlayer> player = store.player();
    if (player && isReady(*player) && m_isPlayerSurfaceReady) {
        ++m_timelineSeekGeneration; // as a seek: an earlier click's completion is overtaken
        player->scrub(std::max(seconds, 0.0));
        return;
    }
    performSeek(seconds, store, toleranceSeconds);
}

void MarkingWorkspaceSession::runPendingTimelineSeek(AppState& store)
{
    if (!m_pendingTimelineSeek || !m_isVideoReadyForPlayback || !m_isPlayerSurfaceReady)
        return;
    PendingTimelineSeek seek = std::move(*m_pendingTimelineSeek);
    m_pendingTimelineSeek.reset();
    if (!store.player()) {
        if (seek.completion)
            seek.completion(false);
        return;
    }
    issueOrHoldSeek(std::move(seek), store);
}

void MarkingWorkspaceSession::resumePendingTimelineScrub(AppState& store)
{
    if (!m_pendingTimelineScrubNormalized || !m_isVideoReadyForPlayback ||
        !m_isPlayerSurfaceReady || !videoDurationSeconds(store))
        return;
    const double fraction = *m_pendingTimelineScrubNormalized;
    m_pendingTimelineScrubNormalized.reset();
    endTimelineScrub(fraction, store);
}

// --- The tick
// --------------------------------------------------------------------------------------

void MarkingWorkspaceSession::handlePeriodicTimeTick(AppState& store)
{
    const std::shared_ptr<AppStatePlayer> player = m_progressObserverPlayer;
    if (!player)
        return;
    updateTimelineFromPlayer(store, player);
    if (m_isButtonPanelEditingMode && player->rate() != 0.0)
        player->pause();
    if (m_speedMode.isReverse() && player->rate() < 0.0 && player->currentTimeSeconds() <= 0.15) {
        player->pause();
        setSpeedMode(MarkingSpeedMode::normal());
    }
}

void MarkingWorkspaceSession::updateTimelineFromPlayer(
    AppState& store, const std::shared_ptr<AppStatePlayer>& player)
{
    if (m_isScrubbingTimeline || m_pendingTimelineSeek || m_pendingTimelineScrubNormalized)
        return;
    if (!courtShotPlaylistOnMarkFocused && !m_courtShotPlaylistMarkIds.isEmpty())
        clearCourtShotPlaylist();
    if (!player->hasCurrentItem()) {
        setTimelineProgressValue(0.0);
        return;
    }
    if (!(m_resolvedVideoDurationMs != 0 && m_isVideoReadyForPlayback)) {
        if (isReady(*player) && !m_isVideoReadyForPlayback) {
            handlePlayerItemReady(store);
        } else if (m_resolvedVideoDurationMs == 0) {
            refreshResolvedDuration(store);
            if (m_resolvedVideoDurationMs >= 1) {
                refreshResolvedDuration(store);
                resumePendingTimelineScrub(store);
                runPendingTimelineSeek(store);
            }
        }
    }
    const double t = player->currentTimeSeconds();
    if (!std::isfinite(t))
        return; // no time before the item is ready
    double d = videoDurationSeconds(store).value_or(
        player->currentItemDurationSeconds().value_or(std::nan("")));
    if (!std::isfinite(d) || d <= 0.0) {
        setTimelineProgressValue(0.0);
        return;
    }
    const double margin = std::clamp(d * 0.01, 0.08, 0.25);
    if (t < d - margin) {
        setTimelineProgressValue(std::clamp(t / d, 0.0, 1.0));
        advanceCourtShotPlaylistIfNeeded(t, store, *player);
        return;
    }
    if (player->rate() != 0.0) {
        player->pause();
        setSpeedMode(MarkingSpeedMode::normal());
    }
    setTimelineProgressValue(1.0);
}
