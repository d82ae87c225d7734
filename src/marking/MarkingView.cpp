#include "marking/MarkingView.h"

#include "marking/MarkingAnalysisHeader.h"
#include "marking/MarkingMultiWindowManager.h"
#include "marking/MarkingViewerOverlays.h"
#include "marking/MarkingViewerPanel.h"
#include "marking/MarkingWorkspaceSession.h"
#include "marking/MarkingZoneEditor.h"
#include "platform/Localization.h"
#include "state/AppState.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

std::optional<QString> consultKey(const MarkingWorkspaceSession& session)
{
    const auto& context = session.playDiagramConsultContext();
    if (!context)
        return std::nullopt;
    return context->playbookId.toString(QUuid::WithoutBraces) + u'-' +
           context->playId.toString(QUuid::WithoutBraces);
}

std::optional<QUuid> systemPickerId(const MarkingWorkspaceSession& session)
{
    const auto& context = session.systemPickerContext();
    return context ? std::optional<QUuid>(context->id) : std::nullopt;
}

std::optional<QUuid> playerPickerId(const MarkingWorkspaceSession& session)
{
    const auto& context = session.playerPickerContext();
    return context ? std::optional<QUuid>(context->id) : std::nullopt;
}

} // namespace

MarkingView::MarkingView(MarkingViewModel& viewModel, AppState& store,
                         MarkingWorkspaceSession& session, std::function<void()> onGoToProduction,
                         std::function<void()> onReturnToStart,
                         MarkingZoneEditorFactory* zoneEditors, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel), m_store(store), m_session(session),
      m_onGoToProduction(std::move(onGoToProduction)),
      m_onReturnToStart(std::move(onReturnToStart)), m_zoneEditors(zoneEditors)
{
    setObjectName(QStringLiteral("markingView"));
    // The screen spreads over the application's workspace windows unless a caller handed the
    // session another manager.
    if (!m_session.windowManager())
        m_session.setWindowManager(&MarkingMultiWindowManager::shared());
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    m_header = new MarkingAnalysisHeader(m_onGoToProduction, m_onReturnToStart, viewModel, session,
                                         store, this);
    stack->addWidget(m_header);
    auto* divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("markingHeaderDivider"));
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, uiColor(UiColor::separator, palette()));
    divider->setPalette(dividerPalette);
    stack->addWidget(divider);

    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("markingMainArea"));
    m_mainArea = new QStackedLayout(area);
    m_viewer = new MarkingViewerPanel(session, viewModel, store, area);
    m_mainArea->addWidget(m_viewer);
    m_noPlayer = makeNoPlayerState();
    m_mainArea->addWidget(m_noPlayer);
    stack->addWidget(area, 1);

    m_clearSelectedLayoutTimer.setSingleShot(true);
    m_clearSelectedLayoutTimer.setInterval(clearSelectedLayoutDelayMs);
    connect(&m_clearSelectedLayoutTimer, &QTimer::timeout, this,
            &MarkingView::clearSelectedLayoutName);

    connect(&m_session, &MarkingWorkspaceSession::showingTrimEditorChanged, this,
            &MarkingView::onShowingTrimEditorChanged);
    connect(&m_session, &MarkingWorkspaceSession::playDiagramTargetMarkIdChanged, this,
            &MarkingView::onPlayDiagramTargetChanged);
    connect(&m_session, &MarkingWorkspaceSession::playDiagramConsultContextChanged, this,
            &MarkingView::onConsultContextChanged);
    connect(&m_session, &MarkingWorkspaceSession::systemPickerContextChanged, this,
            &MarkingView::onSystemPickerChanged);
    connect(&m_session, &MarkingWorkspaceSession::playerPickerContextChanged, this,
            &MarkingView::onPlayerPickerChanged);
    connect(&m_viewModel, &MarkingViewModel::awaitingCourtCoordinateTapChanged, this,
            &MarkingView::onAwaitingCourtTapChanged);
    connect(&m_store, &AppState::isIAROIEditingOnMainViewerChanged, this,
            &MarkingView::onZoneEditingChanged);
    connect(&m_store, &AppState::playerChanged, this, &MarkingView::updateMainArea);
    updateMainArea();
}

MarkingView::~MarkingView()
{
    if (m_onScreen)
        disappear();
}

