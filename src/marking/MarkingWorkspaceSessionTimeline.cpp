#include "marking/MarkingWorkspaceSession.h"

#include "state/AppState.h"

#include <algorithm>
#include <cmath>

namespace {

double clampedFraction(double fraction)
{
    return std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
}

// Where a fraction of the video seeks to: the very end is pulled back a little.
double targetOfFraction(double fraction, double durationSeconds)
{
    if (fraction >= MarkingWorkspaceSession::endThreshold)
        return std::max(durationSeconds - MarkingWorkspaceSession::endMarginSeconds, 0.0);
    return fraction * durationSeconds;
}

double toleranceFor(double targetSeconds, double tolerance)
{
    return targetSeconds <= MarkingWorkspaceSession::exactSeekThresholdSeconds ? 0.0 : tolerance;
}

} // namespace

bool MarkingWorkspaceSession::isDragSeekDue() const
{
    return m_lastTimelineScrubSeekDate.msecsTo(QDateTime::currentDateTimeUtc()) >=
           dragSeekIntervalMs;
}

void MarkingWorkspaceSession::seekTimelineToMs(qint64 milliseconds, AppState& store)
{
    const std::optional<double> duration = videoDurationSeconds(store);
    if (!duration) {
        seekPlayerToSeconds(double(milliseconds) / 1000.0, store);
        return;
    }
    store.cancelAnalysisAutoResumeSeek();
    clearCourtShotPlaylist();
    pausePlayback(store);
    const qint64 durationMs = qint64(*duration * 1000.0);
    const qint64 clamped = std::clamp<qint64>(milliseconds, 0, durationMs);
    const double fraction = double(clamped) / (*duration * 1000.0);
    setTimelineProgressValue(fraction);
    const double target = targetOfFraction(fraction, *duration);
    QPointer<MarkingWorkspaceSession> self(this);
    performSeek(target, store, toleranceFor(target, fineTolerance),
                [self, fraction](bool finished) {
                    if (self && finished)
                        self->setTimelineProgressValue(fraction);
                });
}

void MarkingWorkspaceSession::beginTimelineScrub(AppState& store)
{
    if (m_isButtonPanelEditingMode)
        return;
    store.cancelAnalysisAutoResumeSeek();
    setIsScrubbingTimeline(true);
    m_lastTimelineScrubSeekDate = QDateTime::fromMSecsSinceEpoch(0);
    clearCourtShotPlaylist();
    pausePlayback(store);
}

void MarkingWorkspaceSession::updateTimelineScrub(double fraction, AppState& store)
{
    if (m_isButtonPanelEditingMode)
        return;
    const double f = clampedFraction(fraction);
    m_pendingTimelineScrubNormalized = f;
    setTimelineProgressValue(f);
    const std::optional<double> duration = videoDurationSeconds(store);
    if (!duration) {
        if (store.player())
            observeItemReady(store, store.player());
        return;
    }
    if (!isDragSeekDue())
        return;
    m_lastTimelineScrubSeekDate = QDateTime::currentDateTimeUtc();
    const double target = targetOfFraction(f, *duration);
    performDragSeek(target, store, toleranceFor(target, dragTolerance));
}

void MarkingWorkspaceSession::endTimelineScrub(double fraction, AppState& store)
{
    if (m_isButtonPanelEditingMode) {
        setIsScrubbingTimeline(false);
        return;
    }
    store.cancelAnalysisAutoResumeSeek();
    clearCourtShotPlaylist();
    pausePlayback(store);
    const double f = clampedFraction(fraction);
    setTimelineProgressValue(f);
    m_pendingTimelineScrubNormalized = f;
    const std::optional<double> duration = videoDurationSeconds(store);
    if (!duration) {
        if (store.player())
            observeItemReady(store, store.player());
        return;
    }
    m_pendingTimelineScrubNormalized.reset();
    const double target = targetOfFraction(f, *duration);
    const double tolerance = toleranceFor(target, fineTolerance);
    QPointer<MarkingWorkspaceSession> self(this);
    auto completion = [self, f](bool finished) {
        if (!self)
            return;
        self->setIsScrubbingTimeline(false);
        if (finished)
            self->setTimelineProgressValue(f);
    };
    const std::shared_ptr<AppStatePlayer> player = store.player();
    if (!player) {
        completion(false);
        return;
    }
    if (player->hasCurrentItem() &&
        player->currentItemStatus() == AppStatePlayer::ItemStatus::readyToPlay &&
        m_isPlayerSurfaceReady) {
        issueSeek(*player, target, tolerance, std::move(completion));
        return;
    }
    if (player->currentItemStatus() == AppStatePlayer::ItemStatus::failed) {
        completion(false);
        return;
    }
    // The drag end waits for the video; it replaces a waiting seek and its completion.
    m_pendingTimelineSeek = PendingTimelineSeek{target, tolerance, std::move(completion)};
    observeItemReady(store, player);
}

void MarkingWorkspaceSession::beginPanelTimelineScrub(AppState& store)
{
    store.cancelAnalysisAutoResumeSeek();
    clearCourtShotPlaylist();
    pausePlayback(store);
    setSpeedMode(MarkingSpeedMode::normal());
    m_lastTimelineScrubSeekDate = QDateTime::fromMSecsSinceEpoch(0);
}

void MarkingWorkspaceSession::updatePanelTimelineScrub(double fraction, AppState& store)
{
    const double f = clampedFraction(fraction);
    setTimelineProgressValue(f);
    const std::optional<double> duration = videoDurationSeconds(store);
    if (!duration) {
        m_pendingTimelineScrubNormalized = f;
        if (store.player())
            observeItemReady(store, store.player());
        return;
    }
    if (!isDragSeekDue())
        return;
    m_lastTimelineScrubSeekDate = QDateTime::currentDateTimeUtc();
    const double target = targetOfFraction(f, *duration);
    performDragSeek(target, store, toleranceFor(target, dragTolerance));
}

void MarkingWorkspaceSession::endPanelTimelineScrub(double fraction, AppState& store)
{
    store.cancelAnalysisAutoResumeSeek();
    clearCourtShotPlaylist();
    pausePlayback(store);
    setSpeedMode(MarkingSpeedMode::normal());
    const double f = clampedFraction(fraction);
    setTimelineProgressValue(f);
    const std::optional<double> duration = videoDurationSeconds(store);
    if (!duration) {
        m_pendingTimelineScrubNormalized = f;
        if (store.player())
            observeItemReady(store, store.player());
        return;
    }
    const double target = targetOfFraction(f, *duration);
    QPointer<MarkingWorkspaceSession> self(this);
    performSeek(target, store, toleranceFor(target, fineTolerance), [self, f](bool finished) {
        if (self && finished)
            self->setTimelineProgressValue(f);
    });
}
