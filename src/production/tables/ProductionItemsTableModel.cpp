#include "production/tables/ProductionItemsTableModel.h"

#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "production/tables/ProductionTableDragAndDrop.h"

#include <algorithm>

namespace {

ProductionItemsColumn columnOf(const QModelIndex& index)
{
    return ProductionItemsColumn(index.column());
}

QString cellText(const ProductionItemsTableContent& content, int row, ProductionItemsColumn column)
{
    return productionItemsCellText(content, row, column,
                                   content.lookups.markOf(content.items[row]));
}

QString cellToolTip(const ProductionItemsTableContent& content, int row,
                    ProductionItemsColumn column)
{
    const ProductionItem& item = content.items[row];
    switch (column) {
    case ProductionItemsColumn::check:
        return content.checkedItemIds.contains(item.id)
                   ? localizedAppString(QStringLiteral("production.quitar.de.la.seleccion.marcada"))
                   : localizedAppString(QStringLiteral("production.marcar.para.accion.en.bloque"));
    case ProductionItemsColumn::diagrama:
        if (item.kind != ProductionItemKind::clip)
            return {};
        return content.isLinkedClip(item)
                   ? localizedAppString(QStringLiteral("production.editar.jugada.enlazada"))
                   : localizedAppString(QStringLiteral("production.crear.o.enlazar.diagrama"));
    case ProductionItemsColumn::orden: {
        QStringList tips;
        if (content.interactionMode.isProjection() && item.isHiddenInProjection)
            tips.append(localizedAppString(QStringLiteral("production.oculto.en.proyeccion")));
        if (item.detailedEdit && !item.detailedEdit->isEmpty())
            tips.append(localizedAppString(QStringLiteral("production.edicion.detallada.activa")));
        return tips.join(QLatin1Char('\n'));
    }
    default:
        return {};
    }
}

} // namespace

bool productionItemsColumnIsCentred(ProductionItemsColumn column)
{
    return column == ProductionItemsColumn::check || column == ProductionItemsColumn::orden ||
           column == ProductionItemsColumn::diagrama || column == ProductionItemsColumn::start ||
           column == ProductionItemsColumn::end;
}

QString productionItemsCellText(const ProductionItemsTableContent& content, int row,
                                ProductionItemsColumn column, const std::optional<Mark>& mark)
{
    const ProductionItem& item = content.items[row];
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
        return int((productionItemsColumnIsCentred(column) ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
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
