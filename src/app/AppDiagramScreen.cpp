#include "app/AppDiagramScreen.h"

#include "app/FileManagerRevealer.h"
#include "app/StandInScreens.h"
#include "diagram/mode/DiagramModeOperations.h"
#include "diagram/mode/DiagramModeStandInSheets.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "playbook/PlaybookOutlineView.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "storage/PersistenceManager.h"

namespace {

// The playbook views that are built; the rest stay the diagram folder's stand-ins.
class AppDiagramNeighbourViews final : public DiagramModeStandInViews {
public:
    explicit AppDiagramNeighbourViews(PersistenceManager& store)
        : DiagramModeStandInViews(store), m_store(store)
    {
    }

    DiagramModeRefreshableView* makeOrganizeView(const DiagramOrganizeViewInputs& inputs,
                                                 QWidget* parent) override
    {
        PersistenceManager* store = &m_store;
        const PlaybookPlaySearch search = [store](const QUuid& playId) -> std::optional<Play> {
            if (auto found = store->findPlaybookContainingPlay(playId))
                return found->second;
            return std::nullopt;
        };
        return new PlayDiagramOrganizeView(inputs, search, parent);
    }

private:
    PersistenceManager& m_store;
};

DiagramModeOperationsFactory& operationsFactory()
{
    static DiagramModeOperationsFactory factory =
        [](DiagramModeHost& host) -> std::unique_ptr<DiagramModeOperationsApi> {
        static FileManagerRevealer revealer;
        auto* views = new AppDiagramNeighbourViews(host.persistence());
        DiagramModeOperationsServices services;
        services.store = &host.persistence();
        services.revealer = &revealer;
        services.views = views;
        auto operations = std::make_unique<DiagramModeOperations>(host, services);
        QObject::connect(operations.get(), &QObject::destroyed, [views] { delete views; });
        return operations;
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
