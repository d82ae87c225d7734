#include "state/ProductionListEditor.h"

#include "state/AppState.h"

#include "model/HexColor.h"
#include "model/JsonCoding.h"
#include "platform/LocalizedFormat.h"
#include "state/AppStateLog.h"

#include <algorithm>

ProductionListEditor::ProductionListEditor(AppState& state) : m_state(state) {}

namespace {

QString uniqueManualListName(const QList<ProductionList>& lists, qsizetype number)
{
    for (;; ++number) {
        const QString name =
            localizedAppFormat(QStringLiteral("production.lista.manual.n.fmt"), {number});
        if (std::none_of(lists.cbegin(), lists.cend(),
                         [&](const ProductionList& list) { return list.name == name; }))
            return name;
    }
}

QList<QUuid> listIds(const QList<ProductionList>& lists)
{
    QList<QUuid> ids;
    ids.reserve(lists.size());
    for (const ProductionList& list : lists)
        ids.append(list.id);
    return ids;
}

} // namespace

qsizetype AppState::manualListIndex(const QUuid& listId) const
{
    for (qsizetype i = 0; i < m_manualLists.size(); ++i) {
        if (m_manualLists[i].id == listId)
            return i;
    }
    return -1;
}

qsizetype ProductionListEditor::manualListIndexConvertingAutoList(const QUuid& listId)
{
    if (const qsizetype index = m_state.manualListIndex(listId); index >= 0)
        return index;
    const ProductionListList& automatic = m_state.autoLists();
    const auto found = std::find_if(automatic.cbegin(), automatic.cend(),
                                    [&](const ProductionList& list) { return list.id == listId; });
    if (found == automatic.cend())
        return -1;
    // The list leaves the automatic ones: it is kept as it is and no longer derived.
    ProductionList manual = *found;
    if (const QString key = m_state.m_autoListStableKeys.value(listId); !key.isEmpty())
        m_state.m_deletedAutoListIds.insert(key);
    m_state.m_manualLists.append(manual);
    m_state.rebuildAutoLists();
    return m_state.m_manualLists.size() - 1;
}

void ProductionListEditor::recordUndoableAction(UndoableProductionAction action)
{
    m_lastUndoableAction = std::move(action);
}

void ProductionListEditor::storeManualListsChange()
{
    m_state.refreshProductionLists();
    m_state.persistCurrentProductionSnapshot();
}

bool ProductionListEditor::isKnownColorText(const std::optional<QString>& hex) const
{
    return !hex || colorFromHexIfReadable(hex->trimmed()).has_value();
}

std::optional<QUuid> ProductionListEditor::createManualList(const QString& name,
                                                            const QList<QUuid>& markIds)
{
    QString listName = name.trimmed();
    if (listName.isEmpty())
        listName = uniqueManualListName(m_state.m_manualLists, m_state.m_manualLists.size() + 1);
    if (std::any_of(m_state.m_manualLists.cbegin(), m_state.m_manualLists.cend(),
                    [&](const ProductionList& list) { return list.name == listName; })) {
        appStateLog(QStringLiteral("⚠️ createManualList: nombre duplicado '") + listName +
                    QStringLiteral("'"));
        return std::nullopt;
    }
    ProductionList list;
    list.id = QUuid::createUuid();
    list.name = listName;
    list.createdAt = m_state.nowDate();
    QSet<QUuid> seen;
    for (const QUuid& markId : markIds) {
        if (seen.contains(markId))
            continue;
        seen.insert(markId);
        if (const std::optional<Mark> mark = m_state.markWithId(markId))
            list.items.append(m_state.makeClipItem(list.items.size(), *mark));
    }
    list.normalizeItemPositions();
    m_state.m_manualLists.append(list);
    m_state.refreshProductionLists();
    m_state.setActiveProductionListId(list.id);
    m_state.persistCurrentProductionSnapshot();
    appStateLog(QStringLiteral("✅ Lista manual creada: '") + listName + QStringLiteral("' con ") +
                QString::number(list.items.size()) + QStringLiteral(" items"));
    return list.id;
}

