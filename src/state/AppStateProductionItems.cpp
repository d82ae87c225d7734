#include "state/ProductionListEditor.h"

#include "state/AppState.h"

#include "model/JsonCoding.h"
#include "state/AppStateLog.h"

#include <algorithm>

namespace {

qsizetype itemIndex(const ProductionList& list, const QUuid& itemId)
{
    for (qsizetype i = 0; i < list.items.size(); ++i) {
        if (list.items[i].id == itemId)
            return i;
    }
    return -1;
}

void numberFromZero(ProductionList& list)
{
    for (qsizetype i = 0; i < list.items.size(); ++i)
        list.items[i].position = i;
}

QList<QUuid> itemIdsOf(const ProductionList& list)
{
    QList<QUuid> ids;
    ids.reserve(list.items.size());
    for (const ProductionItem& item : list.items)
        ids.append(item.id);
    return ids;
}

} // namespace

bool ProductionListEditor::editManualListItem(const QUuid& listId, const QUuid& itemId,
                                              const std::function<bool(ProductionItem&)>& edit)
{
    const qsizetype index = m_state.manualListIndex(listId);
    if (index < 0)
        return false;
    ProductionList list = m_state.m_manualLists[index];
    const qsizetype item = itemIndex(list, itemId);
    if (item < 0)
        return false;
    if (edit(list.items[item]))
        m_state.replaceProductionList(list);
    return true;
}

void ProductionListEditor::editItemsAcrossManualLists(
    const QSet<QUuid>& itemIds, const std::function<bool(ProductionItem&)>& edit)
{
    if (itemIds.isEmpty())
        return;
    QList<ProductionList> changed;
    for (const ProductionList& list : std::as_const(m_state.m_manualLists)) {
        ProductionList copy = list;
        bool any = false;
        for (ProductionItem& item : copy.items) {
            if (itemIds.contains(item.id) && edit(item))
                any = true;
        }
        if (any)
            changed.append(copy);
    }
    if (!changed.isEmpty())
        m_state.replaceProductionLists(changed);
}

void ProductionListEditor::updateProductionItemTimes(const QUuid& listId, const QUuid& itemId,
                                                     std::optional<qint64> inMs,
                                                     std::optional<qint64> outMs)
{
    const qsizetype countBefore = m_state.m_manualLists.size();
    const qsizetype index = manualListIndexConvertingAutoList(listId);
    if (index < 0)
        return;
    ProductionList list = m_state.m_manualLists[index];
    const qsizetype item = itemIndex(list, itemId);
    if (item < 0) {
        if (m_state.m_manualLists.size() != countBefore)
            storeManualListsChange();
        return;
    }
    list.items[item].overrideInMs = inMs;
    list.items[item].overrideOutMs = outMs;
    m_state.replaceProductionList(list);
}

void ProductionListEditor::updateProductionItemMetadata(const QUuid& listId, const QUuid& itemId,
                                                        const std::optional<QString>& description,
                                                        bool includeInOverlay)
{
    editManualListItem(listId, itemId, [&](ProductionItem& item) {
        item.clipDescription = description;
        item.includeDescriptionInOverlay = includeInOverlay;
        return true;
    });
}

void ProductionListEditor::updateProductionItemCategoryName(const QUuid& listId,
                                                            const QUuid& itemId,
                                                            const std::optional<QString>& name,
                                                            const std::optional<QString>& note)
{
    const qsizetype index = m_state.manualListIndex(listId);
    if (index < 0) {
        appStateLog(QStringLiteral("   ❌ Lista no encontrada en manualLists"));
        return;
    }
    ProductionList list = m_state.m_manualLists[index];
    const qsizetype item = itemIndex(list, itemId);
    if (item < 0) {
        appStateLog(QStringLiteral("   ❌ Item no encontrado en la lista"));
        return;
    }
    list.items[item].displayCategoryName = name;
    list.items[item].clipDescription = note;
    m_state.replaceProductionList(list);
}

