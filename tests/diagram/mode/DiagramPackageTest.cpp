#include "DiagramModeOperationsFixture.h"

#include "diagram/mode/PlaybookPackageService.h"
#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "storage/StorageFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

using DiagramPackageTest = DiagramModeOperationsTest;

TEST(DiagramPackageFileNames, TitlesAreCleanedIntoPackageNames)
{
    const std::pair<QString, QString> rows[] = {
        {"Ataque: 2/3", "Ataque_ 2_3.pb"},
        {"   ", "untitled.pb"},
        {"", "untitled.pb"},
        {"Sistema v1.5", "Sistema v1.pb"},
        {QString::fromUtf8("Zona \u2013 press"), "Zona _ press.pb"},
        {"a?b%c*d|e\"f<g>h\\i", "a_b_c_d_e_f_g_h_i.pb"},
        {"A    B", "A  B.pb"},
        {"A   B", "A  B.pb"},
        {"  Rival  ", "Rival.pb"},
    };
    for (const auto& [title, expected] : rows)
        EXPECT_EQ(DiagramModeOperations::proposedPackageFileName(title), expected)
            << title.toStdString();
}

TEST_F(DiagramPackageTest, ForeignOrDamagedFilesAreRefusedWithAMessageAndNothingWritten)
{
    seedLibrary({makePlay("A")});
    const QString folder = TestEnvironment::makeTempFolder("import");
    const auto write = [&folder](const QString& name, const QByteArray& bytes) {
        const QString path = folder + "/" + name;
        EXPECT_TRUE(writeFileAtomically(path, bytes));
        return path;
    };
    PlaybookPackage later = PlaybookPackageService::makePlaysPackage("x", {makePlay("B")});
    later.formatVersion = 2;
    PlaybookPackage empty = PlaybookPackageService::makePlaysPackage("x", {});

    const std::pair<QString, QString> rows[] = {
        {write("notas.json", dumpJsonDocument(later.toJson())),
         localizedAppString("diagram.error.pb.invalido")},
        {write("roto.pb", "{\"formatVersion\": 1, \"manif"),
         localizedAppString("diagram.error.pb.invalido")},
        {write("ajeno.pb", "{\"name\": \"otra cosa\"}"),
         localizedAppString("diagram.error.pb.invalido")},
        {write("futuro.PB", dumpJsonDocument(later.toJson())),
         localizedAppFormat("diagram.error.pb.version.fmt", {2})},
        {write("vacio.pb", dumpJsonDocument(empty.toJson())),
         localizedAppString("diagram.error.pb.vacio")},
        {folder + "/falta.pb", QString()},
    };
    const PlaybookDocument libraryBefore = libraryOnDisk();
    for (const auto& [path, message] : rows) {
        panels.answers = {path};
        ops->importPlaybookPackage();
        EXPECT_EQ(fields().playbookAlertTitle, "diagram.no.se.pudo.importar") << path.toStdString();
        if (!message.isEmpty()) {
            EXPECT_EQ(fields().playbookAlertMessage, message) << path.toStdString();
        }
        EXPECT_FALSE(fields().playbookAlertMessage.isEmpty());
        EXPECT_FALSE(ops->importSession().has_value());
    }
    EXPECT_EQ(libraryOnDisk(), libraryBefore);
    EXPECT_TRUE(store->userPlaybookSummaries().isEmpty());
    EXPECT_TRUE(QDir(PlaybookPackageService(*store).backupsFolder())
                    .entryList(QDir::Files)
                    .isEmpty());

    // A cancelled panel changes nothing and says nothing.
    host->mutate([](DiagramModeFields& f) { f.showingPlaybookAlert = false; });
    ops->importPlaybookPackage();
    EXPECT_FALSE(fields().showingPlaybookAlert);
}

