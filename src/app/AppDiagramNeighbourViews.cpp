#include "app/AppDiagramNeighbourViews.h"

#include "playbook/PlaybookImportConflictsSheet.h"
#include "playbook/PlaybookOutlineView.h"
#include "storage/PersistenceManager.h"

DiagramModeRefreshableView*
AppBuiltPlaybookViews::makeOrganizeView(const DiagramOrganizeViewInputs& inputs, QWidget* parent)
{
    PersistenceManager* store = &m_store;
    const PlaybookPlaySearch search = [store](const QUuid& playId) -> std::optional<Play> {
        if (auto found = store->findPlaybookContainingPlay(playId))
            return found->second;
        return std::nullopt;
    };
    return new PlayDiagramOrganizeView(inputs, search, parent);
}

ModalSheet* AppBuiltPlaybookViews::makeImportConflictsSheet(
    const PlaybookImportSession& session, std::function<void()> onLibraryChanged,
    std::function<void(std::optional<QUuid>)> onFinished, QWidget* parent)
{
    return new PlaybookImportConflictsSheet(m_store, session, std::move(onLibraryChanged),
                                            std::move(onFinished), parent);
}
