#include "production/SelectionState.h"

#include "platform/LocalizedFormat.h"
#include "platform/Localization.h"

#include <algorithm>

void SelectionState::setSelectedItemIds(const QSet<QUuid>& ids)
{
    if (ids == m_selected)
        return;
    m_selected = ids;
    emit selectedItemIdsChanged();
}

void SelectionState::setCheckedItemIds(const QSet<QUuid>& ids)
{
    if (ids == m_checked)
        return;
    m_checked = ids;
    emit checkedItemIdsChanged();
}

void SelectionState::removeItemIds(const QSet<QUuid>& ids)
{
    setCheckedItemIds(QSet<QUuid>(m_checked).subtract(ids));
}

std::optional<QUuid> SelectionState::firstSelectedItemId() const
{
    if (m_selected.isEmpty())
        return std::nullopt;
    return *m_selected.cbegin();
}

QString productionDeleteClipsConfirmationText(int count)
{
    if (count == 1)
        return localizedAppString(QStringLiteral("production.eliminar.clip"));
    return localizedAppFormat(QStringLiteral("production.eliminar.n.clips"), {qint64(count)});
}

std::optional<PlayDiagramEditorContext> makeDiagramEditorContext(const ProductionList& list,
                                                                 const QSet<QUuid>& itemIds)
{
    if (itemIds.isEmpty())
        return std::nullopt;
    if (itemIds.size() == 1)
        return PlayDiagramEditorContext{
            PlayDiagramEditorContext::ProductionItem{list.id, *itemIds.cbegin()}};
    QList<ProductionItem> items = list.items;
    sortProductionItemsByPosition(items);
    QList<QUuid> ids;
    ids.reserve(itemIds.size());
    for (const ProductionItem& item : items) {
        if (itemIds.contains(item.id))
            ids.append(item.id);
    }
    // Ids the list no longer holds keep a fixed order rather than the set's hash order.
    QList<QUuid> missing;
    for (const QUuid& id : itemIds) {
        if (!ids.contains(id))
            missing.append(id);
    }
    std::sort(missing.begin(), missing.end(), [](const QUuid& a, const QUuid& b) {
        return a.toString() < b.toString();
    });
    ids.append(missing);
    return PlayDiagramEditorContext{PlayDiagramEditorContext::ProductionItems{list.id, ids}};
}

QList<QUuid> orderedIds(const QSet<QUuid>& ids)
{
    return QList<QUuid>(ids.cbegin(), ids.cend());
}
