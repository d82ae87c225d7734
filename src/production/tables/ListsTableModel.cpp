#include "production/tables/ListsTableModel.h"

#include "platform/Localization.h"
#include "production/tables/ProductionItemsTableCells.h"
#include "production/tables/ProductionTableColors.h"
#include "ui/UiStyle.h"

#include <QItemSelectionModel>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kListsCellPadding = 12;

const char* const kIdentifiers[] = {"nombre", "duracion", "marcas"};
const char* const kTitleKeys[] = {"production.nombre", "production.duracion", "production.marcas"};

qint64 itemDurationMs(const ProductionItem& item, const MarkLookup& markLookup)
{
    if (item.externalVideoURL)
        return std::max<qint64>(item.overrideOutMs.value_or(0) - item.overrideInMs.value_or(0), 0);
    if (!item.markId || !markLookup)
        return 0;
    const std::optional<Mark> mark = markLookup(*item.markId);
    if (!mark)
        return 0;
    const qint64 start = item.overrideInMs && *item.overrideInMs > 0
                             ? *item.overrideInMs
                             : std::max<qint64>(mark->tInMs, 0);
    const qint64 end = std::max(start + 500, item.overrideOutMs.value_or(mark->tOutMs));
    return end - start;
}

} // namespace

QString listsColumnIdentifier(ListsColumn column)
{
    return QString::fromLatin1(kIdentifiers[int(column)]);
}

qint64 totalDurationMs(const ProductionList& list, const MarkLookup& markLookup)
{
    qint64 total = 0;
    for (const ProductionItem& item : list.items)
        total += itemDurationMs(item, markLookup);
    return total;
}

QList<QUuid> listIdsSortedByColumn(const QList<ProductionList>& lists, const QString& columnKey,
                                   bool ascending, const MarkLookup& markLookup)
{
    const QString key = columnKey.isEmpty() ? QStringLiteral("nombre") : columnKey;
    QList<qsizetype> order;
    if (key == QLatin1String("nombre")) {
        QStringList names;
        for (const ProductionList& list : lists)
            names.append(list.name);
        order = stableOrderByText(names, ascending);
    } else if (key == QLatin1String("duracion") || key == QLatin1String("marcas")) {
        QList<qint64> values;
        for (const ProductionList& list : lists)
            values.append(key == QLatin1String("marcas") ? list.items.size()
                                                         : totalDurationMs(list, markLookup));
        order = stableOrderByNumber(values, ascending);
    } else {
        for (qsizetype i = 0; i < lists.size(); ++i)
            order.append(i);
    }
    QList<QUuid> ids;
    for (const qsizetype index : order)
        ids.append(lists[index].id);
    return ids;
}

void ListsTableContent::recomputeDurations()
{
    durationsMs.clear();
    durationsMs.reserve(lists.size());
    for (const ProductionList& list : lists)
        durationsMs.append(totalDurationMs(list, markLookup));
}

QColor listRowBackgroundColor(int row, const ProductionList& list, bool active, bool selected,
                              const QPalette& palette)
{
    const ProductionTablePalette colors = ProductionTablePalette::from(palette);
    QColor base = colors.stripe(row);
    if (const auto color = storedRowColor(list.curationRowColorHex))
        base = blendedColor(*color, 0.14, base);
    if (active) {
        base = blendedColor(colors.selectedContentBackground, 0.38, base);
    } else if (selected) {
        QColor selection = colors.selectedContentBackground;
        selection.setAlphaF(0.22f);
        base = blendedColor(selection, 0.45, base);
    }
    return base;
}

ListsTableModel::ListsTableModel(const ListsTableContent& content, QObject* parent)
    : QAbstractTableModel(parent), m_content(content)
{
}

void ListsTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

int ListsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_content.lists.size());
}

int ListsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kListsColumnCount;
}

QVariant ListsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_content.lists.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    const ProductionList& list = m_content.lists[index.row()];
    switch (ListsColumn(index.column())) {
    case ListsColumn::nombre:
        return list.name;
    case ListsColumn::duracion:
        return minutesSecondsText(m_content.durationsMs.value(index.row()));
    case ListsColumn::marcas:
        return QString::number(list.items.size());
    }
    return {};
}

QVariant ListsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kListsColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return localizedAppString(QString::fromLatin1(kTitleKeys[section]));
    if (role == Qt::TextAlignmentRole)
        return int((section == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ListsTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

Qt::DropActions ListsTableModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions ListsTableModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

ListsTableDelegate::ListsTableDelegate(const ListsTableContent& content, QObject* parent)
    : QStyledItemDelegate(parent), m_content(content)
{
}

QSize ListsTableDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {80, 24};
}

void ListsTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_content.lists.size())
        return;
    const int row = index.row();
    const ProductionList& list = m_content.lists[row];
    const bool active = m_content.activeListId == list.id;
    const bool selected = m_content.selection && m_content.selection->isRowSelected(row, {});
    const ProductionTablePalette colors = ProductionTablePalette::from(option.palette);
    const QRect rect = option.rect;
    painter->save();
    painter->fillRect(rect, listRowBackgroundColor(row, list, active, selected, option.palette));
    painter->setPen(colors.separator);
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setFont(uiSystemFont(12));
    painter->setPen(colors.label);
    const ListsColumn column = ListsColumn(index.column());
    if (column == ListsColumn::nombre) {
        const std::optional<QColor> tint = storedRowColor(list.tintColorHex);
        int textLeft = rect.left() + 16;
        if (tint) {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(*tint);
            painter->drawRoundedRect(QRectF(rect.left() + 8, rect.center().y() - 7.5, 5, 16), 2, 2);
            painter->setPen(colors.label);
            textLeft = rect.left() + 19;
        }
        const QRect textRect(textLeft, rect.top(), rect.right() - kListsCellPadding - textLeft,
                             rect.height());
        painter->drawText(
            textRect, Qt::AlignLeft | Qt::AlignVCenter,
            painter->fontMetrics().elidedText(list.name, Qt::ElideRight, textRect.width()));
    } else {
        painter->drawText(rect.adjusted(kListsCellPadding, 0, -kListsCellPadding, 0),
                          Qt::AlignCenter, index.data().toString());
    }
    painter->restore();
}
