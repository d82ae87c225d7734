#include "SettingsFixture.h"

#include "export/ClipsExportSheetModel.h"
#include "model/JsonCoding.h"
#include "support/QtPrinting.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTest>

namespace {

QByteArray fullRecordJson()
{
    return R"({"defaultMode":"montage","defaultResolution":"hd","defaultBitrate":"media",)"
           R"("defaultMute":false,"defaultIncludeCategory":false,)"
           R"("defaultIncludeDescriptors":true,"defaultIncludeNotes":false,)"
           R"("defaultDestinationPath":"/tmp/out"})";
}

class ExportDefaults : public SettingsFixture {
protected:
    // What a store created over the folder reads from "export-preferences.json".
    ExportPreferences loadedBy(const QByteArray& bytes)
    {
        writeBytes(QDir(root).relativeFilePath(layoutsFile("export-preferences.json")), bytes);
        AppStateServices services;
        services.storage = &disk->storage;
        services.userDefaults = defaults.get();
        services.timings = {0, debounceMs, 0};
        AppState other(services);
        return other.exportPreferences();
    }
};

TEST_F(ExportDefaults, AFileDecodesWholeOrGivesTheDefaults)
{
    ExportPreferences expected;
    expected.defaultMode = ExportMode::montage;
    expected.defaultResolution = ExportResolution::hd;
    expected.defaultBitrate = ExportBitrate::media;
    expected.defaultMute = false;
    expected.defaultIncludeCategory = false;
    expected.defaultIncludeDescriptors = true;
    expected.defaultIncludeNotes = false;
    expected.defaultDestinationPath = QStringLiteral("/tmp/out");
    EXPECT_EQ(loadedBy(fullRecordJson()), expected);

    const ExportPreferences defaults;
    const Json whole = parseJsonDocument(fullRecordJson());
    for (const char* key : {"defaultMode", "defaultResolution", "defaultBitrate", "defaultMute",
                            "defaultIncludeCategory", "defaultIncludeDescriptors",
                            "defaultIncludeNotes"}) {
        Json missing = whole;
        missing.erase(key);
        EXPECT_EQ(loadedBy(dumpJsonDocument(missing)), defaults) << key;
    }
    for (const char* bitrate : {"\"Alta\"", "\"ultra\"", "3", "null"}) {
        QByteArray bytes = fullRecordJson();
        bytes.replace("\"media\"", bitrate);
        EXPECT_EQ(loadedBy(bytes), defaults) << bitrate;
    }
    EXPECT_EQ(loadedBy("{not json"), defaults);
    // Unknown keys are ignored; a null or missing path is no path.
    QByteArray extra = fullRecordJson();
    extra.replace("\"/tmp/out\"", "null");
    extra.insert(1, "\"future\":1,");
    expected.defaultDestinationPath.reset();
    EXPECT_EQ(loadedBy(extra), expected);
}

TEST_F(ExportDefaults, ANullPathWritesNoKey)
{
    ExportPreferences preferences;
    const Json json = preferences.toJson();
    EXPECT_FALSE(json.contains("defaultDestinationPath"));
    EXPECT_EQ(json.size(), 7u);
    preferences.defaultDestinationPath = QStringLiteral("/srv/exports");
    EXPECT_EQ(preferences.toJson()["defaultDestinationPath"].get<std::string>(), "/srv/exports");
}

TEST_F(ExportDefaults, ChangesInAQuietPeriodWriteOnceAndNoChangeWritesNothing)
{
    const QString file = layoutsFile("export-preferences.json");
    QTest::qWait(debounceMs * 3);
    EXPECT_FALSE(QFileInfo::exists(file)) << "a store that changes nothing writes nothing";
    ExportPreferences preferences = store->exportPreferences();
    QElapsedTimer clock;
    clock.start();
    for (ExportBitrate bitrate : {ExportBitrate::baja, ExportBitrate::media, ExportBitrate::alta}) {
        preferences.defaultBitrate = bitrate;
        store->setExportPreferences(preferences);
        QCoreApplication::processEvents();
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    ASSERT_LT(clock.elapsed(), debounceMs);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(file), 2000);
    const QDateTime written = QFileInfo(file).lastModified();
    EXPECT_EQ(ExportPreferences::fromJson(parseJsonDocument(readBytes(file))).defaultBitrate,
              ExportBitrate::alta);
    QTest::qWait(debounceMs * 3);
    EXPECT_EQ(QFileInfo(file).lastModified(), written);
}

TEST_F(ExportDefaults, APendingChangeIsWrittenAtQuit)
{
    ExportPreferences preferences = store->exportPreferences();
    preferences.defaultMute = false;
    store->setExportPreferences(preferences);
    OverlayStyleSettings style = store->overlayStyleSettings();
    style.textSize = 30;
    store->setOverlayStyleSettings(style);
    store->drainPendingSaves();
    EXPECT_FALSE(
        ExportPreferences::fromJson(parseJsonDocument(readBytes(layoutsFile("export-preferences.json"))))
            .defaultMute);
    EXPECT_EQ(OverlayStyleSettings::fromJson(
                  parseJsonDocument(readBytes(layoutsFile("overlay-style.json"))))
                  .textSize,
              30);
}

TEST_F(ExportDefaults, TheDestinationIsAnAbsoluteExistingFolderElseMovies)
{
    const QString folder = QDir(root).filePath("Exportes");
    QDir().mkpath(folder);
    const QString plainFile = writeBytes("fichero.txt", "x");
    QDir().mkpath(QDir(root).filePath("relativa"));
    const QString movies =
        QStandardPaths::standardLocations(QStandardPaths::MoviesLocation).value(0);
    ASSERT_FALSE(movies.isEmpty());
    struct Row {
        std::optional<QString> stored;
        QString expected;
    };
    const QString previous = QDir::currentPath();
    QDir::setCurrent(root);
    const Row rows[] = {
        {folder, folder},
        {QStringLiteral("  ") + folder + QStringLiteral("\n"), folder},
        {folder + QStringLiteral("/"), folder},
        {std::nullopt, movies},
        {QString(), movies},
        {QStringLiteral("   "), movies},
        {plainFile, movies},
        {QDir(root).filePath("borrada"), movies},
        // Relative to the working folder, where a folder of that name exists.
        {QStringLiteral("relativa"), movies},
    };
    for (const Row& row : rows) {
        ExportPreferences preferences;
        preferences.defaultDestinationPath = row.stored;
        EXPECT_EQ(resolvedExportDestinationFolder(preferences), row.expected)
            << row.stored.value_or("<none>").toStdString();
    }
    QDir::setCurrent(previous);
}

} // namespace
