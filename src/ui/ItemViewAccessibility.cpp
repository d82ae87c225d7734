#include "ui/ItemViewAccessibility.h"

#include "ui/QtOwnAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QHash>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeView>

namespace {

// The combo box whose popup list the view is, if it is one.
const QComboBox* comboBoxOfItsList(const QObject* view)
{
    const QObject* container = view ? view->parent() : nullptr;
    if (!container || !container->inherits("QComboBoxPrivateContainer"))
        return nullptr;
    return qobject_cast<const QComboBox*>(container->parent());
}

// The answer for a row and column without a cell. It is never anyone's child and never given a
// path: the adaptor only reads it.
class NoCell final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    explicit NoCell(QAccessibleInterface* table) : m_table(table) {}
    ~NoCell() override = default;

    bool isValid() const override { return false; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text) const override { return QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return QRect(); }
    QAccessible::Role role() const override { return QAccessible::NoRole; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invalid = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return -1; }
    int rowIndex() const override { return -1; }
    int columnExtent() const override { return 0; }
    int rowExtent() const override { return 0; }
    QAccessibleInterface* table() const override { return m_table; }

private:
    QAccessibleInterface* m_table;
};

// The model index of the cell at a row and column as the view's accessible counts them: a tree
// counts the rows it shows, a list shows one column of its model.
QModelIndex modelIndexAt(const QAbstractItemView& view, int row, int column)
{
    const QAbstractItemModel* model = view.model();
    if (!model || row < 0 || column < 0)
        return {};
    if (const auto* tree = qobject_cast<const QTreeView*>(&view)) {
        QModelIndex at = model->index(0, 0, tree->rootIndex());
        for (int step = 0; step < row && at.isValid(); ++step)
            at = tree->indexBelow(at);
        return at.isValid() ? at.siblingAtColumn(column) : QModelIndex();
    }
    if (const auto* list = qobject_cast<const QListView*>(&view))
        column = list->modelColumn();
    return model->index(row, column, view.rootIndex());
}

// Qt's cell of a view, answering as Qt's does but for two states. Qt's is focused whenever it is
// the view's current cell and showing whenever it lies in the view's frame, also while the view
// is not shown (on a stacked widget's hidden page) or has not the keyboard focus: a screen reader
// that looks for the focus found it there. Here a cell of a view not shown is not showing, and
// only the view with the keyboard focus has a focused cell. It stands for its model index, as
// long as that is there; Qt's cell is held by its id, as Qt deletes it with its row.
class ItemViewCell final : public QAccessibleInterface {
public:
    ItemViewCell(QAbstractItemView* view, const QModelIndex& index, QAccessible::Id qtsCell)
        : m_view(view), m_index(index), m_qtsCell(qtsCell)
    {
    }

    QModelIndex index() const { return m_index; }
    QAccessibleInterface* qts() const
    {
        return m_index.isValid() ? QAccessible::accessibleInterface(m_qtsCell) : nullptr;
    }
    // Qt's cell of the same place, once Qt deleted the one this answered through.
    void follow(QAccessibleInterface* qtsCell)
    {
        if (!QAccessible::accessibleInterface(m_qtsCell))
            m_qtsCell = QAccessible::uniqueId(qtsCell);
    }

