#include "diagram/catalog/PlayDiagramRowWidgetList.h"

#include "ui/CellWidgetKeys.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPersistentModelIndex>
#include <QPointer>

namespace {

// The list a widget is a row of: a widget laid in the viewport of a list of rows.
PlayDiagramRowWidgetList* listOfRow(const QWidget* widget)
{
    QWidget* viewport = widget ? widget->parentWidget() : nullptr;
    auto* list =
        viewport ? qobject_cast<PlayDiagramRowWidgetList*>(viewport->parentWidget()) : nullptr;
    return list && list->viewport() == viewport ? list : nullptr;
}

// Where a row is among those the list shows, as its events count it; -1 when it is hidden.
int shownPlaceOf(const PlayDiagramRowWidgetList& list, int row)
{
    if (row < 0 || row >= list.count() || list.isRowHidden(row))
        return -1;
    int place = 0;
    for (int before = 0; before < row; ++before)
        place += list.isRowHidden(before) ? 0 : 1;
    return place;
}

// The row shown at `place`; -1 past the last.
int rowShownAt(const PlayDiagramRowWidgetList& list, int place)
{
    if (place < 0)
        return -1;
    for (int row = 0; row < list.count(); ++row) {
        if (list.isRowHidden(row))
            continue;
        if (place-- == 0)
            return row;
    }
    return -1;
}

int shownRowCount(const PlayDiagramRowWidgetList& list)
{
    int shown = 0;
    for (int row = 0; row < list.count(); ++row)
        shown += list.isRowHidden(row) ? 0 : 1;
    return shown;
}

// What a row says of itself as an item of the list: the keyboard's place in the list, the
// selection, whether it is on screen.
QAccessible::State rowState(const PlayDiagramRowWidgetList& list, int row)
{
    QAccessible::State state;
    const QModelIndex index = list.model()->index(row, 0, list.rootIndex());
    const Qt::ItemFlags flags = index.flags();
    state.disabled = !(flags & Qt::ItemIsEnabled);
    state.focusable = bool(flags & Qt::ItemIsEnabled);
    state.selectable = bool(flags & Qt::ItemIsSelectable);
    state.selected = list.selectionModel() && list.selectionModel()->isSelected(index);
    state.focused = list.isVisible() && list.hasFocus() && list.currentIndex() == index;
    state.invisible = !list.isVisible() || list.isRowHidden(row) ||
                      !list.viewport()->rect().intersects(list.visualRect(index));
    return state;
}

// A row without a widget, read by its text. It stands for its model index as long as that is
// there and has no widget.
class RowTextAccessible final : public QAccessibleInterface {
public:
    RowTextAccessible(PlayDiagramRowWidgetList* list, const QModelIndex& index)
        : m_list(list), m_index(index)
    {
    }

    QModelIndex index() const { return m_index; }

    bool isValid() const override
    {
        return m_list && m_index.isValid() && !m_list->indexWidget(m_index);
    }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_list ? QAccessible::queryAccessibleInterface(m_list.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Description)
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        if (t != QAccessible::Name)
            return {};
        const QString own = m_index.data(Qt::AccessibleTextRole).toString();
        return own.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : own;
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid() || !m_list->isVisible())
            return {};
        const QRect shown = m_list->visualRect(m_index);
        return {m_list->viewport()->mapToGlobal(shown.topLeft()), shown.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        if (!isValid()) {
            QAccessible::State state;
            state.invalid = true;
            return state;
        }
        return rowState(*m_list, m_index.row());
    }

private:
    QPointer<PlayDiagramRowWidgetList> m_list;
    QPersistentModelIndex m_index;
};

// A row's widget, read as an item of the list that holds its labels and buttons: named by its
// labels' texts unless it has a name of its own.
class RowWidgetAccessible final : public QAccessibleWidget {
public:
    explicit RowWidgetAccessible(QWidget* row) : QAccessibleWidget(row, QAccessible::ListItem) {}

    QAccessibleInterface* parent() const override
    {
        if (PlayDiagramRowWidgetList* list = listOfRow(widget()))
            return QAccessible::queryAccessibleInterface(list);
        return QAccessibleWidget::parent();
    }
    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !own.isEmpty())
            return own;
        QStringList labels;
        for (QWidget* part : widget()->findChildren<QWidget*>()) {
            if (qobject_cast<QAbstractButton*>(part) || !part->isVisibleTo(widget()))
                continue;
            const QAccessibleInterface* read = QAccessible::queryAccessibleInterface(part);
            if (!read || read->childCount() > 0)
                continue;
            const QString label = read->text(QAccessible::Name).simplified();
            if (!label.isEmpty())
                labels.append(label);
        }
        return labels.join(QStringLiteral(", "));
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const PlayDiagramRowWidgetList* list = listOfRow(widget());
        const int row = list ? list->rowOfWidget(widget()) : -1;
        if (row < 0)
            return state;
        const QAccessible::State asRow = rowState(*list, row);
        state.focusable = asRow.focusable;
        state.focused = asRow.focused;
        state.selectable = asRow.selectable;
        state.selected = asRow.selected;
        state.invisible = state.invisible || asRow.invisible;
        return state;
    }
};

