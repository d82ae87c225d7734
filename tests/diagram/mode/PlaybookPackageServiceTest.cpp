#include "DiagramModeOperationsFixture.h"

#include "diagram/mode/PlaybookPackageService.h"
#include "model/DecodingError.h"
#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "storage/StorageFiles.h"
#include "support/FilePermissions.h"
#include "support/ScopedFileSizeLimit.h"

#include <QDir>
#include <QRegularExpression>

#include <functional>

using PlaybookPackageServiceTest = DiagramModeOperationsTest;

namespace {

QByteArray bytesOfFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString backupsFolderOf(PersistenceManager& store)
{
    return store.internalFolder(QStringLiteral("PlaybookImportBackups"));
}

} // namespace

TEST_F(PlaybookPackageServiceTest, LibraryBackupsAreNamedByTheirUtcMillisecondInTheirFolder)
{
    const QList<Play> plays = seedLibrary({makePlay("A")});
    const PlaybookPackage package = PlaybookPackageService::makePlaysPackage("A", plays);
    PlaybookPackageService service(*store);
    service.importPackage(package);
    service.importPackage(package);

    const QStringList names = namesIn(backupsFolderOf(*store));
    ASSERT_EQ(names.size(), 2);
    const QRegularExpression form(
        "^biblioteca-\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\d\\.\\d{3}Z( \\(2\\))?\\.qmplaybook$");
    for (const QString& name : names)
        EXPECT_TRUE(form.match(name).hasMatch()) << name.toStdString();
}

TEST_F(PlaybookPackageServiceTest, CopiesOfImportedPlaysAreMarkedAndKeepTheirContent)
{
    const QList<Play> plays = seedLibrary({makePlay("A"), makePlay("B")});
    Play imported = plays[1];
    imported.name = "Zona";
    imported.sortOrder = 7;
    imported.createdAt = Date{500.0};
    const PlaybookImportConflict conflict{imported.id, imported.name, imported, plays[1]};
    PlaybookPackageService service(*store);
    service.resolveConflict(conflict, PlaybookImportResolution::saveAsCopy);
    service.resolveConflict(conflict, PlaybookImportResolution::saveAsCopy);

    const PlaybookDocument library = libraryOnDisk();
    ASSERT_EQ(library.plays.size(), 4);
    EXPECT_EQ(library.plays[1], plays[1]);
    EXPECT_EQ(library.plays[2].name, "Zona (importada)");
    EXPECT_EQ(library.plays[3].name, "Zona (importada) 2");
    for (const Play& copy : library.plays.mid(2)) {
        EXPECT_NE(copy.id, imported.id);
        EXPECT_EQ(copy.steps, imported.steps);
        EXPECT_EQ(copy.sortOrder, 7);
        EXPECT_EQ(copy.createdAt, Date{500.0});
        EXPECT_GT(copy.updatedAt, imported.updatedAt);
    }
}

TEST_F(PlaybookPackageServiceTest, UsingTheImportedPlayBacksUpTheLibrarysVersionFirst)
{
    const QList<Play> plays = seedLibrary({makePlay("A"), makePlay("B")});
    Play imported = plays[0];
    imported.name = "A importada";
    Play seenByImport = plays[0];
    seenByImport.notes = QStringLiteral("lo que vio la importación");
    PlaybookPackageService service(*store);
    service.resolveConflict({imported.id, imported.name, imported, seenByImport},
                            PlaybookImportResolution::useImported);

    const QString folder = backupsFolderOf(*store);
    const QStringList names = namesIn(folder);
    ASSERT_EQ(names.size(), 1);
    const QRegularExpression form("^jugada-" + QRegularExpression::escape(uuidText(plays[0].id)) +
                                  "-\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\d\\.\\d{3}Z\\.json$");
    EXPECT_TRUE(form.match(names.first()).hasMatch()) << names.first().toStdString();
    EXPECT_EQ(Play::fromJson(parseJsonDocument(bytesOf(folder + "/" + names.first()))),
              seenByImport);
    const PlaybookDocument library = libraryOnDisk();
    ASSERT_EQ(library.plays.size(), 2);
    EXPECT_EQ(library.plays[0].name, "A importada");
    EXPECT_GE(library.plays[0].updatedAt, imported.updatedAt);

    // A play the library lost meanwhile is backed up, but not brought back.
    Play lost = makePlay("Perdida");
    service.resolveConflict({lost.id, lost.name, lost, lost},
                            PlaybookImportResolution::useImported);
    EXPECT_EQ(namesIn(folder).size(), 2);
    EXPECT_EQ(libraryOnDisk().plays.size(), 2);
}

