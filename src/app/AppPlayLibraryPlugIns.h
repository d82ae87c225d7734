#pragma once

#include <QObject>

#include <memory>

class DiagramModeNeighbourViews;
class PersistenceManager;

// Gives the pickers of the button panel and the diagram screen the play library's own menu
// picker and sheets. Called once at start, before any picker is shown.
void installPlayLibraryPlugIns();

// The sheets and views the diagram screen's operations show over `store`: the playbook folder's.
// The operations own it as a child.
class AppDiagramNeighbourViews final : public QObject {
    Q_OBJECT
public:
    explicit AppDiagramNeighbourViews(PersistenceManager& store);
    ~AppDiagramNeighbourViews() override;

    DiagramModeNeighbourViews& views();

private:
    struct Views;
    std::unique_ptr<Views> m_views;
};
