#include "StoreTestSupport.h"

#include "storage/AnalysisSummaryCache.h"

#include <QFile>

#include <unistd.h>

namespace {

AnalysisFileSummary summaryWith(const QString& name, const std::optional<QUrl>& videoPath,
                                const std::optional<QUrl>& videoURL, bool optionalDates,
                                bool imported)
{
    AnalysisFileSummary summary;
    summary.mediaId = QUuid::createUuid();
    summary.videoFilename = name;
    summary.videoPath = videoPath;
    summary.videoURL = videoURL;
    summary.createdAt = Date{700000123.456};
    if (optionalDates) {
        summary.lastOpenedAt = Date{710000000.25};
        summary.contentModificationDate = Date{-5.5};
    }
    summary.isChalkvaneImport = imported;
    return summary;
}

class AnalysisSummaryCacheFile : public StoreFixture {
protected:
    QString cachePath() const { return internalRoot + "/kept.cache"; }
};

// What is kept comes back equal from the file, whatever the names and locations hold.
TEST_F(AnalysisSummaryCacheFile, EntriesComeBackFromTheFileAsTheyWereKept)
{
    const QList<AnalysisFileSummary> summaries = {
        summaryWith(QStringLiteral("Partido 1.mp4"),
                    QUrl::fromLocalFile(QStringLiteral("/videos/Partido 1.mp4")), std::nullopt,
                    false, false),
        summaryWith(QStringLiteral("Año ñ 100% #2?.mov"),
                    QUrl::fromLocalFile(QStringLiteral("/v/Año ñ 100% #2?.mov")),
                    QUrl(QStringLiteral("https://example.org/a%20b?x=1#frag")), true, true),
        summaryWith(QString(), std::nullopt, std::nullopt, true, false),
        summaryWith(QStringLiteral("名前.mp4"), QUrl::fromLocalFile(QStringLiteral("/a/%20/名前.mp4")),
                    QUrl::fromLocalFile(QStringLiteral("/b/c")), false, true),
        summaryWith(QStringLiteral("host.mp4"), QUrl(QStringLiteral("file://server/share/v.mp4")),
                    QUrl(QStringLiteral("file:///a/b.mp4?x=1#f")), false, false),
    };
    AnalysisSummaryCache::Entries entries;
    for (qsizetype i = 0; i < summaries.size(); ++i) {
        FileStamp stamp;
        stamp.device = 2049;
        stamp.inode = quint64(1) << 40 | quint64(i);
        stamp.size = 1000 + i;
        stamp.modifiedSeconds = 1700000000 + i;
        stamp.modifiedNanoseconds = 999999999;
        stamp.changedSeconds = 1700000001;
        stamp.changedNanoseconds = i;
        entries.insert(QStringLiteral("/data/Analisis/%1 ñ.ay").arg(i),
                       {stamp, summaries.at(i)});
    }
    const FileStamp folder{2049, 77, 4096, 1700000005, 5, 1700000006, 6};
    QDir().mkpath(internalRoot);
    AnalysisSummaryCache kept(cachePath());
    kept.replace(entries, folder);
    kept.waitForWrites();

    AnalysisSummaryCache reread(cachePath());
    const AnalysisSummaryCache::Entries read = reread.entries();
    EXPECT_EQ(reread.folderStamp(), folder);
    EXPECT_EQ(read.size(), entries.size());
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        ASSERT_TRUE(read.contains(it.key())) << it.key().toStdString();
        EXPECT_TRUE(read.value(it.key()) == it.value()) << it.key().toStdString();
        EXPECT_EQ(read.value(it.key()).summary.videoPath, it->summary.videoPath);
        EXPECT_EQ(read.value(it.key()).summary.videoURL, it->summary.videoURL);
    }
    // Another stamp for the same path is another file.
    FileStamp other = entries.constBegin()->stamp;
    other.changedNanoseconds += 1;
    EXPECT_FALSE(AnalysisSummaryCache::find(read, entries.constBegin().key(), other));
    EXPECT_TRUE(AnalysisSummaryCache::find(read, entries.constBegin().key(),
                                           entries.constBegin()->stamp));
}

