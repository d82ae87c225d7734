// Files in the store's folders made to hurt it: nested past any document, pipes and other
// entries that are no files, names that only look like the store's own copies. Every reader goes
// on, nothing waits, and each bad file is said once.

#include "StoreTestSupport.h"

#include "model/EditorProjectSnapshot.h"
#include "storage/StoreSettingsRecords.h"
#include "support/NamedPipe.h"

namespace {

QByteArray deeplyNested(int depth)
{
    QByteArray text = "{";
    for (int i = 0; i < 10; ++i)
        text += "\"k" + QByteArray::number(i) + "\":0,";
    return text + "\"deep\":" + QByteArray(depth, '[') + "0" + QByteArray(depth, ']') + "}";
}

class HostileFiles : public StoreFixture {
protected:
    // Runs every reader twice: the second round must add no alert.
    void expectEachReportedOnce(const std::function<void()>& readAll, int expectedAlerts)
    {
        readAll();
        processEvents();
        EXPECT_EQ(alerts.size(), expectedAlerts);
        readAll();
        processEvents();
        EXPECT_EQ(alerts.size(), expectedAlerts);
    }
};

} // namespace

TEST_F(HostileFiles, DeeplyNestedDocumentsAreRefusedNotFollowed)
{
    const QByteArray deep = deeplyNested(100000);
    // A production in the folder is read by the store's first start.
    writeFile(productionPath("Hondo.pr"), deep);
    writeFile(analysisPath("Hondo.ay"), deep);
    writeFile(internalRoot + "/Editor/Hondo.qmedit", deep);
    writeFile(dataRoot + "/Botonera/Hondo.bt", deep);
    const QString style = internalRoot + "/Layouts/overlay-style.json";
    writeFile(style, deep);
    const QUuid item = QUuid::createUuid();
    writeFile(internalRoot + "/DetailedEdits/detailed_" + uuidText(item) + ".json", deep);
    writeFile(internalRoot + "/FreezeFrames/freezeframes_" + uuidText(item) + ".json", deep);

    store();
    const auto readAll = [&] {
        for (bool includeCounts : {false, true}) {
            const auto summaries = store().listProductionSummaries(includeCounts);
            ASSERT_EQ(summaries.size(), 1);
            EXPECT_EQ(summaries[0].displayName, "Hondo");
        }
        EXPECT_FALSE(store().findProductionFile(QStringLiteral("Hondo")));
        EXPECT_TRUE(store().loadAllAnalyses().isEmpty());
        EXPECT_TRUE(store().listAnalysisFiles().isEmpty());
        EXPECT_TRUE(store().loadEditorProjects().isEmpty());
        EXPECT_EQ(store().listButtonLayouts(), QStringList{"Hondo"});
        EXPECT_FALSE(store().loadLegacyDetailedEdit(item));
        EXPECT_TRUE(store().loadLegacyFreezeFrames(item).isEmpty());
    };
    // The production, the analysis (its listing and its opening share one report) and the
    // project.
    expectEachReportedOnce(readAll, 3);
    // A damaged settings document is still copied aside before it is replaced.
    store().saveOverlayStyle(OverlayStyleSettings());
    EXPECT_TRUE(parseJsonDocumentIfValid(readFile(style)).has_value());
    const QStringList settings = namesIn(internalRoot + "/Layouts");
    EXPECT_TRUE(std::any_of(settings.begin(), settings.end(), [&](const QString& name) {
        return isUnreadableCopyName(name) && readFile(internalRoot + "/Layouts/" + name) == deep;
    }));
}

TEST_F(HostileFiles, ReadsTakeRegularFilesOnlyAndNeverWait)
{
    const QString pipe = dataRoot + "/Botonera/Tubo.bt";
    NamedPipe fifo(pipe);
    ASSERT_TRUE(fifo.made());
    const QString folder = dataRoot + "/Botonera/Carpeta.bt";
    QDir().mkpath(folder);
    const struct {
        const char* name;
        QString path;
    } rows[] = {{"named pipe", pipe}, {"folder", folder}, {"device", "/dev/zero"},
                {"missing", dataRoot + "/nada.bt"}, {"empty path", QString()}};
    for (const auto& row : rows) {
        StorageError error;
        EXPECT_FALSE(readWholeFile(row.path, &error)) << row.name;
        EXPECT_FALSE(error.description.isEmpty()) << row.name;
        EXPECT_FALSE(error.tooLarge) << row.name;
        EXPECT_FALSE(RegularFileForReading::open(row.path)) << row.name;
    }
    // The store's readers of a production file read only what they opened.
    const QString pipedProduction = productionPath("Tubo.pr");
    NamedPipe productionFifo(pipedProduction);
    ASSERT_TRUE(productionFifo.made());
    for (bool includeCounts : {false, true})
        EXPECT_FALSE(store().readProductionSummary(pipedProduction, includeCounts));
    EXPECT_TRUE(store().listProductionSummaries(false).isEmpty());
    EXPECT_FALSE(store().readProductionFileMediaId(pipedProduction));
    EXPECT_FALSE(fifo.releasedAReader());
    EXPECT_FALSE(productionFifo.releasedAReader());
}

