#include "model/ProductionItem.h"

#include "ModelTestSupport.h"

#include <cmath>

namespace {

ProductionItem item(ProductionItemKind kind, qint64 position = 0, const char* id = kIdA)
{
    ProductionItem result;
    result.id = uuid(id);
    result.kind = kind;
    result.position = position;
    return result;
}

QList<qint64> positionsOf(const QList<ProductionItem>& items)
{
    QList<qint64> positions;
    for (const auto& i : items)
        positions.append(i.position);
    return positions;
}

} // namespace

TEST(ProductionItemOperations, StaticDurationIsFilledAndClamped)
{
    const std::optional<qint64> given[] = {std::nullopt, 500, 1000, 30000, 45000, 0};
    const qint64 expected[] = {3000, 1000, 1000, 30000, 30000, 1000};
    for (size_t i = 0; i < std::size(given); ++i) {
        for (auto kind : {ProductionItemKind::titleCard, ProductionItemKind::staticImage,
                          ProductionItemKind::diagram}) {
            auto slide = item(kind);
            slide.staticDurationMs = given[i];
            slide.normalizeStaticContent();
            EXPECT_EQ(slide.staticDurationMs, expected[i]) << storedText(kind).toStdString();
        }
    }
}

TEST(ProductionItemOperations, TitleCardGetsAConfigurationTitledFromItsTexts)
{
    struct Row {
        std::optional<QString> titleOverride;
        std::optional<QString> category;
        QString expected;
    };
    const Row rows[] = {
        {QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("T")},
        {std::nullopt, QStringLiteral("C"), QStringLiteral("C")},
        {std::nullopt, std::nullopt, QStringLiteral("Portada")},
        {QString(""), QStringLiteral("C"), QString("")},
    };
    for (const Row& row : rows) {
        auto card = item(ProductionItemKind::titleCard);
        card.titleOverride = row.titleOverride;
        card.displayCategoryName = row.category;
        card.normalizeStaticContent();
        ASSERT_TRUE(card.titleCardConfig);
        EXPECT_EQ(card.titleCardConfig->title, row.expected);
        EXPECT_TRUE(card.titleCardConfig->includeLogo); // no imageSource: the flag stays
        EXPECT_TRUE(card.titleCardConfig->layers);      // normalised
    }
    auto image = item(ProductionItemKind::staticImage);
    image.titleOverride = QStringLiteral("T");
    image.normalizeStaticContent();
    EXPECT_FALSE(image.titleCardConfig);
}

TEST(ProductionItemOperations, DiagramSlides)
{
    auto still = item(ProductionItemKind::diagram);
    still.diagramStepIndex = -2;
    still.diagramPlaybackSpeed = 5;
    still.normalizeStaticContent();
    EXPECT_EQ(still.diagramMode, ProductionDiagramMode::staticFrame);
    EXPECT_EQ(still.diagramStepIndex, 0);
    EXPECT_EQ(still.diagramPlaybackSpeed, 5.0);
    EXPECT_EQ(still.staticDurationMs, 3000);
    still.diagramStepIndex = 3;
    still.normalizeStaticContent();
    EXPECT_EQ(still.diagramStepIndex, 3);

    const std::optional<double> speeds[] = {std::nullopt, 0.1, 0.5, 1.0, std::nan("")};
    const double expected[] = {0.375, 0.1875, 0.5, 0.75, 0.1875};
    for (size_t i = 0; i < std::size(speeds); ++i) {
        auto animated = item(ProductionItemKind::diagram);
        animated.diagramMode = ProductionDiagramMode::animation;
        animated.diagramPlaybackSpeed = speeds[i];
        animated.normalizeStaticContent();
        EXPECT_EQ(animated.diagramPlaybackSpeed, expected[i]);
        EXPECT_FALSE(animated.staticDurationMs);
        EXPECT_FALSE(animated.diagramStepIndex);
        EXPECT_TRUE(animated.isAnimatedDiagram());
        auto twice = animated;
        twice.normalizeStaticContent();
        EXPECT_EQ(twice, animated);
    }
}

TEST(ProductionItemOperations, ClipsAreLeftAlone)
{
    auto clip = item(ProductionItemKind::clip);
    clip.staticDurationMs = 0;
    clip.diagramMode = ProductionDiagramMode::animation;
    const auto before = clip;
    clip.normalizeStaticContent();
    EXPECT_EQ(clip, before);
    EXPECT_FALSE(clip.isAnimatedDiagram());
}

