#include "projection/ProjectionClipList.h"

#include "export/ProductionItemEffectiveRange.h"
#include "export/ProductionItemTitles.h"
#include "platform/Localization.h"
#include "ui/NameOrdering.h"

#include <algorithm>
#include <numeric>

ProjectionMarkIndex::ProjectionMarkIndex(const QList<Mark>& marks) : m_marks(marks)
{
    m_positions.reserve(marks.size());
    for (qsizetype i = 0; i < m_marks.size(); ++i)
        m_positions.insert(m_marks[i].id, m_positions.value(m_marks[i].id, i));
}

const Mark* ProjectionMarkIndex::find(const QUuid& id) const
{
    const auto found = m_positions.constFind(id);
    return found == m_positions.constEnd() ? nullptr : &m_marks[*found];
}

std::optional<Mark> ProjectionMarkIndex::markFor(const ProductionItem& item) const
{
    if (!item.markId)
        return std::nullopt;
    if (const Mark* mark = find(*item.markId))
        return *mark;
    return std::nullopt;
}

namespace {

const ProductionItem* rowWithId(const QList<ProductionItem>& tableItems, const QUuid& id)
{
    const auto row = std::find_if(tableItems.begin(), tableItems.end(),
                                  [&](const ProductionItem& item) { return item.id == id; });
    return row == tableItems.end() ? nullptr : &*row;
}

} // namespace

namespace ProjectionClipList {

QList<ProductionList> availableLists(const ProjectionListSelection& selection)
{
    if (selection.productionLists && *selection.productionLists
        && !(*selection.productionLists)->isEmpty())
        return **selection.productionLists;
    if (selection.pickedProductionLists && !selection.pickedProductionLists->isEmpty())
        return *selection.pickedProductionLists;
    if (const auto list = currentList(selection))
        return {*list};
    return {};
}

std::optional<ProductionList> currentList(const ProjectionListSelection& selection)
{
    if (selection.productionList && *selection.productionList)
        return *selection.productionList;
    if (selection.selectedList && *selection.selectedList)
        return *selection.selectedList;
    return std::nullopt;
}

QList<ProductionItem> filteredItems(const ProjectionListSelection& selection,
                                    const ProjectionMarkIndex& marks,
                                    const QList<Category>& categories)
{
    const std::optional<ProductionList> current = currentList(selection);
    QList<ProductionItem> items;
    if (!selection.selectedLists || selection.selectedLists->isEmpty()) {
        if (current)
            items = current->items;
    } else {
        QSet<QUuid> taken;
        for (const ProductionList& list : availableLists(selection)) {
            if (!selection.selectedLists->contains(list.id))
                continue;
            for (const ProductionItem& item : list.items) {
                if (taken.contains(item.id))
                    continue;
                taken.insert(item.id);
                items.append(item);
            }
        }
    }
    sortItems(items, selection.sortOrder, marks, categories);
    return items;
}

QList<ProductionItem> visibleItems(const QList<ProductionItem>& filtered)
{
    QList<ProductionItem> visible;
    for (const ProductionItem& item : filtered)
        if (!item.isHiddenInProjection)
            visible.append(item);
    return visible;
}

std::optional<int> nearestVisibleIndex(const QList<ProductionItem>& filtered, int index)
{
    if (index < 0 || index >= filtered.size())
        return std::nullopt;
    for (int i = index; i < filtered.size(); ++i)
        if (!filtered[i].isHiddenInProjection)
            return i;
    for (int i = index - 1; i >= 0; --i)
        if (!filtered[i].isHiddenInProjection)
            return i;
    return std::nullopt;
}

int effectiveCurrentIndex(const QList<ProductionItem>& filtered,
                          const std::optional<QUuid>& currentClipItemId, int currentClipIndex)
{
    if (filtered.isEmpty())
        return 0;
    if (currentClipItemId)
        for (qsizetype i = 0; i < filtered.size(); ++i)
            if (filtered[i].id == *currentClipItemId)
                return int(i);
    return std::min(currentClipIndex, int(filtered.size()) - 1);
}

namespace {
QString noCategoryTitle()
{
    return localizedAppString(QStringLiteral("production.sin.categoria"));
}
} // namespace

QString clipDisplayTitle(const ProductionItem& item, const ProjectionMarkIndex& marks,
                         const QList<Category>& categories)
{
    return productionItemDisplayTitle(item, marks.markFor(item), categories, noCategoryTitle());
}

void sortItems(QList<ProductionItem>& items, SortOrder order, const ProjectionMarkIndex& marks,
               const QList<Category>& categories)
{
    if (order == SortOrder::production || items.size() < 2)
        return;
    // Keys once per item, not once per comparison.
    struct Key {
        qint64 startMs = 0;
        QString title;
        QList<uint> scalars;
    };
    QList<Key> keys;
    keys.reserve(items.size());
    const QString noCategory = noCategoryTitle(); // looked up once, not once per item
    for (const ProductionItem& item : items) {
        Key key;
        const std::optional<Mark> mark = marks.markFor(item);
        key.startMs = productionItemEffectiveStartMs(item, mark);
        if (order != SortOrder::time) {
            key.title = productionItemDisplayTitle(item, mark, categories, noCategory);
            if (order == SortOrder::category)
                key.scalars = key.title.normalized(QString::NormalizationForm_C).toUcs4();
        }
        keys.append(std::move(key));
    }
    QList<qsizetype> positions(items.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(), [&](qsizetype a, qsizetype b) {
        const Key& ka = keys[a];
        const Key& kb = keys[b];
        switch (order) {
        case SortOrder::time:
            return ka.startMs < kb.startMs;
        case SortOrder::category:
            if (ka.scalars != kb.scalars)
                return ka.scalars < kb.scalars;
            return ka.startMs < kb.startMs;
        case SortOrder::alphabetical:
            return localizedStandardCompare(ka.title, kb.title) < 0;
        case SortOrder::production:
            break;
        }
        return false;
    });
    QList<ProductionItem> sorted;
    sorted.reserve(items.size());
    for (const qsizetype position : positions)
        sorted.append(std::move(items[position]));
    items = std::move(sorted);
}

QSet<QUuid> reconciledSelectedLists(const ProjectionListSelection& selection)
{
    const QList<ProductionList> offered = availableLists(selection);
    QSet<QUuid> offeredIds;
    for (const ProductionList& list : offered)
        offeredIds.insert(list.id);
    QSet<QUuid> kept;
    if (selection.selectedLists)
        for (const QUuid& id : *selection.selectedLists)
            if (offeredIds.contains(id))
                kept.insert(id);
    if (!kept.isEmpty())
        return kept;
    if (const auto list = currentList(selection))
        return {list->id};
    if (!offered.isEmpty())
        return {offered.first().id};
    return {};
}

bool allActionClipsHidden(const QSet<QUuid>& actionIds, const QList<ProductionItem>& tableItems)
{
    if (actionIds.isEmpty())
        return false;
    return std::all_of(actionIds.begin(), actionIds.end(), [&](const QUuid& id) {
        const ProductionItem* row = rowWithId(tableItems, id);
        return row && row->isHiddenInProjection;
    });
}

bool allAreRows(const QSet<QUuid>& ids, const QList<ProductionItem>& tableItems)
{
    return std::all_of(ids.begin(), ids.end(),
                       [&](const QUuid& id) { return rowWithId(tableItems, id) != nullptr; });
}

} // namespace ProjectionClipList
