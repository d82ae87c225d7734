#include "marking/MarkingWorkspaceSession.h"

#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "marking/MarkingKeyMonitor.h"
#include "platform/UserDefaults.h"

#include <limits>

const QString MarkingWorkspaceSession::viewerOverlayKey =
    QStringLiteral("quillmere.marking.buttonPanelViewerOverlay");
const QString MarkingWorkspaceSession::panelFailureTitle =
    QStringLiteral("marking.no.se.pudo.cargar.la.botonera");
const double MarkingWorkspaceSession::dragTolerance = std::numeric_limits<double>::infinity();

namespace {

// Only a stored Boolean counts (QSettings keeps one as the text "true" or "false").
bool storedBoolean(const UserDefaults& defaults, const QString& key)
{
    const QVariant stored = defaults.value(key);
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    if (stored.typeId() == QMetaType::QString)
        return stored.toString() == QLatin1String("true");
    return false;
}

} // namespace

MarkingWorkspaceSession::MarkingWorkspaceSession(UserDefaults& defaults,
                                                 NotificationCenter& notifications, QObject* parent)
    : QObject(parent), m_defaults(defaults), m_notifications(notifications),
      m_buttonPanelUsesViewerOverlay(storedBoolean(defaults, viewerOverlayKey)),
      m_pickerSessionMemory(new ButtonPanelPickerSessionMemory(this)),
      m_lastTimelineScrubSeekDate(QDateTime::fromMSecsSinceEpoch(0))
{
}

MarkingWorkspaceSession::~MarkingWorkspaceSession()
{
    removeKeyMonitor();
    detachPlayerObservers();
}

// --- Observable fields -----------------------------------------------------------------------

void MarkingWorkspaceSession::setIsButtonPanelEditingMode(bool value)
{
    m_isButtonPanelEditingMode = value;
    emit isButtonPanelEditingModeChanged();
}

void MarkingWorkspaceSession::setSpeedMode(MarkingSpeedMode value)
{
    m_speedMode = value;
    emit speedModeChanged();
}

void MarkingWorkspaceSession::setIsMuted(bool value)
{
    m_isMuted = value;
    emit isMutedChanged();
}

void MarkingWorkspaceSession::setShowingNotesEditor(bool value)
{
    m_showingNotesEditor = value;
    emit showingNotesEditorChanged();
}

void MarkingWorkspaceSession::setShowingTrimEditor(bool value)
{
    m_showingTrimEditor = value;
    emit showingTrimEditorChanged();
}

void MarkingWorkspaceSession::setSystemPickerContext(
    const std::optional<ButtonPanelSystemPickerContext>& value)
{
    m_systemPickerContext = value;
    emit systemPickerContextChanged();
}

void MarkingWorkspaceSession::setPlayerPickerContext(
    const std::optional<ButtonPanelPlayerPickerContext>& value)
{
    m_playerPickerContext = value;
    emit playerPickerContextChanged();
}

void MarkingWorkspaceSession::setPlayDiagramTargetMarkId(const std::optional<QUuid>& value)
{
    m_playDiagramTargetMarkId = value;
    emit playDiagramTargetMarkIdChanged();
}

void MarkingWorkspaceSession::setPlayDiagramConsultContext(
    const std::optional<PlayDiagramConsultContext>& value)
{
    m_playDiagramConsultContext = value;
    emit playDiagramConsultContextChanged();
}

void MarkingWorkspaceSession::setPendingSystemDiagramOpen(
    const std::optional<PendingSystemDiagramOpen>& value)
{
    m_pendingSystemDiagramOpen = value;
    emit pendingSystemDiagramOpenChanged();
}

void MarkingWorkspaceSession::setPendingSystemDiagramDecision(
    const std::optional<SystemDiagramDecisionPrompt>& value)
{
    m_pendingSystemDiagramDecision = value;
    emit pendingSystemDiagramDecisionChanged();
}

void MarkingWorkspaceSession::setIsIAClipTaggingMode(bool value)
{
    m_isIAClipTaggingMode = value;
    emit isIAClipTaggingModeChanged();
}

void MarkingWorkspaceSession::setShowIARoughCutNextStep(bool value)
{
    m_showIARoughCutNextStep = value;
    emit showIARoughCutNextStepChanged();
}

void MarkingWorkspaceSession::setIaRoughCutGeneratedClipCount(int value)
{
    m_iaRoughCutGeneratedClipCount = value;
    emit iaRoughCutGeneratedClipCountChanged();
}

void MarkingWorkspaceSession::setTimelineProgressValue(double value)
{
    m_timelineProgressValue = value;
    emit timelineProgressValueChanged();
}

void MarkingWorkspaceSession::setResolvedVideoDurationMs(qint64 value)
{
    m_resolvedVideoDurationMs = value;
    emit resolvedVideoDurationMsChanged();
}

void MarkingWorkspaceSession::setIsVideoReadyForPlayback(bool value)
{
    m_isVideoReadyForPlayback = value;
    emit isVideoReadyForPlaybackChanged();
}

