// The clips table driven with QTest: clicks, the check column, keys, the context menu, header
// sorts, the column state kept in the settings and the update cycle.

#include "production/tables/ProductionItemsTableView.h"
#include "ProductionTablesTestSupport.h"
#include "platform/LocalizedFormat.h"
#include "platform/UserDefaults.h"
#include "production/tables/DeselectableTableView.h"
#include "production/tables/ProductionTableSetup.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

// A host that keeps the selection and the checked set the table reports, hands them back, and
// writes down every other report with row numbers.
class ItemsTableHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        defaults = std::make_unique<UserDefaults>(
            QDir(TestEnvironment::makeTempFolder("items-table")).filePath("defaults.ini"));
        listId = QUuid::createUuid();
        for (int i = 0; i < 5; ++i) {
            ProductionItem clip = fixture.clipOf(fixture.addMark(1000 * i, 1000 * i + 3000), i);
            clip.titleOverride = QStringLiteral("Clip %1").arg(i);
            items.append(clip);
        }
    }

    ProductionItemsTableInputs inputs()
    {
        ProductionItemsTableInputs in;
        in.items = items;
        in.listId = listId;
        in.markLookup = fixture.lookup();
        in.categories = {fixture.attack};
        in.descriptors = {fixture.transition, fixture.press};
        in.mediaItems = {fixture.video};
        in.marksRevision = marksRevision;
        in.interactionMode = mode;
        in.selectedItemIds = selected;
        in.checkedItemIds = checked;
        in.diagramTitleProvider = diagramTitle;
        ProductionItemsTableCallbacks& c = in.callbacks;
        c.onSelectionChanged = [this](const QSet<QUuid>& ids) {
            log("selection" + rowsOf(ids));
            selected = ids;
            if (bindSelection)
                view->setInputs(inputs());
        };
        c.onCheckedChanged = [this](const QSet<QUuid>& ids) {
            log("checked" + rowsOf(ids));
            checked = ids;
            view->setInputs(inputs());
        };
        c.onSelect = [this](const QUuid& id) { log("select" + rowsOf(QList<QUuid>{id})); };
        if (repeatSelect)
            c.onRepeatSelect = [this](const QUuid& id) {
                log("repeat" + rowsOf(QList<QUuid>{id}));
            };
        c.onDoubleClick = [this](const QUuid& id) { log("double" + rowsOf(QList<QUuid>{id})); };
        c.onEditItem = [this](const QUuid& id) { log("edit" + rowsOf(QList<QUuid>{id})); };
        c.onEditItems = [this](const QList<QUuid>& ids) { log("editItems" + rowsOf(ids)); };
        c.onDuplicateItem = [this](const QUuid& id) {
            log("duplicate" + rowsOf(QList<QUuid>{id}));
        };
        c.onDuplicateItems = [this](const QList<QUuid>& ids) {
            log("duplicateItems" + rowsOf(ids));
        };
        c.onCopyItems = [this](const QList<QUuid>& ids) { log("copy" + rowsOf(ids)); };
        c.onPasteItems = [this](const QUuid& id) { log(id == listId ? "paste" : "paste?"); };
        c.onDeleteItem = [this](const QUuid& id) { log("delete" + rowsOf(QList<QUuid>{id})); };
        c.onDeleteItems = [this](const QList<QUuid>& ids) { log("deleteItems" + rowsOf(ids)); };
        c.onReorderItem = [this](const QUuid& id, int index) {
            log("reorder" + rowsOf(QList<QUuid>{id}) + QString::number(index));
        };
        c.onSortItems = [this](const QUuid&, const QList<QUuid>& ids) {
            log("sort" + rowsOf(ids, false));
        };
        c.onSelectPreviousItem = [this] { log("previous"); };
        c.onSelectNextItem = [this] { log("next"); };
        c.onOpenDiagram = [this](const QSet<QUuid>& ids) { log("diagram" + rowsOf(ids)); };
        c.onSetProjectionRowColor = [this](const QSet<QUuid>& ids,
                                           const std::optional<QString>& hex) {
            log("color" + rowsOf(ids) + hex.value_or("none"));
        };
        if (hiding)
            c.onSetHiddenInProjection = [this](const QSet<QUuid>& ids, bool hidden) {
                log((hidden ? "hide" : "show") + rowsOf(ids));
            };
        return in;
    }

    ProductionItemsTableView& show()
    {
        view = std::make_unique<ProductionItemsTableView>(inputs(), *defaults);
        view->resize(1300, 400);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        calls.clear();
        return *view;
    }

    // "(0,2)": the rows of the ids, sorted for sets; in order for a reported order.
    QString rowsOf(const QSet<QUuid>& ids) const
    {
        return rowsOf(QList<QUuid>(ids.cbegin(), ids.cend()), true);
    }
    QString rowsOf(const QList<QUuid>& ids, bool sort = true) const
    {
        QList<int> rows;
        for (const QUuid& id : ids) {
            for (int r = 0; r < items.size(); ++r) {
                if (items[r].id == id)
                    rows.append(r);
            }
        }
        if (sort)
            std::sort(rows.begin(), rows.end());
        QStringList texts;
        for (const int row : rows)
            texts.append(QString::number(row));
        return "(" + texts.join(",") + ")";
    }
    void log(const QString& call) { calls.append(call); }

    QPoint cellCenter(int row, ProductionItemsColumn column) const
    {
        const QModelIndex index = view->model()->index(row, int(column));
        return view->table()->visualRect(index).center();
    }
    void click(int row, ProductionItemsColumn column = ProductionItemsColumn::categoria,
               Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(view->table()->viewport(), Qt::LeftButton, modifiers,
                          cellCenter(row, column));
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(view->table(), &press);
    }
    QList<int> tableRows() const
    {
        QList<int> rows;
        for (const QModelIndex& index : view->table()->selectionModel()->selectedRows())
            rows.append(index.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    QAction* menuAction(const QString& key) const
    {
        for (QAction* action : view->contextMenu()->actions()) {
            if (action->data().toString() == key)
                return action;
        }
        return nullptr;
    }
    void clickHeader(ProductionItemsColumn column)
    {
        QHeaderView* header = view->table()->horizontalHeader();
        const int x =
            header->sectionViewportPosition(int(column)) + header->sectionSize(int(column)) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }

    std::unique_ptr<UserDefaults> defaults;
    TableFixture fixture;
    QList<ProductionItem> items;
    QUuid listId;
    qint64 marksRevision = 0;
    ProductionItemsTableInteractionMode mode;
    QSet<QUuid> selected;
    QSet<QUuid> checked;
    bool bindSelection = true;
    bool repeatSelect = false;
    bool hiding = false;
    std::function<std::optional<QString>(const ProductionItem&)> diagramTitle;
    std::unique_ptr<ProductionItemsTableView> view;
    QStringList calls;
};

TEST_F(ItemsTableHost, AClickSelectsAndASecondClickOnTheOnlyRowDeselects)
{
    show();
    click(1);
    EXPECT_EQ(calls, (QStringList{"selection(1)", "select(1)"}));
    calls.clear();
    click(1);
    EXPECT_EQ(calls, QStringList{"selection()"});
    EXPECT_TRUE(tableRows().isEmpty());
    calls.clear();
    click(0);
    click(3, ProductionItemsColumn::categoria, Qt::ShiftModifier);
    EXPECT_EQ(tableRows(), (QList<int>{0, 1, 2, 3}));
    calls.clear();
    click(2); // one row of several: just that row
    EXPECT_EQ(tableRows(), QList<int>{2});
    EXPECT_EQ(calls, (QStringList{"selection(2)", "select(2)"}));
}

TEST_F(ItemsTableHost, WithARepeatCallbackTheOnlyRowStaysSelected)
{
    repeatSelect = true;
    show();
    click(2);
    calls.clear();
    click(2);
    EXPECT_EQ(calls, QStringList{"repeat(2)"});
    EXPECT_EQ(tableRows(), QList<int>{2});
    calls.clear();
    QTest::mouseDClick(view->table()->viewport(), Qt::LeftButton, {},
                       cellCenter(2, ProductionItemsColumn::notas));
    EXPECT_TRUE(calls.contains("double(2)"));
}

// A host that acts on a choice once, however many reports tell of it, reads the choice each
// report tells of: a click's selection and its select are one, a double click on the row its
// click selected is that same one, and every other report is a new one.
TEST_F(ItemsTableHost, TheReportsOfOneChoiceTellOfOneChoice)
{
    repeatSelect = true;
    show();
    QStringList choices;
    ProductionItemsTableInputs in = inputs();
    ProductionItemsTableCallbacks& c = in.callbacks;
    const auto note = [&](const char* report) {
        choices.append(report + QString::number(view->reportedChoice()));
    };
    const auto onSelectionChanged = c.onSelectionChanged;
    c.onSelectionChanged = [=](const QSet<QUuid>& ids) {
        note("selection@");
        onSelectionChanged(ids);
    };
    c.onSelect = [=](const QUuid&) { note("select@"); };
    c.onDoubleClick = [=](const QUuid&) { note("double@"); };
    // The host keeps these callbacks and never hands the selection back: a double click then
    // reports its row's selection itself.
    bindSelection = false;
    view->setInputs(in);
    const auto doubleClick = [&](int row) {
        QTest::mouseDClick(view->table()->viewport(), Qt::LeftButton, {},
                           cellCenter(row, ProductionItemsColumn::categoria));
    };

    click(1);
    doubleClick(1); // the second press of a double click whose first selected the row
    click(3);
    click(3);       // the only selected row again: a repeat, no choice
    doubleClick(3); // a double click whose first press chose nothing
    key(Qt::Key_Down);
    EXPECT_EQ(choices, (QStringList{"selection@1", "select@1", "selection@1", "double@1",
                                    "selection@2", "select@2", "selection@3", "double@3",
                                    "selection@4", "select@4"}));
}

// Both reports of one choice name one row, the topmost of those selected as the table shows
// them, whichever way the rows came to be selected: a host that acts on the row either report
// names acts on the same row, never on the set's first id in its own order.
TEST_F(ItemsTableHost, BothReportsOfAChoiceNameItsTopmostRow)
{
    show();
    QStringList reports;
    ProductionItemsTableInputs in = inputs();
    ProductionItemsTableCallbacks& c = in.callbacks;
    // The selection handed back at once, as the projection's list does.
    c.onSelectionChanged = [&](const QSet<QUuid>& ids) {
        const std::optional<QUuid> named = view->reportedChoiceItem();
        reports.append("selection" + rowsOf(ids) + "@" +
                       (named ? rowsOf(QList<QUuid>{*named}) : QStringLiteral("none")));
        in.selectedItemIds = ids;
        view->setInputs(in);
    };
    c.onSelect = [&](const QUuid& id) { reports.append("select" + rowsOf(QList<QUuid>{id})); };
    c.onDoubleClick = [&](const QUuid& id) { reports.append("double" + rowsOf(QList<QUuid>{id})); };
    view->setInputs(in);

    const struct {
        const char* name;
        std::function<void()> select;
        QStringList reports;
    } choices[] = {
        {"a click", [&] { click(3); }, {"selection(3)@(3)", "select(3)"}},
        {"a Shift-click above",
         [&] { click(1, ProductionItemsColumn::categoria, Qt::ShiftModifier); },
         {"selection(1,2,3)@(1)", "select(1)"}},
        {"a Ctrl-click adding a row above",
         [&] { click(0, ProductionItemsColumn::categoria, Qt::ControlModifier); },
         {"selection(0,1,2,3)@(0)", "select(0)"}},
        {"a Ctrl-click taking the topmost row out",
         [&] { click(0, ProductionItemsColumn::categoria, Qt::ControlModifier); },
         {"selection(1,2,3)@(1)", "select(1)"}},
        {"a click, then a Shift-click below",
         [&] {
             click(2);
             reports.clear();
             click(4, ProductionItemsColumn::categoria, Qt::ShiftModifier);
         },
         {"selection(2,3,4)@(2)", "select(2)"}},
        {"Shift and the up arrow, from the row clicked last",
         [&] { key(Qt::Key_Up, Qt::ShiftModifier); },
         {"selection(2,3)@(2)", "select(2)"}},
        {"a double click inside the selection",
         [&] {
             QTest::mouseDClick(view->table()->viewport(), Qt::LeftButton, {},
                                cellCenter(3, ProductionItemsColumn::categoria));
         },
         {"selection(3)@(3)", "double(3)"}},
        {"the deselect key", [&] { key(Qt::Key_Escape); }, {"selection()@none"}},
    };
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.name);
        reports.clear();
        choice.select();
        EXPECT_EQ(reports, choice.reports);
    }
}

