#include "marking/MarkingMultiWindowManager.h"

#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "marking/MarkingViewerPanel.h"
#include "marking/MarkingWindowContentFactory.h"
#include "marking/MarkingWorkspaceSession.h"
#include "marking/MarkingWorkspaceWindow.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "ui/StoredWindowFrame.h"

#include <QBackingStore>
#include <QTimer>

#include <algorithm>
#include <utility>

MarkingMultiWindowManager::MarkingMultiWindowManager(UserDefaults& defaults,
                                                     NotificationCenter& notifications,
                                                     QObject* parent)
    : QObject(parent), m_defaults(defaults), m_notifications(notifications),
      m_screens(std::make_unique<MarkingWorkspaceScreens>()), m_frames(defaults)
{
    m_refitTimer.setSingleShot(true);
    m_refitTimer.setInterval(refitDebounceMs);
    connect(&m_refitTimer, &QTimer::timeout, this,
            &MarkingMultiWindowManager::refitAuxiliaryWindows);
    m_initialGeometryTimer.setSingleShot(true);
    connect(&m_initialGeometryTimer, &QTimer::timeout, this,
            &MarkingMultiWindowManager::applyInitialWorkspaceGeometryOnceMapped);
    m_editRefreshTimer.setSingleShot(true);
    m_editRefreshTimer.setInterval(editWindowRefreshDelayMs);
    connect(&m_editRefreshTimer, &QTimer::timeout, this, [this] {
        if (m_editRefreshStore && m_editRefreshViewModel)
            refreshButtonPanelEditWindow(*m_editRefreshStore, *m_editRefreshViewModel);
    });
    m_keyFocusReturnTimer.setSingleShot(true);
    m_keyFocusReturnTimer.setInterval(clickAfterActivationMs);
    connect(&m_keyFocusReturnTimer, &QTimer::timeout, this,
            &MarkingMultiWindowManager::finishKeyFocusReturn);
    m_prepareTimer.setSingleShot(true);
    m_prepareTimer.setInterval(0);
    connect(&m_prepareTimer, &QTimer::timeout, this, &MarkingMultiWindowManager::prepareNextWindow);
    m_revealTimer.setSingleShot(true);
    m_revealTimer.setInterval(0);
    connect(&m_revealTimer, &QTimer::timeout, this, &MarkingMultiWindowManager::revealNextContent);
    m_notifications.observe(kLanguageDidChangeNotification, this,
                            [this](const QVariantMap&) { retitleWindows(); });
}

MarkingMultiWindowManager::~MarkingMultiWindowManager()
{
    m_prepareTimer.stop();
    for (const QPointer<MarkingWorkspaceWindow>& window : std::as_const(m_preparedWindows))
        delete window.data();
    closeAllWorkspaceWindows();
    m_frames.flush();
}

MarkingMultiWindowManager& MarkingMultiWindowManager::shared()
{
    // Never released: windows of the workspace may still refer to it while the process ends.
    static auto* manager = new MarkingMultiWindowManager(UserDefaults::standard(),
                                                         NotificationCenter::defaultCenter());
    return *manager;
}

MarkingWorkspaceSession* MarkingMultiWindowManager::activeSession() const
{
    return m_activeSession;
}

MarkingViewModel* MarkingMultiWindowManager::activeViewModel() const
{
    return m_activeViewModel;
}

AppState* MarkingMultiWindowManager::activeAppState() const
{
    return m_activeAppState;
}

void MarkingMultiWindowManager::setScreens(std::unique_ptr<MarkingWorkspaceScreens> screens)
{
    m_screens = screens ? std::move(screens) : std::make_unique<MarkingWorkspaceScreens>();
}

std::optional<QRectF> MarkingMultiWindowManager::mainVisibleFrame() const
{
    return m_screens->mainVisibleFrame();
}

std::optional<QRectF> MarkingMultiWindowManager::visibleFrameOf(const QWidget* window) const
{
    return m_screens->visibleFrameOf(window);
}

// --- Titles ----------------------------------------------------------------------------------

QString MarkingMultiWindowManager::titled(const QString& key)
{
    return QStringLiteral("Quillmere — ") + localizedAppString(key);
}

