#include "marking/MarkingMultiWindowManager.h"

#include "marking/MarkingWindowContentFactory.h"
#include "marking/MarkingWorkspaceGeometry.h"
#include "marking/MarkingWorkspaceSession.h"
#include "marking/MarkingWorkspaceWindow.h"
#include "state/AppState.h"
#include "ui/StoredWindowFrame.h"

#include <QTimer>

namespace {

QString diagramOfMarkTitle()
{
    return MarkingMultiWindowManager::titled(QStringLiteral("marking.diagrama.de.jugada"));
}

QString consultedPlayTitle()
{
    return MarkingMultiWindowManager::titled(QStringLiteral("marking.editar.diagrama"));
}

// A tool window's close handling: one callback run by the window's closing.
class ToolWindowDelegate final : public MarkingWorkspaceWindowDelegate {
public:
    explicit ToolWindowDelegate(std::function<void(QWidget*)> onClose)
        : m_onClose(std::move(onClose))
    {
    }
    void windowWillClose(QWidget* window) override
    {
        const auto onClose = m_onClose; // the handling may drop this delegate
        onClose(window);
    }

private:
    std::function<void(QWidget*)> m_onClose;
};

// Drops a delegate that may be running: it goes once the current call is done.
void dropDelegate(std::unique_ptr<MarkingWorkspaceWindowDelegate>& delegate)
{
    if (MarkingWorkspaceWindowDelegate* dropped = delegate.release())
        QTimer::singleShot(0, [dropped] { delete dropped; });
}

QRectF centredFrame(const QSizeF& size, const QRectF& visible)
{
    return QRectF(visible.x() + (visible.width() - size.width()) / 2,
                  visible.y() + (visible.height() - size.height()) / 2, size.width(),
                  size.height());
}

bool playerPlays(AppState& store)
{
    return store.player() && store.player()->rate() != 0.0;
}

// The play of the mark's system: the first system of the palette whose name is the mark's
// category name, ignoring case. Nothing when the mark already links a play.
void linkMarkToPaletteSystemPlay(AppState& store, const QUuid& markId,
                                 const DynamicButtonPalette& palette)
{
    const std::optional<Mark> mark = store.markWithId(markId);
    if (!mark || (mark->linkedPlaybookId && mark->linkedPlayId))
        return;
    QString name;
    for (const Category& category : store.categories()) {
        if (category.id == mark->categoryId)
            name = category.name.trimmed();
    }
    if (name.isEmpty() || name == QStringLiteral("—"))
        return;
    for (const DynamicPaletteEntry& entry : palette.systems) {
        if (entry.displayName.compare(name, Qt::CaseInsensitive) == 0) {
            store.linkPlayToMark(markId, entry.playbookId, entry.playId);
            return;
        }
    }
}

} // namespace

QWidget* MarkingMultiWindowManager::trimEditorWindow() const
{
    return m_trimEditorWindow;
}

QWidget* MarkingMultiWindowManager::playDiagramWindow() const
{
    return m_playDiagramWindow;
}

QWidget* MarkingMultiWindowManager::systemPickerWindow() const
{
    return m_systemPickerWindow;
}

QWidget* MarkingMultiWindowManager::playerPickerWindow() const
{
    return m_playerPickerWindow;
}

// --- Trim editor -------------------------------------------------------------------------------

void MarkingMultiWindowManager::showTrimEditorWindow(MarkingWorkspaceSession& session,
                                                     MarkingViewModel& viewModel, AppState& store)
{
    if (&session != m_activeSession)
        return;
    if (!viewModel.isEditingSelectedAction()) {
        session.setShowingTrimEditor(false);
        return;
    }
    if (m_trimEditorWindow)
        return;
    QPointer<MarkingWorkspaceSession> weakSession(&session);
    MarkingWindowContentContext context = contentContext(session, viewModel, store);
    context.isPresented = [weakSession] { return weakSession && weakSession->showingTrimEditor(); };
    context.setPresented = [weakSession](bool presented) {
        if (weakSession)
            weakSession->setShowingTrimEditor(presented);
    };
    context.dismiss = [weakSession] {
        if (weakSession)
            weakSession->setShowingTrimEditor(false);
    };
    MarkingWorkspaceWindow* window =
        makeToolWindow(titled(QStringLiteral("marking.ajustar.in.out")),
                       QStringLiteral("markingTrimEditorWindow"));
    window->setBlackBackground();
    window->setFrameMinimumSize(QSizeF(1100, 680));
    window->setContent(makeContent(MarkingWindowContentKind::trimEditor, context, window));
    const QRectF visible = mainVisibleFrame().value_or(StoredWindowFrame::fallbackVisibleFrame());
    window->setFrame(centredFrame({1260, 840}, visible));

    QPointer<MarkingMultiWindowManager> self(this);
    m_trimEditorWindowDelegate =
        std::make_unique<ToolWindowDelegate>([self, weakSession](QWidget*) {
            if (weakSession)
                weakSession->setShowingTrimEditor(false);
            if (self)
                self->clearTrimEditorWindow();
        });
    window->setDelegate(m_trimEditorWindowDelegate.get());
    m_trimEditorWindow = window;
    window->makeKeyAndOrderFront();
}

