#include "marking/MarkingWorkspaceSession.h"

#include "marking/MarkingPlaybookFiling.h"
#include "state/AppState.h"

void MarkingWorkspaceSession::pauseForPicker(AppState& store)
{
    const int generation = ++m_playbackResumeGeneration;
    store.cancelAnalysisAutoResumeSeek();
    pausePlayback(store);
    QPointer<AppState> weakStore(&store);
    QMetaObject::invokeMethod(
        this,
        [this, weakStore, generation] {
            if (!weakStore || generation != m_playbackResumeGeneration)
                return;
            const auto& player = weakStore->player();
            if (player && player->rate() != 0.0)
                pausePlayback(*weakStore);
        },
        Qt::QueuedConnection);
}

void MarkingWorkspaceSession::resumeAfterPicker(bool wasPlaying, AppState& store)
{
    if (!wasPlaying || m_systemPickerContext)
        return;
    const int generation = m_playbackResumeGeneration;
    applySpeedMode(m_speedMode, store);
    QPointer<AppState> weakStore(&store);
    QMetaObject::invokeMethod(
        this,
        [this, weakStore, generation] {
            if (!weakStore || generation != m_playbackResumeGeneration || m_systemPickerContext)
                return;
            const auto& player = weakStore->player();
            if (!player || player->rate() == 0.0)
                applySpeedMode(m_speedMode, *weakStore);
        },
        Qt::QueuedConnection);
}

void MarkingWorkspaceSession::handleSystemPicked(bool createDiagram, MarkingViewModel& viewModel,
                                                 AppState& store)
{
    if (!m_pendingSystemDiagramDecision || !m_systemPickerContext) {
        setPendingSystemDiagramDecision(std::nullopt);
        return;
    }
    const SystemDiagramDecisionPrompt prompt = *m_pendingSystemDiagramDecision;
    setPendingSystemDiagramDecision(std::nullopt);

    DynamicPaletteEntry entry;
    entry.playId = prompt.playId;
    entry.playbookId = prompt.playbookId;
    entry.displayName = prompt.name;
    entry.colorHex = prompt.colorHex;
    m_pickerSessionMemory->rememberUsedSystem(entry);

    const double pre = m_systemPickerContext->markPreSeconds;
    const double post = m_systemPickerContext->markPostSeconds;
    captureMarkTime(viewModel, store, MarkingViewModel::MarkLead{pre, post}, true);
    // A refused tap (no action started) tags nothing: no earlier mark may get the play.
    const bool accepted = viewModel.stage() != MarkingViewModel::Stage::idle;
    viewModel.handleSystemPickerCategoryTap(prompt.name, pre, post);

    const std::optional<QUuid> target = accepted ? viewModel.targetActionId() : std::nullopt;
    if (target) {
        store.linkPlayToMark(*target, prompt.playbookId, prompt.playId);
        if (m_playbookFiling && m_pickerSessionMemory->playbookId()) {
            if (const auto playbook =
                    m_playbookFiling->existingPlaybookId(*m_pickerSessionMemory->playbookId())) {
                const QString group = m_playbookFiling->playGroupName(
                    prompt.playId, m_pickerSessionMemory->groupForNewEntries());
                m_playbookFiling->addSystemPlayToPlaybook(*playbook, prompt.playId, group);
            }
        }
        if (!createDiagram) {
            setPendingSystemDiagramOpen(std::nullopt);
        } else if (!store.markWithId(*target)) {
            setPendingSystemDiagramOpen(
                PendingSystemDiagramOpen{*target, prompt.playbookId, prompt.playId});
        } else {
            setPlayDiagramConsultContext(std::nullopt);
            setPlayDiagramTargetMarkId(*target);
            setPendingSystemDiagramOpen(std::nullopt);
        }
    }
    setSystemPickerContext(std::nullopt);
}

void MarkingWorkspaceSession::resolvePendingSystemDiagramLink(AppState& store)
{
    if (!m_pendingSystemDiagramOpen)
        return;
    const PendingSystemDiagramOpen pending = *m_pendingSystemDiagramOpen;
    const std::optional<Mark> mark = store.markWithId(pending.markMetadataId);
    if (!mark)
        return;
    store.linkPlayToMark(mark->id, pending.playbookId, pending.playId);
    setPlayDiagramConsultContext(std::nullopt);
    setPlayDiagramTargetMarkId(mark->id);
    setPendingSystemDiagramOpen(std::nullopt);
}

void MarkingWorkspaceSession::beginIAClipTagging(MarkingViewModel& viewModel, AppState& store)
{
    setIsIAClipTaggingMode(true);
    setShowIARoughCutNextStep(false);
    setIsButtonPanelEditingMode(false);
    store.setIsIAROIEditingOnMainViewer(false);
    setIsPlayerSurfaceReady(false);
    setPlayerSurfaceLayoutGeneration(m_playerSurfaceLayoutGeneration + 1);
    if (m_windowManager) {
        m_windowManager->bringAuxiliaryWindowToFront(MarkingAuxiliaryWindowKind::actionFeed);
        if (!m_buttonPanelUsesViewerOverlay)
            m_windowManager->bringAuxiliaryWindowToFront(MarkingAuxiliaryWindowKind::buttonPanel);
    }
    const QList<qsizetype> segments = viewModel.iaSegmentActionIndices();
    if (segments.isEmpty())
        viewModel.setSelectedActionIndex(std::nullopt);
    else
        viewModel.selectAction(segments.first());
    if (const auto selected = viewModel.selectedActionIndex()) {
        if (const auto start = viewModel.actionStartMs(*selected))
            seekPlayerToSeconds(double(*start) / 1000.0, store);
    }
}
