#pragma once

#include "diagram/mode/DiagramModeStandInSheets.h"

class PersistenceManager;

// The sheets and views that the diagram screen's operations show: the playbook folder's where
// it has them, the diagram folder's plain stand-ins for the rest.
class AppDiagramNeighbourViews final : public DiagramModeStandInViews {
public:
    explicit AppDiagramNeighbourViews(PersistenceManager& store)
        : DiagramModeStandInViews(store), m_store(store)
    {
    }

    ModalSheet* makeImportConflictsSheet(const PlaybookImportSession& session,
                                         std::function<void()> onLibraryChanged,
                                         std::function<void(std::optional<QUuid>)> onFinished,
                                         QWidget* parent) override;

private:
    PersistenceManager& m_store;
};

// The views of one store, made at its first use and kept for the run.
DiagramModeNeighbourViews& appDiagramNeighbourViews(PersistenceManager& store);