void MarkingMultiWindowManager::clearTrimEditorWindow()
{
    MarkingWorkspaceWindow* window = m_trimEditorWindow;
    if (window)
        window->setDelegate(nullptr);
    m_trimEditorWindow = nullptr;
    dropDelegate(m_trimEditorWindowDelegate);
    dropWindow(window);
}

void MarkingMultiWindowManager::closeTrimEditorWindow()
{
    if (m_trimEditorWindow)
        m_trimEditorWindow->close();
}

// --- Play diagram ------------------------------------------------------------------------------

void MarkingMultiWindowManager::showMarkPlayDiagramWindow(MarkingWorkspaceSession& session,
                                                          MarkingViewModel& viewModel,
                                                          AppState& store, const QUuid& markId)
{
    if (&session != m_activeSession)
        return;
    if (session.showingTrimEditor())
        session.setShowingTrimEditor(false);
    closeTrimEditorWindow();
    linkMarkToPaletteSystemPlay(store, markId,
                                session.pickerSessionMemory().makeDynamicButtonPalette());
    session.setPlayDiagramConsultContext(std::nullopt);
    QPointer<MarkingWorkspaceSession> weak(&session);
    PresentedBinding presented{
        [weak] { return weak && weak->playDiagramTargetMarkId().has_value(); },
        [weak](bool value) {
            if (weak && !value)
                weak->setPlayDiagramTargetMarkId(std::nullopt);
        }};
    presentPlayDiagramWindow(session, viewModel, store, PlayDiagramEditorContext::mark(markId),
                             diagramOfMarkTitle(), presented, [weak] {
                                 if (weak)
                                     weak->setPlayDiagramTargetMarkId(std::nullopt);
                             });
}

void MarkingMultiWindowManager::showConsultedPlayDiagramWindow(MarkingWorkspaceSession& session,
                                                               MarkingViewModel& viewModel,
                                                               AppState& store)
{
    if (&session != m_activeSession)
        return;
    const std::optional<PlayDiagramConsultContext> consult = session.playDiagramConsultContext();
    if (!consult) {
        closePlayDiagramWindow();
        return;
    }
    if (session.showingTrimEditor()) {
        session.setShowingTrimEditor(false);
        closeTrimEditorWindow();
        session.setPlayDiagramTargetMarkId(std::nullopt);
    }
    QPointer<MarkingWorkspaceSession> weak(&session);
    PresentedBinding presented{
        [weak] { return weak && weak->playDiagramConsultContext().has_value(); },
        [weak](bool value) {
            if (weak && !value)
                weak->setPlayDiagramConsultContext(std::nullopt);
        }};
    presentPlayDiagramWindow(
        session, viewModel, store,
        PlayDiagramEditorContext::playbookPlay(consult->playbookId, consult->playId),
        consultedPlayTitle(), presented, [weak] {
            if (weak)
                weak->setPlayDiagramConsultContext(std::nullopt);
        });
}

void MarkingMultiWindowManager::presentPlayDiagramWindow(
    MarkingWorkspaceSession& session, MarkingViewModel& viewModel, AppState& store,
    const PlayDiagramEditorContext& diagram, const QString& title, PresentedBinding presented,
    std::function<void()> dismiss)
{
    if (m_playDiagramWindow && m_activePlayDiagramContext == diagram) {
        m_playDiagramWindow->setWindowTitle(title);
        const bool wasPlaying = playerPlays(store);
        m_playDiagramWindow->makeKeyAndOrderFront();
        session.resumeAfterPicker(wasPlaying, store);
        return;
    }
    closePlayDiagramWindow();
    m_activePlayDiagramContext = diagram;
    MarkingWindowContentContext context = contentContext(session, viewModel, store);
    context.playDiagramContext = diagram;
    context.isPresented = presented.get;
    context.setPresented = presented.set;
    context.dismiss = std::move(dismiss);

    MarkingWorkspaceWindow* window =
        makeToolWindow(title, QStringLiteral("markingPlayDiagramWindow"));
    const std::optional<QRectF> main = mainVisibleFrame();
    const QSizeF size = main ? QSizeF(std::max(0.92 * main->width(), 1180.0),
                                      std::max(0.88 * main->height(), 720.0))
                             : QSizeF(1400, 900);
    window->setFrameMinimumSize(size);
    window->setContent(makeContent(MarkingWindowContentKind::playDiagram, context, window));
    window->setFrame(centredFrame(size, main.value_or(StoredWindowFrame::fallbackVisibleFrame())));

    QPointer<MarkingMultiWindowManager> self(this);
    QPointer<MarkingWorkspaceSession> weak(&session);
    m_playDiagramWindowDelegate = std::make_unique<ToolWindowDelegate>([self, weak](QWidget*) {
        if (weak) {
            weak->setPlayDiagramTargetMarkId(std::nullopt);
            weak->setPlayDiagramConsultContext(std::nullopt);
        }
        if (self)
            self->clearPlayDiagramWindow();
    });
    window->setDelegate(m_playDiagramWindowDelegate.get());
    m_playDiagramWindow = window;
    const bool wasPlaying = playerPlays(store);
    window->makeKeyAndOrderFront();
    session.resumeAfterPicker(wasPlaying, store);
}

