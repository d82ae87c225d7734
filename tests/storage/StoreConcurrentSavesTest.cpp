// Saves that meet: the analysis queue and the main thread, two threads writing productions, and
// the production queue that keeps one file per production while its writes wait.

#include "StoreTestSupport.h"

#include "storage/AnalysisDiskSaveQueue.h"
#include "storage/ProductionDiskSaveQueue.h"

#include <thread>

namespace {

class ConcurrentSaves : public StoreFixture {
protected:
    // The media id a file holds; a null id when it holds none or does not decode.
    QUuid mediaIdInAnalysisFile(const QString& name)
    {
        try {
            return store()
                .decodeAnalysisPayload(readFile(analysisPath(name)), name)
                .snapshot.media.id;
        } catch (const DecodingError&) {
            return {};
        }
    }

    QUuid mediaIdInProductionFile(const QString& name)
    {
        try {
            return ProductionSnapshot::fromJson(parseJsonDocument(readFile(productionPath(name))))
                .mediaId.value_or(QUuid());
        } catch (const DecodingError&) {
            return {};
        }
    }
};

// Two first saves of two videos named alike, one on the queue's thread and one on this thread,
// both find "Partido 3.ay" free; only one may create it.
TEST_F(ConcurrentSaves, TwoFirstSavesOfOneNameNeverShareAFile)
{
    AnalysisDiskSaveQueue queue(store());
    const auto queued = makeAnalysis("Partido 3.mp4", 3000, "/videos/a/Partido 3.mp4");
    const auto direct = makeAnalysis("Partido 3.mp4", 3000, "/videos/b/Partido 3.mp4");
    queue.enqueue(queued, std::nullopt);
    store().saveAnalysis(direct, std::nullopt);
    queue.waitUntilIdle();
    const QSet<QUuid> owners{mediaIdInAnalysisFile("Partido 3.ay"),
                             mediaIdInAnalysisFile("Partido 3 (2).ay")};
    EXPECT_EQ(owners, (QSet<QUuid>{queued.media.id, direct.media.id}));
}

TEST_F(ConcurrentSaves, TwoThreadsWritingProductionsOfOneNameKeepTwoFiles)
{
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    store();
    std::thread other(
        [&] { store().writeProduction(makeProduction(first, 40, 100), QStringLiteral("P.mp4")); });
    store().writeProduction(makeProduction(second, 40, 100), QStringLiteral("P.mp4"));
    other.join();
    const QSet<QUuid> owners{mediaIdInProductionFile("P.pr"), mediaIdInProductionFile("P (2).pr")};
    EXPECT_EQ(owners, (QSet<QUuid>{first, second}));
}

TEST_F(ConcurrentSaves, AQueuedProductionKeepsItsFileBeforeItIsWritten)
{
    ProductionDiskSaveQueue queue(store());
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    // The first write is still waiting when the second video's production asks for the name.
    const QString firstFile = queue.enqueue(makeProduction(first, 50, 200), productionPath("P.pr"));
    const QString secondFile = queue.enqueue(makeProduction(second), productionPath("P.pr"));
    const QString againFirst = queue.enqueue(makeProduction(first, 2, 2), productionPath("P.pr"));
    EXPECT_EQ(firstFile, productionPath("P.pr"));
    EXPECT_EQ(secondFile, productionPath("P (2).pr"));
    EXPECT_EQ(againFirst, productionPath("P.pr"));
    queue.waitUntilIdle();
    EXPECT_EQ(mediaIdInProductionFile("P.pr"), first);
    EXPECT_EQ(mediaIdInProductionFile("P (2).pr"), second);
    // Only an older snapshot of the same file was skipped: the file holds the latest one.
    EXPECT_EQ(ProductionSnapshot::fromJson(parseJsonDocument(readFile(productionPath("P.pr"))))
                  .manualLists.size(),
              2);
    // The second video's production keeps its numbered file from now on.
    EXPECT_EQ(queue.enqueue(makeProduction(second, 3, 1), productionPath("P.pr")),
              productionPath("P (2).pr"));
    queue.waitUntilIdle();
}

TEST_F(ConcurrentSaves, AStandaloneProductionNeverReplacesAVideosProduction)
{
    const QUuid media = QUuid::createUuid();
    store().writeProduction(makeProduction(media), QStringLiteral("Partido.mp4"));
    auto standalone = makeProduction(std::nullopt);
    standalone.customName = QStringLiteral("Partido");
    const auto written =
        store().writeProduction(standalone, std::nullopt, QStringLiteral("Partido"));
    EXPECT_EQ(written, productionPath("Partido (2).pr"));
    EXPECT_EQ(mediaIdInProductionFile("Partido.pr"), media);
    // And a video's production never replaces a standalone one of the same name.
    const auto videos = store().writeProduction(makeProduction(QUuid::createUuid()), std::nullopt,
                                                std::nullopt, productionPath("Partido (2).pr"));
    EXPECT_EQ(videos, productionPath("Partido (3).pr"));
}

} // namespace
