#include "marking/MarkingPanelContentFactory.h"

#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "marking/MarkingActionPanel.h"
#include "marking/MarkingButtonPanel.h"
#include "marking/MarkingCourtShotChartPanel.h"
#include "marking/MarkingGraphicTimelinePanel.h"
#include "marking/MarkingTrimEditorModal.h"
#include "marking/MarkingWorkspaceSession.h"

MarkingPanelContentFactory::MarkingPanelContentFactory(Services services)
    : m_services(std::move(services))
{
}

bool MarkingPanelContentFactory::makesContent(MarkingWindowContentKind kind) const
{
    switch (kind) {
    case MarkingWindowContentKind::buttonPanel:
    case MarkingWindowContentKind::viewerButtonPanel:
    case MarkingWindowContentKind::actionFeed:
    case MarkingWindowContentKind::graphicTimeline:
    case MarkingWindowContentKind::courtShotChart:
    case MarkingWindowContentKind::trimEditor:
        return true;
    default:
        break;
    }
    return m_services.others && m_services.others->makesContent(kind);
}

void MarkingPanelContentFactory::ensureButtonPanelLayoutModel(MarkingWorkspaceSession& session,
                                                              AppState& store)
{
    if (session.buttonPanelLayoutModel)
        return;
    if (!m_services.persistence) {
        if (m_services.others)
            m_services.others->ensureButtonPanelLayoutModel(session, store);
        return;
    }
    session.buttonPanelLayoutModel = std::make_shared<ButtonPanelLayoutModel>(
        *m_services.persistence, false, QStringLiteral("default"));
}

MarkingOverlayTextPainter* MarkingPanelContentFactory::overlayTextPainter()
{
    return m_services.others ? m_services.others->overlayTextPainter() : nullptr;
}

QWidget* MarkingPanelContentFactory::makeContent(MarkingWindowContentKind kind,
                                                 const MarkingWindowContentContext& context,
                                                 QWidget* parent)
{
    MarkingWorkspaceSession& session = context.session;
    const auto buttonPanel = [&](MarkingButtonPanelPlacement placement) -> QWidget* {
        ensureButtonPanelLayoutModel(session, context.store);
        ButtonPanelLayoutModel* model = session.buttonPanelLayoutModel.get();
        if (!model)
            return nullptr;
        MarkingButtonPanel::Inputs inputs;
        inputs.placement = placement;
        inputs.pickerFooter = m_services.pickerFooter;
        return new MarkingButtonPanel(session, context.viewModel, context.store, *model, inputs,
                                      parent);
    };
    switch (kind) {
    case MarkingWindowContentKind::buttonPanel:
        return buttonPanel(MarkingButtonPanelPlacement::auxiliaryWindow);
    case MarkingWindowContentKind::viewerButtonPanel:
        return buttonPanel(MarkingButtonPanelPlacement::viewerOverlay);
    case MarkingWindowContentKind::actionFeed:
        return new MarkingActionPanel(session, context.viewModel, context.store,
                                      m_services.clipsExport, parent);
    case MarkingWindowContentKind::graphicTimeline:
        return new MarkingGraphicTimelinePanel(session, context.store, parent);
    case MarkingWindowContentKind::courtShotChart:
        return new MarkingCourtShotChartPanel(session, context.viewModel, context.store, parent);
    case MarkingWindowContentKind::trimEditor: {
        MarkingTrimEditorModal::Inputs inputs;
        inputs.playerFactory = m_services.playerFactory;
        inputs.isPresented = context.isPresented;
        inputs.setPresented = context.setPresented;
        inputs.resolveSystem = m_services.resolveSystem;
        return new MarkingTrimEditorModal(session, context.viewModel, context.store, inputs,
                                          parent);
    }
    default:
        break;
    }
    return m_services.others ? m_services.others->makeContent(kind, context, parent) : nullptr;
}
