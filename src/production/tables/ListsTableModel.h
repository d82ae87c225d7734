#pragma once

#include "production/tables/ProductionTableOrderings.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <optional>

class QItemSelectionModel;

enum class ListsColumn { nombre, duracion, marcas };
inline constexpr int kListsColumnCount = 3;
QString listsColumnIdentifier(ListsColumn column);

// The total length of a list's clips in whole milliseconds: an outside clip counts its overrides,
// a clip of a known mark its effective range (at least 500 ms), anything else nothing.
qint64 totalDurationMs(const ProductionList& list, const MarkLookup& markLookup);
// Every list id in the order a header click gives ("nombre", "duracion", "marcas"), stably.
QList<QUuid> listIdsSortedByColumn(const QList<ProductionList>& lists, const QString& columnKey,
                                   bool ascending, const MarkLookup& markLookup);

// What the lists table shows, held by its view.
struct ListsTableContent {
    QList<ProductionList> lists;
    MarkLookup markLookup;
    std::optional<QUuid> activeListId;
    // The total durations, computed once per change of the lists or the marks.
    QList<qint64> durationsMs;
    const QItemSelectionModel* selection = nullptr;

    void recomputeDurations();
};

QColor listRowBackgroundColor(int row, const ProductionList& list, bool active, bool selected,
                              const QPalette& palette);

class ListsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ListsTableModel(const ListsTableContent& content, QObject* parent);
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

private:
    const ListsTableContent& m_content;
};

class ListsTableDelegate : public QStyledItemDelegate {
public:
    ListsTableDelegate(const ListsTableContent& content, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const ListsTableContent& m_content;
};
