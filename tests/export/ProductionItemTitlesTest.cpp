// The names of production items: the shared display title, the items table's slide titles and
// the play names of diagram items, read through the store's playbook cache.

#include "export/ProductionItemTitles.h"
#include "export/ProductionItemEffectiveRange.h"
#include "model/JsonCoding.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "storage/PersistenceManager.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const Category kAttack{QUuid::createUuid(), QStringLiteral("Ataque"), QStringLiteral("#FF0000")};

Mark markInCategory(const QUuid& categoryId, qint64 inMs = 1000, qint64 outMs = 3000)
{
    Mark mark;
    mark.id = QUuid::createUuid();
    mark.categoryId = categoryId;
    mark.tInMs = inMs;
    mark.tOutMs = outMs;
    return mark;
}

TEST(ProductionItemDisplayTitle, TakesTheFirstNameThatApplies)
{
    struct Row {
        const char* name;
        std::optional<QString> titleOverride, categoryName, externalFile;
        std::optional<Mark> mark;
        QString expected;
    };
    const Mark ofAttack = markInCategory(kAttack.id);
    const Mark ofUnknown = markInCategory(QUuid::createUuid());
    const Row rows[] = {
        {"override trimmed",
         QStringLiteral("  Zona \n"),
         QStringLiteral("Cat"),
         {},
         ofAttack,
         "Zona"},
        {"blank override falls to the category", QStringLiteral("   "), {}, {}, ofAttack, "Ataque"},
        {"category name override", {}, QStringLiteral(" Presión "), {}, ofAttack, "Presión"},
        {"unknown category, outside file",
         {},
         {},
         QStringLiteral("Entreno.v2.mp4"),
         ofUnknown,
         "Entreno.v2"},
        {"nothing: the fallback", {}, {}, {}, std::nullopt, "—"},
        {"file of only an extension", {}, {}, QStringLiteral(".mp4"), std::nullopt, ".mp4"},
    };
    for (const Row& row : rows) {
        ProductionItem item;
        item.titleOverride = row.titleOverride;
        item.displayCategoryName = row.categoryName;
        item.externalVideoFilename = row.externalFile;
        EXPECT_EQ(productionItemDisplayTitle(item, row.mark, {kAttack}, QStringLiteral("—")),
                  row.expected)
            << row.name;
    }
}

TEST(ProductionItemTableTitle, NamesSlidesByKind)
{
    struct Row {
        const char* name;
        ProductionItemKind kind;
        std::optional<QString> titleOverride, imageFile, categoryName, cardTitle, diagramTitle;
        QString expected;
    };
    const Row rows[] = {
        {"clip", ProductionItemKind::clip, QStringLiteral("x"), {}, {}, {}, {}, "—"},
        {"card title",
         ProductionItemKind::titleCard,
         QStringLiteral("y"),
         {},
         {},
         QStringLiteral(""),
         {},
         ""},
        {"card without config, empty override",
         ProductionItemKind::titleCard,
         QStringLiteral(""),
         {},
         {},
         {},
         {},
         ""},
        {"card with nothing", ProductionItemKind::titleCard, {}, {}, {}, {}, {}, "Portada"},
        {"image override",
         ProductionItemKind::staticImage,
         QStringLiteral(" Pizarra "),
         QStringLiteral("a.png"),
         {},
         {},
         {},
         "Pizarra"},
        {"image file with two dots",
         ProductionItemKind::staticImage,
         QStringLiteral("  "),
         QStringLiteral("tiro.libre.png"),
         {},
         {},
         {},
         "tiro.libre"},
        {"image with nothing", ProductionItemKind::staticImage, {}, {}, {}, {}, {}, "Imagen"},
        {"diagram play name",
         ProductionItemKind::diagram,
         {},
         {},
         QStringLiteral("Cat"),
         {},
         QStringLiteral("Cuernos"),
         "Cuernos"},
        {"diagram without play",
         ProductionItemKind::diagram,
         {},
         {},
         QStringLiteral("Cat"),
         {},
         QStringLiteral(""),
         "Cat"},
        {"diagram with nothing", ProductionItemKind::diagram, {}, {}, {}, {}, {}, "Jugada"},
    };
    for (const Row& row : rows) {
        ProductionItem item;
        item.kind = row.kind;
        item.titleOverride = row.titleOverride;
        item.staticImageFilename = row.imageFile;
        item.displayCategoryName = row.categoryName;
        if (row.cardTitle) {
            item.titleCardConfig = ProductionTitleCardConfig{};
            item.titleCardConfig->title = *row.cardTitle;
        }
        EXPECT_EQ(productionItemTableTitle(item, row.diagramTitle), row.expected) << row.name;
    }
}

