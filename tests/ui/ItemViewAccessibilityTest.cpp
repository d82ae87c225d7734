#include "ui/ItemViewAccessibility.h"

#include "support/WrittenMessages.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct ItemViewCase {
    const char* name;
    std::function<QAbstractItemView*()> make;
    QAccessible::Role role;
    int rows;
    int columns;
};

// A model of `rows` rows of `columns` columns, each cell named by its place ("r1c0").
std::unique_ptr<QStandardItemModel> namedCells(int rows, int columns)
{
    auto model = std::make_unique<QStandardItemModel>(rows, columns);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            model->setItem(row, column,
                           new QStandardItem(QStringLiteral("r%1c%2").arg(row).arg(column)));
    }
    return model;
}

const ItemViewCase kItemViewCases[] = {
    {"a table", [] { return new QTableView; }, QAccessible::Table, 2, 3},
    {"an empty table", [] { return new QTableView; }, QAccessible::Table, 0, 5},
    {"a list", [] { return new QListView; }, QAccessible::List, 3, 1},
    {"an empty list", [] { return new QListView; }, QAccessible::List, 0, 1},
    {"a tree", [] { return new QTreeView; }, QAccessible::Tree, 2, 2},
    {"an empty tree", [] { return new QTreeView; }, QAccessible::Tree, 0, 2},
};

// A view on screen with its model, asked as a client asks.
struct ShownView {
    explicit ShownView(const ItemViewCase& row)
        : model(namedCells(row.rows, row.columns)), view(row.make())
    {
        view->setModel(model.get());
        view->resize(400, 300);
        view->show();
        shown = QTest::qWaitForWindowExposed(view.get());
    }

    QAccessibleInterface* face() const { return QAccessible::queryAccessibleInterface(view.get()); }
    QAccessibleTableInterface* table() const { return face() ? face()->tableInterface() : nullptr; }

    std::unique_ptr<QStandardItemModel> model;
    std::unique_ptr<QAbstractItemView> view;
    bool shown = false;
};

} // namespace

// Cells, their places and the view's role as Qt gives them; asked for a row or column it has
// not, the view answers a cell that is none, which the adaptor can read.
TEST(ItemViewAccessibility, AnswersEveryCellAndANoCellPastThem)
{
    installItemViewAccessibility();
    for (const ItemViewCase& row : kItemViewCases) {
        SCOPED_TRACE(row.name);
        ShownView shown(row);
        ASSERT_TRUE(shown.shown);
        QAccessibleInterface* face = shown.face();
        ASSERT_TRUE(face);
        EXPECT_EQ(shown.face(), face) << "one accessible for the view";
        EXPECT_EQ(face->object(), shown.view.get());
        EXPECT_EQ(face->role(), row.role);
        QAccessibleTableInterface* table = shown.table();
        ASSERT_TRUE(table);
        EXPECT_EQ(table->rowCount(), row.rows);
        EXPECT_EQ(table->columnCount(), row.columns);

        for (int r = 0; r < row.rows; ++r) {
            for (int c = 0; c < row.columns; ++c) {
                QAccessibleInterface* cell = table->cellAt(r, c);
                ASSERT_TRUE(cell && cell->isValid()) << r << "," << c;
                EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("r%1c%2").arg(r).arg(c));
                EXPECT_EQ(cell->parent(), face);
                ASSERT_TRUE(cell->tableCellInterface());
                EXPECT_EQ(cell->tableCellInterface()->rowIndex(), r);
                EXPECT_EQ(cell->tableCellInterface()->columnIndex(), c);
                EXPECT_EQ(cell->tableCellInterface()->table(), face);
                EXPECT_GE(face->indexOfChild(cell), 0);
            }
        }

        const std::pair<int, int> past[] = {
            {row.rows, 0}, {0, row.columns}, {row.rows, row.columns},
            {-1, -1},      {0, -1},          {row.rows + 40, 0}};
        for (const auto& [r, c] : past) {
            SCOPED_TRACE(testing::Message() << "cell " << r << "," << c);
            QAccessibleInterface* none = table->cellAt(r, c);
            ASSERT_TRUE(none);
            EXPECT_FALSE(none->isValid());
            EXPECT_EQ(none->object(), nullptr);
            EXPECT_EQ(none->parent(), nullptr);
            EXPECT_EQ(face->indexOfChild(none), -1);
            QAccessibleTableCellInterface* place = none->tableCellInterface();
            ASSERT_TRUE(place);
            EXPECT_FALSE(place->isSelected());
            EXPECT_EQ(place->rowIndex(), -1);
            EXPECT_EQ(place->columnIndex(), -1);
            EXPECT_EQ(place->rowExtent(), 0);
            EXPECT_EQ(place->columnExtent(), 0);
            EXPECT_TRUE(place->rowHeaderCells().isEmpty());
            EXPECT_TRUE(place->columnHeaderCells().isEmpty());
        }
    }
}

