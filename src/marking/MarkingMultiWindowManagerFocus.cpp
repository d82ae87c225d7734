#include "marking/MarkingMultiWindowManager.h"

#include "marking/MarkingWorkspaceSession.h"
#include "marking/MarkingWorkspaceWindow.h"
#include "state/AppState.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

using Kind = MarkingAuxiliaryWindowKind;

// Activates the workspace window a left or right press lands on, so the first click on a window
// that is not active both activates it and acts on it. It never consumes an event.
class MarkingFirstClickMonitor final : public QObject {
public:
    explicit MarkingFirstClickMonitor(MarkingMultiWindowManager& manager)
        : QObject(&manager), m_manager(&manager)
    {
        qApp->installEventFilter(this);
    }
    ~MarkingFirstClickMonitor() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
            return false;
        if (!m_manager || !watched->isWidgetType())
            return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        m_manager->noteMouseButtonEvent(window);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseButtonPress &&
            (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton))
            m_manager->handleFirstClick(window);
        return false;
    }

private:
    QPointer<MarkingMultiWindowManager> m_manager;
};

// --- Membership --------------------------------------------------------------------------------

bool MarkingMultiWindowManager::isWorkspaceWindow(const QWidget* window) const
{
    if (!window)
        return false;
    if (window == m_mainViewer || window == m_trimEditorWindow || window == m_playDiagramWindow ||
        window == m_systemPickerWindow || window == m_playerPickerWindow ||
        window == m_buttonPanelEditWindow)
        return true;
    for (const MarkingWorkspaceWindow* registered : m_windows) {
        if (registered == window)
            return true;
    }
    return false;
}

bool MarkingMultiWindowManager::isPlayDiagramWindowKey(QWidget*) const
{
    return m_playDiagramWindow && m_playDiagramWindow->isActiveWindow();
}

// --- The first-click monitor ---------------------------------------------------------------------

void MarkingMultiWindowManager::installFirstMouseMonitor()
{
    if (!m_firstMouseMonitor)
        m_firstMouseMonitor = new MarkingFirstClickMonitor(*this);
}

void MarkingMultiWindowManager::removeFirstMouseMonitor()
{
    delete m_firstMouseMonitor;
    m_firstMouseMonitor = nullptr;
}

void MarkingMultiWindowManager::noteMouseButtonEvent(const QWidget* window)
{
    if (!window || window != m_mainViewer)
        return;
    m_sinceViewerClick.start();
    // The click that activated the viewer, come after its activation: the keyboard stays.
    m_keyFocusReturnTimer.stop();
}

void MarkingMultiWindowManager::handleFirstClick(QWidget* window)
{
    if (!m_activeSession || !window || window->isActiveWindow() || !isWorkspaceWindow(window))
        return;
    makeWindowKeyAndFront(window);
    if (window == m_mainViewer)
        refitAuxiliaryWindows();
}

bool MarkingMultiWindowManager::viewerIsBeingClicked() const
{
    if (QApplication::mouseButtons() != Qt::NoButton)
        return true;
    return m_sinceViewerClick.isValid() && m_sinceViewerClick.elapsed() < clickFocusWindowMs;
}

// --- Became key ----------------------------------------------------------------------------------

void MarkingMultiWindowManager::installKeyWindowObserver()
{
    if (m_keyWindowObserver)
        return;
    m_keyWindowObserver =
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
            if (QWidget* window = widgetForWindow(focus))
                handleWindowBecameKey(window);
        });
}

void MarkingMultiWindowManager::removeKeyWindowObserver()
{
    if (m_keyWindowObserver)
        disconnect(m_keyWindowObserver);
    m_keyWindowObserver = {};
}