// A file that is not one this cache wrote whole gives no entries, and the next listing's
// entries replace it.
TEST_F(AnalysisSummaryCacheFile, ADamagedOrForeignFileGivesNoEntries)
{
    AnalysisSummaryCache::Entries one;
    one.insert(QStringLiteral("/x.ay"),
               {FileStamp{1, 2, 3, 4, 5, 6, 7},
                summaryWith(QStringLiteral("x.mp4"), std::nullopt, std::nullopt, true, false)});
    const QByteArray good = AnalysisSummaryCache::encode({one, std::nullopt});
    QByteArray otherVersion = good;
    otherVersion[7] = char(otherVersion[7] + 1);
    QByteArray hugeCount = good;
    hugeCount[8] = char(0x7f);
    const QList<std::pair<const char*, QByteArray>> cases = {
        {"empty", QByteArray()},
        {"text", QByteArray("{\"not\": \"ours\"}")},
        {"cut short", good.left(good.size() - 3)},
        {"trailing bytes", good + QByteArray("x")},
        {"other version", otherVersion},
        {"count beyond the data", hugeCount},
    };
    QDir().mkpath(internalRoot);
    for (const auto& [name, bytes] : cases) {
        writeFile(cachePath(), bytes);
        AnalysisSummaryCache cache(cachePath());
        EXPECT_TRUE(cache.entries().isEmpty()) << name;
        cache.replace(one);
        cache.waitForWrites();
        EXPECT_TRUE(AnalysisSummaryCache(cachePath()).entries() == one) << name;
    }
}

// A file of the first format, which kept no folder stamp, gives its entries and no stamp.
TEST_F(AnalysisSummaryCacheFile, AFileOfTheFirstFormatIsReadWithoutAFolderStamp)
{
    AnalysisSummaryCache::Entries one;
    one.insert(QStringLiteral("/x.ay"),
               {FileStamp{1, 2, 3, 4, 5, 6, 7},
                summaryWith(QStringLiteral("x.mp4"), std::nullopt, std::nullopt, true, false)});
    // The first format is this one without the folder's presence flag after the count.
    QByteArray first = AnalysisSummaryCache::encode({one, std::nullopt});
    ASSERT_EQ(first.at(12), char(0));
    first.remove(12, 1);
    first[7] = char(1);
    const std::optional<AnalysisSummaryCache::Kept> read = AnalysisSummaryCache::decode(first);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->entries == one);
    EXPECT_FALSE(read->folder);
}

