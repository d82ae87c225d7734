#include "StoreTestSupport.h"

#include "storage/AnalysisDiskSaveQueue.h"

#include <QElapsedTimer>

#include <atomic>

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
    // Another analysis is never skipped: both are on disk when the call returns.
    EXPECT_EQ(marksOnDisk("A.ay"), 3);
    EXPECT_EQ(marksOnDisk("B.ay"), 2);
}

// A large analysis keeps the worker busy while B waits; C, saved synchronously, must not push
// B out of the queue.
TEST_F(DiskSaveQueue, ASnapshotOfAnotherAnalysisIsNeverDropped)
{
    AnalysisDiskSaveQueue queue(store());
    queue.enqueue(makeAnalysis("Grande.mp4", 20000), std::nullopt);
    queue.enqueue(makeAnalysis("B.mp4", 2), std::nullopt);
    queue.saveSynchronously(makeAnalysis("C.mp4", 1), std::nullopt);
    EXPECT_EQ(marksOnDisk("Grande.ay"), 20000);
    EXPECT_EQ(marksOnDisk("B.ay"), 2);
    EXPECT_EQ(marksOnDisk("C.ay"), 1);
}

TEST_F(DiskSaveQueue, OnlyOlderSnapshotsOfTheSameAnalysisAreSkipped)
{
    AnalysisDiskSaveQueue queue(store());
    auto a = makeAnalysis("A.mp4", 5000);
    queue.enqueue(makeAnalysis("Ocupado.mp4", 20000), std::nullopt);
    for (int extra = 1; extra <= 3; ++extra) {
        a.marks.append(makeMark(a.media.id));
        queue.enqueue(a, std::nullopt);
        queue.enqueue(makeAnalysis(QStringLiteral("Otro %1.mp4").arg(extra), extra), std::nullopt);
    }
    queue.waitUntilIdle();
    EXPECT_EQ(marksOnDisk("A.ay"), 5003);
    for (int extra = 1; extra <= 3; ++extra)
        EXPECT_EQ(marksOnDisk(QStringLiteral("Otro %1.ay").arg(extra)), extra);
}

// The callback is installed and cleared while the worker writes (run it under ThreadSanitizer:
// an assignment outside the queue's lock is a data race).
TEST_F(DiskSaveQueue, TheCallbackMayBeReplacedWhileTheWorkerWrites)
{
    AnalysisDiskSaveQueue queue(store());
    std::atomic<int> calls{0};
    auto snapshot = makeAnalysis("Partido.mp4", 10);
    for (int round = 0; round < 200; ++round) {
        queue.setDidSaveOnMain([&calls] { ++calls; });
        queue.enqueue(snapshot, std::nullopt);
        queue.setDidSaveOnMain({});
    }
    queue.waitUntilIdle();
    processEvents();
    EXPECT_LE(calls.load(), 200);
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
    queue.setDidSaveOnMain([&] { ++savedCallbacks; });
    auto broken = makeAnalysis("Broken.mp4", 1);
    broken.marks[0].courtNormX = std::nan("");
    queue.saveSynchronously(broken, std::nullopt);
    queue.saveSynchronously(makeAnalysis("Fine.mp4", 1), std::nullopt);
    QElapsedTimer timer;
    timer.start();
    while ((alerts.isEmpty() || savedCallbacks < 2) && timer.elapsed() < 5000)
        processEvents();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(englishTitle(alerts[0]), "Could not save the analysis");
    EXPECT_TRUE(alerts[0].message.startsWith("Broken.ay: "));
    EXPECT_EQ(savedCallbacks, 2);
    EXPECT_FALSE(QFile::exists(analysisPath("Broken.ay")));
    EXPECT_TRUE(QFile::exists(analysisPath("Fine.ay")));
}

} // namespace
