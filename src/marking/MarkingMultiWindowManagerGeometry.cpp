#include "marking/MarkingMultiWindowManager.h"

#include "marking/MarkingWorkspaceGeometry.h"
#include "marking/MarkingWorkspaceSession.h"
#include "marking/MarkingWorkspaceWindow.h"
#include "state/AppState.h"
#include "ui/StoredWindowFrame.h"
#include "ui/WindowDecorations.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWindow>

using Kind = MarkingAuxiliaryWindowKind;
using G = MarkingWorkspaceGeometry;

namespace {

// A window manager keeps the frame of a window in these states.
constexpr Qt::WindowStates zoomedStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// The product name and the analysis shown, so that the window list tells analyses apart.
QString mainViewerTitle(const AppState* store)
{
    const QString product = QStringLiteral("Quillmere");
    if (!store || !store->currentMedia() || store->currentMedia()->videoFilename.isEmpty())
        return product;
    return product + QStringLiteral(" — ") +
           QFileInfo(store->currentMedia()->videoFilename).completeBaseName();
}

// The smallest frame the window takes, title bar included.
QSizeF frameMinimumSizeOf(const QWidget* window)
{
    const QMargins decorations = windowDecorationsOf(window);
    return QSizeF(window->minimumSize().grownBy(decorations));
}

} // namespace

void MarkingMultiWindowManager::saveAuxiliaryFrame(Kind kind, const QRectF& frame)
{
    m_frames.saveAuxiliaryFrame(kind, frame);
}

void MarkingMultiWindowManager::saveMainViewerFrame(const QRectF& frame)
{
    if (!m_activeSession)
        return;
    m_frames.saveMainViewerFrame(frame);
}

MarkingWorkspaceLayoutPreset MarkingMultiWindowManager::loadStoredLayoutPreset() const
{
    return m_frames.loadStoredLayoutPreset();
}

void MarkingMultiWindowManager::setMainViewerFrame(const QRectF& frame)
{
    if (!m_mainViewer)
        return;
    const QRectF before = m_screens->frameOf(m_mainViewer);
    {
        // The moves and resizes this sends are the request itself, not the window manager's word.
        const QScopedValueRollback<bool> asking(m_askingMainViewerFrame, true);
        m_screens->setFrame(m_mainViewer, frame);
    }
    if (!m_mainViewerAskedFrame.ask(before, m_screens->frameOf(m_mainViewer)))
        return;
    const int request = ++m_mainViewerRequest;
    QTimer::singleShot(MarkingAskedFrame::answerWaitMs, this, [this, request] {
        if (request == m_mainViewerRequest)
            endMainViewerAnswerWait();
    });
}

void MarkingMultiWindowManager::endMainViewerAnswerWait()
{
    if (!m_mainViewer)
        return;
    // Placed elsewhere than asked, or moved by the user meanwhile: that is where the viewer is.
    if (const std::optional<QRectF> elsewhere =
            m_mainViewerAskedFrame.endWait(m_screens->frameOf(m_mainViewer))) {
        scheduleAuxiliaryRefit();
        saveMainViewerFrame(*elsewhere);
    }
}

void MarkingMultiWindowManager::forgetMainViewerRequest()
{
    m_mainViewerAskedFrame.forget();
    ++m_mainViewerRequest;
}

bool MarkingMultiWindowManager::isAwaitingMainViewerFrame() const
{
    return m_mainViewerAskedFrame.isAwaited();
}

QRectF MarkingMultiWindowManager::mainViewerFrame() const
{
    return m_mainViewerAskedFrame.frame(m_screens->frameOf(m_mainViewer));
}

// --- The main viewer ---------------------------------------------------------------------------

void MarkingMultiWindowManager::registerMainViewerWindow(QWidget* window)
{
    if (!window)
        return;
    window = window->window();
    if (!m_mainWindowFrameBeforeMarkingWorkspace) {
        m_mainWindowFrameBeforeMarkingWorkspace = m_screens->frameOf(window);
        m_mainWindowStatesBeforeMarkingWorkspace = window->windowState() & zoomedStates;
    }
    const bool replacing = bool(m_mainViewer);
    if (m_mainViewer != window)
        forgetMainViewerRequest();
    if (m_mainViewer && m_mainViewer != window && m_mainViewerObserved)
        m_mainViewer->removeEventFilter(this);
    if (m_mainViewer && m_mainViewer != window)
        StoredWindowFrame::setLaidOutByWorkspace(m_mainViewer, false);
    m_mainViewer = window;
    StoredWindowFrame::setLaidOutByWorkspace(window, bool(m_activeSession));
    window->setWindowTitle(mainViewerTitle(m_activeAppState));
    if (m_mainViewerObserved)
        window->installEventFilter(this);
    if (replacing || !m_activeSession || m_didApplyInitialWorkspaceGeometry)
        return;
    m_didApplyInitialWorkspaceGeometry = true;
    m_sinceInitialGeometryRequest.start();
    unzoomMainViewer();
    m_initialGeometryTimer.start(0);
}

