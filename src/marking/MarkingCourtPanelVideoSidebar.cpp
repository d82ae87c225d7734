#include "marking/MarkingCourtPanelVideoSidebar.h"

#include "court/CourtSplitHooks.h"
#include "marking/MarkingCourtLayout.h"
#include "marking/MarkingPanelSupport.h"
#include "marking/MarkingTrimEditorStyleTransportBar.h"
#include "marking/MarkingTrimEditorStyleVideoBlock.h"
#include "marking/MarkingViewModel.h"
#include "marking/MarkingWorkspaceSession.h"
#include "state/AppState.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"
#include "ui/UnifiedTimelineBar.h"

#include <QHideEvent>
#include <QLabel>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include <cmath>

MarkingCourtPanelVideoSidebar::MarkingCourtPanelVideoSidebar(MarkingWorkspaceSession& session,
                                                             MarkingViewModel& viewModel,
                                                             AppState& store, QWidget* parent)
    : QWidget(parent), m_session(session), m_viewModel(viewModel), m_store(store),
      m_sessionAlive(&session)
{
    setObjectName(QStringLiteral("courtPanelVideoSidebar"));
    applyCourtSidebarLook(*this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("courtSidebarSplit"));
    m_splitter->setChildrenCollapsible(false);
    QWidget* video = makeVideoPane();
    video->setMinimumHeight(280);
    m_splitter->addWidget(video);
    m_timelinePane = makeTimelinePane();
    m_timelinePane->setMinimumHeight(72);
    m_splitter->addWidget(m_timelinePane);
    // The video keeps its height; the timeline takes what the window gains or loses.
    CourtVideoHorizontalSplitHoldingPriorityHook::stacked(video);
    column->addWidget(m_splitter, 1);

    connect(&m_viewModel, &MarkingViewModel::selectedActionIndexChanged, this,
            &MarkingCourtPanelVideoSidebar::refresh);
    connect(&m_viewModel, &MarkingViewModel::actionsChanged, this,
            &MarkingCourtPanelVideoSidebar::refresh);
    connect(&m_session, &MarkingWorkspaceSession::courtShotPlaylistMarkIdsChanged, this,
            &MarkingCourtPanelVideoSidebar::refresh);
    connect(&m_session, &MarkingWorkspaceSession::courtShotPlaylistCursorChanged, this,
            &MarkingCourtPanelVideoSidebar::refresh);
    connect(&m_session, &MarkingWorkspaceSession::timelineProgressValueChanged, this,
            &MarkingCourtPanelVideoSidebar::refreshTimeline);
    connect(&m_session, &MarkingWorkspaceSession::resolvedVideoDurationMsChanged, this,
            &MarkingCourtPanelVideoSidebar::refreshTimeline);
    connect(&m_store, &AppState::currentMediaChanged, this,
            &MarkingCourtPanelVideoSidebar::refreshTimeline);
    connect(&m_store, &AppState::playerChanged, this,
            &MarkingCourtPanelVideoSidebar::refreshTimeline);
    refresh();
}

MarkingCourtPanelVideoSidebar::~MarkingCourtPanelVideoSidebar()
{
    removeFocusCallback();
}

QWidget* MarkingCourtPanelVideoSidebar::makeVideoPane()
{
    auto* pane = new QWidget(this);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const CourtSidebarHeader header = makeCourtSidebarHeader(QStringLiteral("courtSidebar"), pane);
    m_category = header.category;
    m_descriptors = header.descriptors;
    m_note = header.note;
    layout->addLayout(header.layout);

    auto* videoRow = new QVBoxLayout;
    videoRow->setContentsMargins(12, 0, 12, 10);
    m_video = new MarkingTrimEditorStyleVideoBlock(m_session, m_store, nullptr, true, pane);
    videoRow->addWidget(m_video);
    layout->addLayout(videoRow, 1);

    auto* transportRow = new QVBoxLayout;
    transportRow->setContentsMargins(10, 0, 10, 8);
    m_transport = new MarkingTrimEditorStyleTransportBar(
        m_session, m_viewModel, m_store,
        {[this] { stepToPreviousMark(); }, [this] { stepToNextMark(); }, [this] { toggleMute(); }},
        false, pane);
    transportRow->addWidget(m_transport);
    layout->addLayout(transportRow);
    return pane;
}