TEST(ProductionItemEffectiveRange, FollowsOverridesMarksAndTheMinimumLength)
{
    struct Row {
        const char* name;
        std::optional<qint64> in, out;
        std::optional<Mark> mark;
        qint64 start, end;
    };
    const Row rows[] = {
        {"no mark, nothing", {}, {}, std::nullopt, 0, 30000},
        {"no mark, short out", {}, 200, std::nullopt, 0, 500},
        {"no mark, negative in", -40, {}, std::nullopt, 0, 30000},
        {"mark", {}, {}, markInCategory(kAttack.id, 1000, 3000), 1000, 3000},
        {"in override 0 is ignored with a mark", 0, 5000, markInCategory(kAttack.id, 1000, 3000),
         1000, 5000},
        {"negative mark in", {}, {}, markInCategory(kAttack.id, -250, 100), 0, 500},
        {"overrides", 2000, 2100, markInCategory(kAttack.id), 2000, 2500},
    };
    for (const Row& row : rows) {
        ProductionItem item;
        item.overrideInMs = row.in;
        item.overrideOutMs = row.out;
        EXPECT_EQ(productionItemEffectiveStartMs(item, row.mark), row.start) << row.name;
        EXPECT_EQ(productionItemEffectiveEndMs(item, row.mark), row.end) << row.name;
    }
}

class DiagramItemTitle : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("titles"));
        defaults = std::make_unique<UserDefaults>(QDir(root).filePath("defaults.ini"));
        store = std::make_unique<PersistenceManager>(
            QDir(root).filePath("data"), QDir(root).filePath("internal"), *defaults, center);
    }

    static ProductionItem diagramOf(const QUuid& playbookId, const QUuid& playId)
    {
        ProductionItem item;
        item.kind = ProductionItemKind::diagram;
        item.diagramPlaybookId = playbookId;
        item.diagramPlayId = playId;
        return item;
    }

    QString root;
    NotificationCenter center;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PersistenceManager> store;
};

TEST_F(DiagramItemTitle, ReadsThePlayOnceAndAgainAfterThePlaybookIsSaved)
{
    PlaybookDocument playbook = PlaybookDocument::create("Ataque", Date{10});
    Play play;
    play.id = QUuid::createUuid();
    play.name = QStringLiteral("Cuernos");
    playbook.plays = {play};
    store->savePlaybook(playbook);

    const ProductionItem item = diagramOf(playbook.id, play.id);
    EXPECT_EQ(diagramItemTableTitle(item, *store), "Cuernos");
    const auto& cache = store->playbookRuntimeCache().diagramItemPlayNameCache;
    ASSERT_EQ(cache.size(), 1);
    EXPECT_TRUE(cache.contains(uuidText(playbook.id) + "|" + uuidText(play.id)));
    // The same play under another playbook id is another entry (the store finds the play in
    // the playbook that holds it).
    EXPECT_EQ(diagramItemTableTitle(diagramOf(QUuid::createUuid(), play.id), *store), "Cuernos");
    EXPECT_EQ(cache.size(), 2);
    EXPECT_FALSE(diagramItemTableTitle(diagramOf(playbook.id, QUuid::createUuid()), *store));
    EXPECT_EQ(cache.size(), 2);

    playbook.plays[0].name = QStringLiteral("Cuernos flex");
    store->savePlaybook(playbook); // empties the cache: the new name is read
    EXPECT_EQ(diagramItemTableTitle(item, *store), "Cuernos flex");
    store->deletePlaybook(playbook.id);
    EXPECT_FALSE(diagramItemTableTitle(item, *store));

    ProductionItem notDiagram = item;
    notDiagram.kind = ProductionItemKind::staticImage;
    EXPECT_FALSE(diagramItemTableTitle(notDiagram, *store));
    ProductionItem withoutPlay = item;
    withoutPlay.diagramPlayId.reset();
    EXPECT_FALSE(diagramItemTableTitle(withoutPlay, *store));
}

} // namespace
