// The store's operations on the items of production lists, its clipboards and its slides, over
// the real store.

#include "ProductionListsFixture.h"
#include "state/PlayLinkCoverage.h"
#include "state/ProductionPasteboards.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

TEST_F(ProductionListsTest, DuplicatesGoRightAfterTheirOriginals)
{
    AppState& s = openProduction();
    const QUuid list = firstList().id;
    const QList<QUuid> ids = idsOf(itemsOf(list));
    const QList<QUuid> copies =
        s.listEditor().duplicateProductionItems(list, {ids[2], ids[0], QUuid()});
    ASSERT_EQ(copies.size(), 2);
    const QList<QUuid> shown = idsOf(itemsOf(list));
    EXPECT_EQ(shown, (QList<QUuid>{ids[0], copies[0], ids[1], ids[2], copies[1], ids[3]}));
    EXPECT_EQ(positionsOf(itemsOf(list)), (QList<qint64>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(itemsOf(list)[1].markId, itemsOf(list)[0].markId);
    EXPECT_EQ(savedProduction().manualLists.first().items.size(), 6);
}

TEST_F(ProductionListsTest, ItemEditsReachTheFile)
{
    AppState& s = openProduction();
    const QUuid list = firstList().id;
    const QList<QUuid> ids = idsOf(itemsOf(list));
    s.listEditor().updateProductionItemTimes(list, ids[0], 1500, 2500);
    s.listEditor().updateProductionItemMetadata(list, ids[1], "Buena defensa", true);
    s.listEditor().updateProductionItemCategoryName(list, ids[2], "Contraataque", std::nullopt);
    s.listEditor().setProductionItemProjectionRowColor({ids[0], ids[3]}, "#FCE7F3");
    s.listEditor().setProductionItemHiddenInProjection({ids[3]}, true);
    s.listEditor().linkPlayToProductionItem(list, ids[1], QUuid::createUuid(), QUuid::createUuid());
    s.listEditor().unlinkPlayFromProductionItem(list, ids[1]);

    const QList<ProductionItem> items = savedProduction().manualLists.first().items;
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].overrideInMs, 1500);
    EXPECT_EQ(items[0].overrideOutMs, 2500);
    EXPECT_EQ(items[1].clipDescription, "Buena defensa");
    EXPECT_TRUE(items[1].includeDescriptionInOverlay);
    EXPECT_FALSE(items[1].linkedPlayId);
    EXPECT_EQ(items[2].displayCategoryName, "Contraataque");
    EXPECT_FALSE(items[2].clipDescription);
    EXPECT_EQ(items[0].projectionRowColorHex, "#FCE7F3");
    EXPECT_EQ(items[3].projectionRowColorHex, "#FCE7F3");
    EXPECT_TRUE(items[3].isHiddenInProjection);
}

TEST_F(ProductionListsTest, CopyToAnotherListAppendsANewItem)
{
    AppState& s = openProduction();
    const QUuid source = firstList().id;
    const QUuid target = *s.listEditor().createManualList("Destino", {analysis.marks[0].id});
    const ProductionItem original = itemsOf(source)[2];
    s.listEditor().copyItemToProductionList(source, original.id, target);
    const QList<ProductionItem> items = itemsOf(target);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1].markId, original.markId);
    EXPECT_NE(items[1].id, original.id);
    DiagnosticLines log{"quillmere.state"};
    s.listEditor().copyItemToProductionList(source, QUuid::createUuid(), target);
    EXPECT_TRUE(log.containsPrefix("⚠️ copyItemToProductionList: no se encontró item "));
    EXPECT_EQ(itemsOf(target).size(), 2);
}

TEST_F(ProductionListsTest, LinkedPlayIsTheItemsOwnWhenCompleteElseItsMarks)
{
    AppState& s = openProduction();
    const QUuid markPlaybook = QUuid::createUuid();
    const QUuid markPlay = QUuid::createUuid();
    s.linkPlayToMark(analysis.marks[0].id, markPlaybook, markPlay);
    const QUuid own = QUuid::createUuid();

    struct Row {
        std::optional<QUuid> markId, playbookId, playId;
        std::optional<LinkedPlayReference> expected;
    };
    const Row rows[] = {
        {analysis.marks[0].id, own, own, LinkedPlayReference{own, own}},
        {analysis.marks[0].id, own, std::nullopt, LinkedPlayReference{markPlaybook, markPlay}},
        {analysis.marks[1].id, std::nullopt, std::nullopt, std::nullopt},
        {QUuid::createUuid(), std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, own, std::nullopt},
    };
    for (const Row& row : rows) {
        ProductionItem item;
        item.id = QUuid::createUuid();
        item.markId = row.markId;
        item.linkedPlaybookId = row.playbookId;
        item.linkedPlayId = row.playId;
        EXPECT_EQ(s.listEditor().linkedPlayReferenceForProductionItem(item), row.expected);
    }
}

