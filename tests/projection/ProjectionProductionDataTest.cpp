// The data of a chosen production over the real store: its own marks (A), the analysis of its
// video (B), or the marks its items name, gathered from every analysis (C).

#include "ProjectionTestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

class ProjectionProductionData : public ProjectionTest {
protected:
    ProductionSnapshot productionNaming(const QList<QUuid>& markIds)
    {
        ProductionSnapshot production;
        ProductionList list;
        list.id = QUuid::createUuid();
        for (const QUuid& id : markIds)
            list.items.append(makeClipItem(id));
        ProductionItem card = makeClipItem(std::nullopt);
        card.kind = ProductionItemKind::titleCard;
        list.items.append(card);
        production.manualLists = {list};
        return production;
    }

    ProjectionViewController& projectionWithoutList()
    {
        inputs.productionList.reset();
        inputs.productionLists.reset();
        return makeProjection();
    }
};

TEST_F(ProjectionProductionData, PathAUsesTheProductionsOwnMarksAndFindsTheirVideos)
{
    ProductionSnapshot production = productionNaming({analysis.marks[0].id});
    production.marks = {analysis.marks[0]};
    production.mediaId = QUuid::createUuid(); // ignored while the production has marks
    Mark orphan = analysis.marks[1];
    orphan.id = QUuid::createUuid();
    orphan.mediaId = QUuid::createUuid(); // a video without analysis
    production.marks.append(orphan);
    EmbeddedAnalysisSnapshot embedded;
    embedded.descriptors = {Descriptor{QUuid::createUuid(), QStringLiteral("Zona"), {}}};
    production.embeddedAnalysisSnapshot = embedded;
    ProjectionViewController& p = projectionWithoutList();
    p.loadProductionData(production);
    EXPECT_EQ(p.loadedMarks().size(), 2);
    EXPECT_TRUE(p.loadedCategories().isEmpty()); // no fallback for categories
    EXPECT_EQ(p.loadedDescriptors().size(), 1);  // the embedded copy's
    ASSERT_EQ(p.loadedMediaItems().size(), 1);
    EXPECT_EQ(p.loadedMediaItems().first().id, media.id);
}

TEST_F(ProjectionProductionData, PathBTakesTheFirstAnalysisOfItsVideo)
{
    ProductionSnapshot production = productionNaming({});
    production.mediaId = media.id;
    ProjectionViewController& p = projectionWithoutList();
    p.loadProductionData(production);
    EXPECT_EQ(p.loadedMarks().size(), analysis.marks.size());
    EXPECT_EQ(p.loadedCategories().size(), analysis.categories.size());
    EXPECT_EQ(p.loadedMediaItems().size(), 1);
    production.mediaId = QUuid::createUuid();
    p.loadProductionData(production);
    EXPECT_TRUE(p.loadedMarks().isEmpty());
    EXPECT_TRUE(p.loadedMediaItems().isEmpty());
}

TEST_F(ProjectionProductionData, PathCGathersTheNamedMarksFromEveryAnalysis)
{
    const AnalysisSnapshot other = saveAnalysisNamed(QStringLiteral("Otro.mp4"));
    saveAnalysisNamed(QStringLiteral("Ajeno.mp4")); // holds none of them: adds nothing
    ProductionSnapshot production =
        productionNaming({analysis.marks[2].id, other.marks[0].id, analysis.marks[2].id});
    ProjectionViewController& p = projectionWithoutList();
    p.loadProductionData(production);
    EXPECT_EQ(p.loadedMarks().size(), 2);
    EXPECT_EQ(p.loadedCategories().size(), 2);
    EXPECT_EQ(p.loadedMediaItems().size(), 2);
    // Only slides: nothing is looked for.
    p.loadProductionData(productionNaming({}));
    EXPECT_TRUE(p.loadedMarks().isEmpty());
    EXPECT_TRUE(p.loadedCategories().isEmpty());
    EXPECT_TRUE(p.loadedMediaItems().isEmpty());
}

TEST_F(ProjectionProductionData, AnUnreadableAnalysisIsLeftOutAndReportedOnce)
{
    QFile broken(QDir(analysisFolder()).filePath(QStringLiteral("Roto.ay")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{ not json");
    broken.close();
    ProductionSnapshot production = productionNaming({analysis.marks[0].id});
    ProjectionViewController& p = projectionWithoutList();
    p.loadProductionData(production);
    p.loadProductionData(production);
    QCoreApplication::processEvents();
    EXPECT_EQ(p.loadedMarks().size(), 1);
    EXPECT_EQ(alerts.size(), 1);
}