TEST(ProductionItemOperations, DuplicateKeepsContentUnderNewId)
{
    auto original = item(ProductionItemKind::titleCard, 4);
    original.markId = uuid(kIdB);
    original.overrideInMs = 100;
    original.linkedPlayId = uuid(kIdC);
    original.detailedEdit = DetailedEditConfig{};
    const auto copy = original.duplicated(uuid(kIdC));
    EXPECT_EQ(copy.id, uuid(kIdC));
    EXPECT_EQ(copy.position, 4);
    EXPECT_EQ(copy.markId, original.markId);
    EXPECT_EQ(copy.overrideInMs, 100);
    EXPECT_EQ(copy.linkedPlayId, original.linkedPlayId);
    EXPECT_TRUE(copy.detailedEdit);
    EXPECT_EQ(copy.staticDurationMs, 3000);
    EXPECT_TRUE(copy.titleCardConfig);
    EXPECT_FALSE(original.titleCardConfig);
    EXPECT_EQ(original.duplicated(uuid(kIdC), 7).position, 7);
}

TEST(ProductionItemOperations, ItemOrderIsPositionThenIdText)
{
    QList<ProductionItem> items = {item(ProductionItemKind::clip, 2, kIdC),
                                   item(ProductionItemKind::clip, 0, kIdB),
                                   item(ProductionItemKind::clip, 1, kIdA)};
    sortProductionItemsByPosition(items);
    EXPECT_EQ(positionsOf(items), (QList<qint64>{0, 1, 2}));

    QList<ProductionItem> tied = {item(ProductionItemKind::clip, 1, kIdB),
                                  item(ProductionItemKind::clip, 1, kIdA)};
    sortProductionItemsByPosition(tied);
    EXPECT_EQ(tied[0].id, uuid(kIdA)); // "0A..." before "B1..."

    // Byte order equals text order also where a lower-case reading would differ.
    const QUuid digit = uuid("9FFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF");
    const QUuid letter = uuid("A0000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(precedesInItemOrder(0, digit, 0, letter));
    EXPECT_FALSE(precedesInItemOrder(0, letter, 0, digit));
    const QUuid lowTail = uuid("00000000-0000-0000-0000-00000000007F");
    const QUuid highTail = uuid("00000000-0000-0000-0000-000000000080");
    EXPECT_TRUE(precedesInItemOrder(0, lowTail, 0, highTail));
    EXPECT_FALSE(precedesInItemOrder(0, lowTail, 0, lowTail));
}

TEST(ProductionItemOperations, NormalizeItemPositionsRenumbersFromZero)
{
    ProductionList list;
    list.items = {item(ProductionItemKind::clip, 9, kIdA), item(ProductionItemKind::clip, 5, kIdC),
                  item(ProductionItemKind::clip, 5, kIdB)};
    list.normalizeItemPositions();
    EXPECT_EQ(positionsOf(list.items), (QList<qint64>{0, 1, 2}));
    EXPECT_EQ(list.items[0].id, uuid(kIdB));
    EXPECT_EQ(list.items[1].id, uuid(kIdC));
    EXPECT_EQ(list.items[2].id, uuid(kIdA));
    const auto before = list;
    list.normalizeItemPositions();
    EXPECT_EQ(list, before);
    ProductionList empty;
    empty.normalizeItemPositions();
    EXPECT_TRUE(empty.items.isEmpty());
}

TEST(ProductionItemOperations, ReferencedMarkIdsInStoredOrder)
{
    auto clipA = item(ProductionItemKind::clip, 5);
    clipA.markId = uuid(kIdA);
    auto clipB = item(ProductionItemKind::clip, 0);
    clipB.markId = uuid(kIdB);
    ProductionList first;
    first.items = {clipA, item(ProductionItemKind::titleCard), clipB};
    ProductionList second;
    second.items = {clipA};
    EXPECT_EQ(referencedMarkIds({first, second}),
              (QList<QUuid>{uuid(kIdA), uuid(kIdB), uuid(kIdA)}));
}

// Pastes and imports keep the same items: slides, outside videos and clips of a known mark.
TEST(ProductionItemOperations, AnItemPlaysWithItsMarkAnOutsideVideoOrAsASlide)
{
    const QUuid known = uuid(kIdA);
    const auto markKnown = [&](const QUuid& id) { return id == known; };
    struct Row {
        ProductionItemKind kind;
        std::optional<QUuid> markId;
        bool outsideVideo;
        bool plays;
    };
    const Row rows[] = {
        {ProductionItemKind::clip, known, false, true},
        {ProductionItemKind::clip, uuid(kIdB), false, false},
        {ProductionItemKind::clip, std::nullopt, false, false},
        {ProductionItemKind::clip, std::nullopt, true, true},
        {ProductionItemKind::titleCard, std::nullopt, false, true},
        {ProductionItemKind::staticImage, uuid(kIdB), false, true},
        {ProductionItemKind::diagram, std::nullopt, false, true},
    };
    for (const Row& row : rows) {
        ProductionItem i = item(row.kind);
        i.markId = row.markId;
        if (row.outsideVideo)
            i.externalVideoURL = QUrl::fromLocalFile(QStringLiteral("/videos/fuera.mp4"));
        EXPECT_EQ(productionItemPlaysWithMarks(i, markKnown), row.plays)
            << storedText(row.kind).toStdString() << (row.outsideVideo ? " outside" : "");
    }
}