TEST_F(HostileFiles, SizesAreThoseOfTheFileOpened)
{
    const QString path = dataRoot + "/datos.json";
    writeFile(path, QByteArray(1000, 'x'));
    const struct {
        qint64 limit;
        bool read;
    } rows[] = {{-1, true}, {1000, true}, {999, false}, {0, false}};
    for (const auto& row : rows) {
        StorageError error;
        const auto bytes = readWholeFile(path, &error, row.limit);
        EXPECT_EQ(bytes.has_value(), row.read) << row.limit;
        EXPECT_EQ(error.tooLarge, !row.read) << row.limit;
        if (bytes) {
            EXPECT_EQ(bytes->size(), 1000);
        }
    }
    writeFile(dataRoot + "/vacio.json", "");
    EXPECT_EQ(readWholeFile(dataRoot + "/vacio.json", nullptr, 0), QByteArray());
}

// Sizes are taken when the file is opened; what is added before it is read is read too, within
// the limit.
TEST_F(HostileFiles, AFileThatGrowsAfterItIsOpenedIsReadToItsEnd)
{
    const QString path = dataRoot + "/creciente.json";
    const struct {
        qsizetype size;
        qsizetype added;
        qint64 limit;
        bool read;
    } rows[] = {{10000, 0, -1, true},        {10000, 1, -1, true},     {10000, 200000, -1, true},
                {100, 5000, -1, true},       {10000, 1, 10000, false}, {10000, 5, 10005, true},
                {10000, 70000, 50000, false}};
    for (const auto& row : rows) {
        writeFile(path, QByteArray(row.size, 'x'));
        StorageError error;
        auto file = RegularFileForReading::open(path, &error);
        ASSERT_TRUE(file);
        QFile grow(path);
        ASSERT_TRUE(grow.open(QIODevice::Append));
        grow.write(QByteArray(row.added, 'y'));
        grow.close();
        const auto bytes = file->readAll(row.limit, &error);
        EXPECT_EQ(bytes.has_value(), row.read) << row.size << '+' << row.added;
        EXPECT_EQ(error.tooLarge, !row.read) << row.size << '+' << row.added;
        if (bytes) {
            EXPECT_EQ(bytes->size(), row.size + row.added);
            EXPECT_EQ(bytes->count('y'), row.added);
        }
    }
}

TEST_F(HostileFiles, UndecodableAnalysesAreReportedOnceByTheListing)
{
    writeFile(analysisPath("Basura.ay"), QByteArray("\x00\x01garbage\xff", 11));
    writeFile(analysisPath("Latin1.ay"),
              QByteArray("{\"media\":{\"videoFilename\":\"Cami\xf3n.mp4\"}}"));
    writeFile(analysisPath("Corta.ay"), "{\"media\":");
    store().saveAnalysis(makeAnalysis("Bueno.mp4"), std::nullopt);
    expectEachReportedOnce(
        [&] {
            const auto listed = store().listAnalysisFiles();
            ASSERT_EQ(listed.size(), 1);
            EXPECT_EQ(listed[0].videoFilename, "Bueno.mp4");
        },
        3);
    for (const auto& alert : alerts)
        EXPECT_EQ(englishTitle(alert), "Could not load the analysis");
}