    bool isValid() const override
    {
        const QAccessibleInterface* cell = qts();
        return m_view && cell && cell->isValid();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        const QAccessibleInterface* cell = qts();
        return cell ? cell->window() : nullptr;
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        const QAccessibleInterface* cell = qts();
        return cell ? cell->relations(match)
                    : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>();
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QAccessibleInterface* cell = qts();
        return cell ? cell->childAt(x, y) : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        const QAccessibleInterface* cell = qts();
        return cell ? cell->parent() : nullptr;
    }
    QAccessibleInterface* child(int index) const override
    {
        const QAccessibleInterface* cell = qts();
        return cell ? cell->child(index) : nullptr;
    }
    int childCount() const override
    {
        const QAccessibleInterface* cell = qts();
        return cell ? cell->childCount() : 0;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const QAccessibleInterface* cell = qts();
        return cell ? cell->indexOfChild(child) : -1;
    }
    QString text(QAccessible::Text t) const override
    {
        const QAccessibleInterface* cell = qts();
        return cell ? cell->text(t) : QString();
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (QAccessibleInterface* cell = qts())
            cell->setText(t, text);
    }
    QRect rect() const override
    {
        const QAccessibleInterface* cell = qts();
        return cell && shown() ? cell->rect() : QRect();
    }
    QAccessible::Role role() const override
    {
        const QAccessibleInterface* cell = qts();
        return cell ? cell->role() : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        const QAccessibleInterface* cell = qts();
        if (!cell || !m_view) {
            QAccessible::State state;
            state.invalid = true;
            return state;
        }
        QAccessible::State state = cell->state();
        if (!shown())
            state.invisible = true;
        if (!shown() || !m_view->hasFocus())
            state.focused = false;
        return state;
    }
    QColor foregroundColor() const override
    {
        const QAccessibleInterface* cell = qts();
        return cell ? cell->foregroundColor() : QColor();
    }
    QColor backgroundColor() const override
    {
        const QAccessibleInterface* cell = qts();
        return cell ? cell->backgroundColor() : QColor();
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        QAccessibleInterface* cell = qts();
        return cell ? cell->interface_cast(type) : nullptr;
    }

private:
    bool shown() const { return m_view && m_view->isVisible(); }

    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_index;
    QAccessible::Id m_qtsCell;
};

// Qt's cell of a view, not its header, corner or one that answers for it.
bool isCell(QAccessibleInterface* child)
{
    if (!child || child->object() || !child->tableCellInterface() ||
        dynamic_cast<ItemViewCell*>(child))
        return false;
    const QAccessible::Role role = child->role();
    return role == QAccessible::Cell || role == QAccessible::ListItem ||
           role == QAccessible::TreeItem;
}

// Qt's accessible of the view, answering for it in all but a cell it has not and its cells'
// states (ItemViewCell).
class ItemViewAccessible final : public QtOwnAccessible, public QAccessibleTableInterface {
public:
    explicit ItemViewAccessible(QAccessibleInterface* qts)
        : QtOwnAccessible(qts), m_qtsTable(qts->tableInterface()), m_noCell(this)
    {
    }
    ~ItemViewAccessible() override
    {
        for (const QAccessible::Id cell : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(cell);
    }
    ItemViewAccessible(const ItemViewAccessible&) = delete;
    ItemViewAccessible& operator=(const ItemViewAccessible&) = delete;

    // Qt's reads the child's parent and takes it for one of its cells. Its cells and headers are
    // no objects; a widget whose parent is the view (its viewport, a scroll bar's holder) is none
    // of its children, which Qt's would say on the terminal each time a screen reader walks up
    // from a cell's widget or a scroll bar.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (const auto* cell = dynamic_cast<const ItemViewCell*>(child))
            child = cell->qts();
        if (!child || child == &m_noCell || child->object())
            return -1;
        const QAccessibleInterface* parent = child->parent();
        if (!parent || !parent->object() || parent->object() != object())
            return -1;
        return qts()->indexOfChild(child);
    }
    QAccessibleInterface* child(int index) const override { return ours(qts()->child(index)); }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        return ours(qts()->childAt(x, y));
    }
    // The current cell, while the view has the keyboard focus: the one at its place (Qt's tree
    // answers another object for it than for its place).
    QAccessibleInterface* focusChild() const override
    {
        const auto* view = qobject_cast<const QAbstractItemView*>(object());
        if (!view || !view->isVisible() || !view->hasFocus())
            return nullptr;
        QAccessibleInterface* current = qts()->focusChild();
        const QAccessibleTableCellInterface* place =
            current ? current->tableCellInterface() : nullptr;
        if (!place || !m_qtsTable)
            return ours(current);
        return cellAt(place->rowIndex(), place->columnIndex());
    }
    QString text(QAccessible::Text t) const override
    {
        const QString own = qts()->text(t);
        if (t != QAccessible::Name || !own.isEmpty())
            return own;
        // A combo box's list is read when it opens, by the name the combo box was given (the
        // combo box itself reads as the entry it shows, with its label).
        const QComboBox* combo = comboBoxOfItsList(object());
        return combo ? combo->accessibleName() : own;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return m_qtsTable ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
        return qts()->interface_cast(type);
    }

    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
            return &m_noCell;
        QAccessibleInterface* cell = m_qtsTable->cellAt(row, column);
        return cell && cell->tableCellInterface() ? ours(cell) : &m_noCell;
    }
    QAccessibleInterface* caption() const override { return m_qtsTable->caption(); }
    QAccessibleInterface* summary() const override { return m_qtsTable->summary(); }
    int selectedCellCount() const override { return m_qtsTable->selectedCellCount(); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells = m_qtsTable->selectedCells();
        for (QAccessibleInterface*& cell : cells)
            cell = ours(cell);
        return cells;
    }
    QString columnDescription(int column) const override
    {
        return m_qtsTable->columnDescription(column);
    }
    QString rowDescription(int row) const override { return m_qtsTable->rowDescription(row); }
    int selectedColumnCount() const override { return m_qtsTable->selectedColumnCount(); }
    int selectedRowCount() const override { return m_qtsTable->selectedRowCount(); }
    int columnCount() const override { return m_qtsTable->columnCount(); }
    int rowCount() const override { return m_qtsTable->rowCount(); }
    QList<int> selectedColumns() const override { return m_qtsTable->selectedColumns(); }
    QList<int> selectedRows() const override { return m_qtsTable->selectedRows(); }
    bool isColumnSelected(int column) const override
    {
        return m_qtsTable->isColumnSelected(column);
    }
    bool isRowSelected(int row) const override { return m_qtsTable->isRowSelected(row); }
    bool selectRow(int row) override { return m_qtsTable->selectRow(row); }
    bool selectColumn(int column) override { return m_qtsTable->selectColumn(column); }
    bool unselectRow(int row) override { return m_qtsTable->unselectRow(row); }
    bool unselectColumn(int column) override { return m_qtsTable->unselectColumn(column); }
    void modelChange(QAccessibleTableModelChangeEvent* event) override
    {
        m_qtsTable->modelChange(event);
        // The cells of rows gone go; the others are found at their indexes now.
        reindexCells();
    }

