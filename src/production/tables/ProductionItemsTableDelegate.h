#pragma once

#include "production/tables/ProductionItemsTableModel.h"

#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QStaticText>
#include <QStyledItemDelegate>

#include <array>
#include <functional>
#include <optional>

// Paints every cell: the row's background, the separators, and the check box, order, diagram
// and text cells. What a row shows besides its background and its check box (its texts, laid
// out for their column widths) is kept from the row's first paint until invalidateRows(), and
// the symbols are kept as pictures: a selection or check change repaints the rows without
// looking up their marks, building a palette or laying out text again.
class ProductionItemsTableDelegate : public QStyledItemDelegate {
public:
    ProductionItemsTableDelegate(const ProductionItemsTableContent& content, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The rows' texts changed (items, marks, lookups, interaction mode): made anew when drawn.
    void invalidateRows();

    // The check box and the diagram button of a cell, where clicks on them land.
    static QRect checkBoxRect(const QRect& cell);
    static QRect diagramButtonRect(const QRect& cell);

private:
    struct RowPaint {
        std::array<QString, kProductionItemsColumnCount> texts;
        // Each text elided to its column and laid out, for the width in `shownWidths`.
        std::array<QStaticText, kProductionItemsColumnCount> shown;
        std::array<int, kProductionItemsColumnCount> shownWidths;
    };
    RowPaint& rowPaint(int row) const;
    const QStaticText& shownText(int row, ProductionItemsColumn column, int width) const;
    const ProductionTablePalette& colors(const QPalette& palette) const;
    const QFont& font(bool medium) const;
    // Draws what `draw` paints into `rect` from a picture kept under `key`, made at the
    // painter's pixel ratio and the rectangle's position within a pixel.
    void paintKept(QPainter& painter, const QRectF& rect, const QString& key,
                   const std::function<void(QPainter&, const QRectF&)>& draw) const;
    void paintSymbol(QPainter& painter, const QRectF& rect, const QString& symbol,
                     const QColor& color) const;

    void paintCheck(QPainter& painter, const QRect& rect, bool checked) const;
    void paintOrder(QPainter& painter, const QRect& rect, int row, const ProductionItem& item,
                    const ProductionTablePalette& colors) const;
    void paintDiagram(QPainter& painter, const QRect& rect, const ProductionItem& item,
                      const ProductionTablePalette& colors) const;
    void paintText(QPainter& painter, const QRect& rect, int row, ProductionItemsColumn column,
                   const ProductionItem& item, const ProductionTablePalette& colors) const;

    const ProductionItemsTableContent& m_content;
    mutable QHash<int, RowPaint> m_rows;
    mutable QHash<QString, QPixmap> m_pictures;
    mutable std::optional<std::pair<qint64, ProductionTablePalette>> m_palette;
    mutable std::optional<QFont> m_regularFont;
    mutable std::optional<QFont> m_mediumFont;
};
