#include "StoreTestSupport.h"

#include "platform/VideoBookmark.h"
#include "support/FilePermissions.h"

namespace {

class AnalysisStore : public StoreFixture {
protected:
    QString makeVideo(const QString& relativePath)
    {
        const QString path = QDir::cleanPath(dataRoot + "/../videos/" + relativePath);
        writeFile(path, "video");
        return path;
    }

    AnalysisSnapshot decodeFile(const QString& path)
    {
        return store().decodeAnalysisPayload(readFile(path), lastPathComponent(path)).snapshot;
    }
};

TEST_F(AnalysisStore, FirstSaveNamesTheFileAfterTheVideoAndIndexesBothIds)
{
    const auto snapshot = makeAnalysis("Partido 3.mp4", 2);
    store().saveAnalysis(snapshot, std::nullopt);
    const QString path = analysisPath("Partido 3.ay");
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(store().cachedAnalysisURL(snapshot.media.id), path);
    EXPECT_EQ(store().cachedAnalysisURL(snapshot.id), path);
    const Json json = parseJsonDocument(readFile(path));
    EXPECT_FALSE(json.contains("markingState"));
    EXPECT_FALSE(json.contains("bookmarkData"));
    EXPECT_EQ(decodeFile(path).marks.size(), 2);
    EXPECT_FALSE(QFile::exists(path + ".bak"));
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(AnalysisStore, TwoVideosWithOneFileNameKeepTwoFiles)
{
    const QString first = makeVideo("a/Partido 3.mp4");
    const QString second = makeVideo("b/Partido 3.mp4");
    const auto one = makeAnalysis("Partido 3.mp4", 3, first);
    const auto two = makeAnalysis("Partido 3.mp4", 1, second);
    store().saveAnalysis(one, std::nullopt);
    restartStore(); // no index: the name alone must not hand over the first video's file
    store().saveAnalysis(two, std::nullopt);
    EXPECT_EQ(decodeFile(analysisPath("Partido 3.ay")).media.id, one.media.id);
    EXPECT_EQ(decodeFile(analysisPath("Partido 3 (2).ay")).media.id, two.media.id);
    // Later saves of either find their own file again.
    restartStore();
    auto changed = two;
    changed.marks.clear();
    store().saveAnalysis(changed, std::nullopt);
    EXPECT_EQ(decodeFile(analysisPath("Partido 3.ay")).marks.size(), 3);
    EXPECT_EQ(decodeFile(analysisPath("Partido 3 (2).ay")).marks.size(), 0);
    EXPECT_EQ(store().loadAnalysisFile(first)->media.id, one.media.id);
    EXPECT_EQ(store().loadAnalysisFile(second)->media.id, two.media.id);
}

// The analysis of a video in a numbered file is found even after a lower number was freed by
// deleting another video's analysis.
TEST_F(AnalysisStore, AnAnalysisInANumberedFileIsFoundPastAFreedNumber)
{
    QList<AnalysisSnapshot> analyses;
    QStringList videos;
    for (const char* folder : {"a", "b", "c"}) {
        videos.append(makeVideo(QString::fromLatin1(folder) + "/Partido.mp4"));
        analyses.append(makeAnalysis("Partido.mp4", 1, videos.last()));
        store().saveAnalysis(analyses.last(), std::nullopt);
    }
    ASSERT_EQ(decodeFile(analysisPath("Partido (3).ay")).media.id, analyses[2].media.id);
    store().deleteAnalysis(analyses[1].media.id);
    const auto found = store().loadAnalysisFile(videos[2]);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->media.id, analyses[2].media.id);
}

TEST_F(AnalysisStore, LegacySuffixFilesAreFoundAndNewFilesGetNoSuffix)
{
    auto snapshot = makeAnalysis("Partido_actions.mp4", 1);
    const AnalysisPayload payload{snapshot, std::nullopt, std::nullopt};
    writeFile(analysisPath("Partido_actions.ay"), dumpJsonDocument(payload.toJson()));
    store().saveAnalysis(snapshot, std::nullopt);
    EXPECT_EQ(namesIn(dataRoot + "/Analisis"), QStringList{"Partido_actions.ay"});
    store().saveAnalysis(makeAnalysis("Otro_players.mov"), std::nullopt);
    EXPECT_TRUE(QFile::exists(analysisPath("Otro.ay")));
    EXPECT_EQ(PersistenceManager::sanitizedAnalysisFileName("_actions.mp4"), QStringList());
    store().saveAnalysis(makeAnalysis("_actions.mp4"), std::nullopt);
    EXPECT_TRUE(QFile::exists(analysisPath("untitled.ay")));
}

struct BackupCase {
    int oldMarks;
    int newMarks;
    bool backup;
};

class AnalysisBackupRule : public AnalysisStore,
                           public ::testing::WithParamInterface<BackupCase> {};

TEST_P(AnalysisBackupRule, KeepsACopyOnlyWhenManyMarksAreLost)
{
    const auto [oldMarks, newMarks, backup] = GetParam();
    auto snapshot = makeAnalysis("Partido.mp4", oldMarks);
    store().saveAnalysis(snapshot, std::nullopt);
    snapshot.marks = snapshot.marks.mid(0, newMarks);
    store().saveAnalysis(snapshot, std::nullopt);
    const QString bak = analysisPath("Partido.ay.bak");
    EXPECT_EQ(QFile::exists(bak), backup);
    if (backup) {
        EXPECT_EQ(decodeFile(bak).marks.size(), oldMarks);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AnalysisBackupRule,
                         ::testing::Values(BackupCase{9, 1, false}, BackupCase{9, 0, true},
                                           BackupCase{10, 5, true}, BackupCase{10, 6, false},
                                           BackupCase{2, 0, false}));

TEST_F(AnalysisStore, AnUnreadableFileIsSetAsideBeforeItIsReplaced)
{
    const auto snapshot = makeAnalysis("Partido.mp4", 1);
    store().saveAnalysis(snapshot, std::nullopt);
    const QString path = analysisPath("Partido.ay");
    const QByteArray damaged = readFile(path).left(40);
    writeFile(path, damaged);
    store().saveAnalysis(snapshot, std::nullopt);
    store().saveAnalysis(snapshot, std::nullopt);
    const QStringList names = namesIn(dataRoot + "/Analisis");
    ASSERT_EQ(names.size(), 2) << names.join(", ").toStdString();
    EXPECT_TRUE(names[1].startsWith("Partido.unreadable-") && names[1].endsWith(".ay"));
    EXPECT_EQ(readFile(analysisPath(names[1])), damaged);
    EXPECT_EQ(alerts.size(), 1);
    // The copy is never listed as an analysis.
    EXPECT_EQ(store().listAnalysisFiles().size(), 1);
}

// The store remembers where an analysis lies, but that file may hold another video's analysis
// by now: it is never written over.
TEST_F(AnalysisStore, AFileThatNowHoldsAnotherAnalysisIsNeverWrittenOver)
{
    const auto first = makeAnalysis("Partido.mp4", 1);
    store().saveAnalysis(first, std::nullopt);
    const auto other = makeAnalysis("Partido.mp4", 2);
    writeFile(analysisPath("Partido.ay"),
              dumpJsonDocument(store().makeAnalysisPayload(other).toJson()));
    const QByteArray othersFile = readFile(analysisPath("Partido.ay"));
    store().saveAnalysis(first, std::nullopt);
    EXPECT_EQ(readFile(analysisPath("Partido.ay")), othersFile);
    EXPECT_EQ(decodeFile(analysisPath("Partido (2).ay")).media.id, first.media.id);
}

TEST_F(AnalysisStore, XmlKindAndSiblingImportFlag)
{
    auto snapshot = makeAnalysis("Partido.mp4", 1);
    snapshot.marks[0].author = "Chalkvane";
    store().saveAnalysis(snapshot, InstanceXMLFileType::players);
    EXPECT_EQ(decodeFile(analysisPath("Partido.ay")).xmlFileType, InstanceXMLFileType::players);
    EXPECT_TRUE(store().isChalkvaneImportAnalysis(snapshot.media.id));
    snapshot.xmlFileType = InstanceXMLFileType::actions;
    store().saveAnalysis(snapshot, InstanceXMLFileType::players);
    EXPECT_EQ(decodeFile(analysisPath("Partido.ay")).xmlFileType, InstanceXMLFileType::actions);
}

TEST_F(AnalysisStore, DecodingFallsBackToABareSnapshotAndIgnoresBadBookmarks)
{
    const QString video = makeVideo("x/Partido.mp4");
    auto snapshot = makeAnalysis("Partido.mp4", 1);
    snapshot.videoURL = QUrl::fromLocalFile("/nowhere/Partido.mp4");
    snapshot.media.videoPath = QUrl::fromLocalFile(video);
    const auto bare = store().decodeAnalysisPayload(dumpJsonDocument(snapshot.toJson()), "bare.ay");
    EXPECT_FALSE(bare.needsRelink);
    EXPECT_FALSE(bare.bookmarkWasStale);
    EXPECT_EQ(bare.snapshot.videoURL, snapshot.videoURL); // the bare form is kept as decoded

    Json payload = AnalysisPayload{snapshot, std::nullopt, std::nullopt}.toJson();
    payload["bookmarkData"] = "%%% not base64";
    const auto wrapped = store().decodeAnalysisPayload(dumpJsonDocument(payload), "p.ay");
    EXPECT_EQ(wrapped.snapshot.videoURL, QUrl::fromLocalFile(video));

    EXPECT_THROW(store().decodeAnalysisPayload(R"({"snapshot":{"id":1}})", "x.ay"), DecodingError);
    EXPECT_THROW(store().decodeAnalysisPayload("not json", "x.ay"), DecodingError);
}

TEST_F(AnalysisStore, ListingAndLoadingGoOnPastBadFiles)
{
    const auto good = makeAnalysis("A.mp4", 2);
    store().saveAnalysis(good, std::nullopt);
    writeFile(analysisPath("Broken.ay"), "{\"snapshot\": not json");
    writeFile(analysisPath("Upper.AY"), readFile(analysisPath("A.ay")));
    const auto hidden = makeAnalysis("Hidden.mp4");
    writeFile(analysisPath(".hidden.ay"),
              dumpJsonDocument(AnalysisPayload{hidden, std::nullopt, std::nullopt}.toJson()));
    const auto all = store().loadAllAnalyses();
    EXPECT_EQ(all.size(), 2); // A and the hidden one
    EXPECT_EQ(alerts.size(), 1);
    store().loadAllAnalyses();
    EXPECT_EQ(alerts.size(), 1) << "reported once per file and run";
    const auto summaries = store().listAnalysisFiles();
    ASSERT_EQ(summaries.size(), 1);
    EXPECT_EQ(summaries[0].mediaId, good.media.id);
    EXPECT_EQ(summaries[0].videoFilename, "A.mp4");
    EXPECT_EQ(readFile(analysisPath("Broken.ay")), "{\"snapshot\": not json");
}

TEST_F(AnalysisStore, SummariesSortByLastOpenedThenCreated)
{
    auto old = makeAnalysis("Old.mp4");
    old.media.createdAt = Date{100};
    old.media.lastOpenedAt = Date{500};
    auto fresh = makeAnalysis("Fresh.mp4");
    fresh.media.createdAt = Date{400};
    auto opened = makeAnalysis("Opened.mp4");
    opened.media.createdAt = Date{50};
    opened.media.lastOpenedAt = Date{900};
    for (const auto& snapshot : {old, fresh, opened})
        store().saveAnalysis(snapshot, std::nullopt);
    QStringList order;
    for (const auto& summary : store().listAnalysisFiles())
        order.append(summary.videoFilename);
    EXPECT_EQ(order, (QStringList{"Opened.mp4", "Old.mp4", "Fresh.mp4"}));
}

TEST_F(AnalysisStore, DeletionRemovesEveryFileOfTheMedia)
{
    const auto snapshot = makeAnalysis("A.mp4", 1);
    store().saveAnalysis(snapshot, std::nullopt);
    writeFile(analysisPath("Copy.ay"), readFile(analysisPath("A.ay")));
    store().deleteAnalysis(snapshot.media.id);
    EXPECT_TRUE(namesIn(dataRoot + "/Analisis").isEmpty());
    EXPECT_EQ(store().cachedAnalysisURL(snapshot.media.id), std::nullopt);
}

TEST_F(AnalysisStore, RenameWritesTheNewFileBeforeRemovingTheOld)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    auto snapshot = makeAnalysis("Viejo.mp4", 2);
    store().saveAnalysis(snapshot, std::nullopt);
    snapshot.media.videoFilename = "Nuevo.mp4";
    store().renameAnalysisFile(snapshot, std::nullopt);
    EXPECT_EQ(namesIn(dataRoot + "/Analisis"), QStringList{"Nuevo.ay"});
    // A failed write leaves the old file in place.
    QFile::setPermissions(dataRoot + "/Analisis", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    snapshot.media.videoFilename = "Otro.mp4";
    store().renameAnalysisFile(snapshot, std::nullopt);
    QFile::setPermissions(dataRoot + "/Analisis",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(namesIn(dataRoot + "/Analisis"), QStringList{"Nuevo.ay"});
    EXPECT_EQ(alerts.size(), 1);
}

// An old file of the renamed analysis that no longer decodes is never deleted unread: a copy of
// it is set aside first and the user is told.
TEST_F(AnalysisStore, RenameSetsAsideAnOldFileThatDoesNotDecode)
{
    auto snapshot = makeAnalysis("Viejo.mp4", 2);
    store().saveAnalysis(snapshot, std::nullopt);
    const QByteArray full = readFile(analysisPath("Viejo.ay"));
    const QByteArray damaged = full.left(full.size() / 2);
    writeFile(analysisPath("Viejo.ay"), damaged);
    snapshot.media.videoFilename = "Nuevo.mp4";
    store().renameAnalysisFile(snapshot, std::nullopt);
    const QStringList names = namesIn(dataRoot + "/Analisis");
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0], "Nuevo.ay");
    EXPECT_TRUE(names[1].startsWith("Viejo.unreadable-")) << names[1].toStdString();
    EXPECT_EQ(readFile(analysisPath(names[1])), damaged);
    EXPECT_EQ(alerts.size(), 1);
}

TEST_F(AnalysisStore, LookupByMediaUsesTheIndexThenScans)
{
    const auto first = makeAnalysis("A.mp4", 1);
    const auto second = makeAnalysis("B.mp4", 2);
    store().saveAnalysis(first, std::nullopt);
    store().saveAnalysis(second, std::nullopt);
    restartStore();
    EXPECT_FALSE(store().cachedAnalysisURL(second.media.id));
    EXPECT_EQ(store().findAnalysisForVideo(second.media.id)->marks.size(), 2);
    EXPECT_EQ(store().cachedAnalysisURL(second.media.id), analysisPath("B.ay"));
    EXPECT_TRUE(store().hasAnalysisFile(first.media.id));
    EXPECT_FALSE(store().hasAnalysisFile(QUuid::createUuid()));
    EXPECT_FALSE(store().findAnalysisForVideo(QUuid::createUuid()));
}

TEST_F(AnalysisStore, IPadLoggerRecognition)
{
    EXPECT_TRUE(PersistenceManager::isIPadLoggerPayloadData(
        R"({"version":"1.0","marks":[{"id":"m","note":"","tInMs":0,"tOutMs":1,"author":"",
            "createdAt":0}]})"));
    // A mark the logger cannot have written fails the whole payload.
    EXPECT_FALSE(PersistenceManager::isIPadLoggerPayloadData(R"({"version":"1.0","marks":[{}]})"));
    EXPECT_FALSE(PersistenceManager::isIPadLoggerPayloadData(R"({"version":"1.0","marks":[]})"));
    EXPECT_FALSE(PersistenceManager::isIPadLoggerPayloadData(R"({"version":"2.0","marks":[{}]})"));
    EXPECT_FALSE(PersistenceManager::isIPadLoggerPayloadData(R"({"marks":[{}]})"));
    EXPECT_FALSE(PersistenceManager::isIPadLoggerPayloadData("garbage"));
}

