// Damaged files in the store's folders: every reader of them goes on (a file that does not decode
// is a DecodingError, reported at most once), nothing throws past the store, and no file makes
// listing or opening wait.

#include "StoreTestSupport.h"

#include "model/PlaybookDocument.h"
#include "platform/VideoBookmark.h"
#include "storage/StoreSettingsRecords.h"

#include <functional>

namespace {

// The values put in place of each value of a stored document.
const char* const kWrongValues[] = {"null",  "true", "-1",     "1e300", "18446744073709551615",
                                    "\"x\"", "[]",   "[null]", "{}",    "{\"x\":1}"};

void collectPointers(const Json& value, const Json::json_pointer& at,
                     std::vector<Json::json_pointer>& pointers)
{
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            pointers.push_back(at / it.key());
            collectPointers(it.value(), at / it.key(), pointers);
        }
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) {
            pointers.push_back(at / i);
            collectPointers(value[i], at / i, pointers);
        }
    }
}

// The document with one value replaced or removed, for every value and every wrong value.
std::vector<std::pair<std::string, QByteArray>> damagedVariants(const QByteArray& bytes)
{
    const Json document = parseJsonDocument(bytes);
    std::vector<Json::json_pointer> pointers;
    collectPointers(document, Json::json_pointer(), pointers);
    std::vector<std::pair<std::string, QByteArray>> variants;
    for (const auto& pointer : pointers) {
        for (const char* wrong : kWrongValues) {
            Json damaged = document;
            damaged[pointer] = Json::parse(wrong);
            variants.emplace_back(pointer.to_string() + " = " + wrong, dumpJsonDocument(damaged));
        }
        Json removed = document;
        Json& parent = removed[pointer.parent_pointer()];
        if (parent.is_object())
            parent.erase(pointer.back());
        else
            parent.erase(std::stoul(pointer.back()));
        variants.emplace_back(pointer.to_string() + " removed", dumpJsonDocument(removed));
    }
    return variants;
}

class DamagedDocuments : public StoreFixture {
protected:
    QString makeVideo(const QString& name)
    {
        const QString path = QDir::cleanPath(dataRoot + "/../videos/" + name);
        writeFile(path, "video");
        return path;
    }

    struct FileKind {
        const char* name;
        QString path;
        QByteArray validBytes;
        std::function<void()> readEveryWay;
    };

    // Writes each damaged form of the file and runs every reader of it: only a result or a
    // report may come out, never an exception.
    void expectReadersSurvive(const FileKind& kind)
    {
        const auto variants = damagedVariants(kind.validBytes);
        ASSERT_GT(variants.size(), 30u) << kind.name;
        for (const auto& [change, bytes] : variants) {
            writeFile(kind.path, bytes);
            try {
                kind.readEveryWay();
            } catch (const std::exception& error) {
                ADD_FAILURE() << kind.name << ": " << change << " threw " << error.what();
            }
        }
    }
};

