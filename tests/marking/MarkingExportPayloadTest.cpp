#include "MarkingTestSupport.h"

#include <gtest/gtest.h>

namespace {

class MarkingExportPayload : public ::testing::Test {
protected:
    void SetUp() override
    {
        categories = {Category{QUuid::createUuid(), "Rebote", "#FF0000"},
                      Category{QUuid::createUuid(), "Tiro", "#00FF00"}};
        descriptors = {Descriptor{QUuid::createUuid(), "Libre", "#0000FF"}};
    }
    void setLines(const QList<QString>& lines)
    {
        model.reset();
        model.setActions(lines);
        for (qsizetype i = 0; i < lines.size(); ++i)
            model.metadataForAction(i);
    }
    std::optional<AnalysisExportPayload> payload(const QList<qsizetype>& indices)
    {
        return model.makeAnalysisExportPayload(marks, mediaId, categories, descriptors, indices);
    }

    MarkingViewModel model;
    QList<Category> categories;
    QList<Descriptor> descriptors;
    QList<Mark> marks;
    std::optional<QUuid> mediaId = QUuid::createUuid();
};

} // namespace

TEST_F(MarkingExportPayload, OneActionIsNamedAfterItsCategory)
{
    setLines({"00:05 → 00:09 – Rebote > Libre • n"});
    const auto result = payload({0});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->list.name, QString("Rebote"));
    ASSERT_EQ(result->list.items.size(), 1);
    const ProductionItem& clip = result->list.items[0];
    EXPECT_EQ(clip.position, 1);
    EXPECT_TRUE(clip.showTitle);
    EXPECT_EQ(clip.kind, ProductionItemKind::clip);
    EXPECT_EQ(clip.clipDescription, QString("n"));
    ASSERT_EQ(result->marks.size(), 1);
    const Mark& mark = result->marks[0];
    EXPECT_EQ(clip.markId, mark.id);
    EXPECT_EQ(mark.id, model.metadata()[0].id);
    EXPECT_EQ(mark.mediaId, *mediaId);
    EXPECT_EQ(mark.categoryId, categories[0].id);
    EXPECT_EQ(mark.descriptorIds, QList<QUuid>{descriptors[0].id});
    EXPECT_EQ(mark.author, QString("Quillmere"));
    EXPECT_FALSE(mark.courtNormX);
    EXPECT_FALSE(result->list.tintColorHex);
}

TEST_F(MarkingExportPayload, NamesAndPositionsFollowTheChosenActions)
{
    struct Row {
        QList<QString> lines;
        QList<qsizetype> indices;
        const char* name;
        QList<qint64> positions;
    };
    const Row rows[] = {
        {{"00:01 – Rebote", "--:-- – Tiro", "00:03 – Tiro"},
         {0, 1, 2},
         "Exportación análisis (2 clips)",
         {1, 2}},
        {{"00:01 – Rebote", "00:02 – Desconocida"}, {0, 1}, "Exportación análisis (1 clips)", {1}},
        {{"00:01 – Rebote", "00:02 – Desconocida", "00:03 – Tiro"},
         {0, 1, 2},
         "Exportación análisis (2 clips)",
         {1, 3}},
        {{"00:01 – Rebote"}, {0, 0}, "Exportación análisis (2 clips)", {1, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setLines(row.lines);
        const auto result = payload(row.indices);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->list.name, QString::fromUtf8(row.name));
        QList<qint64> positions;
        for (const ProductionItem& item : result->list.items)
            positions.append(item.position);
        EXPECT_EQ(positions, row.positions);
    }
}

TEST_F(MarkingExportPayload, StoredMarksWinOverTheRecords)
{
    setLines({"00:08 → 00:05 – Rebote • record", "00:08 – Tiro • record"});
    Mark stored = makeTestMark(categories[1].id, 1000, 2000, {}, "stored");
    stored.id = model.metadata()[1].id;
    stored.courtNormX = 0.5;
    marks = {stored};
    const auto result = payload({0, 1});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->marks[0].tInMs, 8000);
    EXPECT_EQ(result->marks[0].tOutMs, 8000);
    EXPECT_EQ(result->list.items[0].clipDescription, QString("record"));
    EXPECT_EQ(result->marks[1].tInMs, 1000);
    EXPECT_EQ(result->marks[1].courtNormX, 0.5);
    EXPECT_EQ(result->list.items[1].clipDescription, QString("stored"));

    marks[0].note.clear();
    EXPECT_EQ(payload({1})->list.items[0].clipDescription, QString("record"));
}

TEST_F(MarkingExportPayload, NothingToExportGivesNone)
{
    setLines({"00:01 – Rebote", "00:02 – Marcación iniciada"});
    EXPECT_FALSE(payload({}));
    EXPECT_FALSE(payload({5, -1}));
    EXPECT_FALSE(payload({1}));
    mediaId.reset();
    EXPECT_FALSE(payload({0}));
}