void MarkingMultiWindowManager::unzoomMainViewer()
{
    endMainViewerUnzoomWait();
    if (!m_mainViewer || !(m_mainViewer->windowState() & zoomedStates) ||
        !m_mainViewer->windowHandle())
        return;
    // Qt takes the new state at once. The window manager reports the state, then gives the window
    // its size of before with its decorations: the wait ends with both. Qt knows that size for a
    // window zoomed before it was shown, or by the application.
    std::optional<QSizeF> normalSize;
    if (const QRect normal = m_mainViewer->normalGeometry(); normal.isValid())
        normalSize = QSizeF(normal.size().grownBy(windowDecorationsOf(m_mainViewer)));
    m_mainViewerUnzoom = MainViewerUnzoom{m_mainViewer->windowHandle(),
                                          m_screens->frameOf(m_mainViewer), normalSize};
    m_mainViewerUnzoom->window->installEventFilter(this);
    m_mainViewer->setWindowState(m_mainViewer->windowState() & ~zoomedStates);
}

void MarkingMultiWindowManager::endMainViewerUnzoomWait()
{
    if (m_mainViewerUnzoom && m_mainViewerUnzoom->window)
        m_mainViewerUnzoom->window->removeEventFilter(this);
    m_mainViewerUnzoom.reset();
}

bool MarkingMultiWindowManager::isMainViewerUnzoomAwaited() const
{
    if (!m_mainViewer || !m_mainViewerUnzoom ||
        m_mainViewerUnzoom->window != m_mainViewer->windowHandle())
        return false;
    return !m_mainViewerUnzoom->sizeGivenBack;
}

void MarkingMultiWindowManager::noteMainViewerUnzoomAnswer()
{
    // The place may come before the size: the size tells the answer. Once given back, the size
    // may change again (the window brought inside the screen): the answer has come all the same.
    if (!m_mainViewerUnzoom || !m_mainViewer || !m_mainViewerUnzoom->stateReported)
        return;
    if (MarkingAskedFrame::isUnzoomAnswered(m_mainViewerUnzoom->zoomedFrame.size(),
                                            m_mainViewerUnzoom->normalSize,
                                            m_screens->frameOf(m_mainViewer).size()))
        m_mainViewerUnzoom->sizeGivenBack = true;
}

bool MarkingMultiWindowManager::workspaceWindowsAreMapped() const
{
    // Exposed means mapped: the window manager has placed and framed it, so frames read and set
    // from here on are the ones the user sees.
    const auto mapped = [](const QWidget* window) {
        return window->windowHandle() && window->windowHandle()->isExposed();
    };
    if (!m_mainViewer || !mapped(m_mainViewer) || isMainViewerUnzoomAwaited())
        return false;
    for (const MarkingWorkspaceWindow* window : m_windows) {
        if (window->isVisible() && !mapped(window))
            return false;
    }
    return true;
}

void MarkingMultiWindowManager::applyInitialWorkspaceGeometryOnceMapped()
{
    if (!workspaceWindowsAreMapped() &&
        m_sinceInitialGeometryRequest.elapsed() < initialGeometryWaitLimitMs) {
        m_initialGeometryTimer.start(initialGeometryPollMs);
        return;
    }
    applyInitialWorkspaceGeometry();
}

