#include "marking/MarkingMultiWindowManager.h"

#include "buttonpanel/ButtonPanelEditFrame.h"
#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "marking/MarkingWindowContentFactory.h"
#include "marking/MarkingWorkspaceGeometry.h"
#include "marking/MarkingWorkspaceSession.h"
#include "marking/MarkingWorkspaceWindow.h"
#include "state/AppState.h"
#include "ui/StoredWindowFrame.h"

#include <QTimer>

using G = MarkingWorkspaceGeometry;

namespace {

// The edit window's close handling.
class ButtonPanelEditWindowDelegate final : public MarkingWorkspaceWindowDelegate {
public:
    ButtonPanelEditWindowDelegate(MarkingWorkspaceSession& session,
                                  std::weak_ptr<ButtonPanelLayoutModel> layoutModel,
                                  std::function<void(QWidget*)> onClose)
        : m_session(&session), m_layoutModel(std::move(layoutModel)), m_onClose(std::move(onClose))
    {
    }
    void windowWillClose(QWidget* window) override
    {
        const QPointer<MarkingWorkspaceSession> session = m_session;
        const std::shared_ptr<ButtonPanelLayoutModel> model = m_layoutModel.lock();
        const auto onClose = m_onClose; // the handling drops this delegate
        onClose(window);
        if (session)
            session->setIsButtonPanelEditingMode(false);
        if (model)
            model->setEditingMode(false);
    }

private:
    QPointer<MarkingWorkspaceSession> m_session;
    std::weak_ptr<ButtonPanelLayoutModel> m_layoutModel;
    std::function<void(QWidget*)> m_onClose;
};

} // namespace

QWidget* MarkingMultiWindowManager::buttonPanelEditWindow() const
{
    return m_buttonPanelEditWindow;
}

QRectF
MarkingMultiWindowManager::loadButtonPanelEditFrame(const QRectF& visible,
                                                    const std::optional<QRectF>& anchor) const
{
    if (const std::optional<QRectF> stored = storedButtonPanelEditFrame(m_defaults))
        return G::clampButtonPanelEditFrame(*stored, visible);
    return G::defaultButtonPanelEditFrame(visible, anchor);
}

void MarkingMultiWindowManager::saveButtonPanelEditWindowFrame(const QWidget* window)
{
    if (window)
        saveButtonPanelEditFrame(m_defaults, StoredWindowFrame::frameOf(window));
}

void MarkingMultiWindowManager::showButtonPanelEditWindow()
{
    if (!m_activeSession || !m_activeAppState || !m_activeViewModel ||
        !m_activeSession->buttonPanelLayoutModel)
        return;
    MarkingWorkspaceSession& session = *m_activeSession;
    if (m_buttonPanelEditWindow) {
        ensureMinimumEditWindowSize(m_buttonPanelEditWindow);
        m_buttonPanelEditWindow->makeKeyAndOrderFront();
        keepButtonPanelEditWindowInFront();
        return;
    }
    MarkingWindowContentContext context =
        contentContext(session, *m_activeViewModel, *m_activeAppState);
    QPointer<MarkingWorkspaceSession> weak(&session);
    context.dismiss = [weak] {
        if (weak)
            weak->exitButtonPanelEditing();
    };
    MarkingWorkspaceWindow* window =
        makeToolWindow(titled(QStringLiteral("marking.editar.botonera")),
                       QStringLiteral("markingButtonPanelEditWindow"));
    window->setFrameMinimumSize(G::editWindowMinimumSize);
    window->setFrameMaximumSize(G::editWindowMaximumSize);
    window->setContent(makeContent(MarkingWindowContentKind::buttonPanelEdit, context, window));

    MarkingWorkspaceWindow* panel = m_windows.value(MarkingAuxiliaryWindowKind::buttonPanel);
    std::optional<QRectF> anchor;
    if (panel)
        anchor = panel->frame();
    else if (m_mainViewer)
        anchor = StoredWindowFrame::frameOf(m_mainViewer);
    const QWidget* screenWindow = panel ? static_cast<QWidget*>(panel) : m_mainViewer.data();
    const QRectF visible = (screenWindow ? visibleFrameOf(screenWindow) : mainVisibleFrame())
                               .value_or(StoredWindowFrame::fallbackVisibleFrame());
    window->setFrame(loadButtonPanelEditFrame(visible, anchor));
    ensureMinimumEditWindowSize(window);

    QPointer<MarkingMultiWindowManager> self(this);
    m_buttonPanelEditWindowDelegate = std::make_unique<ButtonPanelEditWindowDelegate>(
        session, session.buttonPanelLayoutModel, [self](QWidget* closing) {
            if (self)
                self->buttonPanelEditWindowWillClose(closing);
        });
    window->setDelegate(m_buttonPanelEditWindowDelegate.get());
    m_buttonPanelEditWindow = window;
    window->makeKeyAndOrderFront();
    if (panel)
        panel->orderFront();
    keepButtonPanelEditWindowInFront();
}

