#include "app/AppPlayLibraryPlugIns.h"

#include "playbook/PlayLibraryNeighbourViews.h"
#include "playbook/PlayLibrarySheets.h"

#include <memory>

void installPlayLibraryPlugIns()
{
    PlayLibraryMetadataViewFactory::setShared(std::make_shared<PlayLibraryViewFactory>());
}

struct AppDiagramNeighbourViews::Views {
    explicit Views(PersistenceManager& store) : library(store) {}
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
