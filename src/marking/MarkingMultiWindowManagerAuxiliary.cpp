#include "marking/MarkingMultiWindowManager.h"

#include "marking/MarkingWindowContentFactory.h"
#include "marking/MarkingWorkspaceGeometry.h"
#include "marking/MarkingWorkspaceSession.h"
#include "marking/MarkingWorkspaceWindow.h"
#include "state/AppState.h"

#include <QLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>

using Kind = MarkingAuxiliaryWindowKind;
using G = MarkingWorkspaceGeometry;

// The delegate of an auxiliary window: it keeps the window's frame and runs its close handling.
class FramePersistenceDelegate final : public MarkingWorkspaceWindowDelegate {
public:
    FramePersistenceDelegate(Kind kind, MarkingMultiWindowManager& manager)
        : m_kind(kind), m_manager(&manager)
    {
    }
    void windowWillClose(QWidget*) override
    {
        if (m_manager)
            m_manager->auxiliaryWindowWillClose(m_kind);
    }
    void windowDidMove(QWidget* window) override
    {
        if (m_manager)
            m_manager->auxiliaryWindowDidMove(m_kind, static_cast<MarkingWorkspaceWindow*>(window));
    }
    void windowDidResize(QWidget* window) override
    {
        if (m_manager)
            m_manager->auxiliaryWindowDidResize(m_kind,
                                                static_cast<MarkingWorkspaceWindow*>(window));
    }

private:
    Kind m_kind;
    QPointer<MarkingMultiWindowManager> m_manager;
};

namespace {

MarkingWindowContentKind contentKindOf(Kind kind)
{
    switch (kind) {
    case Kind::buttonPanel:
        return MarkingWindowContentKind::buttonPanel;
    case Kind::actionFeed:
        return MarkingWindowContentKind::actionFeed;
    case Kind::graphicTimeline:
        return MarkingWindowContentKind::graphicTimeline;
    case Kind::courtShotChart:
        return MarkingWindowContentKind::courtShotChart;
    case Kind::iaEnvironmentV11:
        break;
    }
    return MarkingWindowContentKind::iaEnvironment;
}

} // namespace

QWidget* MarkingMultiWindowManager::auxiliaryWindow(Kind kind) const
{
    return m_windows.value(kind);
}

void MarkingMultiWindowManager::showAuxiliaryWindow(Kind kind, MarkingViewModel& viewModel,
                                                    AppState& store)
{
    if (m_activeSession)
        showAuxiliaryWindow(kind, *m_activeSession, viewModel, store);
}

void MarkingMultiWindowManager::showAuxiliaryWindow(Kind kind, MarkingWorkspaceSession& session,
                                                    MarkingViewModel& viewModel, AppState& store)
{
    if (m_windows.contains(kind))
        return;
    const QHash<Kind, QRectF> saved = loadAuxiliaryFrames();
    const QRectF visible = mainVisibleFrame().value_or(QRectF(0, 0, 1440, 900));
    QRectF frame;
    if (kind == Kind::iaEnvironmentV11)
        frame = G::iaPanelFrame(visible);
    else if (saved.contains(kind))
        // A frame saved on a screen that is gone comes back onto one that exists.
        frame = G::restoredAuxiliaryFrame(saved[kind], m_screens->visibleFrames(), visible);
    else
        frame = G::defaultAuxiliaryFrame(kind, visible);

    MarkingWorkspaceWindow* window = takePreparedWindow();
    window->setObjectName(QStringLiteral("markingAuxiliaryWindow.") + rawValue(kind));
    window->setWindowTitle(windowTitle(kind));
    // On a small screen, a frame its preset made smaller than the kind's minimum stays as it is.
    const QSizeF minimum = minimumSize(kind);
    if (G::isSmallScreen(visible) && kind != Kind::iaEnvironmentV11)
        window->setFrameMinimumSize(QSizeF(std::min(minimum.width(), frame.width()),
                                           std::min(minimum.height(), frame.height())));
    else
        window->setFrameMinimumSize(minimum);

    if (kind == Kind::buttonPanel)
        ensureButtonPanelLayoutModel(session, store);
    // Held contents are made in their own turn, when they are first drawn.
    if (m_holdingContents) {
        window->holdContent();
        m_heldContents.append(window);
    } else {
        makeAuxiliaryContent(kind, window, session, viewModel, store);
    }
    window->setFrame(frame);

    m_delegateByKind[kind] = std::make_unique<FramePersistenceDelegate>(kind, *this);
    window->setDelegate(m_delegateByKind[kind].get());
    m_windows.insert(kind, window);

    if (m_windows.contains(Kind::iaEnvironmentV11)) {
        if (kind != Kind::iaEnvironmentV11) {
            m_hiddenForIAPanel.insert(kind);
            window->orderOut();
        } else {
            window->makeKeyAndOrderFront();
            hideAuxiliaryWindowsForIAPanel();
            return;
        }
    } else {
        window->makeKeyAndOrderFront();
    }

    switch (kind) {
    case Kind::actionFeed:
    case Kind::graphicTimeline:
        refitAuxiliaryWindows();
        break;
    case Kind::buttonPanel: {
        QPointer<MarkingMultiWindowManager> self(this);
        QPointer<MarkingWorkspaceWindow> panel(window);
        QTimer::singleShot(0, this, [self, panel] {
            if (self && panel)
                self->fitButtonPanelWindowToContent(panel);
        });
        break;
    }
    case Kind::courtShotChart:
    case Kind::iaEnvironmentV11:
        break;
    }
}

