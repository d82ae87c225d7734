#include "marking/MarkingLibraryWindowContents.h"

#include "marking/MarkingButtonPanelDesignWindowView.h"
#include "marking/MarkingWorkspaceSession.h"

QWidget* makeLibraryPickerWindowContent(MarkingWindowContentKind kind,
                                        const MarkingWindowContentContext& context,
                                        const MarkingPickerServices& services, QWidget* parent)
{
    switch (kind) {
    case MarkingWindowContentKind::systemPicker:
        return new MarkingSystemPickerWindowRoot(context.session, context.viewModel, context.store,
                                                 services, parent);
    case MarkingWindowContentKind::playerPicker:
        return new MarkingPlayerPickerWindowRoot(context.session, context.viewModel, context.store,
                                                 services, parent);
    case MarkingWindowContentKind::buttonPanelEdit:
        if (!context.session.buttonPanelLayoutModel)
            return nullptr;
        return new MarkingButtonPanelDesignWindowView(*context.session.buttonPanelLayoutModel,
                                                      context.session, context.store,
                                                      context.viewModel, context.dismiss, parent);
    default:
        return nullptr;
    }
}