QString MarkingMultiWindowManager::windowTitle(Kind kind) const
{
    return titled(titleKey(kind));
}

void MarkingMultiWindowManager::retitleWindows()
{
    for (Kind kind : allMarkingAuxiliaryWindowKinds()) {
        if (MarkingWorkspaceWindow* window = m_windows.value(kind))
            window->setWindowTitle(windowTitle(kind));
    }
    if (m_buttonPanelEditWindow)
        m_buttonPanelEditWindow->setWindowTitle(titled(QStringLiteral("marking.editar.botonera")));
    if (m_systemPickerWindow)
        m_systemPickerWindow->setWindowTitle(titled(QStringLiteral("marking.sistema")));
    if (m_playerPickerWindow)
        m_playerPickerWindow->setWindowTitle(titled(QStringLiteral("marking.jugador")));
    if (m_trimEditorWindow)
        m_trimEditorWindow->setWindowTitle(titled(QStringLiteral("marking.ajustar.in.out")));
}

// --- Contents --------------------------------------------------------------------------------

MarkingWindowContentContext
MarkingMultiWindowManager::contentContext(MarkingWorkspaceSession& session,
                                          MarkingViewModel& viewModel, AppState& store) const
{
    return MarkingWindowContentContext{session, viewModel, store, {}, {}, {}, std::nullopt};
}

QWidget* MarkingMultiWindowManager::makeContent(MarkingWindowContentKind kind,
                                                const MarkingWindowContentContext& context,
                                                QWidget* parent) const
{
    if (!m_contentFactory)
        return nullptr;
    return m_contentFactory->makeContent(kind, context, parent);
}

void MarkingMultiWindowManager::ensureButtonPanelLayoutModel(MarkingWorkspaceSession& session,
                                                             AppState& store)
{
    if (!session.buttonPanelLayoutModel && m_contentFactory)
        m_contentFactory->ensureButtonPanelLayoutModel(session, store);
}

void MarkingMultiWindowManager::closeWithoutDelegate(MarkingWorkspaceWindow* window)
{
    if (!window)
        return;
    window->setDelegate(nullptr);
    window->close();
    dropWindow(window);
}

namespace {

// The longest the panels wait for the main viewer to settle, from the request of its first
// geometry.
constexpr int viewerSettleLimitMs = 2500;

// Until the main viewer has its first geometry and has drawn at its size: its first drawing at a
// new size is the longest turn of an opening, and a panel drawn in the same turn would add to it.
bool viewerIsSettling(const QWidget* viewer, bool geometryPending, const QElapsedTimer& since)
{
    if (!viewer || !since.isValid() || since.elapsed() > viewerSettleLimitMs)
        return false;
    if (geometryPending)
        return true;
    const QBackingStore* drawn = viewer->backingStore();
    return viewer->isVisible() && drawn && drawn->size() != viewer->size();
}

} // namespace

void MarkingMultiWindowManager::revealNextContent()
{
    if (viewerIsSettling(m_mainViewer, hasPendingInitialGeometry(),
                         m_sinceInitialGeometryRequest)) {
        m_revealTimer.start(initialGeometryPollMs);
        return;
    }
    // The video's first picture is drawn on this thread, and the panels of a large analysis take
    // long to make: they come once it shows (firstPictureWaitChanged), or when it is overdue.
    if (viewerAwaitsFirstPicture()) {
        m_revealTimer.start(
            int(std::max<qint64>(1, viewerSettleLimitMs - m_sinceActivation.elapsed())));
        return;
    }
    m_revealTimer.setInterval(0);
    if (m_revealTurnsToWait > 0) {
        --m_revealTurnsToWait;
        m_revealTimer.start();
        return;
    }
    while (!m_heldContents.isEmpty()) {
        const QPointer<MarkingWorkspaceWindow> window = m_heldContents.takeFirst();
        if (revealHeldContent(window))
            break;
    }
    if (!m_heldContents.isEmpty())
        m_revealTimer.start();
}

namespace {

// The panels an activation shows: the button panel, the actions and the timeline.
constexpr qsizetype workspaceWindowsToPrepare = 3;

} // namespace

