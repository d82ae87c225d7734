#pragma once

#include "diagram/mode/DiagramModeStandInSheets.h"

class PersistenceManager;

// The playbook folder's views that stand behind the library's: the organiser and the import's
// conflicts sheet; the diagram folder's plain stand-ins for the rest.
class AppBuiltPlaybookViews final : public DiagramModeStandInViews {
public:
    explicit AppBuiltPlaybookViews(PersistenceManager& store)
        : DiagramModeStandInViews(store), m_store(store)
    {
    }

    DiagramModeRefreshableView* makeOrganizeView(const DiagramOrganizeViewInputs& inputs,
                                                 QWidget* parent) override;
    ModalSheet* makeImportConflictsSheet(const PlaybookImportSession& session,
                                         std::function<void()> onLibraryChanged,
                                         std::function<void(std::optional<QUuid>)> onFinished,
                                         QWidget* parent) override;

private:
    PersistenceManager& m_store;
};
