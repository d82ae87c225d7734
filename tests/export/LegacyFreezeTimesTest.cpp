// The store turns an older freeze-frame file into a plain clip's freeze frames without the
// export's time mapping (storage stands below the export): its output times must still be the
// ones the mapping gives for a clip with no effects.

#include "export/DetailedEditTimeMapping.h"
#include "model/JsonCoding.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "storage/PersistenceManager.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(LegacyFreezeTimesTest, MergedOutputTimesEqualTheTimeMapping)
{
    const QString root = TestEnvironment::makeTempFolder(QStringLiteral("legacy-freeze"));
    UserDefaults defaults(QDir(root).filePath("defaults.ini"));
    NotificationCenter notifications;
    PersistenceManager store(QDir(root).filePath("data"), QDir(root).filePath("internal"),
                             defaults, notifications);
    const QUuid markId = QUuid::createUuid();
    const QList<qint64> timestamps{0, 999, 1000, 1500, 4321, 6000, 6001, 90000};
    Json events = Json::array();
    for (const qint64 timestamp : timestamps) {
        FreezeFrameEvent event;
        event.id = QUuid::createUuid();
        event.markId = markId;
        event.timestampMs = timestamp;
        event.durationMs = 2000;
        events.push_back(event.toJson());
    }
    const QString folder = QDir(root).filePath("internal/FreezeFrames");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(QDir(folder).filePath("freezeframes_" + uuidText(markId) + ".json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(dumpJsonDocument(events));
    file.close();

    ProductionItem item;
    item.id = QUuid::createUuid();
    item.markId = markId;
    struct Range {
        qint64 in, out;
    };
    for (const Range range : {Range{1000, 6000}, Range{0, 500}, Range{3000, 3000}}) {
        const auto merged = store.mergeLegacyFreezeFrames(item, range.in, range.out);
        ASSERT_TRUE(merged);
        ASSERT_EQ(merged->freezeFrames.size(), timestamps.size());
        QList<qint64> expected;
        for (const qint64 timestamp : timestamps)
            expected.append(
                roundedMs(detailedEditOutputMs(timestamp, range.in, range.out, DetailedEditConfig{})));
        std::sort(expected.begin(), expected.end());
        QList<qint64> actual;
        for (const DetailedFreezeFrame& freeze : merged->freezeFrames)
            actual.append(freeze.outputTimeMs);
        EXPECT_EQ(actual, expected) << range.in << " ... " << range.out;
    }
}
