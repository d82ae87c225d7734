#include "production/tables/ProductionItemsTableModel.h"

#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "production/tables/ProductionTableDragAndDrop.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int kCellPadding = 12;
constexpr int kRowHeight = 24;

ProductionItemsColumn columnOf(const QModelIndex& index)
{
    return ProductionItemsColumn(index.column());
}

bool isCentred(ProductionItemsColumn column)
{
    return column == ProductionItemsColumn::check || column == ProductionItemsColumn::orden ||
           column == ProductionItemsColumn::diagrama || column == ProductionItemsColumn::start ||
           column == ProductionItemsColumn::end;
}

QString cellText(const ProductionItemsTableContent& content, int row, ProductionItemsColumn column)
{
    const ProductionItem& item = content.items[row];
    const std::optional<Mark> mark = content.lookups.markOf(item);
    switch (column) {
    case ProductionItemsColumn::check:
    case ProductionItemsColumn::diagrama:
        return {};
    case ProductionItemsColumn::orden:
        return QString::number(row + 1);
    case ProductionItemsColumn::categoria:
        return categoryCellText(item, mark, content.lookups);
    case ProductionItemsColumn::descriptores:
        return descriptorsCellText(item, mark, content.lookups);
    case ProductionItemsColumn::notas:
        return noteCellText(item, mark);
    case ProductionItemsColumn::video:
        return videoCellText(item, mark, content.lookups);
    case ProductionItemsColumn::start:
        return startCellText(item, mark);
    case ProductionItemsColumn::end:
        return endCellText(item, mark);
    }
    return {};
}

QString cellToolTip(const ProductionItemsTableContent& content, int row,
                    ProductionItemsColumn column)
{
    const ProductionItem& item = content.items[row];
    switch (column) {
    case ProductionItemsColumn::check:
        return content.checkedItemIds.contains(item.id)
                   ? QStringLiteral("Quitar de la selección marcada")
                   : QStringLiteral("Marcar para acción en bloque");
    case ProductionItemsColumn::diagrama:
        if (item.kind != ProductionItemKind::clip)
            return {};
        return content.isLinkedClip(item) ? QStringLiteral("Editar jugada enlazada")
                                          : QStringLiteral("Crear o enlazar diagrama");
    case ProductionItemsColumn::orden: {
        QStringList tips;
        if (content.interactionMode.isProjection() && item.isHiddenInProjection)
            tips.append(QStringLiteral("Oculto en proyección"));
        if (item.detailedEdit && !item.detailedEdit->isEmpty())
            tips.append(localizedAppString(QStringLiteral("production.edicion.detallada.activa")));
        return tips.join(QLatin1Char('\n'));
    }
    default:
        return {};
    }
}

} // namespace

bool ProductionItemsTableContent::isLinkedClip(const ProductionItem& item) const
{
    return diagramLinkProvider && diagramLinkProvider(item).has_value();
}

ProductionItemsTableModel::ProductionItemsTableModel(const ProductionItemsTableContent& content,
                                                     QObject* parent)
    : QAbstractTableModel(parent), m_content(content)
{
}

void ProductionItemsTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

void ProductionItemsTableModel::refreshHeader()
{
    emit headerDataChanged(Qt::Horizontal, 0, kProductionItemsColumnCount - 1);
}

int ProductionItemsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_content.items.size());
}

int ProductionItemsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kProductionItemsColumnCount;
}

QVariant ProductionItemsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_content.items.size())
        return {};
    const ProductionItemsColumn column = columnOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return cellText(m_content, index.row(), column);
    case Qt::ToolTipRole: {
        const QString tip = cellToolTip(m_content, index.row(), column);
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case Qt::CheckStateRole:
        if (column != ProductionItemsColumn::check)
            return {};
        return m_content.checkedItemIds.contains(m_content.items[index.row()].id) ? Qt::Checked
                                                                                  : Qt::Unchecked;
    default:
        return {};
    }
}