void MarkingMultiWindowManager::prepareWorkspaceWindows()
{
    if (!m_prepareTimer.isActive())
        m_prepareTimer.start();
}

void MarkingMultiWindowManager::prepareNextWindow()
{
    m_preparedWindows.removeAll(nullptr);
    if (m_preparedWindows.size() >= workspaceWindowsToPrepare)
        return;
    auto* window = new MarkingWorkspaceWindow(MarkingWorkspaceWindow::Level::normal);
    window->winId();
    m_preparedWindows.append(window);
    if (m_preparedWindows.size() < workspaceWindowsToPrepare)
        m_prepareTimer.start();
}

MarkingWorkspaceWindow* MarkingMultiWindowManager::takePreparedWindow()
{
    while (!m_preparedWindows.isEmpty()) {
        if (MarkingWorkspaceWindow* window = m_preparedWindows.takeFirst())
            return window;
    }
    return new MarkingWorkspaceWindow(MarkingWorkspaceWindow::Level::normal);
}

bool MarkingMultiWindowManager::viewerAwaitsFirstPicture() const
{
    if (!m_activeAppState || !m_sinceActivation.isValid() ||
        m_sinceActivation.elapsed() >= viewerSettleLimitMs)
        return false;
    if (m_activeAppState->isAwaitingResumeFrame())
        return true;
    if (m_viewerShowedPicture || !MarkingViewerPanel::canShowPlayerSurfaces())
        return false;
    // A video that failed shows no picture; the viewer shows its failure.
    const std::shared_ptr<AppStatePlayer>& player = m_activeAppState->player();
    return player && player->currentItemStatus() != AppStatePlayer::ItemStatus::failed;
}

void MarkingMultiWindowManager::firstPictureWaitChanged()
{
    if (!hasHeldContents() || viewerAwaitsFirstPicture())
        return;
    // The panels after the turn of the picture.
    m_revealTurnsToWait = revealTurnsForViewer;
    m_revealTimer.start(0);
}

bool MarkingMultiWindowManager::revealHeldContent(MarkingWorkspaceWindow* window)
{
    // A window closed before its turn gets no content.
    const Kind kind = m_windows.key(window, Kind::iaEnvironmentV11);
    if (!window || m_windows.value(kind) != window || !m_activeSession || !m_activeViewModel ||
        !m_activeAppState)
        return false;
    if (!window->content()) {
        makeAuxiliaryContent(kind, window, *m_activeSession, *m_activeViewModel,
                             *m_activeAppState);
        if (kind == Kind::buttonPanel)
            fitButtonPanelWindowToContent(window);
    }
    window->revealContent();
    return true;
}

void MarkingMultiWindowManager::dropWindow(MarkingWorkspaceWindow* window)
{
    // Closing only hides a window; once nobody holds it, it goes after the current event.
    if (window)
        window->deleteLater();
}

MarkingWorkspaceWindow* MarkingMultiWindowManager::makeToolWindow(const QString& title,
                                                                  const QString& objectName)
{
    auto* window =
        new MarkingWorkspaceWindow(MarkingWorkspaceWindow::Level::floating, m_mainViewer);
    window->setObjectName(objectName);
    window->setWindowTitle(title);
    return window;
}

// --- Activation and closing ------------------------------------------------------------------

