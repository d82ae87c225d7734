#include "court/CourtFilterEntries.h"

#include "ui/NameOrdering.h"

#include <algorithm>

namespace {

template <typename Item>
QList<Item> entries(const QList<Item>& items, const CourtCountTable& counts)
{
    QList<Item> kept;
    for (const Item& item : items) {
        if (counts.value(item.id, 0) > 0)
            kept.append(item);
    }
    std::stable_sort(kept.begin(), kept.end(), [&counts](const Item& a, const Item& b) {
        const int countA = counts.value(a.id, 0);
        const int countB = counts.value(b.id, 0);
        if (countA != countB)
            return countA > countB;
        return localizedStandardCompare(a.name, b.name) < 0;
    });
    return kept;
}

} // namespace

QList<Category> courtFacetEntries(const QList<Category>& categories, const CourtCountTable& counts)
{
    return entries(categories, counts);
}

QList<Descriptor> courtFacetEntries(const QList<Descriptor>& descriptors,
                                    const CourtCountTable& counts)
{
    return entries(descriptors, counts);
}

CourtIdSet CourtFilterEdits::toggled(CourtIdSet set, const QUuid& id)
{
    if (!set.remove(id))
        set.insert(id);
    return set;
}

std::pair<CourtIdSet, CourtIdSet> CourtFilterEdits::toggleAnyOf(const CourtIdSet& anyOf,
                                                                const CourtIdSet& mustInclude,
                                                                const QUuid& id)
{
    CourtIdSet must = mustInclude;
    must.remove(id);
    return {toggled(anyOf, id), must};
}

std::pair<CourtIdSet, CourtIdSet> CourtFilterEdits::toggleMustInclude(const CourtIdSet& anyOf,
                                                                      const CourtIdSet& mustInclude,
                                                                      const QUuid& id)
{
    CourtIdSet any = anyOf;
    any.remove(id);
    return {any, toggled(mustInclude, id)};
}
