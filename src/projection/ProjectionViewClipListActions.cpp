#include "projection/ProjectionViewController.h"

#include "state/AppState.h"

#include <algorithm>

void ProjectionViewController::takeFilteredRows()
{
    m_tableItems = filteredItems();
    // A check on an id that is no longer a row would still be hidden or shown by the toolbar.
    QSet<QUuid> rows;
    rows.reserve(m_tableItems.size());
    for (const ProductionItem& item : m_tableItems)
        rows.insert(item.id);
    m_checkedClipIds.intersect(rows);
}

void ProjectionViewController::editScreenLists(const std::function<void(ProductionList&)>& edit)
{
    if (m_selectedProduction)
        for (ProductionList& list : m_selectedProduction->manualLists)
            edit(list);
    if (m_selectedList)
        edit(*m_selectedList);
}

void ProjectionViewController::afterClipListEdit()
{
    invalidateFilter();
    takeFilteredRows();
    syncSelectionToCurrentClip();
    saveProjectionSession();
    react();
}

void ProjectionViewController::setFiltersExpanded(bool value)
{
    m_filtersExpanded = value;
    emit changed();
}

void ProjectionViewController::setListsExpanded(bool value)
{
    m_listsExpanded = value;
    emit changed();
}

void ProjectionViewController::selectListForProjection(const ProductionList& list,
                                                       const ProductionSnapshot& production)
{
    m_selectedList = list;
    m_selectedLists = {list.id};
    invalidateFilter();
    loadProductionData(production);
    filterSelectionChanged();
}

void ProjectionViewController::checkAllTableItems()
{
    QSet<QUuid> ids;
    for (const ProductionItem& item : m_tableItems)
        ids.insert(item.id);
    setCheckedClipIds(ids);
}

void ProjectionViewController::clearCheckedClips()
{
    setCheckedClipIds({});
}

void ProjectionViewController::repeatSelectClip(const QUuid& id)
{
    const auto row = std::find_if(m_tableItems.begin(), m_tableItems.end(),
                                  [&](const ProductionItem& item) { return item.id == id; });
    if (row != m_tableItems.end() && row->isHiddenInProjection)
        return;
    togglePlayPause();
}

namespace {

void renumber(QList<ProductionItem>& items)
{
    for (int i = 0; i < items.size(); ++i)
        items[i].position = i;
}

} // namespace

void ProjectionViewController::reorderClip(const QUuid& itemId, int newIndex)
{
    const std::optional<QUuid> listId = reorderableListId();
    if (!listId)
        return;
    if (listsAreHandedIn()) {
        m_services.store->listEditor().reorderProductionItem(*listId, itemId, newIndex);
        replaceHandedInListsFromStore();
    } else {
        editScreenLists([&](ProductionList& list) {
            if (list.id != *listId)
                return;
            sortProductionItemsByPosition(list.items);
            const auto at = std::find_if(list.items.begin(), list.items.end(),
                                         [&](const ProductionItem& item) { return item.id == itemId; });
            if (at == list.items.end())
                return;
            const ProductionItem moved = *at;
            list.items.erase(at);
            list.items.insert(std::clamp<qsizetype>(newIndex, 0, list.items.size()), moved);
            renumber(list.items);
        });
    }
    afterClipListEdit();
}

void ProjectionViewController::sortClips(const QUuid& listId, const QList<QUuid>& itemIds)
{
    if (listsAreHandedIn()) {
        m_services.store->listEditor().reorderProductionItems(listId, itemIds);
        replaceHandedInListsFromStore();
    } else {
        editScreenLists([&](ProductionList& list) {
            if (list.id != listId)
                return;
            sortProductionItemsByPosition(list.items);
            QList<ProductionItem> ordered;
            for (const QUuid& id : itemIds)
                for (const ProductionItem& item : list.items)
                    if (item.id == id && std::none_of(ordered.begin(), ordered.end(),
                                                      [&](const ProductionItem& o) { return o.id == id; }))
                        ordered.append(item);
            for (const ProductionItem& item : list.items)
                if (!itemIds.contains(item.id))
                    ordered.append(item);
            list.items = std::move(ordered);
            renumber(list.items);
        });
    }
    afterClipListEdit();
}

void ProjectionViewController::setClipsRowColor(const QSet<QUuid>& ids,
                                                const std::optional<QString>& hex)
{
    if (ids.isEmpty())
        return;
    if (listsAreHandedIn()) {
        m_services.store->listEditor().setProductionItemProjectionRowColor(ids, hex);
        replaceHandedInListsFromStore();
    } else {
        editScreenLists([&](ProductionList& list) {
            for (ProductionItem& item : list.items)
                if (ids.contains(item.id))
                    item.projectionRowColorHex = hex;
        });
    }
    afterClipListEdit();
}