TEST_F(HostileFiles, CopiesOfLongNamesFitTheFolder)
{
    // 240 bytes of name: the copy's marker and time would pass the 255 a name may have.
    const QString stem = QString(80, QChar(0x00F1)) + QString(80, u'a'); // ñ is two bytes
    const QString path = dataRoot + "/Botonera/" + stem + ".bt";
    writeFile(path, "{\"buttons\": [");
    ASSERT_TRUE(store().setAsideUnreadableFile(path, QStringLiteral("dañado")));
    QStringList copies;
    for (const QString& name : namesIn(dataRoot + "/Botonera"))
        if (name != lastPathComponent(path))
            copies << name;
    ASSERT_EQ(copies.size(), 1);
    EXPECT_LE(copies[0].toUtf8().size(), 255);
    EXPECT_TRUE(isUnreadableCopyName(copies[0])) << copies[0].toStdString();
    EXPECT_TRUE(copies[0].endsWith(".bt"));
    EXPECT_TRUE(copies[0].startsWith(QString(80, QChar(0x00F1))));
    EXPECT_EQ(readFile(dataRoot + "/Botonera/" + copies[0]), "{\"buttons\": [");
    // Once copied, the same bytes are not copied again.
    EXPECT_TRUE(store().setAsideUnreadableFile(path, QStringLiteral("dañado")));
    EXPECT_EQ(namesIn(dataRoot + "/Botonera").size(), 2);
}

TEST_F(HostileFiles, OnlyTheStoresOwnCopiesAreLeftOutOfListings)
{
    const struct {
        const char* name;
        bool isCopy;
    } rows[] = {
        {"clip.unreadable-2.ay", false},
        {"clip.unreadable-20240101.ay", false},
        {"clip.unreadable-20240101-101010x.ay", false},
        {"Final.unreadable-notes.ay", false},
        {"clip.unreadable-20240101-101010.ay", true},
        {"clip.unreadable-20240101-101010-2.ay", true},
        {"clip.unreadable-20240101-101010", true},
        {"a.b.unreadable-20991231-235959-17.ay", true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(isUnreadableCopyName(QString::fromUtf8(row.name)), row.isCopy) << row.name;

    // A video whose own name looks like the marker keeps its analysis listed after a restart.
    store().saveAnalysis(makeAnalysis("clip.unreadable-2.mp4"), std::nullopt);
    store().saveAnalysis(makeAnalysis("Final.unreadable-notes.mp4"), std::nullopt);
    writeFile(analysisPath("x.unreadable-20240101-101010.ay"), "{}");
    ProductionSnapshot standalone = makeProduction(std::nullopt);
    standalone.customName = QStringLiteral("Copa.unreadable-1.final"); // "Copa.unreadable-1.pr"
    ASSERT_TRUE(store().writeProduction(standalone, std::nullopt, standalone.customName));
    restartStore();
    QStringList videos;
    for (const auto& summary : store().listAnalysisFiles())
        videos << summary.videoFilename;
    videos.sort();
    EXPECT_EQ(videos, (QStringList{"Final.unreadable-notes.mp4", "clip.unreadable-2.mp4"}));
    EXPECT_EQ(store().loadAllAnalyses().size(), 2);
    EXPECT_EQ(store().allProductionNames(), QStringList{"Copa.unreadable-1.final"});
}

TEST_F(HostileFiles, TheAuthorMarkerIsFoundWhereverTheQuickWindowsReach)
{
    const QByteArray production = encodedProduction(makeProduction(std::nullopt));
    // The marker after `before` bytes of padding, in a file of about `size` bytes.
    const auto withMarker = [&](int before, int size) {
        QByteArray text = "{\"pad1\":\"" + QByteArray(before, 'x') +
                          "\",\"author\":\"Chalkvane\",\"pad2\":\"";
        const qsizetype rest = size - text.size() - production.size() - 2;
        text += QByteArray(std::max<qsizetype>(0, rest), 'y') + "\"," + production.mid(1);
        return text;
    };
    const struct {
        const char* name;
        int before;
        int size;
        bool found;
    } rows[] = {
        {"small file", 100, 5000, true},
        {"head of a file of 20 KB", 100, 20000, true},
        {"past the head of a file of 20 KB", 15000, 20000, true},
        {"past the head of a file of 32 KB", 30000, 32768, true},
        {"in the tail of a file of 40 KB", 39000, 40000, true},
        {"between the windows of a file of 60 KB", 20000, 60000, false},
    };
    for (const auto& row : rows) {
        const QString path = productionPath(QStringLiteral("Marca %1.pr").arg(row.before));
        writeFile(path, withMarker(row.before, row.size));
        const auto summary = store().readProductionSummary(path, false);
        ASSERT_TRUE(summary) << row.name;
        EXPECT_EQ(summary->isChalkvaneImport, row.found) << row.name;
        QFile::remove(path);
    }
}