TEST_F(PlaybookPackageServiceTest, UsingTheImportedPlayChangesNothingWhenItsBackupFails)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    const QList<Play> plays = seedLibrary({makePlay("A")});
    Play imported = plays[0];
    imported.name = "A importada";
    const QString folder = backupsFolderOf(*store);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QByteArray before = bytesOf(playbookPath(fields().libraryDocument->id));

    PlaybookPackageService service(*store);
    EXPECT_THROW(service.resolveConflict({imported.id, imported.name, imported, plays[0]},
                                         PlaybookImportResolution::useImported),
                 PlaybookPackageError);
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(bytesOf(playbookPath(fields().libraryDocument->id)), before);
    EXPECT_TRUE(namesIn(folder).isEmpty());
}

// The created playbook does not fit on the disk, the library does: the plays were added, the
// playbook was not, and the summary says both.
TEST_F(PlaybookPackageServiceTest, AnImportWhosePlaybookIsNotWrittenReportsItsAddedPlays)
{
    seedLibrary({makePlay("A")});
    const Play fresh = makePlay("Nueva");
    PlaybookDocument sent = PlaybookDocument::create("Ataque");
    PlaybookExportChapter chapter{QUuid::createUuid(), "Bloque 1", std::nullopt, {}, {}};
    for (int i = 0; i < 300; ++i)
        chapter.references.append({QUuid::createUuid(), fresh.id});
    sent.exportOutline.chapters.append(chapter);
    sent.plays.append(fresh);
    const auto package = PlaybookPackageService(*store).makePlaybookPackage(sent, sent);
    ASSERT_TRUE(package.has_value());
    const QString path = TestEnvironment::makeTempFolder("import") + "/ataque.pb";
    PlaybookPackageService::writePackage(*package, path);

    panels.answers = {path};
    {
        const ScopedFileSizeLimit fullDisk(16 * 1024);
        ASSERT_TRUE(fullDisk.isActive());
        ops->importPlaybookPackage();
    }
    ASSERT_TRUE(ops->importSession().has_value()) << fields().playbookAlertMessage.toStdString();
    EXPECT_EQ(ops->importSession()->summaryMessage,
              localizedAppString("diagram.import.una.jugada.importada") + " · " +
                  localizedAppFormat("diagram.import.playbook.no.creado.fmt", {"Ataque"}));
    EXPECT_FALSE(ops->importSession()->importedPlaybookId.has_value());
    ASSERT_TRUE(libraryOnDisk().play(fresh.id));
    EXPECT_TRUE(store->userPlaybookSummaries().isEmpty());
    EXPECT_FALSE(alerts.isEmpty());
}

TEST_F(PlaybookPackageServiceTest, BackupsTakenInOneMillisecondGetTheNextFreeName)
{
    const QList<Play> plays = seedLibrary({makePlay("A")});
    const QDateTime fixed =
        QDateTime::fromString("2025-03-01T18:45:12.250+01:00", Qt::ISODateWithMs);
    PlaybookPackageService service(*store, [fixed] { return fixed; });
    EXPECT_EQ(PlaybookPackageService::backupStamp(fixed), "2025-03-01T17-45-12.250Z");

    const QString folder = backupsFolderOf(*store);
    EXPECT_EQ(service.backupLibrary(), folder + "/biblioteca-2025-03-01T17-45-12.250Z.qmplaybook");
    EXPECT_EQ(service.backupLibrary(),
              folder + "/biblioteca-2025-03-01T17-45-12.250Z (2).qmplaybook");
    // Whatever lies at the next name, a folder included, is passed over and kept.
    ASSERT_TRUE(QDir().mkpath(folder + "/biblioteca-2025-03-01T17-45-12.250Z (3).qmplaybook"));
    EXPECT_EQ(service.backupLibrary(),
              folder + "/biblioteca-2025-03-01T17-45-12.250Z (4).qmplaybook");
    const QString id = uuidText(plays[0].id);
    EXPECT_EQ(service.backupPlay(plays[0]),
              folder + "/jugada-" + id + "-2025-03-01T17-45-12.250Z.json");
    EXPECT_EQ(service.backupPlay(plays[0]),
              folder + "/jugada-" + id + "-2025-03-01T17-45-12.250Z (2).json");

    // The library backup is the store's library, stamped at the moment of writing.
    const PlaybookDocument backup = PlaybookDocument::decodeFile(
        bytesOf(folder + "/biblioteca-2025-03-01T17-45-12.250Z.qmplaybook"));
    EXPECT_EQ(backup.id, fields().libraryDocument->id);
    EXPECT_EQ(backup.plays, libraryOnDisk().plays);
    EXPECT_EQ(backup.updatedAt, *Date::fromIso8601("2025-03-01T17:45:12Z"));
}

