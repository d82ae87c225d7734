#include "state/ProductionListEditor.h"

#include "state/AppState.h"

#include <algorithm>

// Undo puts back its own change on the lists as they are now: whatever was edited after the
// recorded action stays.

void ProductionListEditor::applyItemOrder(ProductionList& list, const QList<QUuid>& itemIds) const
{
    QHash<QUuid, qsizetype> indexById;
    indexById.reserve(list.items.size());
    for (qsizetype i = 0; i < list.items.size(); ++i)
        indexById.insert(list.items[i].id, i);
    QList<ProductionItem> ordered;
    ordered.reserve(list.items.size());
    QList<bool> taken(list.items.size(), false);
    for (const QUuid& id : itemIds) {
        const auto found = indexById.constFind(id);
        if (found == indexById.constEnd() || taken[*found])
            continue;
        taken[*found] = true;
        ordered.append(list.items[*found]);
    }
    for (qsizetype i = 0; i < list.items.size(); ++i) {
        if (!taken[i])
            ordered.append(list.items[i]);
    }
    for (qsizetype i = 0; i < ordered.size(); ++i)
        ordered[i].position = i;
    list.items = std::move(ordered);
}

bool ProductionListEditor::undoLastProductionAction()
{
    if (!m_lastUndoableAction)
        return false;
    const UndoableProductionAction action = *std::exchange(m_lastUndoableAction, std::nullopt);

    if (const auto* reorder = std::get_if<UndoableProductionAction::ReorderItems>(&action.change)) {
        const qsizetype index = m_state.manualListIndex(reorder->listId);
        if (index < 0)
            return false;
        ProductionList list = m_state.m_manualLists[index];
        applyItemOrder(list, reorder->previousItemIds);
        m_state.replaceProductionList(list);
        return true;
    }
    if (const auto* reorder = std::get_if<UndoableProductionAction::ReorderLists>(&action.change)) {
        applyListOrder(reorder->previousListIds);
        storeManualListsChange();
        return true;
    }
    if (const auto* deletion = std::get_if<UndoableProductionAction::DeleteItems>(&action.change)) {
        const qsizetype index = m_state.manualListIndex(deletion->listId);
        if (index < 0)
            return false;
        ProductionList list = m_state.m_manualLists[index];
        QSet<QUuid> present;
        for (const ProductionItem& item : list.items)
            present.insert(item.id);
        bool restored = false;
        for (const auto& entry : deletion->entries) {
            if (present.contains(entry.item.id))
                continue;
            list.items.insert(std::min(entry.index, list.items.size()), entry.item);
            restored = true;
        }
        if (!restored)
            return false;
        for (qsizetype i = 0; i < list.items.size(); ++i)
            list.items[i].position = i;
        m_state.replaceProductionList(list);
        return true;
    }
    if (const auto* deletion = std::get_if<UndoableProductionAction::DeleteList>(&action.change)) {
        if (m_state.manualListIndex(deletion->list.id) >= 0)
            return false;
        m_state.m_manualLists.insert(std::min(deletion->index, m_state.m_manualLists.size()),
                                     deletion->list);
        m_state.refreshProductionLists();
        if (deletion->wasActive)
            m_state.setActiveProductionListId(deletion->list.id);
        m_state.persistCurrentProductionSnapshot();
        return true;
    }
    if (const auto* hidden = std::get_if<UndoableProductionAction::HideAutoList>(&action.change)) {
        if (!m_state.m_deletedAutoListIds.remove(hidden->stableKey))
            return false;
        m_state.rebuildAutoLists();
        m_state.persistCurrentProductionSnapshot();
        return true;
    }
    return false;
}
