#include "production/court/ProductionTimelineMarkIndex.h"

#include <gtest/gtest.h>

namespace {

QUuid uuid(int n)
{
    return QUuid(QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

Mark mark(int id, qint64 in, int category, QList<QUuid> descriptors = {}, QString author = {},
          QString note = {})
{
    Mark m;
    m.id = uuid(id);
    m.mediaId = uuid(900);
    m.tInMs = in;
    m.tOutMs = in + 4000;
    m.categoryId = uuid(category);
    m.descriptorIds = std::move(descriptors);
    m.author = std::move(author);
    m.note = std::move(note);
    return m;
}

QStringList ids(const QList<Mark>& marks)
{
    QStringList out;
    for (const Mark& m : marks)
        out.append(QString::number(m.id.toString(QUuid::WithoutBraces).right(3).toInt()));
    return out;
}

class MarkIndexTest : public ::testing::Test {
protected:
    ProductionTimelineMarkIndex build(const QList<Mark>& marks, const QString& search = {},
                                      std::optional<QSet<QUuid>> categories = std::nullopt,
                                      std::optional<QSet<QUuid>> descriptors = std::nullopt)
    {
        return ProductionTimelineMarkIndex::build(marks, categories, descriptors, search,
                                                  categoriesById, descriptorsById, mediaNames,
                                                  productionNames);
    }

    QHash<QUuid, Category> categoriesById{
        {uuid(1), {uuid(1), QStringLiteral("Rebote"), QStringLiteral("#ff0000")}},
        {uuid(2), {uuid(2), QStringLiteral(" rebote \n"), QStringLiteral("#00ff00")}},
        {uuid(3), {uuid(3), QStringLiteral("Tiro"), QStringLiteral("#0000ff")}}};
    QHash<QUuid, Descriptor> descriptorsById{
        {uuid(11), {uuid(11), QStringLiteral("Pérdida"), {}}},
        {uuid(12), {uuid(12), QStringLiteral("Contraataque"), {}}}};
    QHash<QUuid, QString> mediaNames{{uuid(900), QStringLiteral("Final.mp4")}};
    QHash<QUuid, QStringList> productionNames{{uuid(105), {QStringLiteral("Bloqueo directo")}}};
};

TEST_F(MarkIndexTest, GroupsByFoldedCategoryNameAndOrdersStablyByStart)
{
    EXPECT_TRUE(build({}).marksUnderFilter.isEmpty());
    EXPECT_TRUE(build({}).marksByCategoryNameKey.isEmpty());

    // 101 and 104 start together and keep their input order; 103's category is unknown.
    const auto index = build({mark(101, 5000, 1), mark(102, 1000, 2), mark(103, 3000, 99),
                              mark(104, 5000, 3), mark(105, 0, 3)});
    EXPECT_EQ(ids(index.marksUnderFilter),
              (QStringList{"105", "102", "103", "101", "104"}));
    ASSERT_EQ(index.marksByCategoryNameKey.size(), 3);
    EXPECT_EQ(ids(index.marksByCategoryNameKey.value(QStringLiteral("rebote"))),
              (QStringList{"102", "101"}));
    EXPECT_EQ(ids(index.marksByCategoryNameKey.value(taxonomyNameKey(QStringLiteral("—")))),
              (QStringList{"103"}));
    EXPECT_EQ(ids(index.marksByCategoryNameKey.value(QStringLiteral("tiro"))),
              (QStringList{"105", "104"}));
}

TEST_F(MarkIndexTest, FiltersAndSearchWords)
{
    const QList<Mark> marks{
        mark(101, 12 * 60000 + 3000, 1, {}, QStringLiteral("Juan")),
        mark(102, 12 * 60000 + 3000, 1, {}, QStringLiteral("Pedro")),
        mark(103, -500, 3, {uuid(11)}),
        mark(104, 60000, 3, {uuid(12)}, {}, QStringLiteral("balón PÉRDIDA")),
        mark(105, 75 * 60000, 2),
    };
    struct Case {
        const char* name;
        QString search;
        std::optional<QSet<QUuid>> categories;
        std::optional<QSet<QUuid>> descriptors;
        QStringList expected;
    };
    const QList<Case> cases{
        {"blank search keeps all", QStringLiteral("  \t\n"), {}, {},
         {"103", "104", "101", "102", "105"}},
        {"words are anded, runs of blanks split", QStringLiteral("juan  12:0"), {}, {}, {"101"}},
        {"accents and case ignored", QStringLiteral("perdida"), {}, {}, {"103", "104"}},
        {"negative start clocks at zero", QStringLiteral("00:00"), {}, {}, {"103"}},
        {"negative start as its number", QStringLiteral("-500"), {}, {}, {"103"}},
        {"minutes do not wrap", QStringLiteral("75:00"), {}, {}, {"105"}},
        {"end time in ms", QStringLiteral("64000"), {}, {}, {"104"}},
        {"clip texts", QStringLiteral("bloqueo"), {}, {}, {"105"}},
        {"video name", QStringLiteral("final.mp4"), {}, {}, {"103", "104", "101", "102", "105"}},
        {"category ids", {}, QSet<QUuid>{uuid(1), uuid(2)}, {}, {"101", "102", "105"}},
        {"empty category set", {}, QSet<QUuid>{}, {}, {}},
        {"any-of descriptors", {}, {}, QSet<QUuid>{uuid(12), uuid(50)}, {"104"}},
        {"empty descriptor set beats the search", QStringLiteral("juan"), {}, QSet<QUuid>{}, {}},
        {"filters and search together", QStringLiteral("rebote"), QSet<QUuid>{uuid(2)}, {},
         {"105"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(build(marks, c.search, c.categories, c.descriptors).marksUnderFilter),
                  c.expected);
    }
}

TEST(ProductionDisplayNames, CollectsTrimmedClipTextsOfItemsWithMarks)
{
    ProductionList first;
    ProductionItem titled;
    titled.markId = uuid(1);
    titled.titleOverride = QStringLiteral("  ");
    titled.clipDescription = QStringLiteral(" Bloqueo directo ");
    ProductionItem unmarked;
    unmarked.titleOverride = QStringLiteral("Sin marca");
    ProductionItem silent;
    silent.markId = uuid(2);
    first.items = {titled, unmarked, silent};
    ProductionList second;
    ProductionItem again;
    again.markId = uuid(1);
    again.titleOverride = QStringLiteral("Bloqueo directo");
    again.displayCategoryName = QStringLiteral("Ataque");
    second.items = {again};

    const auto names = productionDisplayNamesByMarkId({first, second});
    EXPECT_EQ(names.size(), 1);
    EXPECT_EQ(names.value(uuid(1)), (QStringList{QStringLiteral("Bloqueo directo"),
                                                 QStringLiteral("Bloqueo directo"),
                                                 QStringLiteral("Ataque")}));
}

} // namespace