class KeptAnalysisSummaries : public StoreFixture {
protected:
    // Files written by the test are seconds old at most: taken as settled.
    PersistenceManager& settledStore()
    {
        store().analysisSummaryCache().setSettleMilliseconds(-60'000);
        return store();
    }
    QString cacheFile() const { return internalRoot + "/AnalysisSummaries.cache"; }
};

// A listing keeps what it read, the next one (also after a restart) uses it for every file
// left as it was and reads again each file written since.
TEST_F(KeptAnalysisSummaries, AnUnchangedFileIsNotReadAgainAndAChangedOneIs)
{
    AnalysisSnapshot first = makeAnalysis(QStringLiteral("Uno.mp4"), 3);
    AnalysisSnapshot second = makeAnalysis(QStringLiteral("Dos.mp4"), 3);
    settledStore().saveAnalysis(first, std::nullopt);
    store().saveAnalysis(second, std::nullopt);
    const QList<AnalysisFileSummary> read = settledStore().listAnalysisFiles();
    ASSERT_EQ(read.size(), 2);
    store().analysisSummaryCache().waitForWrites();
    ASSERT_TRUE(QFile::exists(cacheFile()));

    restartStore();
    EXPECT_EQ(settledStore().listAnalysisFiles(), read) << "the kept summaries are the same";

    // What is kept stands for the file: a kept entry that says otherwise is what is listed.
    const QString firstPath = analysisPath(QStringLiteral("Uno.ay"));
    AnalysisSummaryCache::Entries entries = store().analysisSummaryCache().entries();
    ASSERT_TRUE(entries.contains(firstPath));
    entries[firstPath].summary.videoFilename = QStringLiteral("Kept.mp4");
    store().analysisSummaryCache().replace(entries);
    QStringList names;
    for (const AnalysisFileSummary& summary : store().listAnalysisFiles())
        names.append(summary.videoFilename);
    EXPECT_TRUE(names.contains(QStringLiteral("Kept.mp4")));

    // Saved again, the file is another: it is read.
    first.marks.append(makeMark(first.media.id));
    store().saveAnalysis(first, std::nullopt);
    names.clear();
    for (const AnalysisFileSummary& summary : store().listAnalysisFiles())
        names.append(summary.videoFilename);
    names.sort();
    EXPECT_EQ(names, QStringList({QStringLiteral("Dos.mp4"), QStringLiteral("Uno.mp4")}));
}

// Only what was read from a file that is still the regular file it was is used again; a file
// that did not read, or is no longer a file, is treated as if nothing had been kept.
TEST_F(KeptAnalysisSummaries, WhatWasNotReadFromTheTextAloneOrIsNoLongerAFileIsReadAgain)
{
    const AnalysisSnapshot kept = makeAnalysis(QStringLiteral("Kept.mp4"));
    const AnalysisSnapshot other = makeAnalysis(QStringLiteral("Other.mp4"));
    settledStore().saveAnalysis(kept, std::nullopt);
    store().saveAnalysis(other, std::nullopt);
    writeFile(analysisPath(QStringLiteral("Broken.ay")), "{\"snapshot\": no");
    const QList<AnalysisFileSummary> first = store().listAnalysisFiles();
    const AnalysisSummaryCache::Entries entries = store().analysisSummaryCache().entries();
    EXPECT_TRUE(entries.contains(analysisPath(QStringLiteral("Kept.ay"))));
    EXPECT_TRUE(entries.contains(analysisPath(QStringLiteral("Other.ay"))));
    EXPECT_FALSE(entries.contains(analysisPath(QStringLiteral("Broken.ay"))));
    EXPECT_EQ(alerts.size(), 1);

    // The kept file is put aside and a link to the other put in its place: a link is no
    // document, as for a listing that kept nothing.
    const QString keptPath = analysisPath(QStringLiteral("Kept.ay"));
    ASSERT_TRUE(QFile::rename(keptPath, dataRoot + "/Kept.ay"));
    ASSERT_EQ(::symlink(QFile::encodeName(analysisPath(QStringLiteral("Other.ay"))).constData(),
                        QFile::encodeName(keptPath).constData()),
              0);
    QStringList names;
    for (const AnalysisFileSummary& summary : store().listAnalysisFiles())
        names.append(summary.videoFilename);
    names.sort();
    EXPECT_EQ(names, QStringList({QStringLiteral("Other.mp4")}));
    EXPECT_EQ(store().listAnalysisFiles().size(), first.size() - 1);
}

QStringList sortedNames(const QList<AnalysisFileSummary>& summaries)
{
    QStringList names;
    for (const AnalysisFileSummary& summary : summaries)
        names.append(summary.videoFilename);
    names.sort();
    return names;
}

// A start whose analyses' folder is as the last listing left it lists the kept summaries without
// looking at each file. A file written in place (which leaves the folder as it was) shows once
// the check after the first frame has looked at every file; a file saved (put in place of the
// old one) changes the folder, and that start looks at each file itself.
TEST_F(KeptAnalysisSummaries, AStartTrustsAnUnchangedFolderAndItsCheckFindsFilesWrittenInPlace)
{
    struct Row {
        const char* name;
        bool writtenInPlace;
        bool anotherSaved;
        QStringList atStart;
        bool changedOnCheck;
        QStringList afterCheck;
    };
    const QStringList asKept = {QStringLiteral("Dos.mp4"), QStringLiteral("Uno.mp4")};
    const QStringList rewritten = {QStringLiteral("Dos.mp4"), QStringLiteral("Otro.mp4")};
    const QStringList withThird = {QStringLiteral("Dos.mp4"), QStringLiteral("Otro.mp4"),
                                   QStringLiteral("Tres.mp4")};
    const QList<Row> rows = {
        {"left alone", false, false, asKept, false, asKept},
        {"a file written in place", true, false, asKept, true, rewritten},
        {"written in place, then another saved", true, true, withThird, false, withThird},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        restartStore();
        QDir(dataRoot).removeRecursively();
        QFile::remove(cacheFile());
        settledStore().saveAnalysis(makeAnalysis(QStringLiteral("Uno.mp4")), std::nullopt);
        store().saveAnalysis(makeAnalysis(QStringLiteral("Dos.mp4")), std::nullopt);
        ASSERT_EQ(sortedNames(store().listAnalysisFiles()), asKept);
        store().analysisSummaryCache().waitForWrites();
        ASSERT_TRUE(store().analysisSummaryCache().folderStamp());
        if (row.writtenInPlace) {
            const QString path = analysisPath(QStringLiteral("Uno.ay"));
            QByteArray bytes = readFile(path);
            ASSERT_TRUE(bytes.contains("\"Uno.mp4\""));
            bytes.replace("\"Uno.mp4\"", "\"Otro.mp4\"");
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(bytes), bytes.size());
        }
        if (row.anotherSaved)
            store().saveAnalysis(makeAnalysis(QStringLiteral("Tres.mp4")), std::nullopt);

        restartStore();
        settledStore().beginStartupReads().wait();
        EXPECT_EQ(sortedNames(store().listAnalysisFiles()), row.atStart);
        const std::optional<QList<AnalysisFileSummary>> checked =
            store().startupListingChangedOnCheck();
        EXPECT_EQ(checked.has_value(), row.changedOnCheck);
        if (checked) {
            EXPECT_EQ(sortedNames(*checked), row.afterCheck);
        }
        EXPECT_EQ(sortedNames(store().listAnalysisFiles()), row.afterCheck);
        EXPECT_FALSE(store().startupListingChangedOnCheck()) << "checked once";
    }
    EXPECT_TRUE(alerts.isEmpty());
}

