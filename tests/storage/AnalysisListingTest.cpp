#include "StoreTestSupport.h"

#include "storage/OrderedParallelMap.h"

#include <QFileInfo>
#include <QThread>

#include <chrono>
#include <future>

#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// A folder of many analyses is read on several threads: what the listing gives must not depend
// on which thread read which file.
class AnalysisListing : public StoreFixture {};

TEST_F(AnalysisListing, ManyFilesListInTheirOrderWithTheirDatesAndEachDamagedOneSaidOnce)
{
    QHash<QString, Date> createdAtByName;
    for (int i = 0; i < 150; ++i) {
        const QString name = QStringLiteral("Match %1.mp4").arg(i);
        auto snapshot = makeAnalysis(name);
        // A third share one date: those keep the folder's order.
        snapshot.media.createdAt = Date{i % 3 == 0 ? 600000000.0 : 700000000.0 + i};
        createdAtByName.insert(name, snapshot.media.createdAt);
        store().saveAnalysis(snapshot, std::nullopt);
    }
    for (int i = 0; i < 4; ++i)
        writeFile(analysisPath(QStringLiteral("Broken %1.ay").arg(i)), "{\"snapshot\": no");

    const QStringList folder = listFolderWithExtension(dataRoot + "/Analisis", "ay", false);
    QStringList expectedOrder;
    QStringList expectedAlerts;
    for (const QString& path : folder) {
        const QString name = lastPathComponent(path);
        if (name.startsWith(QLatin1String("Broken")))
            expectedAlerts.append(name);
        else
            expectedOrder.append(name.chopped(3) + QStringLiteral(".mp4"));
    }
    std::stable_sort(expectedOrder.begin(), expectedOrder.end(),
                     [&](const QString& a, const QString& b) {
                         return createdAtByName.value(a) > createdAtByName.value(b);
                     });

    const QList<AnalysisFileSummary> summaries = store().listAnalysisFiles();
    QStringList order;
    for (const AnalysisFileSummary& summary : summaries) {
        order.append(summary.videoFilename);
        const QFileInfo info(summary.url.toLocalFile());
        ASSERT_TRUE(summary.contentModificationDate.has_value());
        EXPECT_EQ(summary.contentModificationDate->unixSeconds(),
                  Date::fromDateTime(info.lastModified()).unixSeconds());
        EXPECT_EQ(summary.createdAt, createdAtByName.value(summary.videoFilename));
    }
    EXPECT_EQ(order, expectedOrder);

    QStringList alerted;
    for (const PersistenceFailureAlert& alert : alerts)
        alerted.append(alert.message.section(QStringLiteral(": "), 0, 0));
    EXPECT_EQ(alerted, expectedAlerts);
    store().listAnalysisFiles();
    EXPECT_EQ(alerts.size(), expectedAlerts.size()) << "said once per file and run";
}

QStringList videoNames(const QList<AnalysisFileSummary>& summaries)
{
    QStringList names;
    for (const AnalysisFileSummary& summary : summaries)
        names.append(summary.videoFilename);
    return names;
}

// Listing is no use of a document: a file's access time stays as it was, where a plain read
// moves it (on a file system that keeps access times).
TEST_F(AnalysisListing, ListingLeavesTheFilesAccessTimesAsTheyWere)
{
    store().saveAnalysis(makeAnalysis(QStringLiteral("Uno.mp4")), std::nullopt);
    const QString path = analysisPath(QStringLiteral("Uno.ay"));
    const QByteArray encoded = QFile::encodeName(path);
    // An access time well before the modification: the next read moves it, even under relatime.
    const auto setOldAccessTime = [&] {
        struct stat info {};
        ASSERT_EQ(::stat(encoded.constData(), &info), 0);
        const timespec times[2] = {{info.st_mtim.tv_sec - 3600, 0}, info.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, encoded.constData(), times, 0), 0);
    };
    const auto accessSeconds = [&] {
        struct stat info {};
        ::stat(encoded.constData(), &info);
        return qint64(info.st_atim.tv_sec);
    };
    setOldAccessTime();
    const qint64 old = accessSeconds();
    {
        QFile plain(path);
        ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
        plain.readAll();
    }
    if (accessSeconds() == old)
        GTEST_SKIP() << "this file system does not move access times on reads";
    setOldAccessTime();
    ASSERT_EQ(store().listAnalysisFiles().size(), 1);
    EXPECT_EQ(accessSeconds(), old);
}

