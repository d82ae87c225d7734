#include "AppStateFixture.h"

#include "model/JsonCoding.h"

#include <algorithm>

namespace {

QList<qint64> positionsOf(const ProductionList& list)
{
    QList<qint64> positions;
    for (const ProductionItem& item : list.items)
        positions.append(item.position);
    return positions;
}

QList<QUuid> idsOf(const QList<ProductionItem>& items)
{
    QList<QUuid> ids;
    for (const ProductionItem& item : items)
        ids.append(item.id);
    return ids;
}

} // namespace

TEST_F(AppStateTest, ClipItemsFromMarks)
{
    const Media media = makeMedia("Partido.mp4");
    const QUuid category = QUuid::createUuid();
    Mark withNote = makeMark(media.id, category, 0, 2000);
    withNote.note = QStringLiteral("Buen bloqueo");
    Mark emptyNote = makeMark(media.id, category, 3000, 5000);
    Mark blankNote = makeMark(media.id, category, 6000, 8000);
    blankNote.note = QStringLiteral("  ");
    AppState& state = makeState();
    const QList<ProductionItem> items =
        state.productionItemsFromMarks({withNote, emptyNote, blankNote});
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].clipDescription, "Buen bloqueo");
    EXPECT_FALSE(items[1].clipDescription);
    EXPECT_EQ(items[2].clipDescription, "  ");
    for (qsizetype i = 0; i < items.size(); ++i) {
        const ProductionItem& item = items[i];
        EXPECT_EQ(item.position, i + 1);
        EXPECT_EQ(item.markId, (QList<Mark>{withNote, emptyNote, blankNote}[i].id));
        EXPECT_EQ(item.kind, ProductionItemKind::clip);
        EXPECT_TRUE(item.showTitle);
        EXPECT_FALSE(item.includeDescriptionInOverlay);
        EXPECT_FALSE(item.isHiddenInProjection);
        // Nothing else is set: the item's stored form holds only these fields.
        ProductionItem bare;
        bare.id = item.id;
        bare.markId = item.markId;
        bare.position = item.position;
        bare.clipDescription = item.clipDescription;
        bare.showTitle = true;
        bare.kind = ProductionItemKind::clip;
        EXPECT_EQ(dumpJsonDocument(item.toJson()), dumpJsonDocument(bare.toJson()));
    }
    EXPECT_NE(items[0].id, items[1].id);
    EXPECT_EQ(AppState::makeClipItem(6, withNote).position, 7);
}

TEST_F(AppStateTest, ListsReadFromAFileAreNumberedFromZeroInItemOrder)
{
    AppState& state = makeState();
    const Media media = makeMedia("Partido.mp4");
    const QUuid category = QUuid::createUuid();
    ProductionList made =
        listOf("L", state.productionItemsFromMarks({makeMark(media.id, category, 0, 2000),
                                                    makeMark(media.id, category, 3000, 5000)}));
    EXPECT_EQ(positionsOf(made), (QList<qint64>{1, 2}));
    const ProductionList reloaded =
        ProductionList::fromJson(parseJsonDocument(dumpJsonDocument(made.toJson())));
    const QList<ProductionList> normalized = state.normalizeLoadedProductionLists({reloaded});
    EXPECT_EQ(positionsOf(normalized[0]), (QList<qint64>{0, 1}));
    EXPECT_EQ(idsOf(normalized[0].items), idsOf(made.items));

    // Equal positions fall back to the id text; an empty list keeps its other fields.
    QList<ProductionItem> tied;
    for (int i = 0; i < 4; ++i)
        tied.append(clipOf(makeMark(media.id, category, 0, 2000), 3));
    ProductionList empty = listOf("Vacía", {});
    empty.tintColorHex = QStringLiteral("#AABBCC");
    const QList<ProductionList> lists =
        state.normalizeLoadedProductionLists({listOf("T", tied), empty});
    QList<QUuid> byText = idsOf(tied);
    std::sort(byText.begin(), byText.end(),
              [](const QUuid& a, const QUuid& b) { return uuidText(a) < uuidText(b); });
    EXPECT_EQ(idsOf(lists[0].items), byText);
    EXPECT_EQ(positionsOf(lists[0]), (QList<qint64>{0, 1, 2, 3}));
    EXPECT_EQ(lists[1], empty);

    ProductionList renumbered = listOf("R", {clipOf(makeMark(media.id, category, 0, 2000), 9),
                                             clipOf(makeMark(media.id, category, 0, 2000), 4)});
    AppState::renumberItemPositions(renumbered);
    EXPECT_EQ(positionsOf(renumbered), (QList<qint64>{1, 2})); // order kept, not sorted
}