// Files written a moment ago are read again next time: a second write within the file
// system's clock tick could leave their stamp as it was.
TEST_F(KeptAnalysisSummaries, FilesJustWrittenAreNotKept)
{
    store().saveAnalysis(makeAnalysis(QStringLiteral("Fresh.mp4")), std::nullopt);
    ASSERT_EQ(store().listAnalysisFiles().size(), 1);
    EXPECT_TRUE(store().analysisSummaryCache().entries().isEmpty());
    store().analysisSummaryCache().waitForWrites();
    EXPECT_FALSE(QFile::exists(cacheFile()));
}

// How long before a file counts as left alone: its file system's clock, as its times show it.
TEST(AnalysisSummarySettling, AFileWithTimesInWholeSecondsWaitsTwoSecondsOthersAFifthOfOne)
{
    const AnalysisSummaryCache cache(QString{});
    const qint64 now = 1'700'000'010'000;
    const auto stamp = [](qint64 modifiedMs, qint64 modifiedNs, qint64 changedMs,
                          qint64 changedNs) {
        FileStamp s;
        s.modifiedSeconds = modifiedMs / 1000;
        s.modifiedNanoseconds = modifiedNs;
        s.changedSeconds = changedMs / 1000;
        s.changedNanoseconds = changedNs;
        return s;
    };
    const struct {
        const char* name;
        FileStamp stamp;
        bool settled;
    } cases[] = {
        {"whole seconds, one second ago", stamp(now - 1000, 0, now - 1000, 0), false},
        {"whole seconds, three seconds ago", stamp(now - 3000, 0, now - 3000, 0), true},
        {"parts of a second, a tenth ago", stamp(now - 1000, 900'000'000, now - 1000, 900'000'000),
         false},
        {"parts of a second, 0.3 s ago", stamp(now - 1000, 700'000'000, now - 1000, 700'000'000),
         true},
        {"modified in parts, changed in whole seconds",
         stamp(now - 1000, 700'000'000, now - 1000, 0), false},
        {"changed since modified", stamp(now - 5000, 500'000'000, now - 1000, 900'000'000), false},
        {"in the future", stamp(now + 5000, 500'000'000, now + 5000, 500'000'000), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cache.isSettled(c.stamp, now), c.settled) << c.name;
}

} // namespace
