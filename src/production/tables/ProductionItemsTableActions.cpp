#include "production/tables/ProductionItemsTableActions.h"

#include "export/ProductionItemEffectiveRange.h"

#include <algorithm>
#include <numeric>

namespace {

bool isRow(int row, qsizetype count)
{
    return row >= 0 && row < count;
}

QList<QUuid> listOf(const QSet<QUuid>& ids, const QList<QUuid>& rowIds)
{
    // Rows first, in row order, then ids that are no rows of the table.
    QList<QUuid> ordered;
    for (const QUuid& id : rowIds) {
        if (ids.contains(id))
            ordered.append(id);
    }
    for (const QUuid& id : ids) {
        if (!ordered.contains(id))
            ordered.append(id);
    }
    return ordered;
}

} // namespace

QSet<QUuid> contextMenuTargetIds(const QList<QUuid>& rowIds, int clickedRow,
                                 const QSet<QUuid>& selected, const QSet<QUuid>& checked)
{
    if (isRow(clickedRow, rowIds.size())) {
        const QUuid id = rowIds[clickedRow];
        if (checked.contains(id))
            return checked;
        if (selected.contains(id) && selected.size() >= 2)
            return selected;
        return {id};
    }
    return checked.isEmpty() ? selected : checked;
}

RowActionTarget rowActionTarget(const QList<QUuid>& rowIds, int clickedRow, int selectedRow,
                                const QSet<QUuid>& selected, const QSet<QUuid>& checked)
{
    const int row = isRow(clickedRow, rowIds.size()) ? clickedRow : selectedRow;
    if (!isRow(row, rowIds.size()))
        return {};
    const QSet<QUuid>& set = checked.isEmpty() ? selected : checked;
    if (set.size() >= 2)
        return {std::nullopt, listOf(set, rowIds)};
    if (set.size() == 1)
        return {*set.cbegin(), {}};
    return {rowIds[row], {}};
}

QString editMenuItemTitleKey(const QList<ProductionItem>& items, int clickedRow, int selectedRow,
                             const QSet<QUuid>& selected, const QSet<QUuid>& checked)
{
    if (checked.size() >= 2 || (checked.isEmpty() && selected.size() >= 2))
        return QStringLiteral("production.editar.clips.menu");
    const int row = isRow(clickedRow, items.size()) ? clickedRow : selectedRow;
    if (!isRow(row, items.size()))
        return QStringLiteral("production.editar.clip.2");
    switch (items[row].kind) {
    case ProductionItemKind::clip:
        return QStringLiteral("production.editar.clip.2");
    case ProductionItemKind::titleCard:
        return QStringLiteral("production.editar.portada.2");
    case ProductionItemKind::staticImage:
        return QStringLiteral("production.editar.imagen.2");
    case ProductionItemKind::diagram:
        return QStringLiteral("production.editar.diagrama.2");
    }
    return QStringLiteral("production.editar.clip.2");
}

QList<QUuid> itemIdsSortedByColumn(const QList<ProductionItem>& items, const QString& columnKey,
                                   bool ascending, const ProductionItemsTableLookups& lookups)
{
    const QString key = columnKey.isEmpty() ? QStringLiteral("categoria") : columnKey;
    QList<qsizetype> order;
    const auto texts = [&](auto&& value) {
        QStringList values;
        values.reserve(items.size());
        for (const ProductionItem& item : items)
            values.append(value(item));
        return stableOrderByText(values, ascending);
    };
    const auto numbers = [&](auto&& value) {
        QList<qint64> values;
        values.reserve(items.size());
        for (const ProductionItem& item : items)
            values.append(value(item));
        return stableOrderByNumber(values, ascending);
    };
    if (key == QLatin1String("categoria")) {
        order = texts([&](const ProductionItem& item) {
            return categoryCellText(item, lookups.markOf(item), lookups);
        });
    } else if (key == QLatin1String("descriptores")) {
        order = texts([&](const ProductionItem& item) {
            return descriptorsCellText(item, lookups.markOf(item), lookups);
        });
    } else if (key == QLatin1String("notas")) {
        order = texts(
            [](const ProductionItem& item) { return item.clipDescription.value_or(QString()); });
    } else if (key == QLatin1String("video")) {
        order = texts([&](const ProductionItem& item) {
            return videoCellText(item, lookups.markOf(item), lookups);
        });
    } else if (key == QLatin1String("start")) {
        order = numbers([&](const ProductionItem& item) {
            return productionItemEffectiveStartMs(item, lookups.markOf(item));
        });
    } else if (key == QLatin1String("end")) {
        order = numbers([&](const ProductionItem& item) {
            return productionItemEffectiveEndMs(item, lookups.markOf(item));
        });
    } else {
        order.resize(items.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return itemOrderByPosition(items[a], items[b]);
        });
    }
    QList<QUuid> ids;
    ids.reserve(order.size());
    for (const qsizetype index : order)
        ids.append(items[index].id);
    return ids;
}