TEST_F(ProductionListsTest, MarkLinksCoveredByALinkedManualItemAreLeftOut)
{
    AppState& s = openProduction();
    const ProductionItem item = itemsOf(firstList().id)[0];
    ASSERT_TRUE(item.markId);
    QUuid otherMark;
    for (const Mark& mark : analysis.marks) {
        if (mark.id != *item.markId)
            otherMark = mark.id;
    }
    const PlayLink covered{PlayLinkKind::mark, *item.markId, "nota"};
    const PlayLink kept{PlayLinkKind::mark, otherMark, std::nullopt};
    const PlayLink itemLink{PlayLinkKind::productionItem, item.id, std::nullopt};
    const PlayLink strayItem{PlayLinkKind::productionItem, QUuid::createUuid(), std::nullopt};

    EXPECT_EQ(playLinksSkippingCoveredMarks({covered, kept, itemLink, strayItem}, s),
              (QList<PlayLink>{kept, itemLink, strayItem}));
    // Without an item that covers them, mark links stay as they are, in their order.
    EXPECT_EQ(playLinksSkippingCoveredMarks({kept, covered, strayItem}, s),
              (QList<PlayLink>{kept, covered, strayItem}));
    EXPECT_TRUE(playLinksSkippingCoveredMarks({}, s).isEmpty());
}

TEST_F(ProductionListsTest, ItemsPasteAfterTheAnchorWithNewIds)
{
    AppState& s = openProduction();
    const QUuid list = firstList().id;
    const QList<QUuid> ids = idsOf(itemsOf(list));
    EXPECT_FALSE(s.listEditor().canPasteProductionItems());
    s.listEditor().copyProductionItemsToPasteboard(list, {ids[3], ids[1], QUuid::createUuid()});
    ASSERT_TRUE(s.listEditor().canPasteProductionItems());
    const auto pasted = s.listEditor().pasteProductionItemsFromPasteboard(list, ids[0]);
    ASSERT_TRUE(pasted);
    ASSERT_EQ(pasted->size(), 2);
    const QList<ProductionItem> items = itemsOf(list);
    // Copied in list order, inserted after the anchor.
    EXPECT_EQ(idsOf(items),
              (QList<QUuid>{ids[0], (*pasted)[0], (*pasted)[1], ids[1], ids[2], ids[3]}));
    EXPECT_EQ(items[1].markId, itemsOf(list)[3].markId);
    EXPECT_EQ(items[2].markId, itemsOf(list)[5].markId);
    // Without an anchor (or with one not in the list) the copies go last.
    const auto again = s.listEditor().pasteProductionItemsFromPasteboard(list, QUuid::createUuid());
    ASSERT_TRUE(again);
    EXPECT_EQ(idsOf(itemsOf(list)).mid(6), *again);
    EXPECT_EQ(savedProduction().manualLists.first().items.size(), 8);
}

