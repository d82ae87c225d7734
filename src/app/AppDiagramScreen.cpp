#include "app/AppDiagramScreen.h"

#include "app/AppDiagramNeighbourViews.h"
#include "app/FileManagerRevealer.h"
#include "app/StandInScreens.h"
#include "diagram/mode/DiagramModeOperations.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "storage/PersistenceManager.h"

namespace {

DiagramModeOperationsFactory& operationsFactory()
{
    static DiagramModeOperationsFactory factory =
        [](DiagramModeHost& host) -> std::unique_ptr<DiagramModeOperationsApi> {
        static FileManagerRevealer revealer;
        DiagramModeOperationsServices services;
        services.store = &host.persistence();
        services.views = &appDiagramNeighbourViews(host.persistence());
        services.revealer = &revealer;
        return std::make_unique<DiagramModeOperations>(host, services);
    };
    return factory;
}

} // namespace

void setAppDiagramModeOperationsFactory(DiagramModeOperationsFactory factory)
{
    if (factory)
        operationsFactory() = std::move(factory);
}

const DiagramModeOperationsFactory& appDiagramModeOperationsFactory()
{
    return operationsFactory();
}

QWidget* StandInScreenFactory::makeDiagramScreen(AppState& store, std::function<void()> onBack,
                                                 QWidget* parent)
{
    DiagramModeControllerServices services;
    services.store = &store;
    services.persistence = &PersistenceManager::shared();
    services.metadataCatalog = &PlayLibraryMetadataCatalog::shared();
    services.defaults = &UserDefaults::standard();
    services.onBack = std::move(onBack);
    return new DiagramModeView(std::move(services), appDiagramModeOperationsFactory(), parent);
}