TEST_F(DiagramPackageTest, PlaysImportCountsAddedUnchangedAndConflicts)
{
    const QList<Play> plays = seedLibrary({makePlay("A"), makePlay("B")});
    Play changed = plays[1];
    changed.name = "B cambiada";
    const Play fresh = makePlay("C");
    const QString path = TestEnvironment::makeTempFolder("import") + "/jugadas.pb";
    PlaybookPackageService::writePackage(
        PlaybookPackageService::makePlaysPackage("3 jugadas", {plays[0], changed, fresh, fresh}),
        path);

    panels.answers = {path};
    ops->importPlaybookPackage();

    ASSERT_TRUE(ops->importSession().has_value());
    const PlaybookImportSession session = *ops->importSession();
    EXPECT_EQ(session.conflicts.size(), 1);
    EXPECT_EQ(session.conflicts.first().localPlay.name, "B");
    EXPECT_FALSE(session.importedPlaybookId.has_value());
    PlaybookImportOutcome expected;
    expected.addedPlayCount = 1;
    expected.unchangedPlayCount = 1;
    expected.conflicts = session.conflicts;
    EXPECT_EQ(session.summaryMessage, expected.summaryMessage());
    EXPECT_EQ(libraryOnDisk().plays.size(), 3);
    EXPECT_EQ(fields().libraryEntries.size(), 3);
    EXPECT_EQ(fields().drawDocument, fields().libraryDocument);
    EXPECT_EQ(QDir(PlaybookPackageService(*store).backupsFolder()).entryList(QDir::Files).size(), 1);

    PlaybookPackageService(*store).resolveConflict(
        session.conflicts.first(), PlaybookImportResolution::saveAsCopy);
    ops->handleImportLibraryChanged();
    EXPECT_EQ(fields().libraryEntries.size(), 4);
    EXPECT_EQ(libraryOnDisk().plays.last().name, "B cambiada (importada)");

    ops->handleImportFinished(std::nullopt);
    EXPECT_FALSE(ops->importSession().has_value());
    EXPECT_EQ(fields().workspaceMode, DiagramWorkspaceMode::draw);
}

TEST_F(DiagramPackageTest, PlaybookPackageRoundTripOpensTheCreatedPlaybookOnFinish)
{
    const QList<Play> plays = seedLibrary({makePlay("A"), makePlay("B")});
    const PlaybookDocument shared =
        makeUserPlaybook("Biblioteca", {plays[1].id, plays[0].id, plays[1].id},
                         PlaybookCategory::opponent);
    const QString folder = TestEnvironment::makeTempFolder("share");
    ops->openOrganizePlaybook(shared.id);
    ASSERT_TRUE(fields().organizePlaybook.has_value());

    panels.answers = {folder + "/rival.pb"};
    ops->sharePlaybook();
    EXPECT_EQ(fields().playbookAlertTitle, "diagram.listo.para.compartir");
    const PlaybookPackage package = PlaybookPackageService::readPackage(folder + "/rival.pb");
    EXPECT_EQ(package.manifest.kind, PlaybookPackageKind::playbook);
    EXPECT_EQ(package.manifest.playCount, 2);
    EXPECT_EQ(package.plays.first().id, plays[1].id);
    ASSERT_TRUE(package.organizeSnapshot.has_value());
    EXPECT_EQ(package.organizeSnapshot->exportOutline, shared.exportOutline);

    // Imported into this library again, from draw mode.
    host->mutate([](DiagramModeFields& f) {
        f.organizePlaybook.reset();
        f.workspaceMode = DiagramWorkspaceMode::draw;
    });
    panels.answers = {folder + "/rival.pb"};
    ops->importPlaybookPackage();
    ASSERT_TRUE(ops->importSession().has_value());
    const auto createdId = ops->importSession()->importedPlaybookId;
    ASSERT_TRUE(createdId.has_value());
    EXPECT_EQ(fields().workspaceMode, DiagramWorkspaceMode::draw);

    ops->handleImportFinished(createdId);
    EXPECT_EQ(fields().workspaceMode, DiagramWorkspaceMode::organize);
    ASSERT_TRUE(fields().organizePlaybook.has_value());
    EXPECT_EQ(fields().organizePlaybook->id, *createdId);
    // The library's name stays reserved: a free name beside the shared playbook's.
    EXPECT_NE(fields().organizePlaybook->name, shared.name);
    EXPECT_TRUE(fields().organizePlaybook->name.startsWith("Biblioteca ("));
    EXPECT_EQ(fields().organizePlaybook->category, PlaybookCategory::opponent);
    EXPECT_TRUE(fields().organizePlaybook->plays.isEmpty());
    bool listed = false;
    for (const PlaybookSummary& summary : fields().organizePlaybookSummaries)
        listed = listed || summary.id == *createdId;
    EXPECT_TRUE(listed);
}

