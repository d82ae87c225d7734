#include "court/CourtChartSearch.h"
#include "marking/MarkingActionClipsTable.h"
#include "marking/MarkingTrimEditorModal.h"
#include "marking/MarkingTrimEditorStyleTransportBar.h"
#include "marking/MarkingTrimEditorStyleVideoBlock.h"
#include "marking/MarkingViewModel.h"
#include "marking/MarkingWorkspaceSession.h"
#include "state/AppState.h"
#include "ui/TimelineRangeEditor.h"

#include <QLabel>

#include <cmath>

namespace {

double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

} // namespace

// --- Times and ranges -------------------------------------------------------------------------

QString MarkingTrimEditorModal::formatClock(double ms)
{
    const double value = std::isfinite(ms) ? ms : 0.0;
    // Far beyond any video; keeps the conversion defined.
    return courtClockText(qint64(std::clamp(value, 0.0, 1e14)));
}

qint64 MarkingTrimEditorModal::videoDurationMs() const
{
    if (m_store.currentMedia() && m_store.currentMedia()->durationMs > 0)
        return m_store.currentMedia()->durationMs;
    if (const auto& player = m_store.player(); player && player->hasCurrentItem()) {
        const std::optional<double> seconds = player->currentItemDurationSeconds();
        if (seconds && std::isfinite(*seconds) && *seconds > 0.0)
            return std::max<qint64>(qint64(*seconds * 1000.0), 1);
    }
    // Unknown: the view model then clamps only below, so a save keeps the times as edited
    // instead of squeezing them into the first millisecond.
    return 0;
}

double MarkingTrimEditorModal::timelineEndMs() const
{
    if (const qint64 duration = videoDurationMs(); duration > 0)
        return double(duration);
    // Without a duration the track reaches the clip window past the action's end.
    return std::max(finiteOrZero(m_anchorOutMs), finiteOrZero(m_trimEndMs)) + clipMarginMs;
}

MarkingTrimEditorModal::Range MarkingTrimEditorModal::visibleTimelineRange() const
{
    const double duration = timelineEndMs();
    if (m_zoomMode == ZoomMode::full)
        return {0.0, duration};
    const double lower = std::max(finiteOrZero(m_anchorInMs - clipMarginMs), 0.0);
    const double upper = std::min(m_anchorOutMs + clipMarginMs, duration);
    if (!(upper > lower))
        return {0.0, duration};
    return {lower, upper};
}

void MarkingTrimEditorModal::setTimelineZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
    refreshTimeline();
}

void MarkingTrimEditorModal::loadTrimFromSelection()
{
    const auto range = m_viewModel.selectedActionRange(videoDurationMs());
    if (range) {
        m_trimStartMs = m_anchorInMs = range->startMs;
        m_trimEndMs = m_anchorOutMs = range->endMs;
    }
    refreshTimeline();
}

void MarkingTrimEditorModal::syncTableSelection()
{
    const auto selected = m_viewModel.selectedActionIndex();
    const QSet<qsizetype> wanted = selected ? QSet<qsizetype>{*selected} : QSet<qsizetype>{};
    if (m_tableSelection != wanted)
        m_tableSelection = wanted;
    m_table->setSelectedActionIndices(m_tableSelection);
}

// --- The editor's player ----------------------------------------------------------------------

void MarkingTrimEditorModal::preparePlayer()
{
    if (!m_viewModel.isEditingSelectedAction()) {
        if (m_inputs.setPresented)
            m_inputs.setPresented(false);
        return;
    }
    m_prepared = true;
    // The panel file is read once here, and again only when the panel in force changes.
    reloadButtonLayout();
    loadTrimFromSelection();
    syncTableSelection();
    refreshHeader();
    refreshFooter();
    const std::optional<Media>& media = m_store.currentMedia();
    if (media && media->videoPath && m_inputs.playerFactory) {
        m_modalPlayer = m_inputs.playerFactory->makePlayer(*media->videoPath);
        if (m_modalPlayer) {
            m_modalPlayer->setMuted(m_session.isMuted());
            m_session.attachTrimEditorPlayer(m_modalPlayer, m_store);
            m_video->setPlaybackPlayer(m_modalPlayer);
        }
    }
    m_transport->refresh();
    seekTrimPlayer(m_trimStartMs);
}

void MarkingTrimEditorModal::releasePlayer()
{
    if (!m_prepared)
        return;
    m_prepared = false;
    // Only our own player is let go; another editor's may have replaced it meanwhile.
    if (m_modalPlayer && m_session.trimEditorDedicatedPlayer() == m_modalPlayer)
        m_session.detachTrimEditorPlayer();
    else if (m_modalPlayer)
        m_modalPlayer->pause();
    m_video->setPlaybackPlayer(nullptr);
    m_modalPlayer.reset();
    if (m_transport)
        m_transport->refresh();
}

