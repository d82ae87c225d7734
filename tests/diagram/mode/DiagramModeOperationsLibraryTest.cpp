#include "DiagramModeOperationsFixture.h"

#include "diagram/mode/DiagramModeController.h"
#include "diagram/mode/PlaybookPackageService.h"
#include "support/ScopedInterfaceLanguage.h"

#include <QFileInfo>

namespace {

QStringList namesOf(const QList<Play>& plays)
{
    QStringList names;
    for (const Play& play : plays)
        names.append(play.name);
    return names;
}

} // namespace

TEST_F(DiagramModeOperationsTest, CreatedPlayGetsAFreeNameOneEmptyStepAndTheSelection)
{
    seedLibrary({makePlay("sistema", true, "2024", "Rival")});
    host->mutate([](DiagramModeFields& f) { f.workspaceMode = DiagramWorkspaceMode::organize; });

    ops->createLibraryPlay("  ", "2024", "Rival", "Zona");

    const PlaybookDocument library = libraryOnDisk();
    ASSERT_EQ(library.plays.size(), 2);
    const Play& created = library.plays.last();
    EXPECT_EQ(created.name, "Sistema (1)");
    EXPECT_EQ(created.sortOrder, 1);
    EXPECT_EQ(created.group, "Zona");
    ASSERT_EQ(created.steps.size(), 1);
    EXPECT_FALSE(created.hasDiagramContent());
    EXPECT_EQ(fields().selectedPlayId, created.id);
    EXPECT_EQ(fields().drawDocument->id, library.id);
    EXPECT_EQ(fields().drawDocument->plays.size(), 2);
    EXPECT_EQ(fields().libraryEntries.size(), 2);
    EXPECT_EQ(fields().workspaceMode, DiagramWorkspaceMode::draw);
    EXPECT_TRUE(catalog->storedGroups().contains("Zona"));
    EXPECT_TRUE(catalog->storedSeasons().contains("2024"));
}

TEST(DiagramModeDuplicateNames, CopiesCountFromTwoAndMatchLetterCaseExactly)
{
    struct Row {
        QString base;
        QStringList existing;
        QString expected;
    };
    const Row rows[] = {
        {"Cuernos", {"Cuernos"}, "Cuernos copia"},
        {"Cuernos", {"Cuernos", "Cuernos copia"}, "Cuernos copia 2"},
        {"Cuernos", {"Cuernos copia", "Cuernos copia 2"}, "Cuernos copia 3"},
        {"Cuernos", {"cuernos COPIA"}, "Cuernos copia"},
        {"   ", {}, "Jugada copia"},
        {" Flex\n", {"Flex copia"}, "Flex copia 2"},
    };
    for (const Row& row : rows) {
        PlaybookDocument document = PlaybookDocument::create("P");
        for (const QString& name : row.existing) {
            Play play;
            play.id = QUuid::createUuid();
            play.name = name;
            document.plays.append(play);
        }
        EXPECT_EQ(DiagramModeOperations::duplicatePlayName(row.base, document), row.expected)
            << row.base.toStdString();
    }
}

TEST_F(DiagramModeOperationsTest, DuplicateAppendsACopyAndSelectsIt)
{
    const QList<Play> plays = seedLibrary({makePlay("Cuernos"), makePlay("Cuernos copia")});

    ops->duplicateLibraryEntry(entryOf(plays.first()));

    const PlaybookDocument library = libraryOnDisk();
    EXPECT_EQ(namesOf(library.plays),
              (QStringList{"Cuernos", "Cuernos copia", "Cuernos copia 2"}));
    const Play& copy = library.plays.last();
    EXPECT_NE(copy.id, plays.first().id);
    EXPECT_EQ(copy.sortOrder, 2);
    EXPECT_EQ(fields().selectedPlayId, copy.id);
    EXPECT_EQ(fields().libraryEntries.size(), 3);
}

TEST_F(DiagramModeOperationsTest, RenameWritesTheNameAsGivenAndIgnoresBlankOrUnknown)
{
    const QList<Play> plays = seedLibrary({makePlay("A"), makePlay("B")});
    ops->renameLibraryEntry(entryOf(plays[1]), "A");
    EXPECT_EQ(namesOf(libraryOnDisk().plays), (QStringList{"A", "A"}));

    const PlaybookDocument before = libraryOnDisk();
    ops->renameLibraryEntry(entryOf(plays[0]), "");
    ops->renameLibraryEntry(entryOf(makePlay("Gone")), "Nuevo");
    EXPECT_EQ(libraryOnDisk(), before);
}