// Clips copied in one production and pasted into another paste only what plays there: slides,
// clips of outside videos and of the production's own marks. The store says how many it left
// out, and a paste of nothing that plays changes nothing.
TEST_F(ProductionListsTest, PastesIntoAnotherProductionTakeOnlyWhatPlaysThere)
{
    AppState& s = openProduction(QStringLiteral("Partido A.mp4"), 3);
    const QUuid sourceList = firstList().id;
    ASSERT_TRUE(s.listEditor().appendTitleCard(
        sourceList, ProductionTitleCardConfig::makeDefault(QStringLiteral("Portada"), std::nullopt),
        std::nullopt, std::nullopt));
    s.listEditor().copyProductionItemsToPasteboard(sourceList, idsOf(itemsOf(sourceList)));
    const QByteArray copiedInA = s.listEditor().itemsPasteboard().data();
    const Mark markOfA = analysis.marks[0];

    openProduction(QStringLiteral("Partido B.mp4"), 2);
    const QUuid list = firstList().id;
    const auto clip = [](const std::optional<QUuid>& markId) {
        ProductionItem item;
        item.id = QUuid::createUuid();
        item.markId = markId;
        return item;
    };
    ProductionItem outside = clip(std::nullopt);
    outside.externalVideoURL = QUrl::fromLocalFile(QDir(root).filePath("videos/Fuera.mp4"));
    outside.externalVideoFilename = QStringLiteral("Fuera.mp4");

    struct Case {
        const char* name;
        QByteArray copied;
        QList<std::optional<QUuid>> pastedMarks; // of the pasted rows, in order
        qsizetype leftOut;
    };
    const Case cases[] = {
        {"three clips and a title card of the other production", copiedInA, {std::nullopt}, 3},
        {"a clip of a mark here, of an outside video and of none",
         encodeProductionItems({clip(analysis.marks[1].id), outside, clip(std::nullopt)}),
         {analysis.marks[1].id, std::nullopt},
         1},
        {"only clips of the other production",
         encodeProductionItems({clip(markOfA.id), clip(markOfA.id)}),
         {},
         2},
        {"only clips of marks here",
         encodeProductionItems({clip(analysis.marks[0].id)}),
         {analysis.marks[0].id},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.setPersistenceFailureAlert(std::nullopt);
        s.listEditor().itemsPasteboard().setData(AppState::itemsPasteboardType, c.copied);
        const QList<ProductionItem> before = itemsOf(list);
        const auto pasted = s.listEditor().pasteProductionItemsFromPasteboard(list);
        const QList<ProductionItem> after = itemsOf(list);
        ASSERT_EQ(after.size(), before.size() + c.pastedMarks.size());
        EXPECT_EQ(pasted.has_value(), !c.pastedMarks.isEmpty());
        QList<std::optional<QUuid>> marks;
        for (const ProductionItem& item : after.mid(before.size()))
            marks.append(item.markId);
        EXPECT_EQ(marks, c.pastedMarks);
        if (pasted) {
            EXPECT_EQ(idsOf(after.mid(before.size())), *pasted);
        }
        EXPECT_EQ(savedProduction().manualLists.first().items.size(), after.size());
        const OptionalFailureAlert& alert = s.persistenceFailureAlert();
        ASSERT_EQ(alert.has_value(), c.leftOut > 0);
        if (alert) {
            EXPECT_EQ(alert->title, QStringLiteral("production.pegar.clips.omitidos"));
            EXPECT_TRUE(alert->message.contains(QString::number(c.leftOut))) << alert->message.toStdString();
        }
    }
}

TEST_F(ProductionListsTest, DamagedItemPastesPasteNothing)
{
    AppState& s = openProduction();
    const QUuid list = firstList().id;
    const QByteArray damaged[] = {
        QByteArray("not json"),
        QByteArray("{\"id\": 1}"),
        QByteArray("[]"),
        QByteArray("[{\"id\": \"no-uuid\", \"position\": 0}]"),
        QByteArray("[") + QByteArray(40 * 1024 * 1024, ' ') + QByteArray("]"),
    };
    for (const QByteArray& bytes : damaged) {
        s.listEditor().itemsPasteboard().setData(AppState::itemsPasteboardType, bytes);
        EXPECT_FALSE(s.listEditor().canPasteProductionItems());
        EXPECT_FALSE(s.listEditor().pasteProductionItemsFromPasteboard(list));
    }
    // Data of another type is never pasted as items.
    s.listEditor().copyProductionItemsToPasteboard(list, {itemsOf(list).first().id});
    const QByteArray good = s.listEditor().itemsPasteboard().data();
    s.listEditor().itemsPasteboard().setData(QStringLiteral("text/plain"), good);
    EXPECT_FALSE(s.listEditor().canPasteProductionItems());
    EXPECT_EQ(itemsOf(list).size(), 4);
}

TEST_F(ProductionListsTest, AListPastesAsACopyWithNewIds)
{
    AppState& s = openProduction();
    const ProductionList original = firstList();
    s.listEditor().copyProductionListToPasteboard(original.id);
    ASSERT_TRUE(s.listEditor().canPasteProductionList());
    ASSERT_TRUE(s.listEditor().pasteProductionListFromPasteboard());
    ASSERT_EQ(s.productionLists().size(), 2);
    const ProductionList pasted = s.productionLists().last();
    EXPECT_EQ(pasted.name, original.name);
    EXPECT_NE(pasted.id, original.id);
    ASSERT_EQ(pasted.items.size(), original.items.size());
    for (const ProductionItem& item : pasted.items)
        EXPECT_FALSE(idsOf(original.items).contains(item.id));
    EXPECT_EQ(savedProduction().manualLists.size(), 2);
}

TEST_F(ProductionListsTest, DamagedListPastesPasteNothing)
{
    AppState& s = openProduction();
    const QByteArray damaged[] = {
        QByteArray("{"),
        QByteArray("[1, 2]"),
        QByteArray("{\"id\": \"3F2504E0-4F89-11D3-9A0C-0305E82C3301\", \"name\": \"X\"}"),
        QByteArray(33 * 1024 * 1024, 'x'),
    };
    for (const QByteArray& bytes : damaged) {
        auto* data = new QMimeData;
        data->setData(AppState::listPasteboardType, bytes);
        QGuiApplication::clipboard()->setMimeData(data);
        EXPECT_FALSE(s.listEditor().pasteProductionListFromPasteboard());
    }
    QGuiApplication::clipboard()->setText("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    EXPECT_FALSE(s.listEditor().canPasteProductionList());
    EXPECT_FALSE(s.listEditor().pasteProductionListFromPasteboard());
    EXPECT_EQ(s.productionLists().size(), 1);
}

TEST_F(ProductionListsTest, SlidesAppendAfterTheHighestPositionNormalised)
{
    AppState& s = openProduction();
    const QUuid list = firstList().id;
    ProductionTitleCardConfig card;
    card.title = "   ";
    EXPECT_FALSE(s.listEditor().appendTitleCard(list, card, 2000, std::nullopt));
    card.title = "  Primer cuarto ";
    const auto titleCard = s.listEditor().appendTitleCard(list, card, 500, QStringLiteral("intro"));
    ASSERT_TRUE(titleCard);
    ProductionItem image;
    image.id = itemsOf(list).first().id; // an id the list holds gets a new one
    image.kind = ProductionItemKind::staticImage;
    image.staticImageFilename = "pizarra.png";
    const QList<QUuid> images = s.listEditor().appendStaticSlides({image}, list);
    ASSERT_EQ(images.size(), 1);
    EXPECT_NE(images.first(), image.id);

    const QList<ProductionItem> items = itemsOf(list);
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[4].id, *titleCard);
    EXPECT_EQ(items[4].kind, ProductionItemKind::titleCard);
    EXPECT_EQ(items[4].titleOverride, "Primer cuarto");
    EXPECT_EQ(items[4].displayCategoryName, "Portada");
    EXPECT_EQ(items[4].staticDurationMs, 1000); // normalised into range
    EXPECT_EQ(items[5].staticDurationMs, 3000);

    s.listEditor().setProductionItemStaticDuration(list, images.first(), 99000);
    EXPECT_EQ(itemsOf(list)[5].staticDurationMs, 30000);
    s.listEditor().setProductionItemTitleCardConfig(
        list, *titleCard, ProductionTitleCardConfig::makeDefault("Segundo cuarto", std::nullopt));
    EXPECT_EQ(itemsOf(list)[4].titleOverride, "Segundo cuarto");

    DiagnosticLines log{"quillmere.state"};
    EXPECT_TRUE(s.listEditor().appendStaticSlides({image}, QUuid::createUuid()).isEmpty());
    EXPECT_TRUE(log.containsPrefix("⚠️ appendStaticSlides: lista no encontrada "));
    const QList<ProductionItem> saved = savedProduction().manualLists.first().items;
    ASSERT_EQ(saved.size(), 6);
    EXPECT_EQ(saved[4].titleOverride, "Segundo cuarto");
}

TEST_F(ProductionListsTest, EveryListChangeRaisesTheRevision)
{
    AppState& s = openProduction();
    const QUuid list = firstList().id;
    const QUuid item = itemsOf(list).first().id;
    qint64 revision = s.productionListsRevision();
    const auto raised = [&] {
        const bool up = s.productionListsRevision() > revision;
        revision = s.productionListsRevision();
        return up;
    };
    s.listEditor().updateProductionItemMetadata(list, item, "a", false);
    EXPECT_TRUE(raised());
    s.listEditor().setProductionItemHiddenInProjection({item}, true);
    EXPECT_TRUE(raised());
    s.listEditor().duplicateProductionList(list);
    EXPECT_TRUE(raised());
    s.listEditor().deleteProductionItem(list, item);
    EXPECT_TRUE(raised());
    s.listEditor().undoLastProductionAction();
    EXPECT_TRUE(raised());
}

} // namespace