QWidget* MarkingView::makeNoPlayerState()
{
    auto* state = new QWidget(this);
    state->setObjectName(QStringLiteral("markingNoPlayerState"));
    auto* column = new QVBoxLayout(state);
    column->setSpacing(12);
    column->addStretch(1);
    auto* title = makeStyledLabel(
        localizedAppString(QStringLiteral("marking.no.hay.reproductor.de.video.activo")),
        uiFont(UiTextStyle::headline), uiColor(UiColor::primary, palette()), true, state);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* detail = makeStyledLabel(localizedAppString(QStringLiteral(
                                       "marking.carga.el.video.del.analisis.para.editar.la.zona.")),
                                   uiFont(UiTextStyle::subheadline),
                                   uiColor(UiColor::secondary, palette()), true, state);
    detail->setAlignment(Qt::AlignCenter);
    column->addWidget(detail);
    auto* back =
        new QPushButton(localizedAppString(QStringLiteral("marking.volver.al.visor")), state);
    back->setObjectName(QStringLiteral("markingBackToViewer"));
    applyButtonLook(back, UiButtonLook::bordered);
    connect(back, &QPushButton::clicked, this,
            [this] { m_store.setIsIAROIEditingOnMainViewer(false); });
    column->addWidget(back, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return state;
}

QWidget* MarkingView::makeZoneEditor()
{
    MarkingZoneEditorArguments arguments;
    QPointer<AppState> store(&m_store);
    arguments.paintStrokes = [store] {
        return store ? store->currentCourtEnvironment().paintStrokes
                     : QList<CourtEnvironmentPaintStrokeV11>();
    };
    arguments.setPaintStrokes = [store](const QList<CourtEnvironmentPaintStrokeV11>& strokes) {
        if (!store)
            return;
        CourtEnvironmentSessionV11 environment = store->currentCourtEnvironment();
        environment.paintStrokes = strokes;
        store->setCourtEnvironment(environment);
    };
    arguments.safeRegions = [store] {
        return store ? store->currentCourtEnvironment().safeRegions
                     : QList<CourtEnvironmentSafeRegionV11>();
    };
    arguments.setSafeRegions = [store](const QList<CourtEnvironmentSafeRegionV11>& regions) {
        if (!store)
            return;
        CourtEnvironmentSessionV11 environment = store->currentCourtEnvironment();
        environment.safeRegions = regions;
        store->setCourtEnvironment(environment);
    };
    arguments.player = m_store.player();
    arguments.aspectRatio = m_session.videoDisplayAspectRatio();
    arguments.embeddedInAssistant = false;
    arguments.onClose = [store] {
        if (store)
            store->setIsIAROIEditingOnMainViewer(false);
    };
    return m_zoneEditors->makeZoneEditor(arguments, this);
}

void MarkingView::updateMainArea()
{
    const bool zoneEditing = m_store.isIAROIEditingOnMainViewer();
    // The zone editor needs a player, and the rough-cut feature that draws it.
    if (!zoneEditing || !m_store.player() || !m_zoneEditors) {
        if (m_zoneEditor) {
            m_mainArea->removeWidget(m_zoneEditor);
            m_zoneEditor->deleteLater();
        }
        m_mainArea->setCurrentWidget(zoneEditing ? m_noPlayer : static_cast<QWidget*>(m_viewer));
        return;
    }
    if (!m_zoneEditor) {
        m_zoneEditor = makeZoneEditor();
        if (m_zoneEditor)
            m_mainArea->addWidget(m_zoneEditor);
    }
    m_mainArea->setCurrentWidget(m_zoneEditor ? m_zoneEditor.data() : m_noPlayer);
}

QLabel* MarkingView::bannerLabel() const
{
    return m_viewer->banner();
}

bool MarkingView::event(QEvent* event)
{
    // Learns which window hosts the screen, as soon as it is placed in one.
    if (event->type() == QEvent::ParentChange && m_onScreen)
        registerHostWindow();
    return QWidget::event(event);
}

void MarkingView::registerHostWindow()
{
    QWidget* host = window();
    if (host == m_hostWindow)
        return;
    m_hostWindow = host;
    if (auto* manager = m_session.windowManager())
        manager->registerMainViewerWindow(host);
}

void MarkingView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous() && !m_onScreen)
        appear();
}

void MarkingView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous() && m_onScreen)
        disappear();
}

void MarkingView::appear()
{
    m_onScreen = true;
    m_store.setActiveButtonLayoutName(m_store.loadActiveButtonLayout());
    const bool defaultPlacement = m_store.useDefaultMarkingViewerPlacementOnNextWorkspaceOpen;
    m_store.useDefaultMarkingViewerPlacementOnNextWorkspaceOpen = false;
    if (auto* manager = m_session.windowManager())
        manager->activateWorkspace(m_session, m_viewModel, m_store, defaultPlacement);
    // The hosting window becomes the main viewer of the workspace just activated.
    m_hostWindow = nullptr;
    registerHostWindow();
    m_session.installKeyMonitor(m_viewModel, m_store);
    m_clearSelectedLayoutTimer.start();

    // Reactions answer changes from here on, not the values found on arrival.
    m_lastShowingTrimEditor = m_session.showingTrimEditor();
    m_lastPlayDiagramTarget = m_session.playDiagramTargetMarkId();
    m_lastConsultKey = consultKey(m_session);
    m_lastSystemPicker = systemPickerId(m_session);
    m_lastPlayerPicker = playerPickerId(m_session);
    m_lastAwaitingCourtTap = m_viewModel.awaitingCourtCoordinateTap();
    m_lastZoneEditing = m_store.isIAROIEditingOnMainViewer();
    updateMainArea();
}