void MarkingTrimEditorModal::seekTrimPlayer(double ms)
{
    const std::shared_ptr<AppStatePlayer> player = m_session.trimEditorDedicatedPlayer()
                                                       ? m_session.trimEditorDedicatedPlayer()
                                                       : m_store.player();
    if (!player)
        return;
    const double seconds = double(qint64(std::clamp(finiteOrZero(ms), -1e14, 1e14))) / 1000.0;
    player->seek(seconds, 0.0, 0.0, {});
}

// --- Changing the action under edit -----------------------------------------------------------

void MarkingTrimEditorModal::handleSelectedActionChange()
{
    // The action under edit was removed elsewhere: nothing is left to trim.
    if (m_prepared && !m_viewModel.selectedActionIndex()) {
        if (m_inputs.setPresented)
            m_inputs.setPresented(false);
        return;
    }
    m_zoomMode = ZoomMode::clip;
    syncTableSelection();
    loadTrimFromSelection();
    refreshHeader();
    refreshFooter();
    refreshTitles();
}

void MarkingTrimEditorModal::handleTableSelectionChange(const QSet<qsizetype>& selection)
{
    m_tableSelection = selection;
    if (selection.isEmpty())
        return;
    const qsizetype first = *std::min_element(selection.cbegin(), selection.cend());
    if (m_viewModel.selectedActionIndex() == first)
        return;
    m_zoomMode = ZoomMode::clip;
    if (const auto start = m_viewModel.selectAction(first))
        m_session.seekPlayerToSeconds(*start, m_store);
    loadTrimFromSelection();
    seekTrimPlayer(m_trimStartMs);
}

void MarkingTrimEditorModal::stepToPreviousMark()
{
    const auto selected = m_viewModel.selectedActionIndex();
    if (!selected || *selected - 1 < 0)
        return;
    const qsizetype target = *selected - 1;
    const auto start = m_viewModel.selectAction(target);
    if (!start)
        return;
    m_zoomMode = ZoomMode::clip;
    m_session.seekPlayerToSeconds(*start, m_store);
    loadTrimFromSelection();
    if (const auto range = m_viewModel.selectedActionRange(videoDurationMs()))
        seekTrimPlayer(range->startMs);
}

void MarkingTrimEditorModal::stepToNextMark()
{
    const auto selected = m_viewModel.selectedActionIndex();
    if (!selected || *selected + 1 >= m_viewModel.actions().size())
        return;
    const qsizetype target = *selected + 1;
    const auto start = m_viewModel.selectAction(target);
    if (!start)
        return;
    m_zoomMode = ZoomMode::clip;
    m_session.seekPlayerToSeconds(*start, m_store);
    loadTrimFromSelection();
    if (const auto range = m_viewModel.selectedActionRange(videoDurationMs()))
        seekTrimPlayer(range->startMs);
}

// --- Editing and closing ----------------------------------------------------------------------

void MarkingTrimEditorModal::setTrimStartMs(double ms)
{
    m_trimStartMs = ms;
    m_range->setRange(m_trimStartMs, m_trimEndMs);
    m_inLabel->setText(formatClock(m_trimStartMs));
}

void MarkingTrimEditorModal::setTrimEndMs(double ms)
{
    m_trimEndMs = ms;
    m_range->setRange(m_trimStartMs, m_trimEndMs);
    m_outLabel->setText(formatClock(m_trimEndMs));
}

void MarkingTrimEditorModal::scrubTrimPlayer(double ms)
{
    seekTrimPlayer(std::max(finiteOrZero(ms), 0.0));
}

void MarkingTrimEditorModal::saveTrim()
{
    // Whole milliseconds, truncated.
    const auto whole = [](double ms) { return qint64(std::clamp(finiteOrZero(ms), -1e14, 1e14)); };
    m_viewModel.updateActionTimes(whole(m_trimStartMs), whole(m_trimEndMs), videoDurationMs(),
                                  true);
    seekTrimPlayer(m_trimStartMs);
    close(true);
}

void MarkingTrimEditorModal::cancel()
{
    close(false);
}

void MarkingTrimEditorModal::close(bool)
{
    if (m_inputs.setPresented)
        m_inputs.setPresented(false);
}

void MarkingTrimEditorModal::openDiagram()
{
    const auto selected = m_viewModel.selectedActionIndex();
    if (!selected)
        return;
    if (const auto id = m_viewModel.actionIdentifier(*selected))
        m_session.setPlayDiagramTargetMarkId(*id);
}

std::optional<ButtonLayoutSnapshot> MarkingTrimEditorModal::loadActiveButtonLayout()
{
    ++m_layoutReads;
    return m_store.readButtonLayout(m_store.loadActiveButtonLayout(), true);
}