QVariant ProductionItemsTableModel::headerData(int section, Qt::Orientation orientation,
                                               int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kProductionItemsColumnCount)
        return {};
    const auto column = ProductionItemsColumn(section);
    if (role == Qt::DisplayRole) {
        if (column == ProductionItemsColumn::check)
            return checkHeaderTitle(m_content.items, m_content.checkedItemIds);
        return localizedAppString(productionItemsColumnTitleKey(column));
    }
    if (role == Qt::TextAlignmentRole)
        return int((isCentred(column) ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ProductionItemsTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_content.interactionMode.allowsDragging() && m_content.listId)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QStringList ProductionItemsTableModel::mimeTypes() const
{
    return {QStringLiteral("text/plain"), dragClipPasteboardType()};
}

QMimeData* ProductionItemsTableModel::mimeData(const QModelIndexList& indexes) const
{
    if (!m_content.interactionMode.allowsDragging() || !m_content.listId)
        return nullptr;
    QList<int> rows;
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && index.row() < m_content.items.size() && !rows.contains(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    QList<DragEntry> entries;
    for (const int row : rows) {
        const QUuid& id = m_content.items[row].id;
        entries.append({uuidText(id), dragClipText(id, *m_content.listId)});
    }
    return entries.isEmpty() ? nullptr : makeDragMimeData(entries);
}

Qt::DropActions ProductionItemsTableModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions ProductionItemsTableModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

// --- Painting --------------------------------------------------------------------------------

ProductionItemsTableDelegate::ProductionItemsTableDelegate(
    const ProductionItemsTableContent& content, QObject* parent)
    : QStyledItemDelegate(parent), m_content(content)
{
}

QRect ProductionItemsTableDelegate::checkBoxRect(const QRect& cell)
{
    return QRect(0, 0, 14, 14).translated(cell.center() - QPoint(6, 6));
}

QRect ProductionItemsTableDelegate::diagramButtonRect(const QRect& cell)
{
    return QRect(0, 0, 22, 22).translated(cell.center() - QPoint(10, 10));
}

QSize ProductionItemsTableDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {80, kRowHeight};
}

void ProductionItemsTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_content.items.size())
        return;
    const int row = index.row();
    const ProductionItem& item = m_content.items[row];
    const ProductionTablePalette colors = ProductionTablePalette::from(option.palette);
    const bool projection = m_content.interactionMode.isProjection();
    const bool selected = m_content.selectedItemIds.contains(item.id);
    const bool checked = m_content.checkedItemIds.contains(item.id);
    const QRect rect = option.rect;
    painter->save();
    painter->fillRect(rect,
                      itemRowBackgroundColor(row, item, selected, checked, projection, colors));
    painter->setPen(colors.separator);
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setRenderHint(QPainter::Antialiasing);

    const ProductionItemsColumn column = columnOf(index);
    switch (column) {
    case ProductionItemsColumn::check:
        paintCheck(*painter, rect, checked);
        break;
    case ProductionItemsColumn::orden:
        paintOrder(*painter, rect, row, item, colors);
        break;
    case ProductionItemsColumn::diagrama:
        paintDiagram(*painter, rect, item, colors);
        break;
    default: {
        const bool medium =
            column == ProductionItemsColumn::start || column == ProductionItemsColumn::end;
        painter->setFont(uiSystemFont(12, medium ? UiFontWeight::medium : UiFontWeight::regular));
        painter->setPen(projection && item.isHiddenInProjection ? colors.secondaryLabel
                                                                : colors.label);
        const QRect textRect = rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
        const QString text = painter->fontMetrics().elidedText(cellText(m_content, row, column),
                                                               Qt::ElideRight, textRect.width());
        painter->drawText(textRect,
                          (isCentred(column) ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
                          text);
        break;
    }
    }
    painter->restore();
}

void ProductionItemsTableDelegate::paintCheck(QPainter& painter, const QRect& rect,
                                              bool checked) const
{
    const QRectF box = QRectF(checkBoxRect(rect)).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor red = productionAccentRed();
    if (checked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(red);
        painter.drawRoundedRect(box, 3, 3);
        QPainterPath tick;
        tick.moveTo(box.left() + 3.0, box.center().y());
        tick.lineTo(box.left() + 5.8, box.bottom() - 3.5);
        tick.lineTo(box.right() - 3.0, box.top() + 3.5);
        painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
        return;
    }
    painter.setPen(QPen(uiColor(UiColor::tertiary), 1));
    painter.setBrush(uiColor(UiColor::controlBackground));
    painter.drawRoundedRect(box, 3, 3);
}

void ProductionItemsTableDelegate::paintOrder(QPainter& painter, const QRect& rect, int row,
                                              const ProductionItem& item,
                                              const ProductionTablePalette& colors) const
{
    const bool hidden = m_content.interactionMode.isProjection() && item.isHiddenInProjection;
    const bool detailed = item.detailedEdit && !item.detailedEdit->isEmpty();
    painter.setFont(uiSystemFont(12, UiFontWeight::medium));
    const QString number = QString::number(row + 1);
    const int textWidth = painter.fontMetrics().horizontalAdvance(number);
    const int iconCount = int(hidden) + int(detailed);
    const int total = textWidth + iconCount * (10 + 3);
    int x = rect.center().x() - total / 2;
    painter.setPen(hidden ? colors.secondaryLabel : colors.label);
    painter.drawText(QRect(x, rect.top(), textWidth + 2, rect.height()), Qt::AlignVCenter, number);
    x += textWidth + 3;
    const auto icon = [&](const QString& symbol, const QColor& color) {
        uiPaintSymbol(painter, QRectF(x, rect.center().y() - 5, 10, 10), symbol, color);
        x += 13;
    };
    if (hidden)
        icon(QStringLiteral("eye.slash"), colors.secondaryLabel);
    if (detailed)
        icon(QStringLiteral("film.stack"), QColor(0x0A, 0x84, 0xFF));
}

void ProductionItemsTableDelegate::paintDiagram(QPainter& painter, const QRect& rect,
                                                const ProductionItem& item,
                                                const ProductionTablePalette& colors) const
{
    const QRectF symbolRect(rect.center().x() - 6.5, rect.center().y() - 6.5, 13, 13);
    if (item.kind != ProductionItemKind::clip) {
        uiPaintSymbol(painter, symbolRect, staticItemSymbolName(item), colors.secondaryLabel);
        return;
    }
    const bool linked = m_content.isLinkedClip(item);
    uiPaintSymbol(painter, symbolRect,
                  linked ? QStringLiteral("sportscourt.fill") : QStringLiteral("sportscourt"),
                  linked ? uiSystemOrange() : colors.tertiaryLabel);
}