// The library backup holds the very bytes the library stamped at that moment encodes to,
// whether the store wrote the file, read it, or finds it in another form behind its back.
TEST_F(PlaybookPackageServiceTest, TheLibraryBackupIsTheLibraryEncodedAtTheMomentOfWriting)
{
    const QList<Play> plays = seedLibrary({makePlay("A"), makePlay("B \"zona\"\nñ")});
    const QDateTime fixed = QDateTime::fromString("2025-03-01T17:45:12.250Z", Qt::ISODateWithMs);
    PlaybookPackageService service(*store, [fixed] { return fixed; });
    const QString libraryFile = playbookPath(host->fields().libraryDocument->id);
    const auto rewriteLibrary = [&](bool compact) {
        PlaybookDocument changed = libraryOnDisk();
        changed.plays[0].name += QStringLiteral(" cambiada");
        changed.updatedAt = Date{1234.0};
        const QByteArray bytes =
            compact ? QByteArray::fromStdString(changed.toJson().dump()) : changed.encodeFile();
        ASSERT_TRUE(writeFileAtomically(libraryFile, bytes));
    };
    struct Case {
        const char* name;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"written by the store", [] {}},
        {"written elsewhere in the store's form", [&] { rewriteLibrary(false); }},
        {"written elsewhere compact", [&] { rewriteLibrary(true); }},
    };
    for (const Case& c : cases) {
        c.before();
        PlaybookDocument expected = libraryOnDisk();
        expected.updatedAt = Date::fromDateTime(fixed);
        const QString backup = service.backupLibrary();
        EXPECT_EQ(bytesOfFile(backup), expected.encodeFile()) << c.name;
    }
}