QWidget* MarkingCourtPanelVideoSidebar::makeTimelinePane()
{
    auto* pane = new QWidget(this);
    auto* outer = new QVBoxLayout(pane);
    outer->setContentsMargins(10, 0, 10, 12);
    auto* box = new QWidget(pane);
    box->setObjectName(QStringLiteral("courtSidebarTimelineBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral(
        "QWidget#courtSidebarTimelineBox { background: rgba(0, 0, 0, 140); border-radius: 8px; }"));
    auto* inner = new QVBoxLayout(box);
    inner->setContentsMargins(12, 10, 12, 10);
    inner->setSpacing(8);
    m_timeline = new UnifiedTimelineBar(box);
    m_timeline->setObjectName(QStringLiteral("courtSidebarTimeline"));
    m_timeline->setCallbacks(
        {[this] { m_session.beginPanelTimelineScrub(m_store); },
         [this](double position) { m_session.updatePanelTimelineScrub(position, m_store); },
         [this](double position) {
             m_session.endPanelTimelineScrub(position, m_store);
             // Playback goes on at 1x once the drag ends.
             if (!m_session.isButtonPanelEditingMode())
                 m_session.applySpeedMode(MarkingSpeedMode::normal(), m_store);
         }});
    inner->addWidget(m_timeline);
    outer->addWidget(box);
    outer->addStretch(1);
    return pane;
}

void MarkingCourtPanelVideoSidebar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        installFocusCallback();
    refresh();
}

void MarkingCourtPanelVideoSidebar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        removeFocusCallback();
}

void MarkingCourtPanelVideoSidebar::installFocusCallback()
{
    m_installed = true;
    QPointer<MarkingViewModel> model(&m_viewModel);
    m_session.courtShotPlaylistOnMarkFocused = [model](const QUuid& markId) {
        if (!model)
            return;
        const auto& records = model->metadata();
        for (qsizetype i = 0; i < records.size(); ++i) {
            if (records[i].id == markId) {
                model->selectAction(i);
                return;
            }
        }
    };
}

void MarkingCourtPanelVideoSidebar::removeFocusCallback()
{
    if (!m_installed || !m_sessionAlive)
        return;
    m_installed = false;
    m_session.courtShotPlaylistOnMarkFocused = nullptr;
    m_session.clearCourtShotPlaylist();
}

// --- Actions ----------------------------------------------------------------------------------

void MarkingCourtPanelVideoSidebar::stepMark(int delta)
{
    const QList<Mark> marks = m_store.currentMedia()
                                  ? m_store.marksForMediaId(m_store.currentMedia()->id)
                                  : QList<Mark>();
    if (m_session.stepCourtShotPlaylist(delta, m_store, marks))
        return;
    // The buttons never start a playlist: a failed step falls back to the actions.
    m_session.clearCourtShotPlaylist();
    const auto selected = m_viewModel.selectedActionIndex();
    if (!selected || !m_viewModel.canMoveSelection(delta))
        return;
    if (const auto start = m_viewModel.selectAction(*selected + delta))
        m_session.seekToMs(qint64(std::trunc(*start * 1000.0)), m_store, false);
}

void MarkingCourtPanelVideoSidebar::toggleMute()
{
    const auto& player = m_store.player();
    if (!player)
        return;
    player->setMuted(!player->isMuted());
    m_session.setIsMuted(player->isMuted());
}

// --- Drawing ----------------------------------------------------------------------------------

void MarkingCourtPanelVideoSidebar::refresh()
{
    m_category->setText(MarkingPanelSupport::actionCategoryDisplayText(m_viewModel));
    const auto texts = MarkingPanelSupport::actionDescriptorsDisplayText(m_viewModel);
    m_descriptors->setText(texts.descriptors);
    m_note->setVisible(texts.note.has_value());
    m_note->setText(texts.note.value_or(QString()));

    const bool playlist = !m_session.courtShotPlaylistMarkIds().isEmpty();
    m_transport->setMarkStepDisabled(
        playlist ? !m_session.canStepCourtShotPlaylist(-1) : !m_viewModel.canMoveSelection(-1),
        playlist ? !m_session.canStepCourtShotPlaylist(1) : !m_viewModel.canMoveSelection(1));
    refreshTimeline();
}

void MarkingCourtPanelVideoSidebar::refreshTimeline()
{
    const bool known = MarkingPanelSupport::currentVideoDurationMs(m_store) >= 1;
    m_timelinePane->setVisible(known);
    if (!known)
        return;
    const double progress = m_session.timelineProgressValue();
    m_timeline->setProgress(std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0);
    m_timeline->setCurrentTimeText(MarkingPanelSupport::currentPlaybackTimeText(m_store));
    m_timeline->setDurationText(MarkingPanelSupport::currentItemDurationText(m_store));
}