void ProductionListEditor::appendMarksToManualList(const QUuid& listId, const QList<QUuid>& markIds)
{
    const qsizetype index = m_state.manualListIndex(listId);
    if (index < 0) {
        appStateLog(QStringLiteral("⚠️ appendMarksToManualList: lista no encontrada ") +
                    uuidText(listId));
        return;
    }
    ProductionList list = m_state.m_manualLists[index];
    QSet<QUuid> used;
    for (const ProductionItem& item : list.items) {
        if (item.markId)
            used.insert(*item.markId);
    }
    qint64 position = 0;
    for (const ProductionItem& item : list.items)
        position = std::max(position, item.position + 1);
    bool appended = false;
    for (const QUuid& markId : markIds) {
        if (used.contains(markId))
            continue;
        used.insert(markId);
        const std::optional<Mark> mark = m_state.markWithId(markId);
        if (!mark)
            continue;
        ProductionItem item = m_state.makeClipItem(0, *mark);
        item.position = position++;
        list.items.append(item);
        appended = true;
    }
    if (!appended)
        return;
    m_state.setActiveProductionListId(listId);
    m_state.replaceProductionList(list);
}

void ProductionListEditor::addMarksToProductionList(const QUuid& listId,
                                                    const QList<QUuid>& markIds)
{
    if (m_state.manualListIndex(listId) < 0) {
        appStateLog(QStringLiteral("⚠️ No se encontró la lista con ID: ") + uuidText(listId));
        return;
    }
    appendMarksToManualList(listId, markIds);
}

void ProductionListEditor::renameProductionList(const QUuid& listId, const QString& newName)
{
    const qsizetype index = m_state.manualListIndex(listId);
    const QString name = newName.trimmed();
    if (index < 0 || name.isEmpty() || m_state.m_manualLists[index].name == name)
        return;
    ProductionList list = m_state.m_manualLists[index];
    list.name = name;
    m_state.replaceProductionList(list);
}

std::optional<QUuid> ProductionListEditor::duplicateProductionList(const QUuid& listId)
{
    const qsizetype index = m_state.manualListIndex(listId);
    if (index < 0)
        return std::nullopt;
    const ProductionList& source = m_state.m_manualLists[index];
    ProductionList copy = m_state.productionListCopy(
        source, localizedAppFormat(QStringLiteral("production.lista.copia.fmt"), {source.name}));
    copy.createdAt = m_state.nowDate();
    copy.normalizeItemPositions();
    m_state.m_manualLists.append(copy);
    storeManualListsChange();
    return copy.id;
}

void ProductionListEditor::deleteProductionList(const QUuid& listId)
{
    if (const qsizetype index = m_state.manualListIndex(listId); index >= 0) {
        recordUndoableAction({UndoableProductionAction::DeleteList{
            m_state.m_manualLists[index], index, m_state.m_activeProductionListId == listId}});
        m_state.m_manualLists.removeAt(index);
        storeManualListsChange();
        return;
    }
    const ProductionListList& automatic = m_state.autoLists();
    const bool isAutomatic = std::any_of(automatic.cbegin(), automatic.cend(),
                                         [&](const ProductionList& l) { return l.id == listId; });
    const QString key = m_state.m_autoListStableKeys.value(listId);
    if (!isAutomatic || key.isEmpty())
        return;
    m_state.m_deletedAutoListIds.insert(key);
    recordUndoableAction({UndoableProductionAction::HideAutoList{key}});
    m_state.rebuildAutoLists();
    m_state.persistCurrentProductionSnapshot();
}

void ProductionListEditor::applyListOrder(const QList<QUuid>& orderedIds)
{
    QList<ProductionList> ordered;
    ordered.reserve(m_state.m_manualLists.size());
    QSet<QUuid> taken;
    for (const QUuid& id : orderedIds) {
        const qsizetype index = m_state.manualListIndex(id);
        if (index < 0 || taken.contains(id))
            continue;
        taken.insert(id);
        ordered.append(m_state.m_manualLists[index]);
    }
    for (const ProductionList& list : std::as_const(m_state.m_manualLists)) {
        if (!taken.contains(list.id))
            ordered.append(list);
    }
    m_state.m_manualLists = ordered;
}

void ProductionListEditor::reorderProductionLists(const QList<QUuid>& orderedIds)
{
    if (orderedIds.isEmpty())
        return;
    const QList<QUuid> previous = listIds(m_state.m_manualLists);
    applyListOrder(orderedIds);
    recordUndoableAction({UndoableProductionAction::ReorderLists{previous}});
    storeManualListsChange();
}

