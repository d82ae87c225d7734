#include "model/ProductionItem.h"

#include "ModelTestSupport.h"

using Kind = DecodingError::Kind;

namespace {

std::string itemJson(const std::string& extra = {})
{
    return std::string(R"({"id":")") + kIdA + R"(","position":3)" + extra + "}";
}

std::string listJson(const std::string& items, const std::string& extra = {})
{
    return std::string(R"({"id":")") + kIdB + R"(","name":"Ataques","items":)" + items +
           R"(,"createdAt":760000000.5)" + extra + "}";
}

} // namespace

TEST(ProductionItem, MinimalItemReadsDefaultsAndWritesFourKeys)
{
    const auto item = ProductionItem::fromJson(json(itemJson()));
    EXPECT_EQ(item.kind, ProductionItemKind::clip);
    EXPECT_TRUE(item.showTitle);
    EXPECT_FALSE(item.includeDescriptionInOverlay);
    EXPECT_FALSE(item.isHiddenInProjection);
    EXPECT_FALSE(item.markId || item.detailedEdit || item.titleCardConfig || item.diagramMode ||
                 item.staticDurationMs);
    const Json written = item.toJson();
    EXPECT_EQ(keysOf(written), (std::vector<std::string>{"id", "position", "showTitle",
                                                         "includeDescriptionInOverlay"}));
    EXPECT_EQ(written["showTitle"], true);
    EXPECT_EQ(written["includeDescriptionInOverlay"], false);
}

TEST(ProductionItem, DefaultedKeysAndConditionalWrites)
{
    struct Row {
        const char* extra;
        bool showTitle;
        bool hidden;
        ProductionItemKind kind;
        std::vector<std::string> conditionalKeys; // "isHiddenInProjection" / "kind" written
    };
    const Row rows[] = {
        {R"(,"showTitle":null)", true, false, ProductionItemKind::clip, {}},
        {R"(,"showTitle":false)", false, false, ProductionItemKind::clip, {}},
        {R"(,"kind":"clip","isHiddenInProjection":false)",
         true,
         false,
         ProductionItemKind::clip,
         {}},
        {R"(,"isHiddenInProjection":true)",
         true,
         true,
         ProductionItemKind::clip,
         {"isHiddenInProjection"}},
        {R"(,"kind":"titleCard")", true, false, ProductionItemKind::titleCard, {"kind"}},
        {R"(,"kind":null)", true, false, ProductionItemKind::clip, {}},
    };
    for (const Row& row : rows) {
        const auto item = ProductionItem::fromJson(json(itemJson(row.extra)));
        EXPECT_EQ(item.showTitle, row.showTitle) << row.extra;
        EXPECT_EQ(item.isHiddenInProjection, row.hidden) << row.extra;
        EXPECT_EQ(item.kind, row.kind) << row.extra;
        const Json written = item.toJson();
        EXPECT_EQ(written["showTitle"], row.showTitle);
        std::vector<std::string> conditional;
        for (const char* key : {"isHiddenInProjection", "kind"})
            if (written.contains(key))
                conditional.push_back(key);
        EXPECT_EQ(conditional, row.conditionalKeys) << row.extra;
        EXPECT_EQ(throughText(item), item);
    }
    EXPECT_FALSE(
        ProductionItem::fromJson(json(itemJson(R"(,"kind":"titleCard")"))).titleCardConfig);
}

TEST(ProductionItem, BadValuesFailTheItemListAndNameThePath)
{
    struct Row {
        std::string item;
        Kind kind;
        const char* path;
    };
    const Row rows[] = {
        {itemJson(R"(,"kind":"slide")"), Kind::dataCorrupted, "items[0].kind"},
        {itemJson(R"(,"kind":"TitleCard")"), Kind::dataCorrupted, "items[0].kind"},
        {itemJson(R"(,"diagramMode":"loop")"), Kind::dataCorrupted, "items[0].diagramMode"},
        {itemJson(R"(,"showTitle":"yes")"), Kind::typeMismatch, "items[0].showTitle"},
        {std::string(R"({"id":")") + kIdA + "\"}", Kind::keyNotFound, "items[0].position"},
        {itemJson(R"(,"detailedEdit":{})"), Kind::keyNotFound,
         "items[0].detailedEdit.freezeFrames"},
        {itemJson(R"(,"titleCardConfig":{"title":"x"})"), Kind::keyNotFound,
         "items[0].titleCardConfig.includeLogo"},
    };
    for (const Row& row : rows) {
        const auto failure = decodeFailure<ProductionList>(json(listJson("[" + row.item + "]")));
        EXPECT_EQ(failure.kind, row.kind) << row.item;
        EXPECT_EQ(failure.path, QString::fromLatin1(row.path)) << row.item;
    }
}

TEST(ProductionItem, FullItemRoundTripsInFieldOrderWithoutCorrection)
{
    const std::string extra =
        std::string(
            R"(,"diagramPlaybackSpeed":5,"diagramStepIndex":-2,"diagramMode":"animation",)") +
        R"("diagramPlayId":")" + kIdC + R"(","diagramPlaybookId":")" + kIdB +
        R"(","titleCardConfig":{"title":"T","includeLogo":true},)" +
        R"("staticImageFilename":"a.png","staticImageURL":"file:///tmp/a.png",)" +
        R"("staticDurationMs":100000,"kind":"diagram","linkedPlaybookId":")" + kIdB +
        R"(","linkedPlayId":")" + kIdC + R"(","detailedEdit":{"freezeFrames":[]},)" +
        R"("isHiddenInProjection":true,"projectionRowColorHex":"#FF0000",)" +
        R"("externalVideoFilename":"b.mp4","externalVideoURL":"file:///tmp/b.mp4",)" +
        R"("displayCategoryName":"Defensa","includeDescriptionInOverlay":true,)" +
        R"("clipDescription":"d","showTitle":false,"titleOverride":"t","overrideOutMs":9,)" +
        R"("overrideInMs":1,"markId":")" + kIdC + "\"";
    const auto item = ProductionItem::fromJson(json(itemJson(extra)));
    EXPECT_EQ(item.staticDurationMs, 100000);
    EXPECT_EQ(item.diagramStepIndex, -2);
    EXPECT_EQ(item.diagramPlaybackSpeed, 5.0);
    EXPECT_EQ(keysOf(item.toJson()), (std::vector<std::string>{"id",
                                                               "markId",
                                                               "position",
                                                               "overrideInMs",
                                                               "overrideOutMs",
                                                               "titleOverride",
                                                               "showTitle",
                                                               "clipDescription",
                                                               "includeDescriptionInOverlay",
                                                               "displayCategoryName",
                                                               "externalVideoURL",
                                                               "externalVideoFilename",
                                                               "projectionRowColorHex",
                                                               "isHiddenInProjection",
                                                               "detailedEdit",
                                                               "linkedPlayId",
                                                               "linkedPlaybookId",
                                                               "kind",
                                                               "staticDurationMs",
                                                               "staticImageURL",
                                                               "staticImageFilename",
                                                               "titleCardConfig",
                                                               "diagramPlaybookId",
                                                               "diagramPlayId",
                                                               "diagramMode",
                                                               "diagramStepIndex",
                                                               "diagramPlaybackSpeed"}));
    EXPECT_EQ(throughText(item), item);
    ProductionItem other = item;
    other.isHiddenInProjection = false;
    EXPECT_NE(other, item);
}