TEST_F(ItemsTableHost, TheCheckColumnChecksWithoutSelecting)
{
    show();
    click(3);
    calls.clear();
    click(1, ProductionItemsColumn::check);
    EXPECT_EQ(calls, QStringList{"checked(1)"});
    EXPECT_EQ(tableRows(), QList<int>{3});
    click(3, ProductionItemsColumn::check);
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "−");
    calls.clear();
    view->table()->horizontalHeader()->sectionPressed(0); // the header's check-all
    EXPECT_EQ(calls, QStringList{"checked(0,1,2,3,4)"});
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "✓");
    view->table()->horizontalHeader()->sectionPressed(0);
    EXPECT_EQ(calls.last(), "checked()");
    EXPECT_EQ(tableRows(), QList<int>{3});
}

TEST_F(ItemsTableHost, KeysGoToTheirCommands)
{
    show();
    click(2);
    calls.clear();
    key(Qt::Key_Backspace);
    key(Qt::Key_Delete, Qt::ShiftModifier);
    key(Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
    key(Qt::Key_Ntilde, {}, QStringLiteral("ñ"));
    key(Qt::Key_Ntilde, Qt::ShiftModifier, QStringLiteral("Ñ"));
    key(Qt::Key_N, {}, QStringLiteral("n\u0303"));             // n and a combining tilde
    key(Qt::Key_Ntilde, Qt::AltModifier, QStringLiteral("ñ")); // not the rename key
    key(Qt::Key_G, Qt::ControlModifier);
    key(Qt::Key_H);
    EXPECT_EQ(calls, (QStringList{"delete(2)", "delete(2)", "duplicate(2)", "edit(2)", "edit(2)",
                                  "edit(2)", "previous", "next"}));
    calls.clear();
    key(Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(calls, QStringList{"selection()"});
    EXPECT_TRUE(tableRows().isEmpty());
}

TEST_F(ItemsTableHost, AProjectionTableSwallowsTheEditingKeys)
{
    mode = ProductionItemsTableInteractionMode::projection(false);
    show();
    click(1);
    calls.clear();
    key(Qt::Key_Backspace);
    key(Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
    key(Qt::Key_Ntilde, {}, QStringLiteral("ñ"));
    key(Qt::Key_G);
    key(Qt::Key_Escape);
    EXPECT_EQ(calls, (QStringList{"previous", "selection()"}));
    EXPECT_FALSE(menuAction("production.editar")->isVisible());
}

TEST_F(ItemsTableHost, TheMenuActsOnTheClickedRowTheSelectionOrTheChecked)
{
    hiding = true;
    items[1].isHiddenInProjection = true;
    items[3].isHiddenInProjection = true;
    show();
    click(0);
    click(2, ProductionItemsColumn::categoria, Qt::ShiftModifier); // rows 0-2 selected
    calls.clear();

    view->prepareContextMenu(4); // outside the selection
    menuAction("production.diagrama")->trigger();
    menuAction("production.editar")->trigger();
    menuAction("production.copiar")->trigger();
    EXPECT_EQ(calls, (QStringList{"diagram(4)", "editItems(0,1,2)", "copy(0,1,2)"}));
    EXPECT_TRUE(menuAction("production.ocultar.en.proyeccion")->isVisible());
    EXPECT_FALSE(menuAction("production.mostrar.en.proyeccion")->isVisible());

    checked = {items[1].id, items[3].id};
    view->setInputs(inputs());
    calls.clear();
    view->prepareContextMenu(3); // a checked row: the checked set
    EXPECT_EQ(menuAction("production.diagrama")->text(),
              localizedAppFormat("production.diagrama.n.clips", {2}));
    EXPECT_TRUE(menuAction("production.mostrar.en.proyeccion")->isVisible());
    EXPECT_FALSE(menuAction("production.ocultar.en.proyeccion")->isVisible());
    menuAction("production.mostrar.en.proyeccion")->trigger();
    menuAction("production.eliminar")->trigger();
    view->contextMenu()->findChild<QMenu*>()->actions()[1]->trigger(); // yellow
    menuAction("production.quitar.color.de.fila")->trigger();
    menuAction("production.pegar")->trigger();
    EXPECT_EQ(calls, (QStringList{"show(1,3)", "deleteItems(1,3)", "color(1,3)#FEF9C3",
                                  "color(1,3)none", "paste"}));

    selected.clear();
    checked.clear();
    view->setInputs(inputs());
    calls.clear();
    view->prepareContextMenu(-1); // empty space, nothing selected or checked
    EXPECT_FALSE(menuAction("production.diagrama")->isEnabled());
    EXPECT_FALSE(menuAction("production.color.de.fila")->isEnabled());
    EXPECT_FALSE(menuAction("production.ocultar.en.proyeccion")->isVisible());
    EXPECT_FALSE(menuAction("production.mostrar.en.proyeccion")->isVisible());
    menuAction("production.eliminar")->trigger();
    menuAction("production.copiar")->trigger();
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(ItemsTableHost, AHeaderClickSortsOnceAndTheNextReverses)
{
    items[0].titleOverride = QStringLiteral("Zona");
    items[2].titleOverride = QStringLiteral("Ataque 10");
    items[4].titleOverride = QStringLiteral("Ataque 2");
    show();
    clickHeader(ProductionItemsColumn::categoria);
    clickHeader(ProductionItemsColumn::categoria);
    clickHeader(ProductionItemsColumn::orden); // no sort
    clickHeader(ProductionItemsColumn::end);
    EXPECT_EQ(calls, (QStringList{"sort(4,2,1,3,0)", "sort(0,3,1,2,4)", "sort(0,1,2,3,4)"}));
    // The rows stay as they are until the host hands a new order.
    EXPECT_EQ(view->model()->index(0, int(ProductionItemsColumn::categoria)).data().toString(),
              "Zona");

    mode = ProductionItemsTableInteractionMode::projection(false);
    view->setInputs(inputs());
    calls.clear();
    clickHeader(ProductionItemsColumn::notas);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(ItemsTableHost, ColumnOrderAndWidthsComeBackWithCheckFirst)
{
    show();
    QHeaderView* header = view->table()->horizontalHeader();
    header->moveSection(header->visualIndex(int(ProductionItemsColumn::video)), 1);
    header->resizeSection(int(ProductionItemsColumn::notas), 333);
    header->moveSection(0, 4); // the check column goes back first at once
    EXPECT_EQ(header->visualIndex(0), 0);
    view.reset();

    show();
    header = view->table()->horizontalHeader();
    EXPECT_EQ(header->visualIndex(0), 0);
    EXPECT_EQ(header->visualIndex(int(ProductionItemsColumn::video)), 1);
    EXPECT_EQ(header->sectionSize(int(ProductionItemsColumn::notas)), 333);

    // A saved order with the check column elsewhere is restored with it first.
    {
        const QSignalBlocker blocker(header);
        header->moveSection(0, 5);
    }
    defaults->setData(ProductionItemsTableView::columnsAutosaveKey, header->saveState());
    view.reset();
    show();
    EXPECT_EQ(view->table()->horizontalHeader()->visualIndex(0), 0);
}

// In a window wider than the columns the last one takes the room left, so the columns reach the
// table's edge; also with a state saved before, and once the window narrows again.
TEST_F(ItemsTableHost, TheLastColumnFillsAWideTable)
{
    const auto columnsEnd = [this] {
        QHeaderView* header = view->table()->horizontalHeader();
        const int last = header->logicalIndex(header->count() - 1);
        return header->sectionViewportPosition(last) + header->sectionSize(last);
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "a first table" : "a table over the saved state");
        show();
        for (const int width : {2400, 1900, 2600}) {
            view->resize(width, 400);
            QCoreApplication::processEvents();
            EXPECT_EQ(columnsEnd(), view->table()->viewport()->width()) << width;
        }
        view.reset();
    }
}

// A table narrower than its columns keeps In and Out in sight: the free texts give way first,
// then the category, then the order and diagram columns, and take their widths back (the coach's
// own) once the table widens.
TEST_F(ItemsTableHost, ANarrowTableKeepsInAndOutInSightAndTheTextsGiveWay)
{
    show();
    QHeaderView* header = view->table()->horizontalHeader();
    const auto size = [header](ProductionItemsColumn column) {
        return header->sectionSize(int(column));
    };
    header->resizeSection(int(ProductionItemsColumn::notas), 333);
    const int category = size(ProductionItemsColumn::categoria);
    for (const int width : {1065, 900, 800, 780}) {
        SCOPED_TRACE(width);
        view->resize(width, 400);
        QCoreApplication::processEvents();
        const int shown = view->table()->viewport()->width();
        for (ProductionItemsColumn timing :
             {ProductionItemsColumn::start, ProductionItemsColumn::end}) {
            const int end = header->sectionViewportPosition(int(timing)) + size(timing);
            EXPECT_LE(end, shown) << productionItemsColumnIdentifier(timing).toStdString();
            EXPECT_GE(size(timing), 80);
        }
        EXPECT_EQ(view->table()->horizontalScrollBar()->value(), 0);
        // The category gives way only once the texts are at their narrowest.
        if (size(ProductionItemsColumn::categoria) < category) {
            EXPECT_EQ(size(ProductionItemsColumn::notas), 120);
            EXPECT_EQ(size(ProductionItemsColumn::descriptores), 120);
            EXPECT_EQ(size(ProductionItemsColumn::video), 150);
        }
    }
    view->resize(1500, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(size(ProductionItemsColumn::notas), 333);
    EXPECT_EQ(size(ProductionItemsColumn::categoria), category);
    EXPECT_EQ(size(ProductionItemsColumn::video), 260);
}

TEST(ProductionColumnWidths, ColumnsGiveWayInTurnsDownToTheirMinimums)
{
    const QList<int> widths{100, 200, 300, 80};
    const QList<int> minimums{100, 100, 100, 80};
    const QList<int> ways{0, 1, 1, 0};
    struct Case {
        int room;
        QList<int> fitted;
    };
    for (const Case& c : {
             Case{700, widths},
             Case{680, widths},
             Case{660, {100, 193, 287, 80}},
             Case{580, {100, 166, 234, 80}},
             Case{380, {100, 100, 100, 80}},
             Case{200, {100, 100, 100, 80}},
         }) {
        SCOPED_TRACE(c.room);
        EXPECT_EQ(columnWidthsWithin(widths, minimums, ways, c.room), c.fitted);
    }
    // The second turn waits for the first to be spent.
    EXPECT_EQ(columnWidthsWithin({300, 200}, {100, 100}, {2, 1}, 300), (QList<int>{200, 100}));
    EXPECT_EQ(columnWidthsWithin({300, 200}, {100, 100}, {2, 1}, 450), (QList<int>{300, 150}));
}

TEST_F(ItemsTableHost, TheUpdateReloadsOnlyWhatChangedAndTheBoundSelectionWins)
{
    show();
    const int reloads = view->reloadCount();
    view->setInputs(inputs());
    EXPECT_EQ(view->reloadCount(), reloads);
    selected = {items[2].id};
    view->setInputs(inputs());
    EXPECT_EQ(view->reloadCount(), reloads); // a repaint shows a new selection
    EXPECT_EQ(tableRows(), QList<int>{2});
    ++marksRevision;
    view->setInputs(inputs());
    EXPECT_EQ(view->reloadCount(), reloads + 1);
    items[4].position = 9;
    view->setInputs(inputs());
    EXPECT_EQ(view->reloadCount(), reloads + 2);

    // The user selects two rows; the host narrows to one (a move to the next clip): the
    // table follows the host and reports nothing.
    bindSelection = false;
    click(0);
    click(1, ProductionItemsColumn::categoria, Qt::ShiftModifier);
    EXPECT_EQ(tableRows(), (QList<int>{0, 1}));
    calls.clear();
    selected = {items[1].id};
    view->setInputs(inputs());
    EXPECT_EQ(tableRows(), QList<int>{1});
    EXPECT_TRUE(calls.isEmpty());
    selected = {QUuid::createUuid()}; // ids of no row select nothing
    view->setInputs(inputs());
    EXPECT_TRUE(tableRows().isEmpty());
}

// Rows keep what they drew between repaints: after selections, checks, a changed note, a new
// order and the projection, the table draws what a table made for the last inputs draws.
TEST_F(ItemsTableHost, KeptRowsDrawWhatAFreshTableDraws)
{
    QString playName = QStringLiteral("Cuernos");
    diagramTitle = [&playName](const ProductionItem&) { return std::optional(playName); };
    ProductionItem diagram = TableFixture::item(ProductionItemKind::diagram, items.size());
    items.append(diagram);
    show();
    const auto picture = [](ProductionItemsTableView& table) {
        return table.table()->viewport()->grab().toImage();
    };
    const auto freshPicture = [&] {
        ProductionItemsTableView fresh(inputs(), *defaults);
        fresh.resize(view->size());
        fresh.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        return picture(fresh);
    };
    const QImage before = picture(*view);
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"a selection", [&] { selected = {items[1].id}; }},
        {"a play renamed in its playbook", [&] { playName = QStringLiteral("Cuernos flex"); }},
        {"another selection and a check",
         [&] {
             selected = {items[3].id};
             checked = {items[1].id};
         }},
        {"a note typed in a mark",
         [&] {
             fixture.marks[*items[2].markId].note = QStringLiteral("Bloqueo directo");
             ++marksRevision;
         }},
        {"a new order",
         [&] {
             std::swap(items[0], items[4]);
             items[0].position = 0;
             items[4].position = 4;
         }},
        {"the projection with a hidden row",
         [&] {
             items[2].isHiddenInProjection = true;
             ++marksRevision;
             mode = ProductionItemsTableInteractionMode::projection(true);
         }},
    };
    for (const Step& step : steps) {
        step.change();
        view->setInputs(inputs());
        const QImage shown = picture(*view);
        EXPECT_EQ(shown, freshPicture()) << step.name;
    }
    EXPECT_NE(picture(*view), before);
}

TEST_F(ItemsTableHost, DragAndDropFollowTheCurrentMode)
{
    mode = ProductionItemsTableInteractionMode::projection(false);
    show();
    std::unique_ptr<QMimeData> own(view->model()->mimeData({view->model()->index(1, 0)}));
    EXPECT_FALSE(own); // no row can be dragged
    QMimeData drop;
    drop.setText(uuidText(items[1].id));
    EXPECT_EQ(view->dropOperationFor(&drop), DropOperation::none);
    EXPECT_FALSE(view->table()->viewport()->acceptDrops());

    mode = ProductionItemsTableInteractionMode::projection(true);
    view->setInputs(inputs());
    EXPECT_TRUE(view->table()->viewport()->acceptDrops());
    EXPECT_EQ(view->dropOperationFor(&drop), DropOperation::move);
    own.reset(view->model()->mimeData({view->model()->index(3, 2), view->model()->index(1, 4)}));
    ASSERT_TRUE(own);
    EXPECT_TRUE(view->acceptDrop(own.get(), 0));
    EXPECT_EQ(calls, QStringList{"sort(1,3,0,2,4)"});
    EXPECT_FALSE(menuAction("production.editar")->isVisible());
    mode = ProductionItemsTableInteractionMode::production();
    view->setInputs(inputs());
    EXPECT_TRUE(menuAction("production.editar")->isVisible());
}

// Asked to take the focus before it is on screen, the table takes it once it shows up.
TEST_F(ItemsTableHost, InitialFocusWaitsForTheWindow)
{
    auto in = inputs();
    in.autoFocusOnAppear = true;
    view = std::make_unique<ProductionItemsTableView>(in, *defaults);
    QWidget other;
    other.show();
    QTest::qWait(120);
    view->show();
    view->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->table()->isFirstResponder(); }, 1000));
    view->table()->clearFocus();
    ASSERT_FALSE(view->table()->isFirstResponder());
    in.focusNonce = 1;
    view->setInputs(in);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->table()->isFirstResponder(); }, 1000));
}

} // namespace