void MarkingView::disappear()
{
    m_onScreen = false;
    // The one-shot panel name still goes when the screen leaves early.
    if (m_clearSelectedLayoutTimer.isActive()) {
        m_clearSelectedLayoutTimer.stop();
        clearSelectedLayoutName();
    }
    m_store.setIsIAROIEditingOnMainViewer(false);
    m_session.setIsIAClipTaggingMode(false);
    m_session.removeKeyMonitor();
    m_session.detachPlayerObservers();
    if (auto* manager = m_session.windowManager())
        manager->closeAllWorkspaceWindows();
}

void MarkingView::clearSelectedLayoutName()
{
    m_store.setSelectedButtonLayoutName(std::nullopt);
}

// --- Change reactions ------------------------------------------------------------------------

void MarkingView::onShowingTrimEditorChanged()
{
    const bool showing = m_session.showingTrimEditor();
    if (!m_onScreen || showing == m_lastShowingTrimEditor) {
        m_lastShowingTrimEditor = showing;
        return;
    }
    m_lastShowingTrimEditor = showing;
    auto* manager = m_session.windowManager();
    if (showing) {
        if (manager)
            manager->showTrimEditorWindow(m_session, m_viewModel, m_store);
        return;
    }
    m_viewModel.cancelSelectedActionEdit();
    if (manager)
        manager->closeTrimEditorWindow();
}

void MarkingView::onPlayDiagramTargetChanged()
{
    const std::optional<QUuid> target = m_session.playDiagramTargetMarkId();
    if (!m_onScreen || target == m_lastPlayDiagramTarget) {
        m_lastPlayDiagramTarget = target;
        return;
    }
    m_lastPlayDiagramTarget = target;
    auto* manager = m_session.windowManager();
    if (!manager)
        return;
    if (target)
        manager->showPlayDiagramConsultWindow(m_session, m_viewModel, m_store, *target);
    else if (!m_session.playDiagramConsultContext())
        manager->closePlayDiagramWindow();
}

void MarkingView::onConsultContextChanged()
{
    const std::optional<QString> key = consultKey(m_session);
    if (!m_onScreen || key == m_lastConsultKey) {
        m_lastConsultKey = key;
        return;
    }
    m_lastConsultKey = key;
    auto* manager = m_session.windowManager();
    if (!manager)
        return;
    if (key)
        manager->showPlayDiagramEditWindow(m_session, m_viewModel, m_store);
    else if (!m_session.playDiagramTargetMarkId())
        manager->closePlayDiagramWindow();
}

void MarkingView::onSystemPickerChanged()
{
    const std::optional<QUuid> id = systemPickerId(m_session);
    if (!m_onScreen || id == m_lastSystemPicker) {
        m_lastSystemPicker = id;
        return;
    }
    m_lastSystemPicker = id;
    if (auto* manager = m_session.windowManager()) {
        if (id)
            manager->showSystemPickerWindow(m_session, m_viewModel, m_store);
        else
            manager->closeSystemPickerWindow();
    }
}

void MarkingView::onPlayerPickerChanged()
{
    const std::optional<QUuid> id = playerPickerId(m_session);
    if (!m_onScreen || id == m_lastPlayerPicker) {
        m_lastPlayerPicker = id;
        return;
    }
    m_lastPlayerPicker = id;
    if (auto* manager = m_session.windowManager()) {
        if (id)
            manager->showPlayerPickerWindow(m_session, m_viewModel, m_store);
        else
            manager->closePlayerPickerWindow();
    }
}

void MarkingView::onAwaitingCourtTapChanged()
{
    const bool awaiting = m_viewModel.awaitingCourtCoordinateTap();
    const bool changed = awaiting != m_lastAwaitingCourtTap;
    m_lastAwaitingCourtTap = awaiting;
    if (!m_onScreen || !changed || !awaiting || m_session.showingTrimEditor())
        return;
    QPointer<MarkingView> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->m_session.windowManager())
                self->m_session.windowManager()->focusButtonPanelWindow(self->m_session);
        },
        Qt::QueuedConnection);
}

void MarkingView::onZoneEditingChanged()
{
    const bool editing = m_store.isIAROIEditingOnMainViewer();
    const bool changed = editing != m_lastZoneEditing;
    m_lastZoneEditing = editing;
    updateMainArea();
    if (!m_onScreen || !changed || editing)
        return;
    // The viewer that comes back attaches a new player surface.
    m_session.setIsPlayerSurfaceReady(false);
    m_session.setPlayerSurfaceLayoutGeneration(m_session.playerSurfaceLayoutGeneration() + 1);
}