TEST_F(DamagedDocuments, ADamagedBookmarkLeavesTheAnalysisUsable)
{
    const QString video = makeVideo("Partido.mp4");
    const auto analysis = makeAnalysis("Partido.mp4", 2, video);
    store().saveAnalysis(analysis, std::nullopt);
    const QString path = analysisPath("Partido.ay");
    const Json saved = parseJsonDocument(readFile(path));
    ASSERT_TRUE(saved.contains("bookmarkData"));

    const char* const records[] = {
        R"({"quillmereVideoBookmark":null})",
        R"({"quillmereVideoBookmark":"1"})",
        R"({"quillmereVideoBookmark":[1]})",
        R"({"quillmereVideoBookmark":{"v":1}})",
        R"({"quillmereVideoBookmark":1e300})",
        R"({"quillmereVideoBookmark":1,"path":7,"device":"x","inode":[]})",
        "[]",
        "not a bookmark",
    };
    for (const char* record : records) {
        SCOPED_TRACE(record);
        Json damaged = saved;
        damaged["bookmarkData"] = jsonFromBytes(QByteArray(record));
        writeFile(path, dumpJsonDocument(damaged));
        restartStore();

        EXPECT_EQ(store().listAnalysisFiles().size(), 1);
        const auto all = store().loadAllAnalyses();
        ASSERT_EQ(all.size(), 1);
        // The stored location stands in for the bookmark.
        EXPECT_EQ(all.first().media.videoPath, QUrl::fromLocalFile(video));
        EXPECT_TRUE(store().loadAnalysisFile(video));
        EXPECT_TRUE(store().findAnalysisForVideo(analysis.media.id));
        // Saving backs the old file up, which reads it once more; the new file has a bookmark
        // that resolves again.
        auto fewer = analysis;
        fewer.marks.removeLast();
        store().saveAnalysis(fewer, std::nullopt);
        const Json rewritten = parseJsonDocument(readFile(path));
        const auto resolution = VideoBookmark::resolve(bytesFromJson(rewritten["bookmarkData"]));
        ASSERT_TRUE(resolution);
        EXPECT_FALSE(resolution->isStale);
    }
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(DamagedDocuments, AnalysisReadersSurviveEveryWrongTypedValue)
{
    const QString video = makeVideo("Partido.mp4");
    auto analysis = makeAnalysis("Partido.mp4", 1, video);
    analysis.markingState = MarkingViewState{{QStringLiteral("Tiro")},
                                             0,
                                             QStringLiteral("A"),
                                             {QStringLiteral("B")},
                                             QStringLiteral("Listo")};
    analysis.categories = {{QUuid::createUuid(), QStringLiteral("A"), QStringLiteral("#FF0000")}};
    store().saveAnalysis(analysis, std::nullopt);
    const QString path = analysisPath("Partido.ay");
    expectReadersSurvive({"analysis", path, readFile(path), [&] {
                              store().listAnalysisFiles();
                              store().loadAllAnalyses();
                              store().loadAnalysisFile(video);
                              store().findAnalysisForVideo(analysis.media.id);
                              store().findAnalysisFileSummary(analysis.media.id);
                              store().isChalkvaneImportAnalysis(analysis.media.id);
                              PersistenceManager::isIPadLoggerPayloadData(readFile(path));
                          }});
    // The logger's own payload form goes through its recogniser as well.
    const QByteArray logger =
        R"({"version":"1.0","videoFilename":"p.mp4","categories":[],"descriptors":[],)"
        R"("marks":[{"id":"x","note":"","tInMs":0,"tOutMs":1,"author":"a","createdAt":0,)"
        R"("categoryId":"c","descriptorIds":["d"]}]})";
    ASSERT_TRUE(PersistenceManager::isIPadLoggerPayloadData(logger));
    for (const auto& [change, bytes] : damagedVariants(logger))
        EXPECT_NO_THROW(PersistenceManager::isIPadLoggerPayloadData(bytes)) << change;
}

TEST_F(DamagedDocuments, ProductionReadersAndSummariesSurviveEveryWrongTypedValue)
{
    const QUuid mediaId = QUuid::createUuid();
    auto production = makeProduction(mediaId, 2, 2);
    production.customName = QStringLiteral("Scouting");
    production.lastOpenedAt = Date{700000000.0};
    const auto written = store().writeProduction(production, QStringLiteral("Partido"));
    ASSERT_TRUE(written);
    expectReadersSurvive({"production", *written, readFile(*written), [&] {
                              store().listProductionSummaries(true);
                              store().listProductionSummaries(false);
                              store().reloadRecentProductionSummaries();
                              store().findProductionFile(QStringLiteral("Partido"), false);
                              store().loadProductionForMedia(mediaId, false);
                          }});
}

TEST_F(DamagedDocuments, EditorPlaybookSettingsAndSidecarReadersSurvive)
{
    EditorProjectSnapshot project;
    project.id = QUuid::createUuid();
    project.name = QStringLiteral("Proyecto");
    project.videoTracks = {{QUuid::createUuid(),
                            EditorTrackKind::video,
                            {{QUuid::createUuid(), QUuid::createUuid(), std::nullopt, std::nullopt,
                              0, 1000, 0, 1.0}}}};
    store().saveEditorProject(project);
    const QString projectPath = store().editorProjectFileURL(project);
    expectReadersSurvive({"editor project", projectPath, readFile(projectPath), [&] {
                              store().loadEditorProjects();
                              store().editorProjectFileURL(project);
                          }});

    PlaybookDocument library = PlaybookDocument::create(kLibraryPlaybookName);
    Play play;
    play.id = QUuid::createUuid();
    play.name = QStringLiteral("Cuernos");
    play.steps = {PlayStep{}};
    play.steps.first().id = QUuid::createUuid();
    library.plays = {play};
    store().savePlaybook(library);
    const QString playbookPath =
        QDir(store().playbookFolder()).filePath(uuidText(library.id) + ".qmplaybook");
    ASSERT_TRUE(QFile::exists(playbookPath));
    expectReadersSurvive({"playbook", playbookPath, readFile(playbookPath), [&] {
                              restartStore(); // playbooks are cached per run
                              store().loadAllPlaybooks();
                              store().loadLibraryPlaybookFile();
                          }});

    // The settings records are read before each save; their readers alone, without files.
    for (const auto& [change, bytes] :
         damagedVariants(dumpJsonDocument(OverlayStyleSettings().toJson()))) {
        try {
            OverlayStyleSettings::fromJson(parseJsonDocument(bytes));
        } catch (const DecodingError&) {
        } catch (const std::exception& error) {
            ADD_FAILURE() << "overlay settings: " << change << " threw " << error.what();
        }
    }
    ExportPreferences preferences;
    preferences.defaultDestinationPath = QStringLiteral("/home/u/Exports");
    for (const auto& [change, bytes] : damagedVariants(dumpJsonDocument(preferences.toJson()))) {
        try {
            ExportPreferences::fromJson(parseJsonDocument(bytes));
        } catch (const DecodingError&) {
        } catch (const std::exception& error) {
            ADD_FAILURE() << "export preferences: " << change << " threw " << error.what();
        }
    }

    const QUuid itemId = QUuid::createUuid();
    DetailedEditConfig edit;
    edit.slowMotion = SlowMotionConfig{100, 900, SlowMotionFactor::half, 50, true, false, true};
    DetailedFreezeFrame frame;
    frame.id = QUuid::createUuid();
    frame.capturedImageData = QByteArray("png");
    frame.canvasSize = {1280, 720};
    edit.freezeFrames = {frame};
    const QString sidecar = internalRoot + "/DetailedEdits/detailed_" + uuidText(itemId) + ".json";
    expectReadersSurvive({"clip edit sidecar", sidecar, dumpJsonDocument(edit.toJson()),
                          [&] { store().loadLegacyDetailedEdit(itemId); }});
    const QString freezeFrames =
        internalRoot + "/FreezeFrames/freezeframes_" + uuidText(itemId) + ".json";
    const Json events = Json::array({frame.toFreezeFrameEvent(itemId).toJson()});
    expectReadersSurvive({"freeze frame sidecar", freezeFrames, dumpJsonDocument(events),
                          [&] { store().loadLegacyFreezeFrames(itemId); }});
}

} // namespace