private:
    // The cell that answers for Qt's `child` (a cell of the view; its headers are Qt's own): one
    // for each model index, which Qt's tree does not keep.
    QAccessibleInterface* ours(QAccessibleInterface* child) const
    {
        auto* view = qobject_cast<QAbstractItemView*>(object());
        if (!view || !isCell(child))
            return child;
        const QAccessibleTableCellInterface* place = child->tableCellInterface();
        const QModelIndex index = modelIndexAt(*view, place->rowIndex(), place->columnIndex());
        if (!index.isValid())
            return child;
        // A cell kept under an index that is now another's moved without a change told: all are
        // counted again.
        if (m_cells.contains(index) && !cellOf(index))
            reindexCells();
        if (ItemViewCell* cell = cellOf(index)) {
            cell->follow(child);
            return cell;
        }
        auto* cell = new ItemViewCell(view, index, QAccessible::uniqueId(child));
        m_cells.insert(index, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    ItemViewCell* cellOf(const QModelIndex& index) const
    {
        auto* cell =
            dynamic_cast<ItemViewCell*>(QAccessible::accessibleInterface(m_cells.value(index)));
        return cell && cell->index() == index ? cell : nullptr;
    }
    // The cells by the indexes they stand for now; those whose index went, and a second one for
    // an index, are deleted.
    void reindexCells() const
    {
        QHash<QModelIndex, QAccessible::Id> cells;
        for (const QAccessible::Id id : std::as_const(m_cells)) {
            const auto* cell = dynamic_cast<ItemViewCell*>(QAccessible::accessibleInterface(id));
            if (cell && cell->index().isValid() && !cells.contains(cell->index()))
                cells.insert(cell->index(), id);
            else
                QAccessible::deleteAccessibleInterface(id);
        }
        m_cells = std::move(cells);
    }

    QAccessibleTableInterface* m_qtsTable;
    mutable NoCell m_noCell;
    // The cells that answer for Qt's, by the model indexes they stood for when last counted.
    mutable QHash<QModelIndex, QAccessible::Id> m_cells;
};

// The class names Qt gives its item view accessibles for.
QAccessibleInterface* itemViewAccessible(const QString& className, QObject* object)
{
    if ((className != QLatin1String("QTableView") && className != QLatin1String("QListView") &&
         className != QLatin1String("QTreeView")) ||
        !qobject_cast<QAbstractItemView*>(object))
        return nullptr;
    QAccessibleInterface* qts = qtsOwnAccessible(object);
    return qts ? new ItemViewAccessible(qts) : nullptr;
}

} // namespace

void installItemViewAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(itemViewAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}
