// The lists table driven with QTest: selection and the active list, keys, the menu's targets,
// header sorts and durations.

#include "production/tables/ListsTableView.h"
#include "ProductionTablesTestSupport.h"
#include "platform/UserDefaults.h"
#include "production/tables/DeselectableTableView.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ListsTableHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        defaults = std::make_unique<UserDefaults>(
            QDir(TestEnvironment::makeTempFolder("lists-table")).filePath("defaults.ini"));
        const int counts[] = {5, 3, 3, 1};
        const char* names[] = {"Ataque", "Defensa", "Contra", "Banda"};
        for (int i = 0; i < 4; ++i) {
            ProductionList list;
            list.id = QUuid::createUuid();
            list.name = QString::fromUtf8(names[i]);
            for (int k = 0; k < counts[i]; ++k)
                list.items.append(fixture.clipOf(fixture.addMark(0, 1000 * (i + 1)), k));
            lists.append(list);
        }
        activeListId = lists[0].id;
    }

    ListsTableInputs inputs()
    {
        ListsTableInputs in;
        in.lists = lists;
        in.markLookup = fixture.lookup();
        in.marksRevision = marksRevision;
        in.activeListId = activeListId;
        in.hasCopiedItems = hasCopiedItems;
        ListsTableCallbacks& c = in.callbacks;
        c.onSelectList = [this](const QUuid& id) {
            log("select", id);
            activeListId = id;
        };
        c.onDeselectList = [this] { calls.append("deselect"); };
        c.onRequestRename = [this](const QUuid& id) { log("rename", id); };
        c.onRequestMerge = [this](const QUuid& id) { log("merge", id); };
        c.onDeleteList = [this](const QUuid& id) { log("delete", id); };
        c.onDuplicateList = [this](const QUuid& id) { log("duplicate", id); };
        c.onCopyList = [this](const QUuid& id) { log("copy", id); };
        c.onPasteList = [this] {
            calls.append("pasteList");
            return true;
        };
        c.onPasteItemsIntoList = [this](const QUuid& id) {
            log("pasteItems", id);
            return true;
        };
        c.onSortLists = [this](const QList<QUuid>& ids) {
            QStringList names;
            for (const QUuid& id : ids)
                names.append(nameOf(id));
            calls.append("sort " + names.join(","));
        };
        c.onSetListRowCurationColor = [this](const QSet<QUuid>& ids,
                                             const std::optional<QString>& hex) {
            QStringList names;
            for (const ProductionList& list : lists) {
                if (ids.contains(list.id))
                    names.append(list.name);
            }
            calls.append("color " + names.join(",") + " " + hex.value_or("none"));
        };
        return in;
    }

    void show()
    {
        view = std::make_unique<ListsTableView>(inputs(), *defaults);
        view->resize(400, 300);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        calls.clear();
    }
    QString nameOf(const QUuid& id) const
    {
        for (const ProductionList& list : lists) {
            if (list.id == id)
                return list.name;
        }
        return "?";
    }
    void log(const QString& what, const QUuid& id) { calls.append(what + " " + nameOf(id)); }
    void click(int row, Qt::KeyboardModifiers modifiers = {})
    {
        const QRect rect = view->table()->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->table()->viewport(), Qt::LeftButton, modifiers, rect.center());
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(view->table(), &press);
    }
    QAction* menuAction(const QString& key) const
    {
        for (QAction* action : view->contextMenu()->actions()) {
            if (action->data().toString() == key)
                return action;
        }
        return nullptr;
    }
    QList<int> tableRows() const
    {
        QList<int> rows;
        for (const QModelIndex& index : view->table()->selectionModel()->selectedRows())
            rows.append(index.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    std::unique_ptr<UserDefaults> defaults;
    TableFixture fixture;
    QList<ProductionList> lists;
    std::optional<QUuid> activeListId;
    qint64 marksRevision = 0;
    bool hasCopiedItems = false;
    std::unique_ptr<ListsTableView> view;
    QStringList calls;
};

TEST_F(ListsTableHost, ShowsDurationsCountsAndFollowsTheActiveList)
{
    show();
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), "00:05"); // five clips of 1 s
    EXPECT_EQ(view->model()->index(1, 2).data().toString(), "3");
    EXPECT_EQ(tableRows(), QList<int>{0});
    activeListId = lists[2].id;
    view->setInputs(inputs());
    EXPECT_EQ(tableRows(), (QList<int>{0, 2})); // added; others stay
    EXPECT_TRUE(calls.isEmpty());
    activeListId = QUuid::createUuid();
    view->setInputs(inputs());
    EXPECT_TRUE(tableRows().isEmpty());

    const int reloads = view->reloadCount();
    ++marksRevision;
    view->setInputs(inputs());
    EXPECT_EQ(view->reloadCount(), reloads + 1);
}

