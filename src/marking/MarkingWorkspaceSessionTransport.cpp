#include "marking/MarkingWorkspaceSession.h"

#include "state/AppState.h"

#include <algorithm>
#include <cmath>

namespace {

MarkingSpeedMode nextForward(MarkingSpeedMode mode, qsizetype stepCount)
{
    if (mode.isForward())
        return MarkingSpeedMode::forward(int((mode.index + 1) % stepCount));
    if (mode.isReverse())
        return MarkingSpeedMode::normal();
    return MarkingSpeedMode::forward(1);
}

MarkingSpeedMode nextReverse(MarkingSpeedMode mode, qsizetype stepCount)
{
    if (mode.isReverse())
        return MarkingSpeedMode::reverse(int((mode.index + 1) % stepCount));
    if (mode.isForward())
        return MarkingSpeedMode::normal();
    return MarkingSpeedMode::reverse(1);
}

std::optional<qsizetype> indexOfMark(const QList<Mark>& marks, const QUuid& id)
{
    for (qsizetype i = 0; i < marks.size(); ++i) {
        if (marks[i].id == id)
            return i;
    }
    return std::nullopt;
}

} // namespace

std::shared_ptr<AppStatePlayer> MarkingWorkspaceSession::activePlayer(AppState& store) const
{
    return m_trimEditorDedicatedPlayer ? m_trimEditorDedicatedPlayer : store.player();
}

void MarkingWorkspaceSession::pausePlayback(AppState& store)
{
    const auto& player = store.player();
    if (!player)
        return;
    player->pause();
    setSpeedMode(MarkingSpeedMode::normal());
}

void MarkingWorkspaceSession::applySpeedMode(MarkingSpeedMode mode, AppState& store)
{
    if (m_isButtonPanelEditingMode) {
        pausePlayback(store);
        return;
    }
    const auto& player = store.player();
    if (!player)
        return;
    if (mode.isReverse() && player->hasCurrentItem() && !player->canPlayReverse()) {
        player->setRate(1.0);
        setSpeedMode(MarkingSpeedMode::normal());
        return;
    }
    player->setRate(mode.rate(m_speedSteps));
    setSpeedMode(mode);
}

void MarkingWorkspaceSession::applyTrimEditorSpeedMode(MarkingSpeedMode mode,
                                                       AppStatePlayer& player)
{
    if (mode.isReverse() && player.hasCurrentItem() && !player.canPlayReverse()) {
        player.setRate(1.0);
        m_trimEditorSpeedMode = MarkingSpeedMode::normal();
        return;
    }
    player.setRate(mode.rate(m_speedSteps));
    m_trimEditorSpeedMode = mode;
}

void MarkingWorkspaceSession::stepSpeedForward(AppState& store)
{
    if (m_isButtonPanelEditingMode)
        return;
    if (m_trimEditorDedicatedPlayer) {
        if (m_trimEditorSpeedMode.isReverse()) {
            m_trimEditorDedicatedPlayer->setRate(1.0);
            m_trimEditorSpeedMode = MarkingSpeedMode::normal();
            return;
        }
        applyTrimEditorSpeedMode(nextForward(m_trimEditorSpeedMode, m_speedSteps.size()),
                                 *m_trimEditorDedicatedPlayer);
        return;
    }
    if (store.player())
        applySpeedMode(nextForward(m_speedMode, m_speedSteps.size()), store);
}

void MarkingWorkspaceSession::stepSpeedReverse(AppState& store)
{
    if (m_isButtonPanelEditingMode)
        return;
    if (m_trimEditorDedicatedPlayer) {
        if (m_trimEditorSpeedMode.isForward()) {
            m_trimEditorDedicatedPlayer->setRate(1.0);
            m_trimEditorSpeedMode = MarkingSpeedMode::normal();
            return;
        }
        applyTrimEditorSpeedMode(nextReverse(m_trimEditorSpeedMode, m_speedSteps.size()),
                                 *m_trimEditorDedicatedPlayer);
        return;
    }
    if (store.player())
        applySpeedMode(nextReverse(m_speedMode, m_speedSteps.size()), store);
}

