#include "projection/ProjectionViewController.h"

#include "state/AppState.h"
#include "state/ProductionListEditor.h"

#include <QFileInfo>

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

bool ProjectionViewController::pickedProductionIsOpenInStore() const
{
    const std::optional<QUrl>& open = m_services.store->activeProductionFileURL();
    if (!open || !m_pickedProductionFile)
        return false;
    const QFileInfo openFile(open->toLocalFile());
    const QFileInfo picked(m_pickedProductionFile->toLocalFile());
    return openFile == picked
           || (!openFile.canonicalFilePath().isEmpty()
               && openFile.canonicalFilePath() == picked.canonicalFilePath());
}

// The store's open production is saved by the store, over whatever else wrote its file: an edit
// of it goes through the store. Any other picked production is written whole by the store's
// production save, whose failure comes back as the store's alert; its session stays as read.
void ProjectionViewController::savePickedProductionEdit(
    const std::function<void(ProductionListEditor&)>& storeEdit)
{
    if (!m_selectedProduction || !m_pickedProductionFile)
        return;
    AppState& store = *m_services.store;
    if (pickedProductionIsOpenInStore()) {
        storeEdit(store.listEditor());
        return;
    }
    ProductionSnapshot written = *m_selectedProduction;
    written.projectionSession = m_pickedFileSession;
    m_pickedProductionFile = store.writeProductionSnapshot(written, *m_pickedProductionFile);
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
        savePickedProductionEdit([&](ProductionListEditor& editor) {
            editor.reorderProductionItem(*listId, itemId, newIndex);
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
        savePickedProductionEdit([&](ProductionListEditor& editor) {
            editor.reorderProductionItems(listId, itemIds);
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
        savePickedProductionEdit([&](ProductionListEditor& editor) {
            editor.setProductionItemProjectionRowColor(ids, hex);
        });
    }
    afterClipListEdit();
}