void ProductionListEditor::setProductionItemDetailedEdit(
    const QUuid& listId, const QUuid& itemId, const std::optional<DetailedEditConfig>& config)
{
    editManualListItem(listId, itemId, [&](ProductionItem& item) {
        item.detailedEdit = config;
        return true;
    });
}

std::optional<QUuid> ProductionListEditor::duplicateProductionItem(const QUuid& listId,
                                                                   const QUuid& itemId)
{
    const QList<QUuid> copies = duplicateProductionItems(listId, {itemId});
    if (copies.isEmpty())
        return std::nullopt;
    return copies.first();
}

QList<QUuid> ProductionListEditor::duplicateProductionItems(const QUuid& listId,
                                                            const QList<QUuid>& itemIds)
{
    const qsizetype index = m_state.manualListIndex(listId);
    if (index < 0 || itemIds.isEmpty())
        return {};
    const QSet<QUuid> wanted(itemIds.cbegin(), itemIds.cend());
    const ProductionList& source = m_state.m_manualLists[index];
    ProductionList list = source;
    list.items.clear();
    QList<QUuid> copies;
    for (const ProductionItem& item : source.items) {
        list.items.append(item);
        if (!wanted.contains(item.id))
            continue;
        list.items.append(item.duplicated(QUuid::createUuid()));
        copies.append(list.items.last().id);
    }
    if (copies.isEmpty())
        return {};
    numberFromZero(list);
    m_state.replaceProductionList(list);
    return copies;
}

void ProductionListEditor::deleteProductionItem(const QUuid& listId, const QUuid& itemId)
{
    deleteProductionItems(listId, {itemId});
}

void ProductionListEditor::deleteProductionItems(const QUuid& listId, const QList<QUuid>& itemIds)
{
    const qsizetype index = m_state.manualListIndex(listId);
    if (index < 0 || itemIds.isEmpty())
        return;
    const QSet<QUuid> doomed(itemIds.cbegin(), itemIds.cend());
    ProductionList list = m_state.m_manualLists[index];
    UndoableProductionAction::DeleteItems record{listId, {}};
    QList<ProductionItem> kept;
    kept.reserve(list.items.size());
    for (qsizetype i = 0; i < list.items.size(); ++i) {
        if (doomed.contains(list.items[i].id))
            record.entries.append({list.items[i], i});
        else
            kept.append(list.items[i]);
    }
    if (record.entries.isEmpty())
        return;
    recordUndoableAction({std::move(record)});
    list.items = std::move(kept);
    numberFromZero(list);
    m_state.replaceProductionList(list);
}

void ProductionListEditor::reorderProductionItem(const QUuid& listId, const QUuid& itemId,
                                                 qsizetype newIndex)
{
    const qsizetype countBefore = m_state.m_manualLists.size();
    const qsizetype index = manualListIndexConvertingAutoList(listId);
    if (index < 0)
        return;
    ProductionList list = m_state.m_manualLists[index];
    const qsizetype from = itemIndex(list, itemId);
    const qsizetype to =
        std::clamp<qsizetype>(newIndex, 0, std::max<qsizetype>(0, list.items.size() - 1));
    if (from < 0 || from == to) {
        if (m_state.m_manualLists.size() != countBefore)
            storeManualListsChange();
        return;
    }
    recordUndoableAction({UndoableProductionAction::ReorderItems{listId, itemIdsOf(list)}});
    list.items.move(from, to);
    numberFromZero(list);
    m_state.replaceProductionList(list);
}

void ProductionListEditor::reorderProductionItems(const QUuid& listId, const QList<QUuid>& itemIds)
{
    const qsizetype index = m_state.manualListIndex(listId);
    if (index < 0 || itemIds.isEmpty())
        return;
    ProductionList list = m_state.m_manualLists[index];
    recordUndoableAction({UndoableProductionAction::ReorderItems{listId, itemIdsOf(list)}});
    applyItemOrder(list, itemIds);
    m_state.replaceProductionList(list);
}