void MarkingWorkspaceSession::stepFrameBackward(AppState& store)
{
    if (m_isButtonPanelEditingMode || !store.player() || !store.currentMedia() ||
        !(store.currentMedia()->fps > 0.0))
        return;
    pausePlayback(store);
    store.player()->stepByFrames(-1);
}

void MarkingWorkspaceSession::stepFrameForward(AppState& store)
{
    if (m_isButtonPanelEditingMode || !store.player() || !store.currentMedia() ||
        !(store.currentMedia()->fps > 0.0))
        return;
    pausePlayback(store);
    store.player()->stepByFrames(1);
}

void MarkingWorkspaceSession::seekBackwardSeconds(double seconds, AppState& store)
{
    const auto& player = store.player();
    if (m_isButtonPanelEditingMode || !player)
        return;
    const double now = player->currentTimeSeconds();
    if (!std::isfinite(now))
        return;
    player->seek(std::max(now - seconds, 0.0), 0.0, 0.0, {});
}

void MarkingWorkspaceSession::seekForwardSeconds(double seconds, AppState& store)
{
    const auto& player = store.player();
    if (m_isButtonPanelEditingMode || !player)
        return;
    const double now = player->currentTimeSeconds();
    if (!std::isfinite(now))
        return;
    player->seek(now + seconds, 0.0, 0.0, {});
}

void MarkingWorkspaceSession::seekPlayerToSeconds(double seconds, AppState& store)
{
    if (m_isButtonPanelEditingMode)
        return;
    store.cancelAnalysisAutoResumeSeek();
    clearCourtShotPlaylist();
    performSeek(seconds, store, 0.0);
}

void MarkingWorkspaceSession::seekToMs(qint64 milliseconds, AppState& store,
                                       bool keepCourtShotPlaylist)
{
    store.cancelAnalysisAutoResumeSeek();
    if (!keepCourtShotPlaylist)
        clearCourtShotPlaylist();
    pausePlayback(store);
    setSpeedMode(MarkingSpeedMode::normal());
    const double seconds = double(std::max<qint64>(milliseconds, 0)) / 1000.0;
    if (const auto duration = videoDurationSeconds(store); duration && *duration > 0.0)
        setTimelineProgressValue(std::min(seconds / *duration, 1.0));
    QPointer<MarkingWorkspaceSession> self(this);
    QPointer<AppState> weakStore(&store);
    performSeek(seconds, store, 0.0, [self, weakStore](bool finished) {
        if (!finished || !self || !weakStore || !weakStore->player())
            return;
        weakStore->player()->setRate(1.0);
        self->setSpeedMode(MarkingSpeedMode::normal());
    });
}

void MarkingWorkspaceSession::toggleMute(AppState& store)
{
    const auto& player = store.player();
    if (m_isButtonPanelEditingMode || !player)
        return;
    player->setMuted(!player->isMuted());
    setIsMuted(player->isMuted());
}

void MarkingWorkspaceSession::attachTrimEditorPlayer(const std::shared_ptr<AppStatePlayer>& player,
                                                     AppState& store)
{
    m_trimEditorDedicatedPlayer = player;
    m_trimEditorSpeedMode = MarkingSpeedMode::normal();
    m_trimEditorSavedMainSpeedMode = m_speedMode;
    if (player)
        player->setMuted(m_isMuted);
    pausePlayback(store);
}

void MarkingWorkspaceSession::detachTrimEditorPlayer()
{
    if (m_trimEditorDedicatedPlayer) {
        m_trimEditorDedicatedPlayer->pause();
        m_trimEditorDedicatedPlayer->replaceCurrentItemWithNone();
        m_trimEditorDedicatedPlayer.reset();
    }
    if (m_trimEditorSavedMainSpeedMode) {
        setSpeedMode(*m_trimEditorSavedMainSpeedMode);
        m_trimEditorSavedMainSpeedMode.reset();
    }
    m_trimEditorSpeedMode = MarkingSpeedMode::normal();
}