// The reads a start begins on a worker: the first listing is theirs, later ones read the folder.
TEST_F(AnalysisListing, StartupReadsGiveTheFirstListingAndTheRecentProductions)
{
    for (int i = 0; i < 3; ++i) {
        auto snapshot = makeAnalysis(QStringLiteral("Match %1.mp4").arg(i));
        snapshot.media.createdAt = Date{700000000.0 + i};
        store().saveAnalysis(snapshot, std::nullopt);
    }
    const auto montageName = [](int i) {
        return QStringLiteral("Montaje %1").arg(i, 2, 10, QLatin1Char('0'));
    };
    // Productions read on several threads keep the order of their dates, ties by name.
    for (int i = 0; i < 30; ++i) {
        auto production = makeProduction(std::nullopt);
        production.customName = montageName(i);
        production.lastOpenedAt = Date{i % 3 == 0 ? 1000.0 : 2000.0 + i};
        writeFile(productionPath(QStringLiteral("M%1.pr").arg(i, 2, 10, QLatin1Char('0'))),
                  encodedProduction(production));
    }
    QStringList expectedProductions;
    for (int i = 29; i > 0; --i)
        if (i % 3 != 0)
            expectedProductions.append(montageName(i));
    for (int i = 0; i < 30; i += 3)
        expectedProductions.append(montageName(i));

    const std::shared_future<void> reads = store().beginStartupReads();
    EXPECT_EQ(videoNames(store().listAnalysisFiles()),
              (QStringList{"Match 2.mp4", "Match 1.mp4", "Match 0.mp4"}));
    ASSERT_EQ(reads.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    QStringList productions;
    for (const ProductionFileSummary& summary : store().recentProductionSummaries(100))
        productions.append(summary.displayName);
    EXPECT_EQ(productions, expectedProductions);

    auto later = makeAnalysis(QStringLiteral("Match 3.mp4"));
    later.media.createdAt = Date{800000000.0};
    store().saveAnalysis(later, std::nullopt);
    EXPECT_EQ(videoNames(store().listAnalysisFiles()),
              (QStringList{"Match 3.mp4", "Match 2.mp4", "Match 1.mp4", "Match 0.mp4"}));
    // Begun again, nothing is read again.
    store().beginStartupReads().wait();
    EXPECT_EQ(store().listAnalysisFiles().size(), 4);
}

// An empty folder (the productions' summaries then list the analyses themselves), a damaged
// analysis said from the worker, and a store that goes while the reads run.
TEST_F(AnalysisListing, StartupReadsOverAnEmptyOrDamagedFolderFinishAndSayWhatFailed)
{
    writeFile(productionPath("Solo.pr"), encodedProduction(makeProduction(QUuid::createUuid())));
    ASSERT_EQ(store().beginStartupReads().wait_for(std::chrono::seconds(20)),
              std::future_status::ready);
    EXPECT_TRUE(store().listAnalysisFiles().isEmpty());
    EXPECT_EQ(store().recentProductionSummaries(10).size(), 1);

    restartStore();
    store().saveAnalysis(makeAnalysis("Bueno.mp4"), std::nullopt);
    writeFile(analysisPath("Roto.ay"), "{\"snapshot\": no");
    store().beginStartupReads();
    EXPECT_EQ(videoNames(store().listAnalysisFiles()), QStringList{"Bueno.mp4"});
    for (int i = 0; i < 100 && alerts.isEmpty(); ++i) {
        processEvents();
        QThread::msleep(5);
    }
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].message.startsWith(QStringLiteral("Roto.ay: ")));

    restartStore();
    store().beginStartupReads();
    restartStore();
}

TEST(OrderedParallelMap, GivesResultsInTheItemsOrderAndThrowsWhatAWorkerThrew)
{
    QList<int> items;
    for (int i = 0; i < 500; ++i)
        items.append(i);
    const QList<int> squares = orderedParallelMap(items, [](int i) { return i * i; });
    ASSERT_EQ(squares.size(), items.size());
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(squares[i], i * i);
    EXPECT_TRUE(orderedParallelMap(QList<int>{}, [](int i) { return i; }).isEmpty());
    EXPECT_THROW(orderedParallelMap(items,
                                    [](int i) {
                                        if (i == 377)
                                            throw std::runtime_error("unreadable");
                                        return i;
                                    }),
                 std::runtime_error);
}

} // namespace