void MarkingMultiWindowManager::clearPlayDiagramWindow()
{
    MarkingWorkspaceWindow* window = m_playDiagramWindow;
    if (window)
        window->setDelegate(nullptr);
    m_playDiagramWindow = nullptr;
    m_activePlayDiagramContext.reset();
    dropDelegate(m_playDiagramWindowDelegate);
    dropWindow(window);
}

void MarkingMultiWindowManager::closePlayDiagramWindow()
{
    if (m_playDiagramWindow)
        m_playDiagramWindow->close();
}

// --- Pickers -----------------------------------------------------------------------------------

void MarkingMultiWindowManager::showSystemPickerWindow(MarkingWorkspaceSession& session,
                                                       MarkingViewModel& viewModel, AppState& store)
{
    if (&session != m_activeSession)
        return;
    if (!session.systemPickerContext()) {
        closeSystemPickerWindow();
        return;
    }
    if (m_systemPickerWindow) {
        session.pauseForPicker(store);
        m_systemPickerWindow->makeKeyAndOrderFront();
        return;
    }
    MarkingWorkspaceWindow* window = makeToolWindow(titled(QStringLiteral("marking.sistema")),
                                                    QStringLiteral("markingSystemPickerWindow"));
    window->setContent(makeContent(MarkingWindowContentKind::systemPicker,
                                   contentContext(session, viewModel, store), window));
    window->setFrame(centredFrame(
        {920, 640}, mainVisibleFrame().value_or(StoredWindowFrame::fallbackVisibleFrame())));
    QPointer<MarkingMultiWindowManager> self(this);
    QPointer<MarkingWorkspaceSession> weak(&session);
    m_systemPickerWindowDelegate = std::make_unique<ToolWindowDelegate>([self, weak](QWidget*) {
        if (weak)
            weak->setSystemPickerContext(std::nullopt);
        if (self)
            self->clearSystemPickerWindow();
    });
    window->setDelegate(m_systemPickerWindowDelegate.get());
    m_systemPickerWindow = window;
    session.pauseForPicker(store);
    window->makeKeyAndOrderFront();
}

void MarkingMultiWindowManager::clearSystemPickerWindow()
{
    MarkingWorkspaceWindow* window = m_systemPickerWindow;
    if (window)
        window->setDelegate(nullptr);
    m_systemPickerWindow = nullptr;
    dropDelegate(m_systemPickerWindowDelegate);
    dropWindow(window);
}

void MarkingMultiWindowManager::closeSystemPickerWindow()
{
    if (m_systemPickerWindow)
        m_systemPickerWindow->close();
}

void MarkingMultiWindowManager::showPlayerPickerWindow(MarkingWorkspaceSession& session,
                                                       MarkingViewModel& viewModel, AppState& store)
{
    if (&session != m_activeSession)
        return;
    if (!session.playerPickerContext()) {
        closePlayerPickerWindow();
        return;
    }
    if (m_playerPickerWindow) {
        const bool wasPlaying = playerPlays(store);
        m_playerPickerWindow->makeKeyAndOrderFront();
        session.resumeAfterPicker(wasPlaying, store);
        return;
    }
    MarkingWorkspaceWindow* window = makeToolWindow(titled(QStringLiteral("marking.jugador")),
                                                    QStringLiteral("markingPlayerPickerWindow"));
    window->setContent(makeContent(MarkingWindowContentKind::playerPicker,
                                   contentContext(session, viewModel, store), window));
    window->setFrame(centredFrame(
        {920, 640}, mainVisibleFrame().value_or(StoredWindowFrame::fallbackVisibleFrame())));
    QPointer<MarkingMultiWindowManager> self(this);
    QPointer<MarkingWorkspaceSession> weak(&session);
    m_playerPickerWindowDelegate = std::make_unique<ToolWindowDelegate>([self, weak](QWidget*) {
        if (weak)
            weak->setPlayerPickerContext(std::nullopt);
        if (self)
            self->clearPlayerPickerWindow();
    });
    window->setDelegate(m_playerPickerWindowDelegate.get());
    m_playerPickerWindow = window;
    const bool wasPlaying = playerPlays(store);
    window->makeKeyAndOrderFront();
    session.resumeAfterPicker(wasPlaying, store);
}

void MarkingMultiWindowManager::clearPlayerPickerWindow()
{
    MarkingWorkspaceWindow* window = m_playerPickerWindow;
    if (window)
        window->setDelegate(nullptr);
    m_playerPickerWindow = nullptr;
    dropDelegate(m_playerPickerWindowDelegate);
    dropWindow(window);
}

void MarkingMultiWindowManager::closePlayerPickerWindow()
{
    if (m_playerPickerWindow)
        m_playerPickerWindow->close();
}