TEST_F(DiagramModeOperationsTest, DeletingTheLastSelectedPlayLeavesAnEmptyLibraryOpen)
{
    const QList<Play> plays = seedLibrary({makePlay("Solo")});
    ASSERT_EQ(fields().selectedPlayId, plays.first().id);

    ops->requestLibraryEntriesDeletion({entryOf(plays.first())});
    EXPECT_TRUE(fields().showingDeleteLibraryEntryConfirmation);
    EXPECT_EQ(ops->deleteLibraryEntriesTitleKey(), "diagram.eliminar.jugada.confirm");
    ops->deletePendingLibraryEntries();

    EXPECT_TRUE(libraryOnDisk().plays.isEmpty());
    EXPECT_FALSE(fields().selectedPlayId.has_value());
    ASSERT_TRUE(fields().drawDocument.has_value());
    EXPECT_TRUE(fields().drawDocument->isLibrary());
    EXPECT_TRUE(fields().drawDocument->plays.isEmpty());
    EXPECT_TRUE(fields().libraryEntries.isEmpty());
    EXPECT_TRUE(fields().libraryEntriesPendingDeletion.isEmpty());
}

TEST_F(DiagramModeOperationsTest, DeletingEntriesOfTwoPlaybooksWritesBoth)
{
    const QList<Play> plays = seedLibrary({makePlay("A"), makePlay("B")});
    PlaybookDocument rival = makeUserPlaybook("Rival");
    const Play own = makePlay("Propia");
    rival.plays.append(own);
    ASSERT_TRUE(store->savePlaybook(rival));

    ops->requestLibraryEntriesDeletion(
        {entryOf(plays[1]), PlayLibraryEntry::fromPlay(rival.id, own)});
    EXPECT_EQ(ops->deleteLibraryEntriesTitleKey(),
              "diagram.eliminar.jugadas.seleccionadas.confirm");
    // Asking again for entries that are all pending changes nothing.
    ops->requestLibraryEntriesDeletion({entryOf(plays[1])});
    EXPECT_EQ(fields().libraryEntriesPendingDeletion.size(), 2);
    ops->deletePendingLibraryEntries();

    EXPECT_EQ(namesOf(libraryOnDisk().plays), QStringList{"A"});
    EXPECT_TRUE(onDisk(rival.id)->plays.isEmpty());
    EXPECT_EQ(fields().selectedPlayId, plays[0].id);
}

TEST_F(DiagramModeOperationsTest, NewGroupValueIsRegisteredAndSetOnThePlayBeingDrawn)
{
    const QList<Play> plays = seedLibrary({makePlay("A")});

    ops->createMetadataValueForPlay("  Zona 2-3 ", PlayLibraryMetadataCatalog::Kind::group,
                                    plays.first().id);

    EXPECT_TRUE(catalog->storedGroups().contains("Zona 2-3"));
    EXPECT_EQ(fields().drawDocument->play(plays.first().id)->group, "Zona 2-3");
    EXPECT_TRUE(host->pendingDrawSave);
    EXPECT_EQ(libraryOnDisk().plays.first().group, "");
    host->fireAutosaves();
    EXPECT_EQ(libraryOnDisk().plays.first().group, "Zona 2-3");
    EXPECT_EQ(fields().libraryDocument->play(plays.first().id)->group, "Zona 2-3");

    // A play no longer drawn: the value is registered, no play changes.
    ops->createMetadataValueForPlay("Presión", PlayLibraryMetadataCatalog::Kind::group,
                                    QUuid::createUuid());
    EXPECT_TRUE(catalog->storedGroups().contains("Presión"));
    EXPECT_FALSE(host->pendingDrawSave);
}

TEST_F(DiagramModeOperationsTest, SentPlaysAlertTellsAddedAndSkipped)
{
    seedLibrary({makePlay("A")});
    const PlaybookDocument target = makeUserPlaybook("Rival");
    struct Row {
        qint64 added;
        qint64 skipped;
        QString title;
        QString message;
    };
    const Row rows[] = {
        {1, 0, "diagram.referencias.anadidas", "Se añadió 1 referencia al playbook."},
        {3, 2, "diagram.referencias.anadidas",
         "Se añadieron 3 referencias al playbook. 2 jugadas se omitieron (sin cuadros o no "
         "encontradas)."},
        {2, 1, "diagram.referencias.anadidas",
         "Se añadieron 2 referencias al playbook. 1 jugada se omitió (sin cuadros o no "
         "encontrada)."},
        {0, 0, "diagram.no.se.anadieron.referencias", "No había jugadas listas para añadir."},
        {0, 4, "diagram.no.se.anadieron.referencias",
         "Ninguna jugada tenía cuadros dibujados o el destino no era válido."},
    };
    for (const Row& row : rows) {
        ops->handleLibraryPlaysSent(target.id, row.added, row.skipped);
        EXPECT_EQ(fields().playbookAlertTitle, row.title);
        EXPECT_EQ(DiagramModeController::alertText(fields().playbookAlertMessage), row.message);
        EXPECT_TRUE(fields().showingPlaybookAlert);
        EXPECT_EQ(fields().workspaceMode, DiagramWorkspaceMode::organize);
        EXPECT_EQ(fields().organizePlaybook->id, target.id);
    }
}

