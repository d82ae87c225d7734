// The store's operations on production lists, over the real store: what they change and what
// reaches the production file.

#include "ProductionListsFixture.h"

#include <functional>

namespace {

TEST_F(ProductionListsTest, CreateManualListTakesEachKnownMarkOnceAndBecomesActive)
{
    AppState& s = openProduction();
    const QUuid unknown = QUuid::createUuid();
    DiagnosticLines log{"quillmere.state"};
    const auto id = s.listEditor().createManualList(
        "  Ataques  ", {analysis.marks[2].id, unknown, analysis.marks[0].id, analysis.marks[2].id});
    ASSERT_TRUE(id);
    EXPECT_EQ(s.activeProductionListId(), id);
    const QList<ProductionItem> items = itemsOf(*id);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].markId, analysis.marks[2].id);
    EXPECT_EQ(items[1].markId, analysis.marks[0].id);
    EXPECT_TRUE(log.contains("✅ Lista manual creada: 'Ataques' con 2 items"));

    const ProductionSnapshot saved = savedProduction();
    ASSERT_TRUE(listNamed(saved.manualLists, "Ataques"));
    EXPECT_EQ(saved.activeListId, id);
}

TEST_F(ProductionListsTest, CreateManualListRefusesATakenNameAndNumbersEmptyOnes)
{
    AppState& s = openProduction();
    DiagnosticLines log{"quillmere.state"};
    EXPECT_FALSE(s.listEditor().createManualList("C · Ataque", {}));
    EXPECT_TRUE(log.contains("⚠️ createManualList: nombre duplicado 'C · Ataque'"));
    ASSERT_TRUE(s.listEditor().createManualList("Lista manual 2", {}));
    // One list and "Lista manual 2" exist: the next free number is 3.
    const auto numbered = s.listEditor().createManualList("   ", {});
    ASSERT_TRUE(numbered);
    EXPECT_EQ(s.productionLists().last().name, "Lista manual 3");
}

TEST_F(ProductionListsTest, AppendMarksAddsOnlyMarksTheListDoesNotPlay)
{
    AppState& s = openProduction();
    const QUuid list = *s.listEditor().createManualList("Uno", {analysis.marks[0].id});
    s.selectActiveProductionList(firstList().id);
    const qint64 revision = s.productionListsRevision();
    s.listEditor().addMarksToProductionList(list, {analysis.marks[0].id, analysis.marks[3].id,
                                                   analysis.marks[3].id, QUuid::createUuid()});
    const QList<ProductionItem> items = itemsOf(list);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1].markId, analysis.marks[3].id);
    EXPECT_EQ(s.activeProductionListId(), list);
    EXPECT_GT(s.productionListsRevision(), revision);

    DiagnosticLines log{"quillmere.state"};
    s.listEditor().addMarksToProductionList(QUuid::createUuid(), {analysis.marks[1].id});
    EXPECT_TRUE(log.containsPrefix("⚠️ No se encontró la lista con ID: "));
    const qint64 unchanged = s.productionListsRevision();
    s.listEditor().appendMarksToManualList(list, {analysis.marks[0].id}); // nothing new
    EXPECT_EQ(s.productionListsRevision(), unchanged);
}