// Nothing changes when the backup cannot be made, and the alert says where and why.
TEST_F(PlaybookPackageServiceTest, AnImportWhoseBackupFailsChangesNothing)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    seedLibrary({makePlay("A")});
    PlaybookDocument sent = PlaybookDocument::create("Ataque");
    sent.plays.append(makePlay("Nueva"));
    sent.exportOutline.chapters.append({QUuid::createUuid(),
                                        "Bloque 1",
                                        std::nullopt,
                                        {{QUuid::createUuid(), sent.plays[0].id}},
                                        {}});
    const QString path = TestEnvironment::makeTempFolder("import") + "/ataque.pb";
    PlaybookPackageService::writePackage(
        *PlaybookPackageService(*store).makePlaybookPackage(sent, sent), path);
    const QString internal = store->internalStorageRootURL();
    ASSERT_TRUE(QDir().mkpath(internal));
    const QByteArray before = bytesOf(playbookPath(fields().libraryDocument->id));

    const QFileDevice::Permissions writable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    struct Row {
        const char* what;
        QString lockedFolder;
    };
    const Row rows[] = {
        {"no folder can be made", internal},
        {"the folder takes no file", backupsFolderOf(*store)},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(QDir().mkpath(row.lockedFolder));
        ASSERT_TRUE(QFile::setPermissions(row.lockedFolder,
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        panels.answers = {path};
        ops->importPlaybookPackage();
        QFile::setPermissions(row.lockedFolder, writable);

        EXPECT_FALSE(ops->importSession().has_value()) << row.what;
        EXPECT_EQ(fields().playbookAlertTitle, "diagram.no.se.pudo.importar") << row.what;
        EXPECT_TRUE(fields().playbookAlertMessage.contains(backupsFolderOf(*store))) << row.what;
        // Why, in the interface's language rather than in the system's English.
        EXPECT_TRUE(fields().playbookAlertMessage.endsWith(QStringLiteral(": no hay permiso")))
            << row.what << " " << fields().playbookAlertMessage.toStdString();
        EXPECT_EQ(bytesOf(playbookPath(fields().libraryDocument->id)), before) << row.what;
        EXPECT_TRUE(store->userPlaybookSummaries().isEmpty()) << row.what;
        EXPECT_TRUE(namesIn(backupsFolderOf(*store)).isEmpty()) << row.what;
        QDir(backupsFolderOf(*store)).removeRecursively();
    }
}

// A library that cannot be written leaves the file as it was and counts nothing as imported.
TEST_F(PlaybookPackageServiceTest, AnImportWhoseLibraryIsNotWrittenFailsWithoutCounting)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    const QList<Play> plays = seedLibrary({makePlay("A")});
    const PlaybookPackage package =
        PlaybookPackageService::makePlaysPackage("2 jugadas", {plays[0], makePlay("Nueva")});
    const QByteArray before = bytesOf(playbookPath(fields().libraryDocument->id));
    ASSERT_TRUE(QFile::setPermissions(store->playbookFolder(),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    std::optional<PlaybookImportOutcome> outcome;
    try {
        outcome = PlaybookPackageService(*store).importPackage(package);
    } catch (const PlaybookPackageError& error) {
        EXPECT_EQ(error.kind(), PlaybookPackageError::Kind::persistenceFailed);
        EXPECT_EQ(error.localizedDescription(),
                  localizedAppFormat("diagram.error.pb.guardar.fmt", {"Biblioteca"}));
    }
    QFile::setPermissions(store->playbookFolder(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(outcome.has_value());
    EXPECT_EQ(bytesOf(playbookPath(fields().libraryDocument->id)), before);
    EXPECT_FALSE(alerts.isEmpty());
}

TEST_F(PlaybookPackageServiceTest, SixPlaysGiveThreeAddedOneUnchangedAndTwoConflicts)
{
    const QList<Play> plays = seedLibrary({makePlay("A"), makePlay("B"), makePlay("C")});
    Play renamed = plays[1];
    renamed.name = "B nueva";
    Play touched = plays[2];
    touched.updatedAt = Date{2000.0};
    const QList<Play> sent = {makePlay("D"), plays[0], renamed,
                              makePlay("E"), touched,  makePlay("F")};
    PlaybookPackage package = PlaybookPackageService::makePlaysPackage("6 jugadas", sent);
    // A repeated entry counts nowhere.
    package.plays.append(sent[0]);
    package.plays.append(plays[0]);

    const PlaybookImportOutcome outcome = PlaybookPackageService(*store).importPackage(package);
    EXPECT_EQ(outcome.addedPlayCount, 3);
    EXPECT_EQ(outcome.unchangedPlayCount, 1);
    ASSERT_EQ(outcome.conflicts.size(), 2);
    EXPECT_EQ(outcome.conflicts[0],
              (PlaybookImportConflict{renamed.id, "B nueva", renamed, plays[1]}));
    EXPECT_EQ(outcome.conflicts[1].localPlay, plays[2]);
    EXPECT_EQ(outcome.summaryMessage(),
              localizedAppFormat("diagram.import.n.jugadas.importadas.fmt", {3}) + " · " +
                  localizedAppString("diagram.import.una.ya.en.biblioteca") + " · " +
                  localizedAppFormat("diagram.import.n.omitidas.conflicto.fmt", {2}));
    const PlaybookDocument library = libraryOnDisk();
    ASSERT_EQ(library.plays.size(), 6);
    EXPECT_EQ(library.plays[1], plays[1]);
    EXPECT_EQ(library.plays[3], sent[0]);
    EXPECT_EQ(library.plays[5], sent[5]);
}

TEST_F(PlaybookPackageServiceTest, CreatedPlaybooksTakeAFreeNameOutsideTheLibrarys)
{
    const QList<Play> plays = seedLibrary({makePlay("A")});
    makeUserPlaybook("Playbook importado");
    makeUserPlaybook("Ataque");
    const QString longName(300, QChar(u'z'));
    const std::pair<QString, QString> rows[] = {
        {"   ", "Playbook importado (2)"},
        {"\n Ataque \t", "Ataque (2)"},
        {"Ataque", "Ataque (3)"},
        {"Biblioteca", "Biblioteca (2)"},
        {longName, longName},
        {longName, longName + " (2)"},
    };
    for (const auto& [sentName, expected] : rows) {
        PlaybookDocument sent = PlaybookDocument::create(sentName);
        sent.exportOutline.chapters.append({QUuid::createUuid(),
                                            "Bloque 1",
                                            std::nullopt,
                                            {{QUuid::createUuid(), plays[0].id}},
                                            {}});
        const auto package =
            PlaybookPackageService(*store).makePlaybookPackage(sent, libraryOnDisk());
        ASSERT_TRUE(package.has_value());
        const PlaybookImportOutcome outcome =
            PlaybookPackageService(*store).importPackage(*package);
        EXPECT_EQ(outcome.importedPlaybookName, expected);
        ASSERT_TRUE(outcome.importedPlaybookId.has_value());
        const auto created = store->loadPlaybookDocument(*outcome.importedPlaybookId);
        ASSERT_TRUE(created.has_value());
        EXPECT_EQ(created->name, expected);
        EXPECT_EQ(created->exportOutline, sent.exportOutline);
    }
    EXPECT_EQ(store->defaultPlaybookLibrary().id, fields().libraryDocument->id);
}

TEST_F(PlaybookPackageServiceTest, PackagesOverTheLimitAreRefusedBeforeTheyAreRead)
{
    const QString path = TestEnvironment::makeTempFolder("import") + "/grande.pb";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sparse: the size without the blocks.
        ASSERT_TRUE(file.resize(PlaybookPackageService::maximumPackageBytes + 1));
    }
    try {
        PlaybookPackageService::readPackage(path);
        ADD_FAILURE() << "read";
    } catch (const PlaybookPackageError& error) {
        EXPECT_EQ(error.kind(), PlaybookPackageError::Kind::invalidFile);
    }
}

// One's own playbook shared and imported again at once: every play is the library's, a
// playbook is made beside the original, and every import leaves its own backup.
TEST_F(PlaybookPackageServiceTest, OnesOwnPackageImportedAtOnceChangesNoPlay)
{
    host->appear();
    ops->createLibraryPlay("Cuernos", "", "", "");
    ops->createLibraryPlay("Zona", "", "", "");
    const PlaybookDocument library = libraryOnDisk();
    ASSERT_EQ(library.plays.size(), 2);
    const PlaybookDocument own =
        makeUserPlaybook("Ataque", {library.plays[1].id, library.plays[0].id});
    ops->openOrganizePlaybook(own.id);
    const QString path = TestEnvironment::makeTempFolder("share") + "/ataque.pb";
    panels.answers = {path};
    ops->sharePlaybook();
    ASSERT_EQ(fields().playbookAlertTitle, "diagram.listo.para.compartir");

    for (const QString& expected : {QString("Ataque (2)"), QString("Ataque (3)")}) {
        panels.answers = {path};
        ops->importPlaybookPackage();
        ASSERT_TRUE(ops->importSession().has_value())
            << fields().playbookAlertMessage.toStdString();
        PlaybookImportOutcome outcome;
        outcome.unchangedPlayCount = 2;
        outcome.importedPlaybookName = expected;
        EXPECT_EQ(ops->importSession()->summaryMessage, outcome.summaryMessage());
        EXPECT_TRUE(ops->importSession()->conflicts.isEmpty());
        ops->handleImportFinished(ops->importSession()->importedPlaybookId);
        ASSERT_TRUE(fields().organizePlaybook.has_value());
        EXPECT_EQ(fields().organizePlaybook->name, expected);
    }
    EXPECT_EQ(libraryOnDisk().plays, library.plays);
    EXPECT_EQ(namesIn(backupsFolderOf(*store)).size(), 2);
}

// On a temporary data root, the whole road of a package: made, read back, imported, settled.
TEST_F(PlaybookPackageServiceTest, APlaybookPackageTravelsAndComesBack)
{
    const QList<Play> plays = seedLibrary({makePlay("Cuernos")});
    const PlaybookDocument ataque = makeUserPlaybook("Ataque", {plays[0].id, plays[0].id});
    PlaybookPackageService service(*store);
    const auto package = service.makePlaybookPackage(ataque, libraryOnDisk());
    ASSERT_TRUE(package.has_value());
    ASSERT_EQ(package->plays.size(), 1);
    const QString path = TestEnvironment::makeTempFolder("bar") + "/ataque.pb";
    PlaybookPackageService::writePackage(*package, path);
    PlaybookPackage expected = *package;
    expected.manifest.exportedAt = *Date::fromIso8601(package->manifest.exportedAt.iso8601());
    EXPECT_EQ(PlaybookPackageService::readPackage(path), expected);

    const PlaybookImportOutcome outcome =
        service.importPackage(PlaybookPackageService::readPackage(path));
    EXPECT_EQ(outcome.addedPlayCount, 0);
    EXPECT_EQ(outcome.unchangedPlayCount, 1);
    EXPECT_EQ(outcome.importedPlaybookName, "Ataque (2)");
    QStringList backups = namesIn(backupsFolderOf(*store));
    ASSERT_EQ(backups.size(), 1);
    EXPECT_TRUE(backups.first().startsWith("biblioteca-"));

    Play changed = plays[0];
    changed.name = "Cuernos cambiada";
    service.resolveConflict({changed.id, changed.name, changed, plays[0]},
                            PlaybookImportResolution::useImported);
    backups = namesIn(backupsFolderOf(*store)).filter(QRegularExpression("^jugada-"));
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(
        Play::fromJson(parseJsonDocument(bytesOf(backupsFolderOf(*store) + "/" + backups[0]))),
        plays[0]);
    EXPECT_EQ(libraryOnDisk().plays[0].name, "Cuernos cambiada");
}

// A snapshot has no defaults: every key but the notes must be there.
TEST(PlaybookPackageSnapshot, AnIncompleteSnapshotFailsThePackage)
{
    PlaybookDocument sent = PlaybookDocument::create("Ataque");
    sent.notes = QStringLiteral("notas");
    const Json whole = PlaybookPackageOrganizeSnapshot::fromPlaybook(sent).toJson();
    EXPECT_EQ(PlaybookPackageOrganizeSnapshot::fromJson(whole),
              PlaybookPackageOrganizeSnapshot::fromPlaybook(sent));
    for (const auto& [key, value] : whole.items()) {
        Json lacking = whole;
        lacking.erase(key);
        bool decoded = true;
        try {
            PlaybookPackageOrganizeSnapshot::fromJson(lacking);
        } catch (const DecodingError&) {
            decoded = false;
        }
        EXPECT_EQ(decoded, key == "notes") << key;
    }
}

TEST(PlaybookPackageFormat, FilesAreReadByTheFormatsRules)
{
    const QString folder = TestEnvironment::makeTempFolder("format");
    Play play;
    play.id = QUuid::createUuid();
    play.name = "Cuernos";
    play.steps = {PlayStep::makeEmpty()};
    PlaybookPackage package =
        PlaybookPackageService::makePlaysPackage("Cuernos", {play}, Date{1000.0});
    const Json plain = package.toJson();

    // Written with sorted keys and no snapshot key for plays.
    const QString written = folder + "/cuernos.pb";
    PlaybookPackageService::writePackage(package, written);
    const QByteArray bytes = bytesOfFile(written);
    EXPECT_FALSE(bytes.contains("organizeSnapshot"));
    EXPECT_LT(bytes.indexOf("\"formatVersion\""), bytes.indexOf("\"manifest\""));
    EXPECT_LT(bytes.indexOf("\"exportedAt\""), bytes.indexOf("\"kind\""));

    using Edit = std::function<void(Json&)>;
    struct Row {
        const char* what;
        const char* fileName;
        Edit edit;
        std::optional<PlaybookPackageError::Kind> failure;
    };
    const Row rows[] = {
        {"as written", "a.pb", [](Json&) {}, std::nullopt},
        {"capital extension", "b.PB", [](Json&) {}, std::nullopt},
        {"another extension", "c.json", [](Json&) {}, PlaybookPackageError::Kind::invalidFile},
        {"no extension", "pb", [](Json&) {}, PlaybookPackageError::Kind::invalidFile},
        {"version 0", "d.pb", [](Json& j) { j["formatVersion"] = 0; }, std::nullopt},
        {"version 2 without plays", "e.pb",
         [](Json& j) {
             j["formatVersion"] = 2;
             j["plays"] = Json::array();
         },
         PlaybookPackageError::Kind::unsupportedVersion},
        {"no plays", "f.pb", [](Json& j) { j["plays"] = Json::array(); },
         PlaybookPackageError::Kind::emptyPackage},
        {"playbook without snapshot", "g.pb", [](Json& j) { j["manifest"]["kind"] = "playbook"; },
         std::nullopt},
        {"count that differs", "h.pb", [](Json& j) { j["manifest"]["playCount"] = 9; },
         std::nullopt},
        {"unknown keys", "i.pb", [](Json& j) { j["extra"] = "x"; }, std::nullopt},
        {"kind in capitals", "j.pb", [](Json& j) { j["manifest"]["kind"] = "Plays"; },
         PlaybookPackageError::Kind::invalidFile},
        {"play date with a fraction", "k.pb",
         [](Json& j) { j["plays"][0]["updatedAt"] = "2001-01-01T00:16:40.5Z"; },
         PlaybookPackageError::Kind::invalidFile},
        {"not JSON", "l.pb", [](Json& j) { j = "no"; }, PlaybookPackageError::Kind::invalidFile},
    };
    for (const Row& row : rows) {
        Json json = plain;
        row.edit(json);
        const QString path = folder + "/" + row.fileName;
        ASSERT_TRUE(writeFileAtomically(path, dumpJsonDocument(json)));
        std::optional<PlaybookPackageError::Kind> failure;
        try {
            EXPECT_EQ(PlaybookPackageService::readPackage(path).plays.first(), play) << row.what;
        } catch (const PlaybookPackageError& error) {
            failure = error.kind();
            if (error.kind() == PlaybookPackageError::Kind::unsupportedVersion) {
                EXPECT_EQ(error.localizedDescription(),
                          localizedAppFormat("diagram.error.pb.version.fmt", {2}));
            }
        }
        EXPECT_EQ(failure, row.failure) << row.what;
    }
}

// A share whose destination cannot be written keeps the file that was there.
TEST_F(PlaybookPackageServiceTest, AShareThatCannotBeWrittenKeepsTheOldFile)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    const QList<Play> plays = seedLibrary({makePlay("A")});
    const QString folder = TestEnvironment::makeTempFolder("share");
    const QString path = folder + "/a.pb";
    ASSERT_TRUE(writeFileAtomically(path, "antes"));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    panels.answers = {path};
    ops->shareLibraryEntries({entryOf(plays[0])});
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(fields().playbookAlertTitle, "diagram.no.se.pudo.guardar");
    EXPECT_FALSE(fields().playbookAlertMessage.isEmpty());
    EXPECT_EQ(bytesOf(path), "antes");
    EXPECT_EQ(namesIn(folder), QStringList{"a.pb"});
}

// An outline that names plays the package lacks is kept whole; the plays it has are imported.
TEST_F(PlaybookPackageServiceTest, ReferencesToPlaysThePackageLacksAreKept)
{
    seedLibrary({makePlay("A")});
    const Play fresh = makePlay("Nueva");
    const QUuid missing = QUuid::createUuid();
    PlaybookDocument sent = PlaybookDocument::create("Ataque");
    sent.plays = {fresh};
    sent.exportOutline.chapters.append(
        {QUuid::createUuid(),
         "Bloque 1",
         std::nullopt,
         {{QUuid::createUuid(), missing}},
         {{QUuid::createUuid(), "Sección 1", {{QUuid::createUuid(), fresh.id}}}}});
    const auto package = PlaybookPackageService(*store).makePlaybookPackage(sent, sent);
    ASSERT_TRUE(package.has_value());
    EXPECT_EQ(PlaybookPackageService::referencedPlayIds(sent), (QList<QUuid>{missing, fresh.id}));
    EXPECT_EQ(package->plays, QList<Play>{fresh});

    const PlaybookImportOutcome outcome = PlaybookPackageService(*store).importPackage(*package);
    EXPECT_EQ(outcome.addedPlayCount, 1);
    ASSERT_TRUE(outcome.importedPlaybookId.has_value());
    EXPECT_EQ(store->loadPlaybookDocument(*outcome.importedPlaybookId)->exportOutline,
              sent.exportOutline);
    EXPECT_FALSE(libraryOnDisk().play(missing));
}