TEST_F(DiagramModeOperationsTest, SendingToTheLibraryOnlySwitchesTheMode)
{
    seedLibrary({makePlay("A")});
    ops->handleLibraryPlaysSent(fields().libraryDocument->id, 1, 0);
    EXPECT_EQ(fields().workspaceMode, DiagramWorkspaceMode::organize);
    EXPECT_FALSE(fields().organizePlaybook.has_value());
}

TEST_F(DiagramModeOperationsTest, SendRequestKeepsTheFirstOfEachEntryInTableOrder)
{
    const QList<Play> plays = seedLibrary({makePlay("A"), makePlay("B"), makePlay("C")});
    ops->requestSendLibraryEntriesToPlaybook({entryOf(plays[2]), entryOf(plays[0]),
                                              entryOf(plays[2]), entryOf(plays[1])});
    ASSERT_TRUE(ops->librarySendToPlaybookRequest().has_value());
    QStringList names;
    for (const PlayLibraryEntry& entry : ops->librarySendToPlaybookRequest()->entries)
        names.append(entry.playName);
    EXPECT_EQ(names, (QStringList{"C", "A", "B"}));

    ops->requestSendLibraryEntriesToPlaybook({});
    ops->cancelSendToPlaybook();
    EXPECT_FALSE(ops->librarySendToPlaybookRequest().has_value());
}

TEST_F(DiagramModeOperationsTest, SharedPlaysPackageDropsRepeatsButTitlesByEntries)
{
    const QList<Play> plays = seedLibrary({makePlay("A"), makePlay("B")});
    const QString folder = TestEnvironment::makeTempFolder("share");

    panels.answers = {folder + "/tres.pb"};
    ops->shareLibraryEntries({entryOf(plays[0]), entryOf(plays[1]), entryOf(plays[0])});
    ASSERT_EQ(panels.saveRequests.size(), 1);
    EXPECT_EQ(panels.saveRequests.last().proposedFileName, "3 jugadas.pb");
    const PlaybookPackage package = PlaybookPackageService::readPackage(folder + "/tres.pb");
    EXPECT_EQ(package.manifest.title, "3 jugadas");
    EXPECT_EQ(package.manifest.playCount, 2);
    EXPECT_EQ(package.manifest.kind, PlaybookPackageKind::plays);
    EXPECT_EQ(namesOf(package.plays), (QStringList{"A", "B"}));
    EXPECT_FALSE(package.organizeSnapshot.has_value());
    EXPECT_EQ(fields().playbookAlertTitle, "diagram.listo.para.compartir");
    EXPECT_EQ(fields().playbookAlertMessage, "Archivo guardado en " + folder + "/tres.pb.");

    panels.answers = {std::nullopt};
    ops->shareLibraryEntries({entryOf(plays[1])});
    EXPECT_EQ(panels.saveRequests.last().proposedFileName, "B.pb");

    ops->shareLibraryEntries({entryOf(makePlay("Fuera"))});
    EXPECT_EQ(fields().playbookAlertTitle, "diagram.nada.que.compartir");
    EXPECT_EQ(fields().playbookAlertMessage, "diagram.no.se.encontraron.jugadas.para.exportar");
    EXPECT_EQ(panels.saveRequests.size(), 2);

    // The title is a new text: the English program writes it in English.
    const ScopedInterfaceLanguage english(QuillmereLanguagePreference::english);
    panels.answers = {folder + "/two.pb"};
    ops->shareLibraryEntries({entryOf(plays[0]), entryOf(plays[1])});
    ASSERT_EQ(panels.saveRequests.size(), 3);
    EXPECT_EQ(panels.saveRequests.last().proposedFileName, "2 plays.pb");
    EXPECT_EQ(PlaybookPackageService::readPackage(folder + "/two.pb").manifest.title, "2 plays");
}

TEST_F(DiagramModeOperationsTest, ProjectionOpensOnlyForAPlayOfItsPlaybook)
{
    const QList<Play> plays = seedLibrary({makePlay("A")});
    ops->projectLibraryEntry(entryOf(plays[0]));
    ops->projectLibraryEntry(entryOf(makePlay("Fuera")));
    ASSERT_EQ(host->projected.size(), 1);
    EXPECT_EQ(host->projected.first().second, plays[0].id);
}