TEST_F(ProductionListsTest, MergeNamesTheListsInTheGivenOrderAndNumbersFromOne)
{
    AppState& s = openProduction();
    const QUuid source = firstList().id;
    s.listEditor().setListRowCurationColor({source}, "#FEF9C3");
    const QUuid second = *s.listEditor().createManualList("Dos", {analysis.marks[1].id});
    const QUuid third =
        *s.listEditor().createManualList("Tres", {analysis.marks[2].id, analysis.marks[3].id});
    DiagnosticLines log{"quillmere.state"};
    const auto merged =
        s.listEditor().mergeLists(source, {third, source, QUuid::createUuid(), second});
    ASSERT_TRUE(merged);
    EXPECT_TRUE(log.containsPrefix("   ⚠️ Ignorando lista duplicada: "));
    EXPECT_TRUE(log.containsPrefix("   ⚠️ Lista "));

    const ProductionSnapshot saved = savedProduction();
    const ProductionList* list = listNamed(saved.manualLists, "C · Ataque + Tres + Dos");
    ASSERT_TRUE(list);
    EXPECT_EQ(saved.manualLists.last().id, *merged);
    EXPECT_EQ(saved.activeListId, merged);
    EXPECT_EQ(list->curationRowColorHex, "#FEF9C3");
    ASSERT_EQ(list->items.size(), 7);
    EXPECT_EQ(positionsOf(list->items), (QList<qint64>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(list->items[4].markId, analysis.marks[2].id); // Tres follows the source's four
    EXPECT_EQ(list->items[6].markId, analysis.marks[1].id);
    // The sources stay, and no copy shares an id with its original.
    EXPECT_EQ(saved.manualLists.size(), 4);
    for (const ProductionItem& item : list->items)
        EXPECT_FALSE(idsOf(itemsOf(source)).contains(item.id));
    EXPECT_FALSE(s.listEditor().hasLastUndoableAction() &&
                 std::holds_alternative<UndoableProductionAction::ReorderLists>(
                     s.listEditor().lastUndoableAction()->change));
}

TEST_F(ProductionListsTest, MergeNeedsAManualSourceAndOneMoreList)
{
    AppState& s = openProduction();
    const QUuid source = firstList().id;
    DiagnosticLines log{"quillmere.state"};
    EXPECT_FALSE(s.listEditor().mergeLists(QUuid::createUuid(), {source}));
    EXPECT_TRUE(log.contains("   ❌ Lista origen no encontrada o es automática"));
    EXPECT_FALSE(s.listEditor().mergeLists(source, {source}));
    EXPECT_TRUE(log.contains("   ❌ Se necesita al menos 2 listas para fusionar"));
    EXPECT_EQ(s.productionLists().size(), 1);
}

TEST_F(ProductionListsTest, DuplicateRenameAndColourReachTheFile)
{
    AppState& s = openProduction();
    const QUuid source = firstList().id;
    const auto copy = s.listEditor().duplicateProductionList(source);
    ASSERT_TRUE(copy);
    s.listEditor().renameProductionList(source, "  Ataques  ");
    s.listEditor().renameProductionList(*copy, "   "); // blank: kept
    s.listEditor().setListRowCurationColor({source, *copy}, "#DBEAFE");
    s.listEditor().setListRowCurationColor({*copy}, "no es un color"); // nothing
    EXPECT_EQ(s.listEditor().manualListNames(), (QStringList{"Ataques", "C · Ataque (copia)"}));

    const ProductionSnapshot saved = savedProduction();
    ASSERT_EQ(saved.manualLists.size(), 2);
    EXPECT_EQ(saved.manualLists[1].name, "C · Ataque (copia)");
    EXPECT_EQ(saved.manualLists[1].items.size(), 4);
    EXPECT_EQ(saved.manualLists[0].curationRowColorHex, "#DBEAFE");
    EXPECT_EQ(saved.manualLists[1].curationRowColorHex, "#DBEAFE");
    EXPECT_NE(saved.manualLists[1].items[0].id, saved.manualLists[0].items[0].id);
}

TEST_F(ProductionListsTest, ReorderListsPutsTheNamedFirstAndKeepsTheRest)
{
    AppState& s = openProduction();
    const QUuid a = firstList().id;
    const QUuid b = *s.listEditor().createManualList("B", {});
    const QUuid c = *s.listEditor().createManualList("C", {});
    s.listEditor().reorderProductionLists({c, QUuid::createUuid(), c});
    EXPECT_EQ(idsOf(s.productionLists()), (QList<QUuid>{c, a, b}));
    s.listEditor().reorderProductionList(c, 99); // clamped to the last place
    EXPECT_EQ(idsOf(s.productionLists()), (QList<QUuid>{a, b, c}));
    s.listEditor().undoLastProductionAction();
    EXPECT_EQ(idsOf(s.productionLists()), (QList<QUuid>{c, a, b}));
    EXPECT_EQ(idsOf(savedProduction().manualLists), (QList<QUuid>{c, a, b}));
}

// Stale ids, empty arrays and colours that are no colours change nothing and publish nothing.
struct NoOpCase {
    const char* name;
    std::function<void(AppState&, const QUuid& list, const QUuid& item)> call;
};

void PrintTo(const NoOpCase& c, std::ostream* out)
{
    *out << c.name;
}

class BadInputChangesNothing : public ProductionListsTest,
                               public ::testing::WithParamInterface<NoOpCase> {};

TEST_P(BadInputChangesNothing, InTheStore)
{
    AppState& s = openProduction();
    const QUuid list = firstList().id;
    const QUuid item = itemsOf(list).first().id;
    s.drainPendingSaves();
    const QByteArray listsBefore = dumpJsonDocument(jsonArrayOfRecords(s.productionLists()));
    const qint64 revision = s.productionListsRevision();
    GetParam().call(s, list, item);
    EXPECT_EQ(dumpJsonDocument(jsonArrayOfRecords(s.productionLists())), listsBefore);
    EXPECT_EQ(s.productionListsRevision(), revision);
    EXPECT_FALSE(s.listEditor().hasLastUndoableAction());
}

const QUuid kStale = QUuid::createUuid();

const NoOpCase kNoOpCases[] = {
    {"renameUnknown",
     [](AppState& s, auto, auto) { s.listEditor().renameProductionList(kStale, "X"); }},
    {"deleteUnknownList",
     [](AppState& s, auto, auto) { s.listEditor().deleteProductionList(kStale); }},
    {"reorderListsEmpty",
     [](AppState& s, auto, auto) { s.listEditor().reorderProductionLists({}); }},
    {"reorderUnknownList",
     [](AppState& s, auto, auto) { s.listEditor().reorderProductionList(kStale, 0); }},
    {"reorderListSamePlace",
     [](AppState& s, auto l, auto) { s.listEditor().reorderProductionList(l, 0); }},
    {"reorderItemsEmpty",
     [](AppState& s, auto l, auto) { s.listEditor().reorderProductionItems(l, {}); }},
    {"reorderItemsUnknownList",
     [](AppState& s, auto, auto i) { s.listEditor().reorderProductionItems(kStale, {i}); }},
    {"reorderItemSamePlace",
     [](AppState& s, auto l, auto i) { s.listEditor().reorderProductionItem(l, i, -5); }},
    {"deleteItemsEmpty",
     [](AppState& s, auto l, auto) { s.listEditor().deleteProductionItems(l, {}); }},
    {"deleteStaleItem",
     [](AppState& s, auto l, auto) { s.listEditor().deleteProductionItem(l, kStale); }},
    {"timesOfStaleItem",
     [](AppState& s, auto l, auto) { s.listEditor().updateProductionItemTimes(l, kStale, 1, 2); }},
    {"metadataOfUnknownList",
     [](AppState& s, auto, auto i) {
         s.listEditor().updateProductionItemMetadata(kStale, i, "x", true);
     }},
    {"categoryNameOfStaleItem",
     [](AppState& s, auto l, auto) {
         s.listEditor().updateProductionItemCategoryName(l, kStale, "x", {});
     }},
    {"duplicateStaleItem",
     [](AppState& s, auto l, auto) { s.listEditor().duplicateProductionItem(l, kStale); }},
    {"copyToSameList",
     [](AppState& s, auto l, auto i) { s.listEditor().copyItemToProductionList(l, i, l); }},
    {"copyToUnknownList",
     [](AppState& s, auto l, auto i) { s.listEditor().copyItemToProductionList(l, i, kStale); }},
    {"rowColourEmptySet",
     [](AppState& s, auto, auto) {
         s.listEditor().setProductionItemProjectionRowColor({}, "#DCFCE7");
     }},
    {"rowColourBadHex",
     [](AppState& s, auto, auto i) {
         s.listEditor().setProductionItemProjectionRowColor({i}, "zz");
     }},
    {"listColourBadHex",
     [](AppState& s, auto l, auto) { s.listEditor().setListRowCurationColor({l}, "#GGHHII"); }},
    {"hideEmptySet",
     [](AppState& s, auto, auto) { s.listEditor().setProductionItemHiddenInProjection({}, true); }},
    {"mergeAlone", [](AppState& s, auto l, auto) { s.listEditor().mergeLists(l, {}); }},
    {"appendSlidesNone",
     [](AppState& s, auto l, auto) { s.listEditor().appendStaticSlides({}, l); }},
    {"durationOfClip", [](AppState& s, auto l,
                          auto i) { s.listEditor().setProductionItemStaticDuration(l, i, 5000); }},
    {"titleCardConfigOfClip",
     [](AppState& s, auto l, auto i) {
         s.listEditor().setProductionItemTitleCardConfig(l, i, {});
     }},
    {"pasteNothing",
     [](AppState& s, auto l, auto) { s.listEditor().pasteProductionItemsFromPasteboard(l); }},
    {"relinkNothing", [](AppState& s, auto, auto) { s.relinkMissingVideos({}); }},
    {"relinkToAFolder",
     [](AppState& s, auto, auto) {
         s.relinkMissingVideos({{kStale, QDir::tempPath()}});
     }},
    {"unlinkUnlinked",
     [](AppState& s, auto l, auto i) { s.listEditor().unlinkPlayFromProductionItem(l, i); }},
};

INSTANTIATE_TEST_SUITE_P(Calls, BadInputChangesNothing, ::testing::ValuesIn(kNoOpCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