void ProductionListEditor::copyItemToProductionList(const QUuid& sourceListId, const QUuid& itemId,
                                                    const QUuid& targetListId)
{
    if (sourceListId == targetListId)
        return;
    std::optional<ProductionItem> item;
    if (const qsizetype source = m_state.manualListIndex(sourceListId); source >= 0) {
        if (const qsizetype found = itemIndex(m_state.m_manualLists[source], itemId); found >= 0)
            item = m_state.m_manualLists[source].items[found];
    }
    if (!item) {
        appStateLog(QStringLiteral("⚠️ copyItemToProductionList: no se encontró item ") +
                    uuidText(itemId));
        return;
    }
    const qsizetype target = m_state.manualListIndex(targetListId);
    if (target < 0) {
        appStateLog(
            QStringLiteral("⚠️ copyItemToProductionList: no se encontró lista destino ") +
            uuidText(targetListId));
        return;
    }
    ProductionList list = m_state.m_manualLists[target];
    list.items.append(item->duplicated(QUuid::createUuid(), list.items.size()));
    numberFromZero(list);
    m_state.replaceProductionList(list);
}

void ProductionListEditor::setProductionItemProjectionRowColor(const QSet<QUuid>& itemIds,
                                                               const std::optional<QString>& hex)
{
    if (!isKnownColorText(hex))
        return;
    editItemsAcrossManualLists(itemIds, [&](ProductionItem& item) {
        return std::exchange(item.projectionRowColorHex, hex) != hex;
    });
}

void ProductionListEditor::setProductionItemHiddenInProjection(const QSet<QUuid>& itemIds,
                                                               bool hidden)
{
    editItemsAcrossManualLists(itemIds, [&](ProductionItem& item) {
        return std::exchange(item.isHiddenInProjection, hidden) != hidden;
    });
}

std::optional<ProductionItem> ProductionListEditor::manualProductionItem(const QUuid& itemId) const
{
    for (const ProductionList& list : m_state.m_manualLists) {
        if (const qsizetype index = itemIndex(list, itemId); index >= 0)
            return list.items[index];
    }
    return std::nullopt;
}

std::optional<std::pair<ProductionList, ProductionItem>>
ProductionListEditor::productionItemForMark(const QUuid& markId) const
{
    for (const ProductionList& list : m_state.m_productionLists) {
        for (const ProductionItem& item : list.items) {
            if (item.markId == markId)
                return std::make_pair(list, item);
        }
    }
    return std::nullopt;
}

void ProductionListEditor::linkPlayToProductionItem(const QUuid& listId, const QUuid& itemId,
                                                    const QUuid& playbookId, const QUuid& playId)
{
    editManualListItem(listId, itemId, [&](ProductionItem& item) {
        item.linkedPlaybookId = playbookId;
        item.linkedPlayId = playId;
        return true;
    });
}

void ProductionListEditor::unlinkPlayFromProductionItem(const QUuid& listId, const QUuid& itemId)
{
    editManualListItem(listId, itemId, [](ProductionItem& item) {
        const bool linked = item.linkedPlaybookId || item.linkedPlayId;
        item.linkedPlaybookId.reset();
        item.linkedPlayId.reset();
        return linked;
    });
}

std::optional<LinkedPlayReference>
ProductionListEditor::linkedPlayReferenceForProductionItem(const ProductionItem& item) const
{
    if (item.linkedPlaybookId && item.linkedPlayId)
        return LinkedPlayReference{*item.linkedPlaybookId, *item.linkedPlayId};
    if (!item.markId)
        return std::nullopt;
    const std::optional<Mark> mark = m_state.markWithId(*item.markId);
    return mark ? linkedPlayReference(*mark) : std::nullopt;
}