void ProductionListEditor::reorderProductionList(const QUuid& listId, qsizetype newPosition)
{
    const qsizetype countBefore = m_state.m_manualLists.size();
    const QList<QUuid> previous = listIds(m_state.m_manualLists);
    const qsizetype index = manualListIndexConvertingAutoList(listId);
    if (index < 0)
        return;
    const qsizetype target =
        std::clamp<qsizetype>(newPosition, 0, m_state.m_manualLists.size() - 1);
    if (target == index) {
        if (m_state.m_manualLists.size() != countBefore)
            storeManualListsChange();
        return;
    }
    m_state.m_manualLists.move(index, target);
    recordUndoableAction({UndoableProductionAction::ReorderLists{previous}});
    storeManualListsChange();
}

std::optional<QUuid> ProductionListEditor::mergeLists(const QUuid& sourceListId,
                                                      const QList<QUuid>& additionalIds)
{
    QStringList additionalTexts;
    for (const QUuid& id : additionalIds)
        additionalTexts.append(uuidText(id));
    appStateLog(QStringLiteral("🔄 mergeLists llamado: ") + uuidText(sourceListId) +
                QStringLiteral(" + [") + additionalTexts.join(QStringLiteral(", ")) +
                QStringLiteral("]"));
    const qsizetype sourceIndex = m_state.manualListIndex(sourceListId);
    if (sourceIndex < 0) {
        appStateLog(QStringLiteral("   ❌ Lista origen no encontrada o es automática"));
        return std::nullopt;
    }
    QList<ProductionList> merged{m_state.m_manualLists[sourceIndex]};
    for (const QUuid& id : additionalIds) {
        if (id == sourceListId) {
            appStateLog(QStringLiteral("   ⚠️ Ignorando lista duplicada: ") + uuidText(id));
            continue;
        }
        const qsizetype index = m_state.manualListIndex(id);
        if (index < 0) {
            appStateLog(QStringLiteral("   ⚠️ Lista ") + uuidText(id) +
                        QStringLiteral(" no encontrada o es automática, ignorando"));
            continue;
        }
        merged.append(m_state.m_manualLists[index]);
    }
    if (merged.size() < 2) {
        appStateLog(QStringLiteral("   ❌ Se necesita al menos 2 listas para fusionar"));
        return std::nullopt;
    }
    appStateLog(QStringLiteral("   📋 Listas a fusionar (") + QString::number(merged.size()) +
                QStringLiteral("):"));
    const ProductionList& source = merged.first();
    ProductionList result;
    result.id = QUuid::createUuid();
    QStringList names;
    qint64 position = 1;
    for (const ProductionList& list : merged) {
        appStateLog(QStringLiteral("      • ") + list.name + QStringLiteral(" (") +
                    QString::number(list.items.size()) + QStringLiteral(" items)"));
        names.append(list.name);
        for (const ProductionItem& item : list.items)
            result.items.append(item.duplicated(QUuid::createUuid(), position++));
    }
    result.name = names.join(QStringLiteral(" + "));
    result.createdAt = m_state.nowDate();
    result.tintColorHex = source.tintColorHex;
    result.curationRowColorHex = source.curationRowColorHex;
    m_state.m_manualLists.append(result);
    m_state.refreshProductionLists();
    m_state.setActiveProductionListId(result.id);
    m_state.persistCurrentProductionSnapshot();
    appStateLog(QStringLiteral("   ✅ Lista fusionada creada: '") + result.name +
                QStringLiteral("' con ") + QString::number(result.items.size()) +
                QStringLiteral(" items"));
    return result.id;
}

QStringList ProductionListEditor::manualListNames() const
{
    QStringList names;
    names.reserve(m_state.m_manualLists.size());
    for (const ProductionList& list : m_state.m_manualLists)
        names.append(list.name);
    return names;
}

void ProductionListEditor::setListRowCurationColor(const QSet<QUuid>& listIds,
                                                   const std::optional<QString>& hex)
{
    if (listIds.isEmpty() || !isKnownColorText(hex))
        return;
    QList<ProductionList> changed;
    for (const ProductionList& list : std::as_const(m_state.m_manualLists)) {
        if (!listIds.contains(list.id) || list.curationRowColorHex == hex)
            continue;
        ProductionList copy = list;
        copy.curationRowColorHex = hex;
        changed.append(copy);
    }
    if (!changed.isEmpty())
        m_state.replaceProductionLists(changed);
}