void MarkingWorkspaceSession::setIsPlayerSurfaceReady(bool value)
{
    m_isPlayerSurfaceReady = value;
    emit isPlayerSurfaceReadyChanged();
}

void MarkingWorkspaceSession::setPlayerSurfaceLayoutGeneration(int value)
{
    m_playerSurfaceLayoutGeneration = value;
    emit playerSurfaceLayoutGenerationChanged();
}

void MarkingWorkspaceSession::setIsScrubbingTimeline(bool value)
{
    m_isScrubbingTimeline = value;
    emit isScrubbingTimelineChanged();
}

void MarkingWorkspaceSession::setVideoDisplayAspectRatio(double value)
{
    m_videoDisplayAspectRatio = value;
    emit videoDisplayAspectRatioChanged();
}

void MarkingWorkspaceSession::setCourtCoordinatesEnabled(bool value)
{
    m_courtCoordinatesEnabled = value;
    emit courtCoordinatesEnabledChanged();
}

void MarkingWorkspaceSession::setCourtShotPlaylistMarkIds(const QList<QUuid>& value)
{
    m_courtShotPlaylistMarkIds = value;
    emit courtShotPlaylistMarkIdsChanged();
}

void MarkingWorkspaceSession::setCourtShotPlaylistCursor(std::optional<qsizetype> value)
{
    m_courtShotPlaylistCursor = value;
    emit courtShotPlaylistCursorChanged();
}

void MarkingWorkspaceSession::setPlayerFailureText(const QString& value)
{
    if (m_playerFailureText == value)
        return;
    m_playerFailureText = value;
    emit playerFailureTextChanged();
}

std::optional<double> MarkingWorkspaceSession::pendingTimelineSeekSeconds() const
{
    if (!m_pendingTimelineSeek)
        return std::nullopt;
    return m_pendingTimelineSeek->seconds;
}

// --- Button-panel presentation -----------------------------------------------------------------

void MarkingWorkspaceSession::setButtonPanelUsesViewerOverlay(bool useOverlay,
                                                              MarkingViewModel& viewModel,
                                                              AppState& store)
{
    if (useOverlay == m_buttonPanelUsesViewerOverlay)
        return;
    if (buttonPanelLayoutModel)
        buttonPanelLayoutModel->saveCurrentLayout();
    m_buttonPanelUsesViewerOverlay = useOverlay;
    emit buttonPanelUsesViewerOverlayChanged();
    m_defaults.setBool(viewerOverlayKey, useOverlay);
    if (useOverlay && (!buttonPanelLayoutModel || !buttonPanelLayoutModel->editingMode()))
        setIsButtonPanelEditingMode(false);
    if (!m_windowManager)
        return;
    if (m_windowManager->activeSession() == this) {
        const auto kind = MarkingAuxiliaryWindowKind::buttonPanel;
        if (!useOverlay) {
            if (m_windowManager->auxiliaryWindow(kind))
                m_windowManager->bringAuxiliaryWindowToFront(kind);
            else
                m_windowManager->showAuxiliaryWindow(kind, viewModel, store);
        } else if (m_windowManager->auxiliaryWindow(kind)) {
            m_windowManager->closeAuxiliaryWindow(kind);
        }
    }
    m_windowManager->applyButtonPanelPlacement();
}

void MarkingWorkspaceSession::toggleButtonPanelEditing()
{
    if (m_isButtonPanelEditingMode) {
        exitButtonPanelEditing();
        return;
    }
    if (!m_buttonPanelUsesViewerOverlay && m_windowManager)
        m_windowManager->bringAuxiliaryWindowToFront(MarkingAuxiliaryWindowKind::buttonPanel);
    if (beginButtonPanelEditing())
        return;
    // Bringing the window up makes the layout model; it may arrive on the next turn.
    QMetaObject::invokeMethod(
        this, [this] { beginButtonPanelEditing(); }, Qt::QueuedConnection);
}

bool MarkingWorkspaceSession::beginButtonPanelEditing()
{
    if (!buttonPanelLayoutModel)
        return false;
    if (!buttonPanelLayoutModel->editingMode()) {
        buttonPanelLayoutModel->setEditingMode(true);
        if (buttonPanelLayoutModel->onEditingModeChanged)
            buttonPanelLayoutModel->onEditingModeChanged(true);
        return true;
    }
    if (m_windowManager)
        m_windowManager->showButtonPanelEditWindow();
    return true;
}

void MarkingWorkspaceSession::exitButtonPanelEditing()
{
    if (buttonPanelLayoutModel) {
        buttonPanelLayoutModel->setShowingLayoutPicker(false);
        buttonPanelLayoutModel->setShowingBulkEditSheet(false);
    }
    if (m_windowManager && m_windowManager->buttonPanelEditWindow())
        m_windowManager->closeButtonPanelEditWindow();
    if (buttonPanelLayoutModel && buttonPanelLayoutModel->editingMode()) {
        buttonPanelLayoutModel->setEditingMode(false);
        if (buttonPanelLayoutModel->onEditingModeChanged)
            buttonPanelLayoutModel->onEditingModeChanged(false);
        return;
    }
    setIsButtonPanelEditingMode(false);
}
