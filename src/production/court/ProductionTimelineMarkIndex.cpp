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
    index.marksUnderFilter.reserve(marks.size());
    for (const Mark& mark : marks) {
        if (categoryIds && !categoryIds->contains(mark.categoryId))
            continue;
        if (anyOfDescriptorIds &&
            std::none_of(mark.descriptorIds.cbegin(), mark.descriptorIds.cend(),
                         [&](const QUuid& id) { return anyOfDescriptorIds->contains(id); }))
            continue;
        if (search.isActive() && !search.matches(mark))
            continue;
        index.marksUnderFilter.append(mark);
    }

    const auto byStart = [](const Mark& a, const Mark& b) { return a.tInMs < b.tInMs; };
    std::stable_sort(index.marksUnderFilter.begin(), index.marksUnderFilter.end(), byStart);

    // Folded once per category, not per mark.
    QHash<QUuid, QString> keyByCategoryId;
    const QString unknownKey = taxonomyNameKey(unknownCategoryName);
    index.marksByCategoryNameKey.reserve(std::min<qsizetype>(index.marksUnderFilter.size(), 64));
    for (const Mark& mark : std::as_const(index.marksUnderFilter)) {
        auto key = keyByCategoryId.constFind(mark.categoryId);
        if (key == keyByCategoryId.cend()) {
            const auto category = categoriesById.constFind(mark.categoryId);
            key = keyByCategoryId.insert(mark.categoryId, category == categoriesById.cend()
                                                              ? unknownKey
                                                              : taxonomyNameKey(category->name));
        }
        // Appending in sorted order keeps every group sorted.
        index.marksByCategoryNameKey[*key].append(mark);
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