// Whatever name the save panel gives back, the package is written as a ".pb" file, so that
// importing it again works; a name that already ends so is kept.
TEST_F(DiagramPackageTest, ASharedPackageIsWrittenWithItsExtension)
{
    const QList<Play> plays = seedLibrary({makePlay("A")});
    const PlaybookDocument shared = makeUserPlaybook("Rival", {plays[0].id});
    ops->openOrganizePlaybook(shared.id);
    const QString folder = TestEnvironment::makeTempFolder("share-names");
    struct Case {
        const char* typed;
        const char* written;
    };
    const Case cases[] = {{"x.json", "x.json.pb"},
                          {"sin extension", "sin extension.pb"},
                          {"punto.", "punto.pb"},
                          {"MAYUS.PB", "MAYUS.PB"},
                          {"rival.pb", "rival.pb"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString written = folder + "/" + c.written;
        panels.answers = {folder + "/" + c.typed};
        ops->sharePlaybook();
        EXPECT_EQ(fields().playbookAlertTitle, "diagram.listo.para.compartir");
        EXPECT_EQ(fields().playbookAlertMessage, "Archivo guardado en " + written + ".");
        ASSERT_TRUE(QFile::exists(written));
        if (QString(c.typed) != c.written) {
            EXPECT_FALSE(QFile::exists(folder + "/" + c.typed));
        }
    }
    EXPECT_EQ(panels.saveRequests.last().defaultSuffix, "pb");

    panels.answers = {folder + "/x.json.pb"};
    ops->importPlaybookPackage();
    EXPECT_TRUE(ops->importSession().has_value());
    EXPECT_NE(fields().playbookAlertTitle, "diagram.no.se.pudo.importar");
}

// The desktop's save dialog gives a typed "x.json" its ".pb" before it answers.
TEST(DiagramFileDialogPanels, TheSaveDialogAddsThePackageExtension)
{
    const QString folder = TestEnvironment::makeTempFolder("dialog-names");
    DiagramFileDialogPanels panels;
    DiagramPackagePanels::Request request;
    request.nameFilter = QStringLiteral("Playbook (*.pb)");
    request.defaultSuffix = QStringLiteral("pb");
    request.proposedFileName = folder + QStringLiteral("/x.json");
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(panels.chooseFileToSave(request), folder + QStringLiteral("/x.json.pb"));
}

TEST_F(DiagramPackageTest, SharingAPlaybookWithoutPlaysOrToAMissingFolder)
{
    seedLibrary({makePlay("A")});
    const PlaybookDocument empty = makeUserPlaybook("Vacío", {QUuid::createUuid()});
    ops->openOrganizePlaybook(empty.id);
    ops->sharePlaybook();
    EXPECT_EQ(fields().playbookAlertTitle, "diagram.nada.que.compartir");
    EXPECT_EQ(fields().playbookAlertMessage,
              "diagram.anade.jugadas.al.playbook.antes.de.compartirlo");
    EXPECT_TRUE(panels.saveRequests.isEmpty());

    const PlaybookDocument full = makeUserPlaybook("Lleno", {fields().libraryEntries[0].playId});
    ops->openOrganizePlaybook(full.id);
    const QString missing = TestEnvironment::makeTempFolder("share") + "/no/existe/lleno.pb";
    panels.answers = {missing};
    ops->sharePlaybook();
    EXPECT_EQ(panels.saveRequests.last().proposedFileName, "Lleno.pb");
    EXPECT_EQ(fields().playbookAlertTitle, "diagram.no.se.pudo.guardar");
    EXPECT_FALSE(fields().playbookAlertMessage.isEmpty());
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(DiagramPackageManifest, AFractionOfASecondInTheExportDateFailsThePackage)
{
    const std::pair<const char*, bool> rows[] = {
        {"2025-03-01T17:45:12Z", true},
        {"2025-03-01T18:45:12+01:00", true},
        {"2025-03-01T17:45:12.250Z", false},
        {"2025-03-01T17:45:12.0Z", false},
    };
    for (const auto& [date, reads] : rows) {
        Json manifest = Json::object();
        manifest["kind"] = "plays";
        manifest["title"] = "Ataque";
        manifest["exportedAt"] = date;
        manifest["playCount"] = 2;
        bool decoded = true;
        try {
            EXPECT_EQ(PlaybookPackageManifest::fromJson(manifest).exportedAt,
                      *Date::fromIso8601("2025-03-01T17:45:12Z"))
                << date;
        } catch (const DecodingError&) {
            decoded = false;
        }
        EXPECT_EQ(decoded, reads) << date;
    }
}