namespace {

// The document with `count` more keys at its top level: 128,000 make 1.9 MB.
QByteArray withManyKeys(const QByteArray& bytes, int count)
{
    QByteArray junk;
    for (int i = 0; i < count; ++i)
        junk += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ',';
    return QByteArray(bytes).insert(1, junk);
}

// One file of one object with very many keys used to take minutes to read: listing and opening
// froze (bench/ModelCodingBench measures the read; a quadratic one ends here in the test timeout).
TEST_F(DamagedDocuments, FilesWithManyKeysAreListedAndOpened)
{
    const QString video = makeVideo("Partido.mp4");
    const auto analysis = makeAnalysis("Partido.mp4", 3, video);
    store().saveAnalysis(analysis, std::nullopt);
    const QString analysisFile = analysisPath("Partido.ay");
    writeFile(analysisFile, withManyKeys(readFile(analysisFile), 128000));
    ASSERT_GT(QFileInfo(analysisFile).size(), 1400000);

    const auto written =
        store().writeProduction(makeProduction(analysis.media.id, 1, 3), QStringLiteral("Partido"));
    ASSERT_TRUE(written);
    writeFile(*written, withManyKeys(readFile(*written), 128000));
    restartStore();

    EXPECT_EQ(store().listAnalysisFiles().size(), 1);
    EXPECT_EQ(store().loadAllAnalyses().value(0).marks.size(), 3);
    EXPECT_EQ(store().listProductionSummaries(true).value(0).itemCount, 3);
    const auto production = store().findProductionFile(QStringLiteral("Partido"), false);
    ASSERT_TRUE(production);
    EXPECT_EQ(production->snapshot.manualLists.value(0).items.size(), 3);
    EXPECT_TRUE(alerts.isEmpty());
}

} // namespace
