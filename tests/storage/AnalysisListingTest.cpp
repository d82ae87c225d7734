#include "StoreTestSupport.h"

#include "storage/OrderedParallelMap.h"

#include <QFileInfo>

#include <stdexcept>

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