void MarkingMultiWindowManager::makeAuxiliaryContent(Kind kind, MarkingWorkspaceWindow* window,
                                                     MarkingWorkspaceSession& session,
                                                     MarkingViewModel& viewModel, AppState& store)
{
    MarkingWindowContentContext context = contentContext(session, viewModel, store);
    if (kind == Kind::iaEnvironmentV11) {
        QPointer<MarkingMultiWindowManager> self(this);
        context.dismiss = [self] {
            if (self)
                self->closeAuxiliaryWindow(Kind::iaEnvironmentV11);
        };
    }
    window->setContent(makeContent(contentKindOf(kind), context, window));
}

void MarkingMultiWindowManager::fitButtonPanelWindowToContent(MarkingWorkspaceWindow* window)
{
    QWidget* content = window->content();
    if (!content)
        return;
    if (content->layout())
        content->layout()->activate();
    const QSizeF fitting = content->sizeHint().isValid() ? QSizeF(content->sizeHint()) : QSizeF();
    const QRectF visible = visibleFrameOf(window).value_or(QRectF(0, 0, 1440, 900));
    // On a small screen the panel keeps the frame that leaves the viewer in sight; it scrolls.
    if (G::isSmallScreen(visible))
        return;
    QSizeF needed;
    const std::optional<QRectF> grown = G::fittedButtonPanelFrame(
        window->frame(), fitting, window->frameMinimumSize(), visible, &needed);
    if (grown) {
        window->setFrame(*grown);
        saveAuxiliaryFrame(Kind::buttonPanel, *grown);
    }
    window->setFrameMinimumSize(
        QSizeF(std::max(window->frameMinimumSize().width(), needed.width()),
               std::max(window->frameMinimumSize().height(), needed.height())));
}

void MarkingMultiWindowManager::presentAuxiliaryWindow(Kind kind)
{
    if (!m_activeSession || !m_activeViewModel || !m_activeAppState)
        return;
    MarkingWorkspaceSession& session = *m_activeSession;
    if (kind == Kind::buttonPanel && session.buttonPanelUsesViewerOverlay()) {
        // The switch itself brings the window forward or opens it.
        session.setButtonPanelUsesViewerOverlay(false, *m_activeViewModel, *m_activeAppState);
        if (m_windows.contains(kind))
            return;
    }
    MarkingWorkspaceWindow* window = m_windows.value(kind);
    if (!window) {
        showAuxiliaryWindow(kind, session, *m_activeViewModel, *m_activeAppState);
        return;
    }
    window->setWindowTitle(windowTitle(kind));
    MarkingWorkspaceWindow* ia = m_windows.value(Kind::iaEnvironmentV11);
    if (kind == Kind::iaEnvironmentV11) {
        if (const std::optional<QRectF> visible = visibleFrameOf(window)) {
            const QRectF frame = G::iaPanelFrame(*visible);
            window->setFrame(frame);
            saveAuxiliaryFrame(kind, frame);
        }
        window->makeKeyAndOrderFront();
        hideAuxiliaryWindowsForIAPanel();
    } else if (ia) {
        m_hiddenForIAPanel.insert(kind);
        window->orderOut();
        ia->makeKeyAndOrderFront();
    } else {
        window->makeKeyAndOrderFront();
    }
}

