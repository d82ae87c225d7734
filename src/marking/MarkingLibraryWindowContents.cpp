#include "marking/MarkingLibraryWindowContents.h"

#include "buttonpanel/ButtonPanelPickerFooter.h"
#include "buttonpanel/SystemPlayLibrary.h"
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

QWidget* MarkingLibraryContentFactory::makeContent(MarkingWindowContentKind kind,
                                                   const MarkingWindowContentContext& context,
                                                   QWidget* parent)
{
    if (QWidget* content = makeLibraryPickerWindowContent(kind, context, m_services, parent))
        return content;
    return m_others ? m_others->makeContent(kind, context, parent) : nullptr;
}

bool MarkingLibraryContentFactory::makesContent(MarkingWindowContentKind kind) const
{
    switch (kind) {
    case MarkingWindowContentKind::systemPicker:
    case MarkingWindowContentKind::playerPicker:
    case MarkingWindowContentKind::buttonPanelEdit:
        return true;
    default:
        break;
    }
    return m_others && m_others->makesContent(kind);
}

void MarkingLibraryContentFactory::ensureButtonPanelLayoutModel(MarkingWorkspaceSession& session,
                                                                AppState& store)
{
    if (m_others)
        m_others->ensureButtonPanelLayoutModel(session, store);
}

MarkingOverlayTextPainter* MarkingLibraryContentFactory::overlayTextPainter()
{
    return m_others ? m_others->overlayTextPainter() : nullptr;
}

QWidget* MarkingLibraryPickerFooterProvider::makePickerFooter(
    ButtonPanelPickerSessionMemory& memory, std::function<void()> onOpenSystems,
    std::function<void()> onOpenPlayers, QWidget* parent)
{
    return new ButtonPanelPickerFooter(memory, std::move(onOpenSystems), std::move(onOpenPlayers),
                                       parent);
}

MarkingSystemPlayResolver makeLibrarySystemPlayResolver(PersistenceManager& store)
{
    PersistenceManager* persistence = &store;
    return [persistence](
               const QString& name,
               const DynamicButtonPalette& palette) -> std::optional<MarkingSystemPlayReference> {
        const auto found =
            resolveSystemPlayReference(*persistence, name, palette.systems, palette.lastTeamFilter);
        if (!found)
            return std::nullopt;
        return MarkingSystemPlayReference{found->first, found->second};
    };
}
