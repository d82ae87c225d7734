// The one-step undo of production-list edits: each undoable edit is undone after a later edit,
// which survives, in the store and in the production file.

#include "ProductionListsFixture.h"

#include <functional>

namespace {

// The production the cases work on: list L with clips A B C D, list M with two clips.
struct UndoScene {
    QUuid l, m;
    QUuid a, b, c, d;
};

struct UndoCase {
    const char* name;
    std::function<void(AppState&, const UndoScene&)> edit;
    std::function<void(AppState&, const UndoScene&)> laterEdit;
    // What the lists are after the undo, checked on the store and on the file.
    std::function<void(const QList<ProductionList>&, const UndoScene&)> expect;
};

void PrintTo(const UndoCase& c, std::ostream* out)
{
    *out << c.name;
}

QList<QUuid> shownIds(const QList<ProductionList>& lists, const QUuid& listId)
{
    for (const ProductionList& list : lists) {
        if (list.id != listId)
            continue;
        QList<ProductionItem> items = list.items;
        sortProductionItemsByPosition(items);
        QList<QUuid> ids;
        for (const ProductionItem& item : items)
            ids.append(item.id);
        return ids;
    }
    return {};
}

const ProductionItem* itemIn(const QList<ProductionList>& lists, const QUuid& itemId)
{
    for (const ProductionList& list : lists) {
        for (const ProductionItem& item : list.items) {
            if (item.id == itemId)
                return &item;
        }
    }
    return nullptr;
}

QList<QUuid> listOrder(const QList<ProductionList>& lists)
{
    QList<QUuid> ids;
    for (const ProductionList& list : lists)
        ids.append(list.id);
    return ids;
}

class UndoKeepsLaterEdits : public ProductionListsTest,
                            public ::testing::WithParamInterface<UndoCase> {};

TEST_P(UndoKeepsLaterEdits, InTheStoreAndTheFile)
{
    AppState& s = openProduction();
    UndoScene scene;
    scene.l = firstList().id;
    const QList<ProductionItem> items = itemsOf(scene.l);
    ASSERT_EQ(items.size(), 4);
    scene.a = items[0].id;
    scene.b = items[1].id;
    scene.c = items[2].id;
    scene.d = items[3].id;
    scene.m = *s.listEditor().createManualList("M", {analysis.marks[0].id, analysis.marks[1].id});
    s.selectActiveProductionList(scene.l);

    GetParam().edit(s, scene);
    ASSERT_TRUE(s.listEditor().hasLastUndoableAction());
    GetParam().laterEdit(s, scene);
    EXPECT_TRUE(s.listEditor().undoLastProductionAction());
    EXPECT_FALSE(s.listEditor().hasLastUndoableAction());
    EXPECT_FALSE(s.listEditor().undoLastProductionAction());

    GetParam().expect(s.productionLists(), scene);
    GetParam().expect(savedProduction().manualLists, scene);
    EXPECT_TRUE(alerts.isEmpty());
}

const UndoCase kUndoCases[] = {
    {"reorderItems",
     [](AppState& s, const UndoScene& x) {
         s.listEditor().reorderProductionItems(x.l, {x.d, x.c, x.b, x.a});
     },
     [](AppState& s, const UndoScene& x) {
         s.listEditor().updateProductionItemMetadata(x.l, x.b, "nota", true);
     },
     [](const QList<ProductionList>& lists, const UndoScene& x) {
         EXPECT_EQ(shownIds(lists, x.l), (QList<QUuid>{x.a, x.b, x.c, x.d}));
         ASSERT_TRUE(itemIn(lists, x.b));
         EXPECT_EQ(itemIn(lists, x.b)->clipDescription, "nota");
     }},
    {"reorderItem",
     [](AppState& s, const UndoScene& x) { s.listEditor().reorderProductionItem(x.l, x.a, 3); },
     [](AppState& s, const UndoScene& x) { s.listEditor().duplicateProductionItem(x.l, x.c); },
     [](const QList<ProductionList>& lists, const UndoScene& x) {
         const QList<QUuid> ids = shownIds(lists, x.l);
         ASSERT_EQ(ids.size(), 5); // the copy stays, after the order put back
         EXPECT_EQ(ids.mid(0, 4), (QList<QUuid>{x.a, x.b, x.c, x.d}));
     }},
    {"deleteItems",
     [](AppState& s, const UndoScene& x) {
         s.listEditor().deleteProductionItems(x.l, {x.b, x.d});
     },
     [](AppState& s, const UndoScene& x) {
         s.listEditor().updateProductionItemMetadata(x.l, x.c, "n", false);
     },
     [](const QList<ProductionList>& lists, const UndoScene& x) {
         EXPECT_EQ(shownIds(lists, x.l), (QList<QUuid>{x.a, x.b, x.c, x.d}));
         EXPECT_EQ(itemIn(lists, x.c)->clipDescription, "n");
     }},
    {"deleteItem",
     [](AppState& s, const UndoScene& x) { s.listEditor().deleteProductionItem(x.l, x.a); },
     [](AppState& s, const UndoScene& x) { s.listEditor().renameProductionList(x.l, "Nueva"); },
     [](const QList<ProductionList>& lists, const UndoScene& x) {
         EXPECT_EQ(shownIds(lists, x.l), (QList<QUuid>{x.a, x.b, x.c, x.d}));
         EXPECT_EQ(lists.first().name, "Nueva");
     }},
    {"reorderLists",
     [](AppState& s, const UndoScene& x) {
         s.listEditor().reorderProductionLists({x.m, x.l});
     },
     [](AppState& s, const UndoScene& x) { s.listEditor().renameProductionList(x.m, "M2"); },
     [](const QList<ProductionList>& lists, const UndoScene& x) {
         EXPECT_EQ(listOrder(lists), (QList<QUuid>{x.l, x.m}));
         EXPECT_EQ(lists[1].name, "M2");
     }},
    {"reorderList",
     [](AppState& s, const UndoScene& x) { s.listEditor().reorderProductionList(x.m, 0); },
     [](AppState& s, const UndoScene& x) {
         s.listEditor().setListRowCurationColor({x.l}, "#DCFCE7");
     },
     [](const QList<ProductionList>& lists, const UndoScene& x) {
         EXPECT_EQ(listOrder(lists), (QList<QUuid>{x.l, x.m}));
         EXPECT_EQ(lists[0].curationRowColorHex, "#DCFCE7");
     }},
    {"deleteList",
     [](AppState& s, const UndoScene& x) { s.listEditor().deleteProductionList(x.m); },
     [](AppState& s, const UndoScene&) { s.listEditor().createManualList("Tercera", {}); },
     [](const QList<ProductionList>& lists, const UndoScene& x) {
         ASSERT_EQ(lists.size(), 3);
         EXPECT_EQ(lists[0].id, x.l);
         EXPECT_EQ(lists[1].id, x.m); // back at its place
         EXPECT_EQ(lists[1].items.size(), 2);
         EXPECT_EQ(lists[2].name, "Tercera");
     }},
};

INSTANTIATE_TEST_SUITE_P(Edits, UndoKeepsLaterEdits, ::testing::ValuesIn(kUndoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Several clips deleted at once come back together: one record, not one per clip.
TEST_F(ProductionListsTest, OneUndoBringsBackEveryClipOfAPluralDeletion)
{
    AppState& s = openProduction();
    const QUuid list = firstList().id;
    const QList<QUuid> before = idsOf(itemsOf(list));
    s.listEditor().deleteProductionItems(list, {before[0], before[2], before[3]});
    EXPECT_EQ(idsOf(itemsOf(list)), QList<QUuid>{before[1]});
    ASSERT_TRUE(s.listEditor().undoLastProductionAction());
    EXPECT_EQ(idsOf(itemsOf(list)), before);
    EXPECT_EQ(positionsOf(itemsOf(list)), (QList<qint64>{0, 1, 2, 3}));
}

// A record whose list left with its production puts nothing back.
TEST_F(ProductionListsTest, UndoAfterTheProductionClosedDoesNothing)
{
    AppState& s = openProduction();
    const QUuid list = firstList().id;
    s.listEditor().deleteProductionItem(list, itemsOf(list).first().id);
    s.closeActiveProduction();
    EXPECT_FALSE(s.listEditor().undoLastProductionAction());
    EXPECT_TRUE(s.productionLists().isEmpty());
}

} // namespace