TEST_F(AppStateTest, MarkChangesBetweenAProductionAndItsMarks)
{
    AppState& state = makeState();
    const Media media = makeMedia("Partido.mp4");
    const QUuid category = QUuid::createUuid();
    const Mark listed = makeMark(media.id, category, 0, 2000);
    const Mark added = makeMark(media.id, category, 3000, 5000);
    const Mark gone = makeMark(media.id, category, 6000, 8000);
    const QList<ProductionList> lists = {listOf("L", {clipOf(listed, 0), clipOf(gone, 1)})};
    {
        DiagnosticLines log{"quillmere.state"};
        const auto same = state.detectProductionMarkChanges({listed, gone}, lists);
        EXPECT_EQ(same.newCount, 0);
        EXPECT_EQ(same.removedCount, 0);
        EXPECT_TRUE(log.lines().isEmpty());
    }
    DiagnosticLines log{"quillmere.state"};
    const auto changes = state.detectProductionMarkChanges({listed, added}, lists);
    EXPECT_EQ(changes.newCount, 1);
    EXPECT_EQ(changes.removedCount, 1);
    EXPECT_EQ(log.lines(), (QStringList{"📊 Cambios detectados en producción:",
                                        "  • 1 nuevas marcas", "  • 1 marcas eliminadas"}));
}

TEST_F(AppStateTest, AppendedCopiesFollowTheListsItems)
{
    AppState& state = makeState();
    const Media media = makeMedia("Partido.mp4");
    const QUuid category = QUuid::createUuid();
    ProductionList list = listOf("L", {clipOf(makeMark(media.id, category, 0, 1000), 0),
                                       clipOf(makeMark(media.id, category, 0, 1000), 1),
                                       clipOf(makeMark(media.id, category, 0, 1000), 2)});
    const QList<ProductionItem> copied = {clipOf(makeMark(media.id, category, 0, 1000), 8),
                                          clipOf(makeMark(media.id, category, 0, 1000), 9)};
    state.appendDuplicatedItems(copied, list);
    ASSERT_EQ(list.items.size(), 5);
    EXPECT_EQ(list.items[3].position, 4);
    EXPECT_EQ(list.items[4].position, 5);
    EXPECT_EQ(list.items[3].markId, copied[0].markId);
    EXPECT_NE(list.items[3].id, copied[0].id);
    EXPECT_EQ(copied[0].position, 8);
}

