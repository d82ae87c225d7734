// The tables wired to the real store as the production screen wires them: a row dragged to a
// new place reaches the production file, and undo puts it back.

#include "model/JsonCoding.h"
#include "production/tables/DeselectableTableView.h"
#include "production/tables/ListsListView.h"
#include "production/tables/ProductionItemsTableView.h"
#include "state/RealAppStateFixture.h"
#include "support/QtPrinting.h"
#include "support/ScopedInterfaceLanguage.h"

#include <QAccessible>

#include <QMimeData>

#include <memory>

namespace {

class TablesOverTheStore : public RealAppStateTest {
protected:
    void SetUp() override
    {
        RealAppStateTest::SetUp();
        const Media media = makeMedia("Partido.mp4", QDir(root).filePath("videos"));
        saveAnalysisOf(media, 4);
        AppState& s = makeState();
        s.ensureAnalysisInStore(media.id);
        s.createProductionFromAnalysis(media.id);
        listId = *s.activeProductionListId();
        otherListId = *s.listEditor().createManualList("Otra", {});
        s.selectActiveProductionList(listId);
        items = std::make_unique<ProductionItemsTableView>(itemsInputs(), *defaults);
        lists = std::make_unique<ListsTableView>(listsInputs(), *defaults);
        QObject::connect(&s, &AppState::productionListsRevisionChanged, items.get(), [this] {
            items->setInputs(itemsInputs());
            lists->setInputs(listsInputs());
        });
    }

    void TearDown() override
    {
        items.reset();
        lists.reset();
        RealAppStateTest::TearDown();
    }

    QList<ProductionItem> shownItems(const QUuid& id) const
    {
        for (const ProductionList& list : state->productionLists()) {
            if (list.id == id) {
                QList<ProductionItem> result = list.items;
                sortProductionItemsByPosition(result);
                return result;
            }
        }
        return {};
    }

    ProductionItemsTableInputs itemsInputs()
    {
        AppState* s = state.get();
        ProductionItemsTableInputs in;
        in.items = shownItems(listId);
        in.listId = listId;
        in.markLookup = [s](const QUuid& id) { return s->markWithId(id); };
        in.marksRevision = s->marksRevision();
        in.listsRevision = s->productionListsRevision();
        in.categories = s->categories();
        in.callbacks.onReorderItem = [this, s](const QUuid& id, int index) {
            s->listEditor().reorderProductionItem(listId, id, index);
        };
        in.callbacks.onSortItems = [s](const QUuid& list, const QList<QUuid>& ids) {
            s->listEditor().reorderProductionItems(list, ids);
        };
        return in;
    }

    ListsTableInputs listsInputs()
    {
        AppState* s = state.get();
        ListsTableInputs in;
        in.lists = s->productionLists();
        in.markLookup = [s](const QUuid& id) { return s->markWithId(id); };
        in.listsRevision = s->productionListsRevision();
        in.activeListId = s->activeProductionListId();
        in.callbacks.onCopyItemToList = [s](const QUuid& from, const QUuid& item, const QUuid& to) {
            s->listEditor().copyItemToProductionList(from, item, to);
        };
        return in;
    }

    QList<QUuid> rowIds() const
    {
        QList<QUuid> ids;
        for (int row = 0; row < items->model()->rowCount(); ++row) {
            const std::unique_ptr<QMimeData> data(
                items->model()->mimeData({items->model()->index(row, 0)}));
            ids.append(parseUuidString(data->text()).value_or(QUuid()));
        }
        return ids;
    }

    QList<QUuid> fileOrder()
    {
        state->drainPendingSaves();
        settle();
        const auto saved = productionAt(state->activeProductionFileURL()->toLocalFile());
        QList<QUuid> ids;
        if (saved) {
            for (const ProductionItem& item : saved->manualLists.first().items)
                ids.append(item.id);
        }
        return ids;
    }

    QUuid listId;
    QUuid otherListId;
    std::unique_ptr<ProductionItemsTableView> items;
    std::unique_ptr<ListsTableView> lists;
};

// A screen reader hears which table it is in, in the interface language.
TEST_F(TablesOverTheStore, TheTablesAreNamedInTheInterfaceLanguage)
{
    struct Row {
        QuillmereLanguagePreference language;
        const char* items;
        const char* lists;
    };
    const Row rows[] = {{QuillmereLanguagePreference::english, "Clips", "Lists"},
                        {QuillmereLanguagePreference::spanish, "Clips", "Listas"}};
    for (const Row& row : rows) {
        ScopedInterfaceLanguage language(row.language);
        ProductionItemsTableView itemsView(itemsInputs(), *defaults);
        ListsTableView listsView(listsInputs(), *defaults);
        const std::pair<QWidget*, const char*> tables[] = {{itemsView.table(), row.items},
                                                           {listsView.table(), row.lists}};
        for (const auto& [table, expected] : tables) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(table);
            ASSERT_NE(accessible, nullptr);
            EXPECT_EQ(accessible->text(QAccessible::Name), expected);
        }
    }
}

TEST_F(TablesOverTheStore, ADraggedRowReachesTheFileAndUndoPutsItBack)
{
    const QList<QUuid> before = rowIds();
    ASSERT_EQ(before.size(), 4);
    std::unique_ptr<QMimeData> drag(items->model()->mimeData({items->model()->index(0, 3)}));
    ASSERT_TRUE(items->acceptDrop(drag.get(), 3)); // A into the gap before D
    const QList<QUuid> moved{before[1], before[2], before[0], before[3]};
    EXPECT_EQ(rowIds(), moved);
    EXPECT_EQ(fileOrder(), moved);

    ASSERT_TRUE(state->listEditor().undoLastProductionAction());
    EXPECT_EQ(rowIds(), before);
    EXPECT_EQ(fileOrder(), before);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(TablesOverTheStore, AClipDroppedOnAnotherListIsCopiedThere)
{
    std::unique_ptr<QMimeData> drag(items->model()->mimeData({items->model()->index(2, 0)}));
    ASSERT_EQ(lists->dropTargetFor(drag.get(), 1).operation, DropOperation::copy);
    ASSERT_TRUE(lists->acceptDrop(drag.get(), 1));
    const QList<ProductionItem> copied = shownItems(otherListId);
    ASSERT_EQ(copied.size(), 1);
    EXPECT_EQ(copied.first().markId, shownItems(listId)[2].markId);
    EXPECT_EQ(lists->model()->index(1, 2).data().toString(), "1");
}

// The lists pane reads the store's marks for the durations and reloads when they change.
TEST_F(TablesOverTheStore, TheListsPaneTakesTheStoresMarks)
{
    ListsListInputs inputs;
    inputs.lists = state->productionLists();
    inputs.activeListId = listId;
    ListsListView pane(*state, inputs, *defaults);
    ListsTableModel* model = pane.tableView()->model();
    EXPECT_EQ(model->index(0, 1).data().toString(), "00:12"); // four marks of 3 s
    const int reloads = pane.tableView()->reloadCount();
    const Mark first = *state->markWithId(*shownItems(listId).first().markId);
    state->updateMarkTimes(first.id, first.tInMs, first.tInMs + 10000);
    pane.setInputs(inputs);
    EXPECT_EQ(pane.tableView()->reloadCount(), reloads + 1);
    EXPECT_EQ(model->index(0, 1).data().toString(), "00:19");
}

} // namespace