class BookmarkResolution : public AnalysisStore {};

TEST_F(BookmarkResolution, BookmarkThenStoredLocations)
{
    const QString bookmarked = makeVideo("r/Resolved.mp4");
    const QString stored = makeVideo("r/Stored.mp4");
    auto snapshot = makeAnalysis("Stored.mp4", 0, stored);
    const auto bookmark = VideoBookmark::create(bookmarked);
    auto result = VideoBookmarkResolver::resolveVideoBookmark(snapshot, bookmark);
    EXPECT_EQ(result.snapshot.videoURL, QUrl::fromLocalFile(bookmarked));
    EXPECT_EQ(result.snapshot.media.videoPath, QUrl::fromLocalFile(bookmarked));
    EXPECT_FALSE(result.needsRelink);

    QFile::remove(bookmarked);
    result = VideoBookmarkResolver::resolveVideoBookmark(snapshot, bookmark);
    EXPECT_EQ(result.snapshot.videoURL, QUrl::fromLocalFile(stored));
    EXPECT_FALSE(result.needsRelink);
    EXPECT_TRUE(result.bookmarkWasStale);

    QFile::remove(stored);
    snapshot.videoURL = QUrl::fromLocalFile("/gone/a.mp4");
    result = VideoBookmarkResolver::resolveVideoBookmark(snapshot, std::nullopt);
    EXPECT_TRUE(result.needsRelink);
    EXPECT_EQ(result.snapshot.media.videoPath, QUrl::fromLocalFile("/gone/a.mp4"));

    auto bare = makeAnalysis("x.mp4");
    result = VideoBookmarkResolver::resolveVideoBookmark(bare, std::nullopt);
    EXPECT_TRUE(result.needsRelink);
    EXPECT_FALSE(result.snapshot.videoURL);
}

TEST_F(BookmarkResolution, CandidatesDropDuplicateSpellings)
{
    const auto candidates = VideoBookmarkResolver::candidateURLs(
        {QUrl::fromLocalFile("/v/./a.mp4"), QUrl::fromLocalFile("/v/a.mp4"), std::nullopt});
    EXPECT_EQ(candidates, QList<QUrl>{QUrl::fromLocalFile("/v/./a.mp4")});
}

} // namespace