// The list, presented as its rows.
class RowWidgetListAccessible final : public QAccessibleWidget {
public:
    explicit RowWidgetListAccessible(PlayDiagramRowWidgetList* list)
        : QAccessibleWidget(list, QAccessible::List), m_list(list)
    {
    }
    ~RowWidgetListAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_textRows))
            QAccessible::deleteAccessibleInterface(id);
    }
    RowWidgetListAccessible(const RowWidgetListAccessible&) = delete;
    RowWidgetListAccessible& operator=(const RowWidgetListAccessible&) = delete;

    int childCount() const override { return m_list ? shownRowCount(*m_list) : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return m_list ? rowAccessible(rowShownAt(*m_list, index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!m_list || !child)
            return -1;
        if (const auto* text = dynamic_cast<const RowTextAccessible*>(child))
            return text->isValid() && text->parent() == this
                       ? shownPlaceOf(*m_list, text->index().row())
                       : -1;
        const auto* row = qobject_cast<const QWidget*>(child->object());
        if (!row || listOfRow(row) != m_list)
            return -1;
        return shownPlaceOf(*m_list, m_list->rowOfWidget(row));
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (!m_list)
            return nullptr;
        const QListWidgetItem* item =
            m_list->itemAt(m_list->viewport()->mapFromGlobal(QPoint(x, y)));
        return item ? rowAccessible(m_list->row(item)) : nullptr;
    }
    // The current row while the list has the keyboard focus, else the focused widget in a row.
    QAccessibleInterface* focusChild() const override
    {
        if (m_list && m_list->hasFocus())
            return rowAccessible(m_list->currentRow());
        return QAccessibleWidget::focusChild();
    }

private:
    QAccessibleInterface* rowAccessible(int row) const
    {
        if (!m_list || row < 0 || row >= m_list->count() || m_list->isRowHidden(row))
            return nullptr;
        if (QWidget* widget = m_list->itemWidget(m_list->item(row)))
            return rowWidgetAccessible(widget);
        return textRowAccessible(m_list->model()->index(row, 0, m_list->rootIndex()));
    }

    // A widget asked about before it became a row (while its parent was another) keeps the
    // accessible it got then, which knows of no list: it is made again.
    static QAccessibleInterface* rowWidgetAccessible(QWidget* widget)
    {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        if (face && !dynamic_cast<RowWidgetAccessible*>(face)) {
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
            face = QAccessible::queryAccessibleInterface(widget);
        }
        return face;
    }

    // One for each row, as long as the row is there; those of rows gone are deleted here.
    QAccessibleInterface* textRowAccessible(const QModelIndex& index) const
    {
        QAccessibleInterface* found = nullptr;
        for (auto id = m_textRows.begin(); id != m_textRows.end();) {
            auto* text = dynamic_cast<RowTextAccessible*>(QAccessible::accessibleInterface(*id));
            if (!text || !text->isValid()) {
                QAccessible::deleteAccessibleInterface(*id);
                id = m_textRows.erase(id);
                continue;
            }
            if (text->index() == index)
                found = text;
            ++id;
        }
        if (found)
            return found;
        auto* made = new RowTextAccessible(m_list, index);
        m_textRows.append(QAccessible::registerAccessibleInterface(made));
        return made;
    }

    QPointer<PlayDiagramRowWidgetList> m_list;
    mutable QList<QAccessible::Id> m_textRows;
};

QAccessibleInterface* rowWidgetListAccessible(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("PlayDiagramRowWidgetList"))
        return new RowWidgetListAccessible(static_cast<PlayDiagramRowWidgetList*>(widget));
    if (listOfRow(widget) && widget->objectName() != QLatin1String("qt_rubberband"))
        return new RowWidgetAccessible(widget);
    return nullptr;
}

} // namespace

PlayDiagramRowWidgetList::PlayDiagramRowWidgetList(QWidget* parent) : QListWidget(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(rowWidgetListAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    handCellArrowKeysToView(*this);
}

int PlayDiagramRowWidgetList::rowOfWidget(const QWidget* widget) const
{
    for (int row = 0; row < count(); ++row) {
        if (itemWidget(item(row)) == widget)
            return row;
    }
    return -1;
}
