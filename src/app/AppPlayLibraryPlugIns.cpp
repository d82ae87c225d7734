#include "app/AppPlayLibraryPlugIns.h"

#include "diagram/catalog/PlayLibraryCatalogViewFactory.h"
#include "diagram/mode/DiagramModeStandInSheets.h"
#include "playbook/PlayLibraryNeighbourViews.h"
#include "playbook/PlaybookOutlineView.h"
#include "playbook/PlayLibrarySheets.h"
#include "playbook/PlayLibrarySidebarView.h"

#include <memory>

void installPlayLibraryPlugIns()
{
    PlayDiagramLibrarySidebarFactory::setShared(std::make_shared<PlayLibrarySidebarViewFactory>());
    PlayLibraryMetadataViewFactory::setShared(
        std::make_shared<PlayLibraryViewFactory>(std::make_shared<PlayLibraryCatalogViewFactory>()));
}

namespace {

// The playbook views that are built over the diagram folder's stand-ins; the library's views
// come in front of these.
class BuiltPlaybookViews final : public DiagramModeStandInViews {
public:
    explicit BuiltPlaybookViews(PersistenceManager& store)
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

} // namespace

struct AppDiagramNeighbourViews::Views {
    explicit Views(PersistenceManager& store) : standIns(store), library(store, standIns) {}
    BuiltPlaybookViews standIns;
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