TEST_F(ListsTableHost, SelectionKeysAndNeighbours)
{
    show();
    click(2);
    EXPECT_EQ(calls, QStringList{"select Contra"});
    view->setInputs(inputs());
    calls.clear();
    key(Qt::Key_G);
    key(Qt::Key_H);
    activeListId = lists[3].id;
    view->setInputs(inputs());
    key(Qt::Key_H); // the last list: nothing
    key(Qt::Key_Ntilde, {}, QStringLiteral("ñ"));
    key(Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04"));
    key(Qt::Key_Escape);
    // With two rows selected the last one selected (the active Banda) is renamed.
    EXPECT_EQ(calls, (QStringList{"select Defensa", "select Banda", "rename Banda",
                                  "duplicate Banda", "deselect"}));
    EXPECT_TRUE(tableRows().isEmpty());
}

// With several lists targeted, Delete names the clicked row's list, else the active one, else the
// topmost: never an arbitrary member of the set.
TEST_F(ListsTableHost, DeleteReportsAForeseeableList)
{
    show();
    click(1);
    click(3, Qt::ControlModifier);
    EXPECT_EQ(tableRows(), (QList<int>{1, 3}));
    calls.clear();

    view->prepareContextMenu(3);
    menuAction("production.eliminar")->trigger();
    // The table still shows Ataque as active (the host has not answered): the topmost target.
    view->prepareContextMenu(-1);
    menuAction("production.eliminar")->trigger();
    activeListId = lists[3].id;
    view->setInputs(inputs());
    EXPECT_EQ(view->targetListIds().size(), 2);
    key(Qt::Key_Backspace); // a key has no clicked row: the active list
    EXPECT_EQ(calls, (QStringList{"delete Banda", "delete Defensa", "delete Banda"}));
}

TEST_F(ListsTableHost, TheMenuTargetsTheClickedRowOrTheSelection)
{
    show();
    click(1);
    click(0, Qt::ControlModifier);
    calls.clear();
    view->prepareContextMenu(2); // outside the selection
    view->contextMenu()->findChild<QMenu*>()->actions()[0]->trigger();
    menuAction("production.renombrar")->trigger();
    menuAction("production.duplicar")->trigger();
    menuAction("production.copiar")->trigger();
    menuAction("production.fusionar.listas.2")->trigger();
    menuAction("production.pegar.lista")->trigger();
    EXPECT_FALSE(menuAction("production.pegar.clips.en.esta.lista")->isEnabled());
    EXPECT_EQ(calls, (QStringList{"color Contra #DCFCE7", "rename Contra", "duplicate Contra",
                                  "copy Ataque", "merge Contra", "pasteList"}));
    calls.clear();
    view->prepareContextMenu(0); // inside: the selection
    menuAction("production.quitar.color.de.fila")->trigger();
    EXPECT_EQ(calls, QStringList{"color Ataque,Defensa none"});

    view->table()->selectionModel()->clearSelection();
    view->prepareContextMenu(-1);
    EXPECT_FALSE(menuAction("production.color.de.fila")->isEnabled());
    EXPECT_FALSE(menuAction("production.quitar.color.de.fila")->isEnabled());
    hasCopiedItems = true;
    view->setInputs(inputs());
    view->prepareContextMenu(-1);
    EXPECT_TRUE(menuAction("production.pegar.clips.en.esta.lista")->isEnabled());
}

TEST_F(ListsTableHost, HeaderSortsReportEveryList)
{
    show();
    QHeaderView* header = view->table()->horizontalHeader();
    const auto clickHeader = [&](int section) {
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 10));
    };
    clickHeader(2);
    clickHeader(2);
    clickHeader(0);
    clickHeader(1);
    EXPECT_EQ(calls, (QStringList{
                         "sort Banda,Defensa,Contra,Ataque", "sort Ataque,Defensa,Contra,Banda",
                         "sort Ataque,Banda,Contra,Defensa", "sort Banda,Ataque,Defensa,Contra"}));
}

TEST(ListsTotalDuration, CountsMarksOutsideClipsAndNothingElse)
{
    TableFixture fixture;
    const Mark& mark = fixture.addMark(1000, 3000);
    ProductionItem overridden = fixture.clipOf(mark);
    overridden.overrideInMs = 0; // counts as absent
    overridden.overrideOutMs = 5000;
    const Mark& backwards = fixture.addMark(4000, 1000);
    ProductionItem outside = TableFixture::item();
    outside.externalVideoURL = QUrl::fromLocalFile("/tmp/x.mp4");
    outside.overrideInMs = 9000;
    outside.overrideOutMs = 2000;
    ProductionItem card = TableFixture::item(ProductionItemKind::titleCard);
    ProductionList list;
    list.items = {overridden, fixture.clipOf(backwards), outside, card};
    EXPECT_EQ(totalDurationMs(list, fixture.lookup()), 4000 + 500 + 0 + 0);
    list.items = {card};
    EXPECT_EQ(totalDurationMs(list, fixture.lookup()), 0);
}

} // namespace