QWidget* MarkingMultiWindowManager::widgetForWindow(QWindow* window) const
{
    if (!window)
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

void MarkingMultiWindowManager::handleWindowBecameKey(QWidget* window)
{
    MarkingWorkspaceWindow* ia = m_windows.value(Kind::iaEnvironmentV11);
    if (ia) {
        for (Kind kind : allMarkingAuxiliaryWindowKinds()) {
            if (kind == Kind::iaEnvironmentV11 || m_windows.value(kind) != window)
                continue;
            m_hiddenForIAPanel.insert(kind);
            m_windows.value(kind)->orderOut();
            ia->makeKeyAndOrderFront();
            return;
        }
    }
    raiseWorkspaceGroup(window);
}

void MarkingMultiWindowManager::raiseWorkspaceGroup(QWidget* window)
{
    if (!m_activeSession || m_isRaisingWorkspaceGroup || !window)
        return;
    bool auxiliary = false;
    for (const MarkingWorkspaceWindow* registered : m_windows)
        auxiliary = auxiliary || registered == window;
    if (window != m_mainViewer && !auxiliary)
        return;
    m_isRaisingWorkspaceGroup = true;
    QList<QWidget*> group;
    if (m_mainViewer)
        group.append(m_mainViewer);
    if (MarkingWorkspaceWindow* ia = m_windows.value(Kind::iaEnvironmentV11)) {
        group.append(ia);
    } else {
        for (Kind kind :
             {Kind::buttonPanel, Kind::actionFeed, Kind::graphicTimeline, Kind::courtShotChart}) {
            if (MarkingWorkspaceWindow* member = m_windows.value(kind))
                group.append(member);
        }
    }
    for (QWidget* member : group) {
        // Windows ordered out stay out: only shown ones come forward.
        if (member != window && member->isVisible())
            member->raise();
    }
    // The window is key already: asking again would queue another activation behind the ones
    // still pending, and windows would take turns for ever.
    if (window->isActiveWindow())
        window->raise();
    else
        makeWindowKeyAndFront(window);
    // The trim, diagram and picker windows float above the workspace; the window system keeps a
    // tool window above its owner only, not above the other top-level windows raised here.
    for (QWidget* floating : {static_cast<QWidget*>(m_trimEditorWindow.data()),
                              static_cast<QWidget*>(m_playDiagramWindow.data()),
                              static_cast<QWidget*>(m_systemPickerWindow.data()),
                              static_cast<QWidget*>(m_playerPickerWindow.data())}) {
        if (floating && floating->isVisible())
            floating->raise();
    }
    keepButtonPanelEditWindowInFront();
    m_isRaisingWorkspaceGroup = false;
    returnKeyFocusToButtonPanel(window);
}

void MarkingMultiWindowManager::returnKeyFocusToButtonPanel(QWidget* window)
{
    if (!window || window != m_mainViewer || viewerIsBeingClicked() ||
        !keyFocusMayGoToButtonPanel())
        return;
    // Under X11 the press of the click that activated the viewer may come only after the
    // activation: the keyboard goes once it has had time to come.
    m_keyFocusReturnTimer.start();
}

bool MarkingMultiWindowManager::keyFocusMayGoToButtonPanel() const
{
    MarkingWorkspaceSession* session = m_activeSession;
    if (!session || session->buttonPanelUsesViewerOverlay() || session->isScrubbingTimeline())
        return false;
    MarkingWorkspaceWindow* panel = m_windows.value(Kind::buttonPanel);
    if (!panel || !panel->isVisible())
        return false;
    if (session->showingTrimEditor() || session->showingNotesEditor() ||
        session->isButtonPanelEditingMode())
        return false;
    if (!m_activeAppState || m_activeAppState->isIAROIEditingOnMainViewer())
        return false;
    return m_activeViewModel && !m_activeViewModel->awaitingCourtCoordinateTap();
}

void MarkingMultiWindowManager::finishKeyFocusReturn()
{
    // Another window took the keyboard meanwhile, or what needs it on the viewer began.
    if (!m_mainViewer || !m_mainViewer->isActiveWindow() || viewerIsBeingClicked() ||
        !keyFocusMayGoToButtonPanel())
        return;
    m_windows.value(Kind::buttonPanel)->makeKeyAndOrderFront();
}
