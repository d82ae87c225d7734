#include "production/SelectionState.h"

#include "platform/LocalizedFormat.h"
#include "platform/Localization.h"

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

std::optional<PlayDiagramEditorContext> makeDiagramEditorContext(const QUuid& listId,
                                                                 const QSet<QUuid>& itemIds)
{
    if (itemIds.isEmpty())
        return std::nullopt;
    if (itemIds.size() == 1)
        return PlayDiagramEditorContext{
            PlayDiagramEditorContext::ProductionItem{listId, *itemIds.cbegin()}};
    return PlayDiagramEditorContext{
        PlayDiagramEditorContext::ProductionItems{listId, orderedIds(itemIds)}};
}

QList<QUuid> orderedIds(const QSet<QUuid>& ids)
{
    return QList<QUuid>(ids.cbegin(), ids.cend());
}
