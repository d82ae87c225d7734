#include "StoreTestSupport.h"

#include "storage/AnalysisDiskSaveQueue.h"

#include <QElapsedTimer>

namespace {

class DiskSaveQueue : public StoreFixture {
protected:
    int marksOnDisk(const QString& name)
    {
        return int(store()
                       .decodeAnalysisPayload(readFile(analysisPath(name)), name)
                       .snapshot.marks.size());
    }
};

TEST_F(DiskSaveQueue, TheLastSnapshotEndsOnDisk)
{
    AnalysisDiskSaveQueue queue(store());
    auto snapshot = makeAnalysis("Partido.mp4");
    for (int marks = 1; marks <= 30; ++marks) {
        snapshot.marks.append(makeMark(snapshot.media.id));
        queue.enqueue(snapshot, std::nullopt);
    }
    snapshot.marks.append(makeMark(snapshot.media.id));
    queue.saveSynchronously(snapshot, std::nullopt);
    EXPECT_EQ(marksOnDisk("Partido.ay"), 31);
}

TEST_F(DiskSaveQueue, SynchronousSaveReturnsAfterEarlierJobs)
{
    AnalysisDiskSaveQueue queue(store());
    const auto a = makeAnalysis("A.mp4", 3);
    const auto b = makeAnalysis("B.mp4", 2);
    queue.enqueue(a, std::nullopt);
    queue.saveSynchronously(b, std::nullopt);
    EXPECT_TRUE(QFile::exists(analysisPath("B.ay")));
    // A was either written before B or replaced by it before its turn; B is on disk either way.
    EXPECT_EQ(marksOnDisk("B.ay"), 2);
}

TEST_F(DiskSaveQueue, DestructionWritesWhatIsWaiting)
{
    const auto a = makeAnalysis("A.mp4", 4);
    {
        AnalysisDiskSaveQueue queue(store());
        queue.enqueue(a, std::nullopt);
    }
    EXPECT_EQ(marksOnDisk("A.ay"), 4);
}

TEST_F(DiskSaveQueue, AFailedWriteIsReportedOnTheMainThreadAndLaterJobsGoOn)
{
    AnalysisDiskSaveQueue queue(store());
    int savedCallbacks = 0;
    queue.didSaveOnMain = [&] { ++savedCallbacks; };
    auto broken = makeAnalysis("Broken.mp4", 1);
    broken.marks[0].courtNormX = std::nan("");
    queue.saveSynchronously(broken, std::nullopt);
    queue.saveSynchronously(makeAnalysis("Fine.mp4", 1), std::nullopt);
    QElapsedTimer timer;
    timer.start();
    while ((alerts.isEmpty() || savedCallbacks < 2) && timer.elapsed() < 5000)
        processEvents();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].title, "No se pudo guardar el análisis");
    EXPECT_TRUE(alerts[0].message.startsWith("Broken.ay: "));
    EXPECT_EQ(savedCallbacks, 2);
    EXPECT_FALSE(QFile::exists(analysisPath("Broken.ay")));
    EXPECT_TRUE(QFile::exists(analysisPath("Fine.ay")));
}

} // namespace
