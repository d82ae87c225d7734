#pragma once

#include "production/tables/ProductionItemsTableCells.h"
#include "production/tables/ProductionItemsTableInteractionMode.h"

#include <QAbstractTableModel>
#include <QSet>

#include <functional>
#include <optional>

// What the clips table shows, held by its view and read by the model and the delegate.
struct ProductionItemsTableContent {
    QList<ProductionItem> items;
    QList<QUuid> rowIds;
    std::optional<QUuid> listId;
    ProductionItemsTableLookups lookups;
    QSet<QUuid> selectedItemIds;
    QSet<QUuid> checkedItemIds;
    ProductionItemsTableInteractionMode interactionMode;
    std::function<std::optional<std::pair<QUuid, QUuid>>(const ProductionItem&)>
        diagramLinkProvider;

    bool isLinkedClip(const ProductionItem& item) const;
};

bool productionItemsColumnIsCentred(ProductionItemsColumn column);
// The text of a cell of the row, given the row's mark (content.lookups.markOf of its item).
QString productionItemsCellText(const ProductionItemsTableContent& content, int row,
                                ProductionItemsColumn column, const std::optional<Mark>& mark);

// Rows of items and the nine columns, for the table's header, drags and accessibility; the cells
// are painted by ProductionItemsTableDelegate. Display texts are the cells' texts.
class ProductionItemsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ProductionItemsTableModel(const ProductionItemsTableContent& content, QObject* parent);

    void reload();
    void refreshHeader();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

private:
    const ProductionItemsTableContent& m_content;
};
