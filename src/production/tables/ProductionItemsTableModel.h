#pragma once

#include "production/tables/ProductionItemsTableCells.h"
#include "production/tables/ProductionItemsTableInteractionMode.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QStyledItemDelegate>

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

// Paints every cell: the row's background, the separators, and the check box, order, diagram
// and text cells.
class ProductionItemsTableDelegate : public QStyledItemDelegate {
public:
    ProductionItemsTableDelegate(const ProductionItemsTableContent& content, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The check box and the diagram button of a cell, where clicks on them land.
    static QRect checkBoxRect(const QRect& cell);
    static QRect diagramButtonRect(const QRect& cell);

private:
    void paintCheck(QPainter& painter, const QRect& rect, bool checked) const;
    void paintOrder(QPainter& painter, const QRect& rect, int row, const ProductionItem& item,
                    const ProductionTablePalette& colors) const;
    void paintDiagram(QPainter& painter, const QRect& rect, const ProductionItem& item,
                      const ProductionTablePalette& colors) const;

    const ProductionItemsTableContent& m_content;
};
