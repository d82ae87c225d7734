#pragma once

#include <QObject>

#include <memory>

class DiagramModeNeighbourViews;
class PersistenceManager;

// Puts the play library's own table and new-play sheet in place of the plain ones. Called once
// at start, before any diagram is shown.
void installPlayLibraryPlugIns();

// The sheets and views the diagram screen's operations show over `store`: the play library's
// own, the plain ones for what is not built yet. The operations own it as a child.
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
