#include "app/AppRoughCut.h"

#include "court/assistant/CourtEnvironmentV11SetupView.h"
#include "court/assistant/RoughCutMarkingHost.h"
#include "court/regions/CourtEnvironmentROIEditorView.h"
#include "marking/MarkingViewModel.h"
#include "marking/MarkingWorkspaceSession.h"
#include "state/AppState.h"

#include <QPointer>

namespace {

// The assistant's view of the marking session. It lives as long as the assistant or a run
// that outlives it, and does nothing once the session is gone.
class SessionRoughCutHost final : public RoughCutMarkingHost {
public:
    explicit SessionRoughCutHost(const MarkingWindowContentContext& context)
        : m_session(&context.session), m_viewModel(&context.viewModel), m_store(&context.store),
          m_dismiss(context.dismiss)
    {
        MarkingWorkspaceSession* session = &context.session;
        connect(session, &MarkingWorkspaceSession::videoDisplayAspectRatioChanged, this,
                &RoughCutMarkingHost::videoDisplayAspectRatioChanged);
        connect(session, &MarkingWorkspaceSession::showIARoughCutNextStepChanged, this,
                &RoughCutMarkingHost::showNextStepChanged);
        connect(session, &MarkingWorkspaceSession::iaRoughCutGeneratedClipCountChanged, this,
                &RoughCutMarkingHost::generatedClipCountChanged);
    }

    double videoDisplayAspectRatio() const override
    {
        return m_session ? m_session->videoDisplayAspectRatio() : 16.0 / 9.0;
    }
    bool showNextStep() const override { return m_session && m_session->showIARoughCutNextStep(); }
    void setShowNextStep(bool show) override
    {
        if (m_session)
            m_session->setShowIARoughCutNextStep(show);
    }
    int generatedClipCount() const override
    {
        return m_session ? m_session->iaRoughCutGeneratedClipCount() : 0;
    }
    void setGeneratedClipCount(int count) override
    {
        if (m_session)
            m_session->setIaRoughCutGeneratedClipCount(count);
    }
    void beginClipTagging() override
    {
        if (m_session && m_viewModel && m_store)
            m_session->beginIAClipTagging(*m_viewModel, *m_store);
    }
    void closeAssistantWindow() override
    {
        if (m_dismiss)
            m_dismiss();
    }

private:
    QPointer<MarkingWorkspaceSession> m_session;
    QPointer<MarkingViewModel> m_viewModel;
    QPointer<AppState> m_store;
    std::function<void()> m_dismiss;
};

} // namespace

QWidget* AppRoughCutContentFactory::makeContent(MarkingWindowContentKind kind,
                                                const MarkingWindowContentContext& context,
                                                QWidget* parent)
{
    if (kind != MarkingWindowContentKind::iaEnvironment)
        return m_others ? m_others->makeContent(kind, context, parent) : nullptr;
    return new CourtEnvironmentV11SetupView(context.store,
                                            std::make_shared<SessionRoughCutHost>(context),
                                            m_notifications, context.dismiss, parent);
}

bool AppRoughCutContentFactory::makesContent(MarkingWindowContentKind kind) const
{
    return kind == MarkingWindowContentKind::iaEnvironment ||
           (m_others && m_others->makesContent(kind));
}

void AppRoughCutContentFactory::ensureButtonPanelLayoutModel(MarkingWorkspaceSession& session,
                                                             AppState& store)
{
    if (m_others)
        m_others->ensureButtonPanelLayoutModel(session, store);
}

MarkingOverlayTextPainter* AppRoughCutContentFactory::overlayTextPainter()
{
    return m_others ? m_others->overlayTextPainter() : nullptr;
}

QWidget* AppCourtZoneEditorFactory::makeZoneEditor(const MarkingZoneEditorArguments& arguments,
                                                   QWidget* parent)
{
    CourtRegionEditorInputs inputs;
    inputs.paintStrokes = arguments.paintStrokes;
    inputs.setPaintStrokes = arguments.setPaintStrokes;
    inputs.safeRegions = arguments.safeRegions;
    inputs.setSafeRegions = arguments.setSafeRegions;
    inputs.player = arguments.player;
    inputs.aspectRatio = arguments.aspectRatio;
    inputs.embeddedInAssistant = arguments.embeddedInAssistant;
    inputs.onClose = arguments.onClose;
    inputs.onFinish = arguments.onFinish;
    return new CourtEnvironmentROIEditorView(std::move(inputs), parent);
}
