#include "app/AppDiagramScreen.h"

#include "app/AppPlayLibraryPlugIns.h"
#include "app/FileManagerRevealer.h"
#include "app/AppProductionScreen.h"
#include "diagram/mode/DiagramModeOperations.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "playbook/PlayDiagramExportRunner.h"
#include "playbook/PlayLibrarySidebarView.h"
#include "projection/PlayDiagramProjectionView.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "storage/PersistenceManager.h"

namespace {

// The desktop's file dialogs, deleted with their holder.
class OwnedFileDialogPanels final : public QObject, public DiagramFileDialogPanels {
public:
    explicit OwnedFileDialogPanels(QObject* holder) : QObject(holder) {}
};

DiagramModeOperationsFactory& operationsFactory()
{
    static DiagramModeOperationsFactory factory = [](DiagramModeHost& host) {
        return makeAppDiagramModeOperations(host);
    };
    return factory;
}

} // namespace

void setAppDiagramModeOperationsFactory(DiagramModeOperationsFactory factory)
{
    if (factory)
        operationsFactory() = std::move(factory);
}

std::unique_ptr<DiagramModeOperationsApi> makeAppDiagramModeOperations(DiagramModeHost& host,
                                                                       DiagramPackagePanels* panels)
{
    static FileManagerRevealer revealer;
    // Owned by the operations: they go with the screen, and the runner's running export with
    // them.
    auto* holder = new QObject;
    if (!panels)
        panels = new OwnedFileDialogPanels(holder);
    DiagramModeOperationsServices services;
    services.store = &host.persistence();
    services.revealer = &revealer;
    services.panels = panels;
    auto* views = new AppDiagramNeighbourViews(host.persistence());
    services.views = &views->views();
    auto* runner = new PlayDiagramExportRunner(*panels, host.persistence(), holder);
    services.exportEngine = runner;
    auto operations = std::make_unique<DiagramModeOperations>(host, services);
    views->setParent(operations.get());
    holder->setParent(operations.get());
    return operations;
}

const DiagramModeOperationsFactory& appDiagramModeOperationsFactory()
{
    return operationsFactory();
}

QWidget* AppScreenFactory::makeDiagramScreen(AppState& store, std::function<void()> onBack,
                                             QWidget* parent)
{
    DiagramModeControllerServices services;
    services.store = &store;
    services.persistence = &PersistenceManager::shared();
    services.metadataCatalog = &PlayLibraryMetadataCatalog::shared();
    services.defaults = &UserDefaults::standard();
    services.onBack = std::move(onBack);
    services.projection = &PlayDiagramProjectionWindowPresenter::shared();
    static PlayLibrarySidebarViewFactory librarySidebars;
    services.librarySidebars = &librarySidebars;
    return new DiagramModeView(std::move(services), appDiagramModeOperationsFactory(), parent);
}