void MarkingWorkspaceSession::toggleActivePlayerPlayPause(AppState& store)
{
    const std::shared_ptr<AppStatePlayer> player = activePlayer(store);
    if (!player)
        return;
    if (player->rate() == 0.0)
        player->setRate(1.0);
    else
        player->pause();
    if (player == m_trimEditorDedicatedPlayer)
        m_trimEditorSpeedMode = MarkingSpeedMode::normal();
    else
        setSpeedMode(MarkingSpeedMode::normal());
}

void MarkingWorkspaceSession::stepActivePlayerFrameBackward(AppState& store)
{
    const std::shared_ptr<AppStatePlayer> player = activePlayer(store);
    if (!player || !store.currentMedia() || !(store.currentMedia()->fps > 0.0))
        return;
    if (player == m_trimEditorDedicatedPlayer)
        player->pause();
    else
        pausePlayback(store);
    player->stepByFrames(-1);
}

void MarkingWorkspaceSession::stepActivePlayerFrameForward(AppState& store)
{
    const std::shared_ptr<AppStatePlayer> player = activePlayer(store);
    if (!player || !store.currentMedia() || !(store.currentMedia()->fps > 0.0))
        return;
    if (player == m_trimEditorDedicatedPlayer)
        player->pause();
    else
        pausePlayback(store);
    player->stepByFrames(1);
}

// --- Court-shot playlist ---------------------------------------------------------------------

void MarkingWorkspaceSession::clearCourtShotPlaylist()
{
    if (!m_courtShotPlaylistMarkIds.isEmpty())
        setCourtShotPlaylistMarkIds({});
    if (m_courtShotPlaylistCursor)
        setCourtShotPlaylistCursor(std::nullopt);
}

bool MarkingWorkspaceSession::canStepCourtShotPlaylist(qsizetype delta) const
{
    if (m_courtShotPlaylistMarkIds.isEmpty() || !m_courtShotPlaylistCursor)
        return false;
    const qsizetype target = *m_courtShotPlaylistCursor + delta;
    return target >= 0 && target < m_courtShotPlaylistMarkIds.size();
}

bool MarkingWorkspaceSession::stepCourtShotPlaylist(qsizetype delta, AppState& store,
                                                    const QList<Mark>& marks)
{
    if (!canStepCourtShotPlaylist(delta))
        return false;
    const qsizetype cursor = *m_courtShotPlaylistCursor + delta;
    setCourtShotPlaylistCursor(cursor);
    const QUuid id = m_courtShotPlaylistMarkIds[cursor];
    const std::optional<qsizetype> found = indexOfMark(marks, id);
    if (!found)
        return false;
    if (courtShotPlaylistOnMarkFocused)
        courtShotPlaylistOnMarkFocused(id);
    seekToMs(marks[*found].tInMs, store, true);
    return true;
}

void MarkingWorkspaceSession::advanceCourtShotPlaylistIfNeeded(double currentSeconds,
                                                               AppState& store,
                                                               AppStatePlayer& player)
{
    if (!(player.rate() > 0.0) || m_courtShotPlaylistMarkIds.isEmpty() ||
        !m_courtShotPlaylistCursor || *m_courtShotPlaylistCursor < 0 ||
        *m_courtShotPlaylistCursor >= m_courtShotPlaylistMarkIds.size())
        return;
    const qsizetype cursor = *m_courtShotPlaylistCursor;
    const std::optional<Mark> mark = store.markWithId(m_courtShotPlaylistMarkIds[cursor]);
    if (!mark)
        return;
    const qint64 nowMs = std::max<qint64>(qint64(currentSeconds * 1000.0), 0);
    const qint64 endMs = std::max(mark->tInMs + 500, mark->tOutMs);
    if (nowMs < endMs - 120)
        return;
    if (cursor + 1 < m_courtShotPlaylistMarkIds.size()) {
        setCourtShotPlaylistCursor(cursor + 1);
        const QUuid nextId = m_courtShotPlaylistMarkIds[cursor + 1];
        const std::optional<Mark> next = store.markWithId(nextId);
        if (!next) {
            clearCourtShotPlaylist();
            return;
        }
        if (courtShotPlaylistOnMarkFocused)
            courtShotPlaylistOnMarkFocused(nextId);
        seekToMs(next->tInMs, store, true);
        return;
    }
    clearCourtShotPlaylist();
    pausePlayback(store);
}
