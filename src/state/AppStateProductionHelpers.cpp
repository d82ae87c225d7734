#include "state/AppState.h"

#include <algorithm>

ProductionItem AppState::makeClipItem(qsizetype index, const Mark& mark)
{
    ProductionItem item;
    item.id = newItemUuid();
    item.markId = mark.id;
    item.position = index + 1;
    item.kind = ProductionItemKind::clip;
    item.showTitle = true;
    if (!mark.note.isEmpty())
        item.clipDescription = mark.note;
    item.includeDescriptionInOverlay = false;
    item.isHiddenInProjection = false;
    return item;
}

QHash<QUuid, MarkList> AppState::groupMarksByCategoryId(const MarkList& marks)
{
    QHash<QUuid, MarkList> groups;
    for (const Mark& mark : marks)
        groups[mark.categoryId].append(mark);
    return groups;
}

QStringList AppState::categoryListNameCandidates(const Category& category)
{
    return {category.name, QStringLiteral("C · ") + category.name,
            QStringLiteral("Categoría · ") + category.name};
}

bool AppState::itemSharesCategoryWithMark(const ProductionItem& item, const Mark& mark) const
{
    if (!item.markId)
        return false;
    const auto itemMark = std::find_if(m_marks.cbegin(), m_marks.cend(),
                                       [&](const Mark& m) { return m.id == *item.markId; });
    return itemMark != m_marks.cend() && itemMark->categoryId == mark.categoryId;
}

void AppState::setDisplayCategoryNameForItems(const QUuid& listId, const QList<QUuid>& itemIds,
                                              const std::optional<QString>& name)
{
    const auto list = std::find_if(m_manualLists.cbegin(), m_manualLists.cend(),
                                   [&](const ProductionList& l) { return l.id == listId; });
    if (list == m_manualLists.cend())
        return;
    ProductionList changed = *list;
    bool anyChanged = false;
    for (const QUuid& itemId : itemIds) {
        const auto item =
            std::find_if(changed.items.begin(), changed.items.end(),
                         [&](const ProductionItem& candidate) { return candidate.id == itemId; });
        if (item == changed.items.end() || item->displayCategoryName == name)
            continue;
        item->displayCategoryName = name;
        anyChanged = true;
    }
    if (anyChanged)
        replaceProductionList(changed);
}

void AppState::replaceProductionList(const ProductionList& list)
{
    replaceProductionLists({list});
}

void AppState::replaceProductionLists(const QList<ProductionList>& lists)
{
    bool replaced = false;
    for (const ProductionList& list : lists) {
        const auto target = std::find_if(m_manualLists.begin(), m_manualLists.end(),
                                         [&](const ProductionList& l) { return l.id == list.id; });
        if (target == m_manualLists.end())
            continue;
        ProductionList ordered = list;
        ordered.normalizeItemPositions();
        *target = std::move(ordered);
        replaced = true;
    }
    if (!replaced)
        return;
    refreshProductionLists();
    persistCurrentProductionSnapshot();
}