void MarkingMultiWindowManager::toggleAuxiliaryWindow(Kind kind)
{
    if (!m_activeSession || !m_activeViewModel || !m_activeAppState)
        return;
    MarkingWorkspaceWindow* window = m_windows.value(kind);
    if (window && window->isVisible() && !m_hiddenForIAPanel.contains(kind)) {
        window->close();
        return;
    }
    presentAuxiliaryWindow(kind);
    window = m_windows.value(kind);
    if (!window || kind == Kind::iaEnvironmentV11)
        return;
    // Shown again where it can be seen.
    const QRectF visible = visibleFrameOf(window).value_or(QRectF(0, 0, 1440, 900));
    const QRectF fitted = G::fitToScreen(window->frame(), window->frameMinimumSize(), visible);
    if (fitted != window->frame()) {
        window->setFrame(fitted);
        saveAuxiliaryFrame(kind, fitted);
    }
}

void MarkingMultiWindowManager::closeAuxiliaryWindow(Kind kind)
{
    if (MarkingWorkspaceWindow* window = m_windows.value(kind))
        window->close();
}

void MarkingMultiWindowManager::focusButtonPanelWindow(MarkingWorkspaceSession& session)
{
    MarkingWorkspaceWindow* panel = m_windows.value(Kind::buttonPanel);
    if (!session.buttonPanelUsesViewerOverlay() && panel && panel->isVisible()) {
        panel->makeKeyAndOrderFront();
        return;
    }
    if (m_mainViewer)
        makeWindowKeyAndFront(m_mainViewer);
}

void MarkingMultiWindowManager::hideAuxiliaryWindowsForIAPanel()
{
    if (!m_windows.contains(Kind::iaEnvironmentV11))
        return;
    for (Kind kind : allMarkingAuxiliaryWindowKinds()) {
        MarkingWorkspaceWindow* window = m_windows.value(kind);
        if (kind == Kind::iaEnvironmentV11 || !window || !window->isVisible())
            continue;
        m_hiddenForIAPanel.insert(kind);
        window->orderOut();
    }
}

void MarkingMultiWindowManager::restoreIAHiddenWindows()
{
    for (Kind kind : allMarkingAuxiliaryWindowKinds()) {
        if (!m_hiddenForIAPanel.contains(kind))
            continue;
        if (MarkingWorkspaceWindow* window = m_windows.value(kind))
            window->orderFront();
    }
    m_hiddenForIAPanel.clear();
}

void MarkingMultiWindowManager::auxiliaryWindowWillClose(Kind kind)
{
    MarkingWorkspaceWindow* window = m_windows.value(kind);
    if (kind == Kind::courtShotChart && m_activeSession && m_activeAppState) {
        m_activeSession->setCourtShotPlaylistMarkIds({});
        m_activeSession->setCourtShotPlaylistCursor(std::nullopt);
        m_activeSession->pausePlayback(*m_activeAppState);
        if (m_mainViewer)
            makeWindowKeyAndFront(m_mainViewer);
    }
    if (kind == Kind::iaEnvironmentV11)
        restoreIAHiddenWindows();
    // A drag's last frame reaches the settings now.
    m_frames.flush();
    forgetAuxiliaryWindow(kind);
    dropWindow(window);
}

void MarkingMultiWindowManager::forgetAuxiliaryWindow(Kind kind)
{
    if (MarkingWorkspaceWindow* window = m_windows.value(kind))
        window->setDelegate(nullptr);
    m_windows.remove(kind);
    const auto it = m_delegateByKind.find(kind);
    if (it != m_delegateByKind.end()) {
        // The delegate may be the caller: it goes once the current call is done.
        // Kept by the manager meanwhile, so that a manager gone first still frees it.
        m_retiredDelegates.push_back(std::move(it->second));
        m_delegateByKind.erase(it);
        QTimer::singleShot(0, this, [this] { m_retiredDelegates.clear(); });
    }
}
