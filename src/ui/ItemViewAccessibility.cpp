#include "ui/ItemViewAccessibility.h"

#include "ui/QtOwnAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>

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

// Qt's accessible of the view, answering for it in all but one thing: a cell it has not.
class ItemViewAccessible final : public QtOwnAccessible, public QAccessibleTableInterface {
public:
    explicit ItemViewAccessible(QAccessibleInterface* qts)
        : QtOwnAccessible(qts), m_qtsTable(qts->tableInterface()), m_noCell(this)
    {
    }

    // Qt's reads the child's parent and takes it for one of its cells. Its cells and headers are
    // no objects; a widget whose parent is the view (its viewport, a scroll bar's holder) is none
    // of its children, which Qt's would say on the terminal each time a screen reader walks up
    // from a cell's widget or a scroll bar.
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || child == &m_noCell || child->object())
            return -1;
        const QAccessibleInterface* parent = child->parent();
        if (!parent || !parent->object() || parent->object() != object())
            return -1;
        return qts()->indexOfChild(child);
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
        return cell && cell->tableCellInterface() ? cell : &m_noCell;
    }
    QAccessibleInterface* caption() const override { return m_qtsTable->caption(); }
    QAccessibleInterface* summary() const override { return m_qtsTable->summary(); }
    int selectedCellCount() const override { return m_qtsTable->selectedCellCount(); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        return m_qtsTable->selectedCells();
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
    }

private:
    QAccessibleTableInterface* m_qtsTable;
    mutable NoCell m_noCell;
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