void MarkingMultiWindowManager::activateWorkspace(MarkingWorkspaceSession& session,
                                                  MarkingViewModel& viewModel, AppState& store,
                                                  bool topLeadingHalf)
{
    session.setIsButtonPanelEditingMode(false);
    session.buttonPanelLayoutModel.reset();
    session.setShowingNotesEditor(false);
    session.setShowingTrimEditor(false);
    closeAllWorkspaceWindows();
    // Windows still to be made ahead would be made while the workspace comes up.
    m_prepareTimer.stop();
    m_activeSession = &session;
    m_activeViewModel = &viewModel;
    m_activeAppState = &store;
    m_pendingMainViewerTopLeadingHalf = topLeadingHalf;
    m_didApplyInitialWorkspaceGeometry = false;
    m_holdingContents = true;
    if (!session.buttonPanelUsesViewerOverlay())
        showAuxiliaryWindow(Kind::buttonPanel, session, viewModel, store);
    showAuxiliaryWindow(Kind::actionFeed, session, viewModel, store);
    showAuxiliaryWindow(Kind::graphicTimeline, session, viewModel, store);
    m_holdingContents = false;
    m_revealTurnsToWait = revealTurnsForViewer;
    m_revealTimer.start();
    m_sinceActivation.start();
    m_viewerShowedPicture = false;
    // A failed video clears the store's wait for the resume frame.
    m_resumeFrameObserver = connect(&store, &AppState::awaitingResumeFrameChanged, this,
                                    &MarkingMultiWindowManager::firstPictureWaitChanged);
    m_viewerPictureObserver =
        connect(&session, &MarkingWorkspaceSession::viewerPictureShown, this, [this] {
            // Only the first picture matters; the viewer reports every one.
            disconnect(m_viewerPictureObserver);
            m_viewerShowedPicture = true;
            firstPictureWaitChanged();
        });
    installKeyWindowObserver();
    installFirstMouseMonitor();
    installMainViewerFrameObservers();
}

void MarkingMultiWindowManager::closeAllWorkspaceWindows()
{
    const QPointer<MarkingWorkspaceSession> session = m_activeSession;
    const bool hadSession = bool(session);
    const QPointer<QWidget> mainViewer = m_mainViewer;
    const std::optional<QRectF> frameBefore = m_mainWindowFrameBeforeMarkingWorkspace;
    m_mainWindowFrameBeforeMarkingWorkspace.reset();
    const Qt::WindowStates statesBefore =
        std::exchange(m_mainWindowStatesBeforeMarkingWorkspace, Qt::WindowNoState);
    endMainViewerUnzoomWait();

    if (session)
        session->setShowingTrimEditor(false);
    closeTrimEditorWindow();
    if (session) {
        session->setPlayDiagramTargetMarkId(std::nullopt);
        session->setPlayDiagramConsultContext(std::nullopt);
    }
    closePlayDiagramWindow();
    if (session)
        session->setSystemPickerContext(std::nullopt);
    closeSystemPickerWindow();
    if (session)
        session->setPlayerPickerContext(std::nullopt);
    closePlayerPickerWindow();
    if (m_buttonPanelEditWindow) {
        MarkingWorkspaceWindow* edit = m_buttonPanelEditWindow;
        saveButtonPanelEditWindowFrame(edit);
        clearButtonPanelEditWindow();
        closeWithoutDelegate(edit);
    }
    if (session) {
        session->setIsButtonPanelEditingMode(false);
        if (session->buttonPanelLayoutModel)
            session->buttonPanelLayoutModel->setEditingMode(false);
    }
    m_hiddenForIAPanel.clear();
    removeKeyWindowObserver();
    removeFirstMouseMonitor();
    removeMainViewerFrameObservers();
    m_mainViewer = nullptr;

    const QHash<Kind, MarkingWorkspaceWindow*> windows = m_windows;
    m_windows.clear();
    for (MarkingWorkspaceWindow* window : windows)
        closeWithoutDelegate(window);
    m_delegateByKind.clear();

    m_refitTimer.stop();
    m_initialGeometryTimer.stop();
    m_revealTimer.stop();
    disconnect(m_resumeFrameObserver);
    disconnect(m_viewerPictureObserver);
    m_heldContents.clear();
    m_editRefreshTimer.stop();
    m_keyFocusReturnTimer.stop();
    m_frames.flush();
    m_activeSession = nullptr;
    m_activeViewModel = nullptr;
    m_activeAppState = nullptr;

    StoredWindowFrame::setLaidOutByWorkspace(mainViewer, false);
    // A maximized or full-screen window goes back to that state: the window manager gives it
    // the frame, and keeps the workspace's for the window's way back.
    if (hadSession && mainViewer && frameBefore && statesBefore != Qt::WindowNoState)
        mainViewer->setWindowState(mainViewer->windowState() | statesBefore);
    else if (hadSession && mainViewer && frameBefore)
        StoredWindowFrame::setFrame(mainViewer, *frameBefore);
    // The analysis's name leaves the title with it.
    if (hadSession && mainViewer)
        mainViewer->setWindowTitle(QStringLiteral("Quillmere"));
}
