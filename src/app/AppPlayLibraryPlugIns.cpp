#include "app/AppPlayLibraryPlugIns.h"

#include "diagram/catalog/PlayLibraryCatalogViewFactory.h"
#include "diagram/mode/DiagramModeStandInSheets.h"
#include "playbook/PlayLibraryNeighbourViews.h"
#include "playbook/PlayLibrarySheets.h"
#include "playbook/PlayLibrarySidebarView.h"

#include <memory>

void installPlayLibraryPlugIns()
{
    PlayDiagramLibrarySidebarFactory::setShared(std::make_shared<PlayLibrarySidebarViewFactory>());
    PlayLibraryMetadataViewFactory::setShared(
        std::make_shared<PlayLibraryViewFactory>(std::make_shared<PlayLibraryCatalogViewFactory>()));
}

struct AppDiagramNeighbourViews::Views {
    explicit Views(PersistenceManager& store) : standIns(store), library(store, standIns) {}
    DiagramModeStandInViews standIns;
    PlayLibraryNeighbourViews library;
};

AppDiagramNeighbourViews::AppDiagramNeighbourViews(PersistenceManager& store)
    : m_views(std::make_unique<Views>(store))
{
}

AppDiagramNeighbourViews::~AppDiagramNeighbourViews() = default;

DiagramModeNeighbourViews& AppDiagramNeighbourViews::views()
{
    return m_views->library;
}