TEST_F(AppStateTest, CategoryGroupsNamesAndSharedCategories)
{
    AppState& state = makeState();
    const Media media = makeMedia("Partido.mp4");
    const Category attack{QUuid::createUuid(), "Ataque", "#FF0000"};
    const QUuid defence = QUuid::createUuid();
    const Mark first = makeMark(media.id, attack.id, 0, 1000);
    const Mark other = makeMark(media.id, defence, 0, 1000);
    const Mark second = makeMark(media.id, attack.id, 2000, 3000);
    const auto groups = AppState::groupMarksByCategoryId({first, other, second});
    EXPECT_EQ(groups.size(), 2);
    ASSERT_EQ(groups.value(attack.id).size(), 2);
    EXPECT_EQ(groups.value(attack.id)[0].id, first.id);
    EXPECT_EQ(groups.value(attack.id)[1].id, second.id);
    EXPECT_TRUE(AppState::groupMarksByCategoryId({}).isEmpty());

    EXPECT_EQ(AppState::categoryListNameCandidates(attack),
              (QStringList{"Ataque", "C · Ataque", "Categoría · Ataque"}));

    state.setMarks({first, other});
    ProductionItem external = clipOf(first, 0);
    external.markId.reset();
    struct Case {
        ProductionItem item;
        Mark mark;
        bool shares;
    };
    const QList<Case> cases = {
        {clipOf(first, 0), second, true},
        {clipOf(other, 0), second, false},
        {clipOf(second, 0), first, false}, // the item's mark is not among the store's
        {external, first, false},
    };
    for (const Case& row : cases)
        EXPECT_EQ(state.itemSharesCategoryWithMark(row.item, row.mark), row.shares);
}

TEST_F(AppStateTest, DisplayCategoryNamesGoThroughTheListReplacement)
{
    AppState& state = makeState();
    state.createStandaloneProduction("Prod");
    const Media media = makeMedia("Partido.mp4");
    const QUuid category = QUuid::createUuid();
    const ProductionItem a = clipOf(makeMark(media.id, category, 0, 1000), 2);
    const ProductionItem b = clipOf(makeMark(media.id, category, 0, 1000), 1);
    ProductionItem twin = clipOf(makeMark(media.id, category, 0, 1000), 3);
    twin.id = a.id;
    const ProductionList list = listOf("L", {a, b, twin});
    state.setManualLists({list});
    state.refreshProductionLists();
    const auto writes = [&] {
        drainEvents();
        return storage->persistedProductions.size();
    };
    const qsizetype before = writes();
    const auto writtenList = [&] {
        drainEvents();
        return storage->readProduction(QUrl::fromLocalFile(productionPath("Prod.pr")))
            ->manualLists.value(0);
    };

    // An automatic list, an unknown item and an unchanged name write nothing.
    state.rebuildAutoLists();
    state.setDisplayCategoryNameForItems(QUuid::createUuid(), {a.id}, "Otra");
    state.setDisplayCategoryNameForItems(list.id, {QUuid::createUuid()}, "Otra");
    state.setDisplayCategoryNameForItems(list.id, {a.id}, std::nullopt);
    EXPECT_EQ(writes(), before);
    EXPECT_EQ(state.manualLists()[0], list);

    state.setDisplayCategoryNameForItems(list.id, {a.id, b.id}, "Contraataque");
    const ProductionList changed = state.manualLists()[0];
    // Items come back in their order, numbered from 0; only the first item of a twice-used id
    // changed.
    EXPECT_EQ(idsOf(changed.items), (QList<QUuid>{b.id, a.id, a.id}));
    EXPECT_EQ(positionsOf(changed), (QList<qint64>{0, 1, 2}));
    EXPECT_EQ(changed.items[0].displayCategoryName, "Contraataque");
    EXPECT_EQ(changed.items[1].displayCategoryName, "Contraataque");
    EXPECT_FALSE(changed.items[2].displayCategoryName);
    EXPECT_EQ(state.productionLists()[0], changed);
    EXPECT_EQ(writtenList(), changed);

    state.setDisplayCategoryNameForItems(list.id, {b.id}, std::nullopt);
    EXPECT_FALSE(writtenList().items[0].displayCategoryName);
}

TEST_F(AppStateTest, ReplacingAnUnknownListChangesNothing)
{
    AppState& state = makeState();
    state.createStandaloneProduction("Prod");
    const ProductionList list = listOf("L", {});
    state.setManualLists({list});
    drainEvents();
    const qsizetype writes = storage->persistedProductions.size();
    state.replaceProductionList(listOf("Otra", {}));
    drainEvents();
    EXPECT_EQ(state.manualLists(), ProductionListList{list});
    EXPECT_EQ(storage->persistedProductions.size(), writes);
}