void MarkingMultiWindowManager::buttonPanelEditWindowWillClose(QWidget* window)
{
    saveButtonPanelEditWindowFrame(window);
    clearButtonPanelEditWindow();
}

void MarkingMultiWindowManager::clearButtonPanelEditWindow()
{
    MarkingWorkspaceWindow* window = m_buttonPanelEditWindow;
    if (window)
        window->setDelegate(nullptr);
    m_buttonPanelEditWindow = nullptr;
    if (MarkingWorkspaceWindowDelegate* dropped = m_buttonPanelEditWindowDelegate.release())
        QTimer::singleShot(0, [dropped] { delete dropped; });
    dropWindow(window);
}

void MarkingMultiWindowManager::closeButtonPanelEditWindow()
{
    if (m_buttonPanelEditWindow)
        m_buttonPanelEditWindow->close();
}

void MarkingMultiWindowManager::ensureMinimumEditWindowSize(QWidget* window)
{
    if (!window)
        return;
    const QRectF current = StoredWindowFrame::frameOf(window);
    const std::optional<QRectF> repaired =
        G::minimumEditWindowFrame(current, visibleFrameOf(window));
    if (repaired)
        StoredWindowFrame::setFrame(window, *repaired);
}

void MarkingMultiWindowManager::keepButtonPanelEditWindowInFront()
{
    if (m_activeSession && m_activeSession->isButtonPanelEditingMode() && m_buttonPanelEditWindow &&
        m_buttonPanelEditWindow->isVisible())
        m_buttonPanelEditWindow->orderFront();
}

void MarkingMultiWindowManager::applyButtonPanelPlacement()
{
    if (!m_activeSession || !m_activeAppState || !m_activeViewModel)
        return;
    const auto& model = m_activeSession->buttonPanelLayoutModel;
    const bool editing =
        m_activeSession->isButtonPanelEditingMode() || (model && model->editingMode());
    if (!editing || !model)
        return;
    m_editRefreshStore = m_activeAppState;
    m_editRefreshViewModel = m_activeViewModel;
    m_editRefreshTimer.start();
}

void MarkingMultiWindowManager::refreshButtonPanelEditWindow(AppState& store,
                                                             MarkingViewModel& viewModel)
{
    if (!m_activeSession || !m_activeSession->buttonPanelLayoutModel)
        return;
    MarkingWorkspaceSession& session = *m_activeSession;
    if (!m_buttonPanelEditWindow) {
        if (session.buttonPanelLayoutModel->editingMode())
            showButtonPanelEditWindow();
        return;
    }
    MarkingWindowContentContext context = contentContext(session, viewModel, store);
    QPointer<MarkingWorkspaceSession> weak(&session);
    context.dismiss = [weak] {
        if (weak)
            weak->exitButtonPanelEditing();
    };
    m_buttonPanelEditWindow->setContent(
        makeContent(MarkingWindowContentKind::buttonPanelEdit, context, m_buttonPanelEditWindow));
    m_buttonPanelEditWindow->setWindowTitle(titled(QStringLiteral("marking.editar.botonera")));
    ensureMinimumEditWindowSize(m_buttonPanelEditWindow);
    keepButtonPanelEditWindowInFront();
}