TEST(ProductionList, OptionalColoursItemsAndEquality)
{
    const auto list = ProductionList::fromJson(json(listJson("[]")));
    EXPECT_TRUE(list.items.isEmpty());
    EXPECT_EQ(keysOf(list.toJson()),
              (std::vector<std::string>{"id", "name", "items", "createdAt"}));
    EXPECT_EQ(decodeFailure<ProductionList>(
                  json(std::string(R"({"id":")") + kIdB + R"(","name":"x","createdAt":0})"))
                  .path,
              "items");

    const auto colored = ProductionList::fromJson(
        json(listJson("[" + itemJson() + "," + itemJson(R"(,"position":1)") + "]",
                      R"(,"curationRowColorHex":"#00FF00","tintColorHex":"#FF0000")")));
    EXPECT_EQ(keysOf(colored.toJson()),
              (std::vector<std::string>{"id", "name", "items", "createdAt", "tintColorHex",
                                        "curationRowColorHex"}));
    EXPECT_EQ(throughText(colored), colored);
    ProductionList reordered = colored;
    reordered.items.swapItemsAt(0, 1);
    EXPECT_NE(reordered, colored);
}

TEST(ProductionItem, EnumerationTexts)
{
    EXPECT_EQ(allProductionItemKinds().size(), 4);
    EXPECT_EQ(storedText(ProductionItemKind::staticImage), "staticImage");
    EXPECT_EQ(productionItemKindFromText("diagram"), ProductionItemKind::diagram);
    EXPECT_FALSE(productionItemKindFromText("Diagram"));
    EXPECT_EQ(allProductionDiagramModes(),
              (QList<ProductionDiagramMode>{ProductionDiagramMode::staticFrame,
                                            ProductionDiagramMode::animation}));
    EXPECT_EQ(productionDiagramModeFromText("staticFrame"), ProductionDiagramMode::staticFrame);
}