// A row added is a cell, and a row gone is none, for a client that asks later.
TEST(ItemViewAccessibility, FollowsTheModel)
{
    installItemViewAccessibility();
    for (const ItemViewCase& row : kItemViewCases) {
        SCOPED_TRACE(row.name);
        ShownView shown(row);
        ASSERT_TRUE(shown.shown);
        QAccessibleTableInterface* table = shown.table();
        ASSERT_TRUE(table);

        QList<QStandardItem*> added;
        for (int c = 0; c < row.columns; ++c)
            added.append(new QStandardItem(QStringLiteral("added%1").arg(c)));
        shown.model->appendRow(added);
        // A tree lays out its rows once the events of the change are done.
        QCoreApplication::processEvents();
        EXPECT_EQ(table->rowCount(), row.rows + 1);
        QAccessibleInterface* cell = table->cellAt(row.rows, 0);
        ASSERT_TRUE(cell && cell->isValid());
        EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("added0"));

        shown.model->removeRow(row.rows);
        QCoreApplication::processEvents();
        EXPECT_EQ(table->rowCount(), row.rows);
        QAccessibleInterface* gone = table->cellAt(row.rows, 0);
        ASSERT_TRUE(gone);
        EXPECT_FALSE(gone->isValid());
    }
}

// A screen reader that reads a widget in the view (a cell's button, a scroll bar) asks each of
// its ancestors where it lies in its parent: the viewport and the scroll bars' holders are
// widgets of the view and none of its cells. Each is answered, and nothing is written.
TEST(ItemViewAccessibility, ItsOwnWidgetsAreNoneOfItsCellsAndAskedSoWriteNothing)
{
    installItemViewAccessibility();
    for (const ItemViewCase& row : kItemViewCases) {
        SCOPED_TRACE(row.name);
        ShownView shown(row);
        ASSERT_TRUE(shown.shown);
        shown.view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        shown.view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        if (row.rows > 0)
            shown.view->setIndexWidget(shown.model->index(0, 0),
                                       new QPushButton(QStringLiteral("Añadir")));
        QCoreApplication::processEvents();
        QAccessibleInterface* face = shown.face();
        ASSERT_TRUE(face);

        const WrittenMessages written;
        int widgetsOfTheView = 0;
        for (QWidget* widget : shown.view->findChildren<QWidget*>()) {
            QAccessibleInterface* own = QAccessible::queryAccessibleInterface(widget);
            if (!own)
                continue;
            QAccessibleInterface* parent = own->parent();
            ASSERT_TRUE(parent) << widget->metaObject()->className();
            const int index = parent->indexOfChild(own);
            if (parent == face) {
                ++widgetsOfTheView;
                EXPECT_EQ(index, -1) << widget->metaObject()->className();
            }
        }
        // The viewport and the holders of both scroll bars, at least.
        EXPECT_GE(widgetsOfTheView, 3);
        // Its cells have their places as before.
        if (row.rows > 0) {
            EXPECT_GE(face->indexOfChild(shown.table()->cellAt(0, 0)), 0);
        }
        EXPECT_EQ(written.all(), QStringList());
    }
}

