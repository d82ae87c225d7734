#include "support/CellWidgetArrowKeys.h"

#include "support/WrittenMessages.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QKeySequence>
#include <QListView>
#include <QPointer>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>

namespace CellWidgetArrowKeys {

namespace {

const Qt::Key kArrows[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right};

QString keyName(Qt::Key key)
{
    return QKeySequence(key).toString();
}

QString describe(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("no widget");
    QString name = widget->objectName();
    if (name.isEmpty())
        name = widget->accessibleName();
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(widget->metaObject()->className()),
                                       name);
}

void press(Qt::Key key)
{
    if (QWidget* focus = QApplication::focusWidget())
        QTest::keyClick(focus, key);
    QCoreApplication::processEvents();
}

void activate(QAbstractItemView& view)
{
    QWidget* window = view.window();
    if (QApplication::activeWindow() == window)
        return;
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
}

// The row of `index` counted down the view as it shows them (a tree's open rows in order); -1
// when the view does not show it.
int shownRow(const QAbstractItemView& view, const QModelIndex& index)
{
    if (!index.isValid())
        return -1;
    if (const auto* tree = qobject_cast<const QTreeView*>(&view)) {
        const QModelIndex first = index.siblingAtColumn(0);
        int row = 0;
        for (QModelIndex at = tree->model()->index(0, 0, tree->rootIndex()); at.isValid();
             at = tree->indexBelow(at), ++row) {
            if (at == first)
                return row;
        }
        return -1;
    }
    return index.row();
}

int shownRowCount(const QAbstractItemView& view)
{
    if (const auto* tree = qobject_cast<const QTreeView*>(&view)) {
        int count = 0;
        for (QModelIndex at = tree->model()->index(0, 0, tree->rootIndex()); at.isValid();
             at = tree->indexBelow(at))
            ++count;
        return count;
    }
    return view.model()->rowCount(view.rootIndex());
}

QModelIndex cellOf(const QAbstractItemView& view, const QWidget& widget)
{
    return view.indexAt(widget.mapTo(view.viewport(), widget.rect().center()));
}

// What a screen reader is told of the current row of a list read as its rows, with the focus
// on the list: Qt's event of the focus names the row by its place among those shown, which must
// be the list's focused row, one that says what it is, and be told without a line written.
QString rowListFault(QAbstractItemView& view, QAccessibleInterface& list)
{
    int place = 0;
    const auto* rows = qobject_cast<const QListView*>(&view);
    for (int before = 0; before < view.currentIndex().row(); ++before)
        place += rows && rows->isRowHidden(before) ? 0 : 1;
    const WrittenMessages written;
    QAccessibleEvent focus(&view, QAccessible::Focus);
    focus.setChild(place);
    QAccessibleInterface* told = focus.accessibleInterface();
    if (!written.all().isEmpty())
        return QStringLiteral("telling a screen reader of row %1 writes «%2»")
            .arg(place)
            .arg(written.all().join(QStringLiteral(" / ")));
    QAccessibleInterface* focused = list.focusChild();
    if (!told || told == &list || told != focused || list.indexOfChild(told) != place)
        return QStringLiteral("a screen reader is told of %1 for row %2, and of %3 as focused")
            .arg(told ? told->text(QAccessible::Name) : QStringLiteral("nothing"))
            .arg(place)
            .arg(focused ? focused->text(QAccessible::Name) : QStringLiteral("nothing"));
    if (told->text(QAccessible::Name).trimmed().isEmpty())
        return QStringLiteral("a screen reader is told of row %1 with no name").arg(place);
    return {};
}

// What a screen reader is told has the focus in a view it reads as a table: a cell of the
// current row, its first where the view selects whole rows (the one that names the row). Empty
// when it is.
QString screenReaderFault(QAbstractItemView& view, int row)
{
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view);
    if (table && !table->tableInterface())
        return rowListFault(view, *table);
    if (!table)
        return {};
    QAccessibleInterface* cell = table->focusChild();
    if (!cell || !cell->tableCellInterface())
        return QStringLiteral("a screen reader is told of no focused cell");
    const int read = cell->tableCellInterface()->rowIndex();
    if (read != row)
        return QStringLiteral("a screen reader is told the focus is in row %1").arg(read);
    const int column = cell->tableCellInterface()->columnIndex();
    if (view.selectionBehavior() == QAbstractItemView::SelectRows && column != 0)
        return QStringLiteral("a screen reader is told the focus is in column %1, «%2», not on "
                              "the row's name")
            .arg(column)
            .arg(cell->text(QAccessible::Name));
    return {};
}

