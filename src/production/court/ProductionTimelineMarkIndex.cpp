#include "production/court/ProductionTimelineMarkIndex.h"

#include "court/CourtChartSearch.h"
#include "ui/NameOrdering.h"

#include <algorithm>

QString taxonomyNameKey(const QString& name)
{
    return foldedSearchKey(name.trimmed());
}

ProductionTimelineMarkIndex ProductionTimelineMarkIndex::build(
    const QList<Mark>& marks, const std::optional<QSet<QUuid>>& categoryIds,
    const std::optional<QSet<QUuid>>& anyOfDescriptorIds, const QString& searchText,
    const QHash<QUuid, Category>& categoriesById, const QHash<QUuid, Descriptor>& descriptorsById,
    const QHash<QUuid, QString>& mediaNameById,
    const QHash<QUuid, QStringList>& productionDisplayNamesByMarkId)
{
    ProductionTimelineMarkIndex index;
    if ((categoryIds && categoryIds->isEmpty()) ||
        (anyOfDescriptorIds && anyOfDescriptorIds->isEmpty()))
        return index;

    const CourtMarkSearch search(searchText, categoriesById.values(), descriptorsById.values(),
                                 mediaNameById, productionDisplayNamesByMarkId);
    // Marks are large: filter and sort pointers, copy each kept mark once per list.
    QList<const Mark*> kept;
    kept.reserve(marks.size());
    for (const Mark& mark : marks) {
        if (categoryIds && !categoryIds->contains(mark.categoryId))
            continue;
        if (anyOfDescriptorIds &&
            std::none_of(mark.descriptorIds.cbegin(), mark.descriptorIds.cend(),
                         [&](const QUuid& id) { return anyOfDescriptorIds->contains(id); }))
            continue;
        if (search.isActive() && !search.matches(mark))
            continue;
        kept.append(&mark);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Mark* a, const Mark* b) { return a->tInMs < b->tInMs; });

    // Folded once per category, not per mark; groups sized before they are filled.
    QHash<QUuid, QString> keyByCategoryId;
    const QString unknownKey = taxonomyNameKey(unknownCategoryName);
    QStringList keyOfMark; // shared copies: the table may rehash as it grows
    keyOfMark.reserve(kept.size());
    QHash<QString, qsizetype> groupSizes;
    groupSizes.reserve(std::min<qsizetype>(kept.size(), 64));
    for (const Mark* mark : std::as_const(kept)) {
        auto key = keyByCategoryId.constFind(mark->categoryId);
        if (key == keyByCategoryId.cend()) {
            const auto category = categoriesById.constFind(mark->categoryId);
            key = keyByCategoryId.insert(mark->categoryId, category == categoriesById.cend()
                                                               ? unknownKey
                                                               : taxonomyNameKey(category->name));
        }
        keyOfMark.append(*key);
        ++groupSizes[*key];
    }
    index.marksByCategoryNameKey.reserve(groupSizes.size());
    for (auto it = groupSizes.cbegin(); it != groupSizes.cend(); ++it)
        index.marksByCategoryNameKey[it.key()].reserve(it.value());
    index.marksUnderFilter.reserve(kept.size());
    for (qsizetype i = 0; i < kept.size(); ++i) {
        index.marksUnderFilter.append(*kept[i]);
        // Appending in sorted order keeps every group sorted.
        index.marksByCategoryNameKey[keyOfMark[i]].append(*kept[i]);
    }
    return index;
}

QHash<QUuid, QStringList> productionDisplayNamesByMarkId(const QList<ProductionList>& lists)
{
    QHash<QUuid, QStringList> names;
    for (const ProductionList& list : lists) {
        for (const ProductionItem& item : list.items) {
            if (!item.markId)
                continue;
            QStringList texts;
            for (const std::optional<QString>& text :
                 {item.titleOverride, item.displayCategoryName, item.clipDescription}) {
                if (text && !text->trimmed().isEmpty())
                    texts.append(text->trimmed());
            }
            if (!texts.isEmpty())
                names[*item.markId].append(texts);
        }
    }
    return names;
}
