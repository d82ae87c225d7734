#include "production/tables/ProductionTableOrderings.h"

#include "export/ProductionItemEffectiveRange.h"
#include "platform/Localization.h"
#include "production/tables/ProductionTableColors.h"
#include "ui/NameOrdering.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace {

QCollator standardCollator()
{
    QCollator collator{QLocale(currentLanguageCode())};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

bool comesFirst(int comparison, bool ascending)
{
    return ascending ? comparison < 0 : comparison > 0;
}

template <class T> QList<QUuid> idsInOrder(const QList<T>& elements, const QList<qsizetype>& order)
{
    QList<QUuid> ids;
    ids.reserve(order.size());
    for (const qsizetype index : order)
        ids.append(elements[index].id);
    return ids;
}

} // namespace

int rowColorSortRank(const std::optional<QString>& hex)
{
    if (!hex || hex->trimmed().isEmpty())
        return 7;
    const auto& palette = rowColorPalette();
    for (qsizetype i = 0; i < palette.size(); ++i) {
        if (hex->compare(palette[i].hex, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return 6;
}

int localizedStandardOrder(const QString& a, const QString& b)
{
    const int result = localizedStandardCompare(a, b);
    if (result != 0 || a == b)
        return result;
    return a < b ? -1 : 1;
}

bool listOrderByRowColor(const ProductionList& a, const ProductionList& b)
{
    const int ra = rowColorSortRank(a.curationRowColorHex);
    const int rb = rowColorSortRank(b.curationRowColorHex);
    if (ra != rb)
        return ra < rb;
    return localizedStandardOrder(a.name, b.name) < 0;
}

bool listOrderByName(const ProductionList& a, const ProductionList& b, bool ascending)
{
    return comesFirst(localizedStandardOrder(a.name, b.name), ascending);
}

bool listOrderByClipCount(const ProductionList& a, const ProductionList& b, bool ascending)
{
    return ascending ? a.items.size() < b.items.size() : a.items.size() > b.items.size();
}

bool itemOrderByPosition(const ProductionItem& a, const ProductionItem& b)
{
    return a.position < b.position;
}

bool itemOrderByPositionThenId(const ProductionItem& a, const ProductionItem& b)
{
    return precedesInItemOrder(a.position, a.id, b.position, b.id);
}

bool itemOrderByNote(const ProductionItem& a, const ProductionItem& b, bool ascending)
{
    return comesFirst(localizedStandardOrder(a.clipDescription.value_or(QString()),
                                             b.clipDescription.value_or(QString())),
                      ascending);
}

namespace {

std::optional<Mark> markOf(const ProductionItem& item, const MarkLookup& lookup)
{
    if (!item.markId || !lookup)
        return std::nullopt;
    return lookup(*item.markId);
}

} // namespace

bool itemOrderByEffectiveStart(const ProductionItem& a, const ProductionItem& b, bool ascending,
                               const MarkLookup& markLookup)
{
    const qint64 ka = productionItemEffectiveStartMs(a, markOf(a, markLookup));
    const qint64 kb = productionItemEffectiveStartMs(b, markOf(b, markLookup));
    return ascending ? ka < kb : ka > kb;
}

bool itemOrderByEffectiveEnd(const ProductionItem& a, const ProductionItem& b, bool ascending,
                             const MarkLookup& markLookup)
{
    const qint64 ka = productionItemEffectiveEndMs(a, markOf(a, markLookup));
    const qint64 kb = productionItemEffectiveEndMs(b, markOf(b, markLookup));
    return ascending ? ka < kb : ka > kb;
}

bool freezeFrameOrderByOutputTime(const DetailedFreezeFrame& a, const DetailedFreezeFrame& b)
{
    return a.outputTimeMs < b.outputTimeMs;
}

QList<qsizetype> stableOrderByText(const QStringList& keys, bool ascending)
{
    const QCollator collator = standardCollator();
    QList<QCollatorSortKey> sortKeys;
    sortKeys.reserve(keys.size());
    for (const QString& key : keys)
        sortKeys.append(collator.sortKey(key));
    QList<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        int result = sortKeys[a].compare(sortKeys[b]);
        if (result == 0 && keys[a] != keys[b])
            result = keys[a] < keys[b] ? -1 : 1;
        return comesFirst(result, ascending);
    });
    return order;
}

QList<qsizetype> stableOrderByNumber(const QList<qint64>& keys, bool ascending)
{
    QList<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return ascending ? keys[a] < keys[b] : keys[a] > keys[b];
    });
    return order;
}

QList<QUuid> listIdsOrganizedByRowColor(const QList<ProductionList>& lists)
{
    QList<ProductionList> sorted = lists;
    std::stable_sort(sorted.begin(), sorted.end(), listOrderByRowColor);
    QList<QUuid> ids;
    for (const ProductionList& list : sorted)
        ids.append(list.id);
    return ids;
}

QList<QUuid> listIdsOrganizedByName(const QList<ProductionList>& lists, bool ascending)
{
    QStringList names;
    names.reserve(lists.size());
    for (const ProductionList& list : lists)
        names.append(list.name);
    return idsInOrder(lists, stableOrderByText(names, ascending));
}

QList<QUuid> itemIdsOrganizedByRowColor(const QList<ProductionItem>& items,
                                        const std::function<QString(const ProductionItem&)>& label)
{
    QStringList labels;
    QList<int> ranks;
    for (const ProductionItem& item : items) {
        labels.append(label(item));
        ranks.append(rowColorSortRank(item.projectionRowColorHex));
    }
    // By label first, then stably by rank: the rank decides, the label breaks ties.
    QList<qsizetype> order = stableOrderByText(labels, true);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return ranks[a] < ranks[b]; });
    return idsInOrder(items, order);
}

QList<QUuid> itemIdsOrganizedByName(const QList<ProductionItem>& items,
                                    const std::function<QString(const ProductionItem&)>& label,
                                    bool ascending)
{
    QStringList labels;
    for (const ProductionItem& item : items)
        labels.append(label(item));
    return idsInOrder(items, stableOrderByText(labels, ascending));
}