// A combo box's list is read when it opens: by the name its combo box was given, unless it has
// one of its own. Other lists keep theirs, or none.
TEST(ItemViewAccessibility, AComboBoxsListIsNamedAfterItsComboBox)
{
    installItemViewAccessibility();
    QComboBox named;
    named.setAccessibleName(QStringLiteral("Forma"));
    named.addItems({QStringLiteral("Rectángulo"), QStringLiteral("Círculo")});
    QComboBox own;
    own.setAccessibleName(QStringLiteral("Tipo"));
    own.view()->setAccessibleName(QStringLiteral("Tipos"));
    QComboBox unnamed;
    QListView plain;
    const struct {
        const char* what;
        QWidget* list;
        QString name;
    } cases[] = {
        {"a named combo box's", named.view(), QStringLiteral("Forma")},
        {"a list named on its own", own.view(), QStringLiteral("Tipos")},
        {"an unnamed combo box's", unnamed.view(), QString()},
        {"a list of no combo box", &plain, QString()},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(c.list);
        ASSERT_TRUE(list) << c.what;
        EXPECT_EQ(list->role(), QAccessible::List) << c.what;
        EXPECT_EQ(list->text(QAccessible::Name), c.name) << c.what;
    }
    // The combo box itself reads as the entry it shows.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&named)->text(QAccessible::Name),
              QStringLiteral("Rectángulo"));
}

namespace {

// What a screen reader is told of the cells of `face`: those that say they are focused and those
// that say they are showing.
struct CellStates {
    int focused = 0;
    int showing = 0;
};

CellStates cellStatesOf(QAccessibleInterface* face)
{
    CellStates states;
    QAccessibleTableInterface* table = face->tableInterface();
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
            const QAccessible::State state = table->cellAt(r, c)->state();
            states.focused += state.focused ? 1 : 0;
            states.showing += state.invisible ? 0 : 1;
        }
    }
    for (int child = 0; child < face->childCount(); ++child) {
        QAccessibleInterface* cell = face->child(child);
        if (cell && cell->tableCellInterface() && cell->state().focused)
            ++states.focused;
    }
    return states;
}

} // namespace

// A view with a current cell on a page of a stacked widget: while another page shows, none of
// its cells is focused or showing and it has no focused child, as a screen reader that looks
// for the focus when its window comes back finds; shown, its cells show, and its current one
// is focused only while the view has the keyboard focus.
TEST(ItemViewAccessibility, OnlyAViewShownWithTheFocusHasAFocusedCell)
{
    installItemViewAccessibility();
    for (const ItemViewCase& row : kItemViewCases) {
        if (row.rows == 0)
            continue;
        SCOPED_TRACE(row.name);
        const std::unique_ptr<QStandardItemModel> model = namedCells(row.rows, row.columns);
        QWidget window;
        auto* pages = new QStackedWidget(&window);
        QAbstractItemView* view = row.make();
        view->setModel(model.get());
        auto* viewPage = new QWidget;
        auto* other = new QPushButton(QStringLiteral("Otra"), viewPage);
        auto* layout = new QVBoxLayout(viewPage);
        layout->addWidget(view);
        layout->addWidget(other);
        auto* otherPage = new QPushButton(QStringLiteral("Otra página"));
        pages->addWidget(viewPage);
        pages->addWidget(otherPage);
        window.resize(400, 300);
        pages->resize(400, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        view->setFocus();
        view->setCurrentIndex(model->index(0, 0));
        pages->setCurrentWidget(otherPage);
        otherPage->setFocus();
        QCoreApplication::processEvents();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view);
        ASSERT_TRUE(face && face->tableInterface());

        const CellStates hidden = cellStatesOf(face);
        EXPECT_EQ(hidden.focused, 0) << "a cell of a view not shown says it has the focus";
        EXPECT_EQ(hidden.showing, 0) << "cells of a view not shown say they show";
        EXPECT_EQ(face->focusChild(), nullptr);

        pages->setCurrentWidget(viewPage);
        other->setFocus();
        QCoreApplication::processEvents();
        const CellStates unfocused = cellStatesOf(face);
        EXPECT_EQ(unfocused.focused, 0) << "a cell of a view without the focus says it has it";
        EXPECT_EQ(unfocused.showing, row.rows * row.columns);
        EXPECT_EQ(face->focusChild(), nullptr);

        view->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(view->hasFocus());
        EXPECT_EQ(cellStatesOf(face).focused, 2) << "the current cell, by its place and its index";
        QAccessibleInterface* focused = face->focusChild();
        ASSERT_TRUE(focused && focused->tableCellInterface());
        EXPECT_TRUE(focused->state().focused);
        EXPECT_EQ(focused->tableCellInterface()->rowIndex(), 0);
        EXPECT_EQ(focused->text(QAccessible::Name), QStringLiteral("r0c0"));
        EXPECT_EQ(focused, face->tableInterface()->cellAt(0, 0)) << "one cell for each place";
    }
}