// The focus on the view and `expected` current after a key; the fault otherwise.
QString faultAfterKey(QAbstractItemView& view, const QModelIndex& expected)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus != &view)
        return QStringLiteral("the focus is on ") + describe(focus);
    const int row = shownRow(view, view.currentIndex());
    const int expectedRow = shownRow(view, expected);
    if (view.currentIndex() != expected)
        return QStringLiteral("row %1 (column %2) is current, not row %3 (column %4)")
            .arg(row)
            .arg(view.currentIndex().column())
            .arg(expectedRow)
            .arg(expected.column());
    return screenReaderFault(view, row);
}

QModelIndex shownIndexAt(const QAbstractItemView& view, int row, int column)
{
    if (const auto* tree = qobject_cast<const QTreeView*>(&view)) {
        QModelIndex at = tree->model()->index(0, column, tree->rootIndex());
        for (int step = 0; step < row && at.isValid(); ++step)
            at = tree->indexBelow(at);
        return at;
    }
    return view.model()->index(row, column, view.rootIndex());
}

// Tab from wherever the focus is until it reaches `target`.
bool tabTo(const QWidget& target)
{
    for (int presses = 0; presses < 80; ++presses) {
        if (QApplication::focusWidget() == &target)
            return true;
        press(Qt::Key_Tab);
    }
    return QApplication::focusWidget() == &target;
}

// Down from the current row to the last, then Up to the first.
QStringList walkFaults(QAbstractItemView& view)
{
    activate(view);
    if (QApplication::focusWidget() != &view)
        return {QStringLiteral("the view does not have the focus to begin with, ") +
                describe(QApplication::focusWidget()) + QStringLiteral(" has it")};
    const int last = shownRowCount(view) - 1;
    int row = shownRow(view, view.currentIndex());
    const int column = std::max(0, view.currentIndex().column());
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
        const int step = key == Qt::Key_Down ? 1 : -1;
        const int end = key == Qt::Key_Down ? last : 0;
        while (row != end) {
            const int from = row;
            press(key);
            row = from + step;
            const QString fault = faultAfterKey(view, shownIndexAt(view, row, column));
            if (!fault.isEmpty())
                return {
                    QStringLiteral("%1 from row %2: %3").arg(keyName(key)).arg(from).arg(fault)};
        }
    }
    return {};
}

// Each arrow key on each enabled button of the view's cells, reached by Tab.
QStringList cellButtonFaults(QAbstractItemView& view, int& checked)
{
    activate(view);
    QStringList faults;
    checked = 0;
    const QList<QAbstractButton*> found = view.viewport()->findChildren<QAbstractButton*>();
    for (const QPointer<QAbstractButton> button : found) {
        if (!button || !button->isVisible() || !button->isEnabled() ||
            !(button->focusPolicy() & Qt::TabFocus))
            continue;
        ++checked;
        for (const Qt::Key key : kArrows) {
            const QModelIndex cell = cellOf(view, *button);
            const QString where = QStringLiteral("%1 on %2 in row %3: ")
                                      .arg(keyName(key), describe(button))
                                      .arg(shownRow(view, cell));
            // What the key does on the view from the button's cell.
            view.setFocus(Qt::OtherFocusReason);
            view.selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
            press(key);
            const QPersistentModelIndex expected = view.currentIndex();
            // The same key on the button, reached by Tab from the view.
            view.setFocus(Qt::OtherFocusReason);
            if (!button || !tabTo(*button)) {
                faults.append(where + QStringLiteral("Tab from the view does not reach it"));
                break;
            }
            press(key);
            const QString fault = faultAfterKey(view, expected);
            if (!fault.isEmpty())
                faults.append(where + fault);
        }
    }
    return faults;
}

} // namespace

void expectArrowKeysStayOnView(QAbstractItemView& view, int buttons)
{
    if (!view.hasFocus()) {
        view.setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(walkFaults(view), QStringList());
    int checked = 0;
    EXPECT_EQ(cellButtonFaults(view, checked), QStringList());
    EXPECT_EQ(checked, buttons);
}

void expectArrowKeysStayOnEachView(const std::initializer_list<ViewOfButtons>& views,
                                   const std::function<void()>& close)
{
    for (const ViewOfButtons& each : views) {
        SCOPED_TRACE(each.name);
        QAbstractItemView* view = each.open();
        QCoreApplication::processEvents();
        if (view && view->isVisible())
            expectArrowKeysStayOnView(*view, each.buttons);
        else
            ADD_FAILURE() << "the view is not shown";
        close();
    }
}

} // namespace CellWidgetArrowKeys
