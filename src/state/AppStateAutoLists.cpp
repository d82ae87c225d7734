#include "state/AppState.h"

#include "model/JsonCoding.h"
#include "state/MarksByStart.h"

#include <QPointer>

#include <algorithm>

void AppState::rebuildAutoLists()
{
    // The lists are derived when they are first looked at: deriving thousands of items after
    // every burst of taps would cost the window milliseconds each time, and only the store's
    // list operations look at them.
    m_autoListsStale = true;
    m_autoListsRebuiltAt = nowDate();
    refreshProductionLists();
}

const ProductionListList& AppState::autoLists() const
{
    if (m_autoListsStale)
        buildAutoLists();
    return m_autoLists;
}

void AppState::clearAutoLists()
{
    m_autoLists.clear();
    m_autoListsStale = false;
}

void AppState::buildAutoLists() const
{
    const Date now = m_autoListsRebuiltAt;
    const auto makeList = [&](const QString& key, const QString& defaultName,
                              const QString& colorHex, const MarkList& marks) {
        ProductionList list;
        list.id = newItemUuid();
        list.name = m_autoListCustomNames.value(key, defaultName);
        list.items = productionItemsFromMarks(sortedByStart(marks));
        list.createdAt = now;
        list.tintColorHex = colorHex;
        m_autoListStableKeys.insert(list.id, key);
        return list;
    };

    // Groups in the order of the taxonomy, so that the lists come out in a stable order.
    m_autoListStableKeys.clear();
    const QHash<QUuid, MarkList> byCategory = groupMarksByCategoryId(m_marks);
    QHash<QUuid, MarkList> byDescriptor;
    for (const Mark& mark : m_marks) {
        for (const QUuid& descriptorId : mark.descriptorIds)
            byDescriptor[descriptorId].append(mark);
    }
    ProductionListList lists;
    QSet<QUuid> seen;
    for (const Category& category : m_categories) {
        if (seen.contains(category.id) || !byCategory.contains(category.id))
            continue;
        seen.insert(category.id);
        const QString key = QStringLiteral("category:") + uuidText(category.id);
        if (m_deletedAutoListIds.contains(key))
            continue;
        lists.append(makeList(key, QStringLiteral("C · ") + category.name, category.colorHex,
                              byCategory.value(category.id)));
    }
    seen.clear();
    for (const Descriptor& descriptor : m_descriptors) {
        if (seen.contains(descriptor.id) || !byDescriptor.contains(descriptor.id))
            continue;
        seen.insert(descriptor.id);
        const QString key = QStringLiteral("descriptor:") + uuidText(descriptor.id);
        if (m_deletedAutoListIds.contains(key))
            continue;
        lists.append(makeList(key, QStringLiteral("D · ") + descriptor.name, descriptor.colorHex,
                              byDescriptor.value(descriptor.id)));
    }
    m_autoLists = lists;
    m_autoListsStale = false;
}

void AppState::refreshProductionLists()
{
    setProductionLists(m_manualLists);
    if (!m_activeProductionListId)
        return;
    for (const ProductionList& list : m_manualLists) {
        if (list.id == *m_activeProductionListId)
            return;
    }
    setActiveProductionListId(m_manualLists.isEmpty() ? std::nullopt
                                                      : OptionalUuid(m_manualLists.first().id));
}

void AppState::selectActiveProductionList(const QUuid& listId)
{
    if (m_activeProductionListId == listId)
        return;
    const bool published =
        std::any_of(m_productionLists.cbegin(), m_productionLists.cend(),
                    [&](const ProductionList& list) { return list.id == listId; });
    if (!published)
        return;
    setActiveProductionListId(listId);
    QMetaObject::invokeMethod(
        this, [this] { syncCurrentAnalysisProductionLists(); }, Qt::QueuedConnection);
}

void AppState::syncCurrentAnalysisProductionLists()
{
    if (m_activeProductionMediaId || m_activeProductionCustomName) {
        persistCurrentProductionSnapshot();
        return;
    }
    if (m_currentMedia && m_analysisStore.contains(m_currentMedia->id))
        syncProductionListsToAnalysisSnapshot(m_currentMedia->id);
}