void MarkingMultiWindowManager::applyInitialWorkspaceGeometry()
{
    endMainViewerUnzoomWait();
    if (!m_activeSession || !m_mainViewer)
        return;
    const std::optional<QRectF> visible = visibleFrameOf(m_mainViewer);
    if (!visible)
        return;
    const bool topLeadingHalf = m_pendingMainViewerTopLeadingHalf;
    m_pendingMainViewerTopLeadingHalf = false;
    const std::optional<QRectF> stored = loadMainViewerFrame();
    // On a small screen the quarter cannot hold the viewer beside the panels at their minimum
    // sizes: the preset, which keeps them clear of it, places a new analysis there too.
    if (!stored && topLeadingHalf && !G::isSmallScreen(*visible)) {
        resizeMainViewerToTopLeadingHalf();
        return;
    }
    if (!stored) {
        applyLayoutPreset(loadStoredLayoutPreset());
        return;
    }
    const QRectF clamped = G::clampIntoVisibleFrame(*stored, *visible);
    setMainViewerFrame(clamped);
    saveMainViewerFrame(clamped);
    refitAuxiliaryWindows();
}

QWidget* MarkingMultiWindowManager::findMainViewerCandidate() const
{
    // Front to back is not known to Qt: the active window first, then the others.
    QList<QWidget*> windows = QApplication::topLevelWidgets();
    if (QWidget* active = QApplication::activeWindow()) {
        windows.removeAll(active);
        windows.prepend(active);
    }
    for (QWidget* window : windows) {
        if (!window->isVisible() || window == m_trimEditorWindow)
            continue;
        bool auxiliary = false;
        for (MarkingWorkspaceWindow* registered : m_windows)
            auxiliary = auxiliary || registered == window;
        if (auxiliary || !window->windowFlags().testFlag(Qt::WindowTitleHint) ||
            window->windowType() == Qt::Tool || window->windowType() == Qt::Popup ||
            window->windowType() == Qt::ToolTip)
            continue;
        return window;
    }
    return nullptr;
}

QWidget* MarkingMultiWindowManager::mainViewerOrCandidate()
{
    if (m_mainViewer)
        return m_mainViewer;
    QWidget* candidate = findMainViewerCandidate();
    if (!candidate)
        return nullptr;
    m_mainViewer = candidate;
    StoredWindowFrame::setLaidOutByWorkspace(candidate, bool(m_activeSession));
    candidate->setWindowTitle(mainViewerTitle(m_activeAppState));
    if (m_mainViewerObserved)
        candidate->installEventFilter(this);
    return candidate;
}

void MarkingMultiWindowManager::resizeMainViewerToTopLeadingHalf()
{
    if (!m_activeSession)
        return;
    resizeMainViewer(MarkingViewerSizeOption::topLeadingHalf);
}

void MarkingMultiWindowManager::resizeMainViewer(MarkingViewerSizeOption option)
{
    QWidget* viewer = mainViewerOrCandidate();
    if (!viewer)
        return;
    const std::optional<QRectF> visible = visibleFrameOf(viewer);
    if (!visible)
        return;
    setMainViewerFrame(G::viewerSizeOptionFrame(option, *visible));
    refitAuxiliaryWindows();
    saveMainViewerFrame(mainViewerFrame());
}

// --- Presets -----------------------------------------------------------------------------------

void MarkingMultiWindowManager::applyLayoutPreset(MarkingWorkspaceLayoutPreset preset, bool)
{
    m_frames.storeLayoutPreset(preset);
    if (!m_activeSession)
        return;
    QWidget* viewer = mainViewerOrCandidate();
    if (!viewer)
        return;
    const std::optional<QRectF> visible = visibleFrameOf(viewer);
    if (!visible)
        return;
    const std::optional<QRectF> column =
        G::isSmallScreen(*visible)
            ? G::columnMainViewerFrame(preset, *visible, frameMinimumSizeOf(viewer))
            : std::nullopt;
    setMainViewerFrame(
        column ? *column
               : G::clampIntoVisibleFrame(G::presetMainViewerFrame(preset, *visible), *visible));
    const QRectF actual = mainViewerFrame();
    saveMainViewerFrame(actual);
    const QList<std::pair<Kind, QRectF>> computed =
        column ? G::columnAuxiliaryFrames(preset, *visible, actual)
               : G::presetAuxiliaryFrames(preset, *visible, actual);
    QList<QRectF> placed;
    for (const auto& [kind, frame] : computed) {
        MarkingWorkspaceWindow* window = m_windows.value(kind);
        if (!window)
            continue;
        QRectF fitted;
        if (kind == Kind::courtShotChart || kind == Kind::iaEnvironmentV11 ||
            !G::isSmallScreen(*visible)) {
            // The court and the assistant open on request, over the workspace.
            fitted = G::fitToScreen(frame, window->frameMinimumSize(), *visible);
        } else {
            QList<QRectF> others = placed;
            for (const auto& [otherKind, otherFrame] : computed) {
                if (otherKind != kind && m_windows.contains(otherKind) &&
                    otherKind != Kind::courtShotChart && otherKind != Kind::iaEnvironmentV11)
                    others.append(otherFrame);
            }
            fitted = G::fitPresetFrame(frame, window->frameMinimumSize(), *visible, actual, others);
            placed.append(fitted);
            // A small screen gets a smaller window than the kind's usual minimum.
            const QSizeF minimum = window->frameMinimumSize();
            if (fitted.width() < minimum.width() || fitted.height() < minimum.height())
                window->setFrameMinimumSize(QSizeF(std::min(minimum.width(), fitted.width()),
                                                   std::min(minimum.height(), fitted.height())));
        }
        window->setFrame(fitted);
        saveAuxiliaryFrame(kind, fitted);
    }
}

