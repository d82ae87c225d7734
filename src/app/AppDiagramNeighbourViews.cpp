#include "app/AppDiagramNeighbourViews.h"

#include "playbook/PlaybookImportConflictsSheet.h"

#include <map>
#include <memory>

ModalSheet* AppDiagramNeighbourViews::makeImportConflictsSheet(
    const PlaybookImportSession& session, std::function<void()> onLibraryChanged,
    std::function<void(std::optional<QUuid>)> onFinished, QWidget* parent)
{
    return new PlaybookImportConflictsSheet(m_store, session, std::move(onLibraryChanged),
                                            std::move(onFinished), parent);
}

DiagramModeNeighbourViews& appDiagramNeighbourViews(PersistenceManager& store)
{
    static std::map<PersistenceManager*, std::unique_ptr<AppDiagramNeighbourViews>> views;
    auto& entry = views[&store];
    if (!entry)
        entry = std::make_unique<AppDiagramNeighbourViews>(store);
    return *entry;
}
