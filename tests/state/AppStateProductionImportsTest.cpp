// Lists brought in from another production, and what the current analysis file holds
// afterwards; the lists of a deleted production of the analysis left open.

#include "ProductionListsFixture.h"

#include "storage/StorageFiles.h"

namespace {

ProductionItem clipOf(const Mark& mark)
{
    ProductionItem item;
    item.id = QUuid::createUuid();
    item.markId = mark.id;
    return item;
}

ProductionList listOf(const QString& name, const QList<ProductionItem>& items)
{
    ProductionList list;
    list.id = QUuid::createUuid();
    list.name = name;
    list.createdAt = Date{100.0};
    list.items = items;
    for (qsizetype i = 0; i < list.items.size(); ++i)
        list.items[i].position = i;
    return list;
}

class ProductionImportsTest : public ProductionListsTest {
protected:
    // A second video "Final.mp4" whose production file carries its own marks.
    void makeOtherVideo()
    {
        other = makeMedia("Final.mp4", QDir(root).filePath("otros"));
        otherAnalysis = saveAnalysisOf(other, 3);
    }

    ProductionSnapshot otherProduction(const QList<ProductionList>& lists) const
    {
        ProductionSnapshot snapshot;
        snapshot.mediaId = other.id;
        snapshot.manualLists = lists;
        snapshot.marks = otherAnalysis.marks;
        snapshot.categories = otherAnalysis.categories;
        snapshot.mediaIdToVideoFilename = QMap<QString, QString>{{uuidText(other.id), "Final.mp4"}};
        return snapshot;
    }

    Media other;
    AnalysisSnapshot otherAnalysis;
};

TEST_F(ProductionImportsTest, ListsComeInByNameAndVideo)
{
    AppState& s = openProduction();
    makeOtherVideo();
    const QUuid mixed =
        *s.listEditor().createManualList("Mixta", {analysis.marks[0].id, analysis.marks[1].id});
    ProductionSnapshot file = otherProduction({
        listOf("C · Ataque", {clipOf(otherAnalysis.marks[0]), clipOf(otherAnalysis.marks[1])}),
        listOf("Vacía", {}),
        listOf("Rotas", {clipOf(Mark{QUuid::createUuid(), other.id})}),
        // Same name and video as "Mixta": only the clip it lacks is added.
        listOf("Mixta", {clipOf(analysis.marks[1]), clipOf(analysis.marks[2])}),
    });
    file.marks.append(analysis.marks.mid(1, 2));

    const QList<QUuid> touched = s.importProduction(file);
    ASSERT_EQ(touched.size(), 2);
    EXPECT_EQ(touched[1], mixed);
    EXPECT_EQ(s.activeProductionListId(), touched[0]);
    EXPECT_EQ(itemsOf(mixed).size(), 3);
    EXPECT_EQ(itemsOf(mixed).last().markId, analysis.marks[2].id);
    // Same name, other video: a new list beside the existing one.
    EXPECT_EQ(s.listEditor().manualListNames(), (QStringList{"C · Ataque", "Mixta", "C · Ataque"}));
    EXPECT_EQ(itemsOf(touched[0]).size(), 2);
    EXPECT_TRUE(s.markWithId(otherAnalysis.marks[0].id));

    const ProductionSnapshot saved = savedProduction();
    EXPECT_EQ(saved.manualLists.size(), 3);
    ASSERT_TRUE(saved.embeddedAnalysisSnapshot);
    const auto embedded = saved.embeddedAnalysisSnapshot->marks;
    EXPECT_TRUE(std::any_of(embedded.cbegin(), embedded.cend(),
                            [&](const Mark& m) { return m.id == otherAnalysis.marks[1].id; }));
    ASSERT_TRUE(saved.mediaIdToVideoFilename);
    EXPECT_EQ(saved.mediaIdToVideoFilename->value(uuidText(other.id)), "Final.mp4");
}

TEST_F(ProductionImportsTest, OnlyTheChosenListsAreImported)
{
    AppState& s = openProduction();
    makeOtherVideo();
    const ProductionList first = listOf("Uno", {clipOf(otherAnalysis.marks[0])});
    const ProductionList second = listOf("Dos", {clipOf(otherAnalysis.marks[1])});
    const QList<QUuid> touched =
        s.importListsFromProductionSnapshot(otherProduction({first, second}), QSet{second.id});
    ASSERT_EQ(touched.size(), 1);
    EXPECT_EQ(s.listEditor().manualListNames(), (QStringList{"C · Ataque", "Dos"}));
    EXPECT_TRUE(s.importListsFromProductionSnapshot(otherProduction({}), std::nullopt).isEmpty());
}

// The current video's analysis keeps its own marks only: those that came in with another
// video's lists stay in the production.
TEST_F(ProductionImportsTest, TheOpenAnalysisFileHoldsNoImportedMarks)
{
    media = makeMedia("Partido.mp4", QDir(root).filePath("videos"));
    analysis = saveAnalysisOf(media, 4);
    makeOtherVideo();
    AppState& s = makeState();
    s.loadAnalysis(media.id, false);
    s.createProductionFromAnalysis(media.id);
    ASSERT_EQ(s.currentMedia()->id, media.id);
    s.importProduction(otherProduction(
        {listOf("Final", {clipOf(otherAnalysis.marks[0]), clipOf(otherAnalysis.marks[2])})}));
    EXPECT_EQ(s.marks().size(), 6);
    s.saveCurrentAnalysis(true);

    const auto written = analysisFileOf(media.id);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->marks.size(), 4);
    for (const Mark& mark : written->marks)
        EXPECT_EQ(mark.mediaId, media.id);
    const auto otherFile = analysisFileOf(other.id);
    ASSERT_TRUE(otherFile);
    EXPECT_EQ(otherFile->marks.size(), 3);
    // The production still plays the imported clips.
    EXPECT_EQ(savedProduction().embeddedAnalysisSnapshot->marks.size(), 6);
}

// The production of the analysis left open is deleted from home: its lists leave the store
// with it, so saving the analysis does not bring them back.
TEST_F(ProductionImportsTest, ADeletedProductionsListsDoNotComeBackWithTheOpenAnalysis)
{
    media = makeMedia("Partido.mp4", QDir(root).filePath("videos"));
    analysis = saveAnalysisOf(media, 3);
    AppState& s = makeState();
    s.ensureAnalysisInStore(media.id);
    s.createProductionFromAnalysis(media.id);
    const QUrl productionFile = *s.activeProductionFileURL();
    s.drainPendingSaves();
    s.closeActiveProduction();
    s.loadAnalysis(media.id, false);
    ASSERT_FALSE(s.productionLists().isEmpty());

    EXPECT_FALSE(s.deleteProduction(productionFile));
    EXPECT_TRUE(s.productionLists().isEmpty());
    EXPECT_FALSE(s.activeProductionListId());
    s.saveCurrentAnalysis(true);
    const auto written = analysisFileOf(media.id);
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->manualLists.isEmpty());
    EXPECT_EQ(written->marks.size(), 3);
    EXPECT_FALSE(fileExists(productionFile.toLocalFile()));
}

} // namespace