// --- Refitting ---------------------------------------------------------------------------------

void MarkingMultiWindowManager::refitAuxiliaryWindows()
{
    m_refitTimer.stop();
    if (!m_mainViewer)
        return;
    const std::optional<QRectF> visible = visibleFrameOf(m_mainViewer);
    if (!visible)
        return;
    const QRectF viewer = mainViewerFrame();
    for (Kind kind : allMarkingAuxiliaryWindowKinds()) {
        MarkingWorkspaceWindow* window = m_windows.value(kind);
        if (!window || kind == Kind::iaEnvironmentV11)
            continue;
        const std::optional<QRectF> moved = G::refitFrame(window->frame(), viewer, *visible);
        if (!moved)
            continue;
        window->setFrame(*moved);
        saveAuxiliaryFrame(kind, *moved);
    }
}

void MarkingMultiWindowManager::scheduleAuxiliaryRefit()
{
    if (!m_activeSession)
        return;
    m_refitTimer.start();
}

// --- Following moves and resizes ----------------------------------------------------------------

void MarkingMultiWindowManager::installMainViewerFrameObservers()
{
    if (m_mainViewerObserved)
        return;
    m_mainViewerObserved = true;
    if (m_mainViewer)
        m_mainViewer->installEventFilter(this);
}

void MarkingMultiWindowManager::removeMainViewerFrameObservers()
{
    if (!m_mainViewerObserved)
        return;
    m_mainViewerObserved = false;
    forgetMainViewerRequest();
    if (m_mainViewer)
        m_mainViewer->removeEventFilter(this);
}

bool MarkingMultiWindowManager::eventFilter(QObject* watched, QEvent* event)
{
    if (m_mainViewerUnzoom && watched == m_mainViewerUnzoom->window &&
        event->type() == QEvent::WindowStateChange && event->spontaneous()) {
        m_mainViewerUnzoom->stateReported = true;
        noteMainViewerUnzoomAnswer();
    }
    if (m_mainViewerUnzoom && watched == m_mainViewer && event->type() == QEvent::Resize)
        noteMainViewerUnzoomAnswer();
    if (watched == m_mainViewer && m_mainViewer->isVisible() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        handleMainViewerFrameChange();
    return QObject::eventFilter(watched, event);
}

void MarkingMultiWindowManager::handleMainViewerFrameChange()
{
    // Until the first geometry places it, the viewer stands where it stood before the workspace
    // (the closing's frame may be answered only now): that frame is not the workspace's.
    if (hasPendingInitialGeometry())
        return;
    scheduleAuxiliaryRefit();
    // The request itself: the asker saves the frame.
    if (m_askingMainViewerFrame)
        return;
    // While a request is awaited, what the viewer reports may answer an earlier one.
    if (!isAwaitingMainViewerFrame())
        saveMainViewerFrame(m_screens->frameOf(m_mainViewer));
}

void MarkingMultiWindowManager::auxiliaryWindowDidMove(Kind kind, MarkingWorkspaceWindow* window)
{
    saveAuxiliaryFrame(kind, window->frame());
    if (kind == Kind::actionFeed || kind == Kind::graphicTimeline)
        scheduleAuxiliaryRefit();
}

void MarkingMultiWindowManager::auxiliaryWindowDidResize(Kind kind, MarkingWorkspaceWindow* window)
{
    saveAuxiliaryFrame(kind, window->frame());
}
