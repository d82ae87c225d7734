#pragma once

#include "model/Mark.h"
#include "model/ProductionItem.h"
#include "projection/ProjectionTypes.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>

#include <optional>

// The marks of the projection looked up by id: the first mark with an id wins.
class ProjectionMarkIndex {
public:
    ProjectionMarkIndex() = default;
    explicit ProjectionMarkIndex(const QList<Mark>& marks);

    std::optional<Mark> markFor(const ProductionItem& item) const;
    const Mark* find(const QUuid& id) const;

private:
    QList<Mark> m_marks;
    QHash<QUuid, qsizetype> m_positions;
};

// Which lists the projection offers and how their items become the projected sequence. Pure.
struct ProjectionListSelection {
    const std::optional<ProductionList>* productionList = nullptr;
    const std::optional<QList<ProductionList>>* productionLists = nullptr;
    const QList<ProductionList>* pickedProductionLists = nullptr; // manual lists of the pick
    const std::optional<ProductionList>* selectedList = nullptr;
    const QSet<QUuid>* selectedLists = nullptr;
    SortOrder sortOrder = SortOrder::production;
};

namespace ProjectionClipList {

QList<ProductionList> availableLists(const ProjectionListSelection& selection);
// The handed-in list, else the picked one.
std::optional<ProductionList> currentList(const ProjectionListSelection& selection);
// The merged, deduplicated and sorted items; hidden items included.
QList<ProductionItem> filteredItems(const ProjectionListSelection& selection,
                                    const ProjectionMarkIndex& marks,
                                    const QList<Category>& categories);
QList<ProductionItem> visibleItems(const QList<ProductionItem>& filtered);
// The index itself when that item is shown, else the nearest shown item after it, else before
// it; none when every item is hidden (or the index is out of range).
std::optional<int> nearestVisibleIndex(const QList<ProductionItem>& filtered, int index);
int effectiveCurrentIndex(const QList<ProductionItem>& filtered,
                          const std::optional<QUuid>& currentClipItemId, int currentClipIndex);
QString clipDisplayTitle(const ProductionItem& item, const ProjectionMarkIndex& marks,
                         const QList<Category>& categories);
// Sorts in place, stably.
void sortItems(QList<ProductionItem>& items, SortOrder order, const ProjectionMarkIndex& marks,
               const QList<Category>& categories);
// `selectedLists` without ids that no offered list has; when none remain, the current list or
// the first offered one.
QSet<QUuid> reconciledSelectedLists(const ProjectionListSelection& selection);
bool allActionClipsHidden(const QSet<QUuid>& actionIds, const QList<ProductionItem>& tableItems);
// Whether every id is a row of the table.
bool allAreRows(const QSet<QUuid>& ids, const QList<ProductionItem>& tableItems);

} // namespace ProjectionClipList
