#pragma once

#include "model/ProductionItem.h"
#include "production/tables/ProductionItemsTableCells.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// Which rows the clips table's commands act on, and the column sort: pure functions of the rows,
// the selection, the checked set and the row under the pointer (-1 for none).

// The diagram, colour and visibility commands: the checked set when the clicked row is checked,
// the selection when it is selected with others, else that row; away from the rows the checked
// set, else the selection.
QSet<QUuid> contextMenuTargetIds(const QList<QUuid>& rowIds, int clickedRow,
                                 const QSet<QUuid>& selected, const QSet<QUuid>& checked);

// Edit, duplicate and delete: one id or several, or nothing without a clicked or selected row.
struct RowActionTarget {
    std::optional<QUuid> single;
    QList<QUuid> plural;
    bool isEmpty() const { return !single && plural.isEmpty(); }
};
RowActionTarget rowActionTarget(const QList<QUuid>& rowIds, int clickedRow, int selectedRow,
                                const QSet<QUuid>& selected, const QSet<QUuid>& checked);

// The key of the edit command's title.
QString editMenuItemTitleKey(const QList<ProductionItem>& items, int clickedRow, int selectedRow,
                             const QSet<QUuid>& selected, const QSet<QUuid>& checked);

// Every item's id in the order a click on a column header gives: the column's values computed
// once per sort, compared as the column shows them, stably. A key that names no sortable column
// gives the position order.
QList<QUuid> itemIdsSortedByColumn(const QList<ProductionItem>& items, const QString& columnKey,
                                   bool ascending, const ProductionItemsTableLookups& lookups);
