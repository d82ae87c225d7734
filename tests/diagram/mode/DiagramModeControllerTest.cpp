#include "diagram/mode/CoreModeFixture.h"
#include "diagram/mode/DiagramModeCoreProjection.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "support/FilePermissions.h"
#include "support/ScopedInterfaceLanguage.h"

#include <QSignalSpy>

namespace {

using Kind = PlayLibraryMetadataCatalog::Kind;
using Field = DiagramModeController::PlayTextField;

} // namespace

// --- Start-up -------------------------------------------------------------------------------

TEST_F(CoreModeTest, AFirstVisitMakesTheLibraryAndSelectsNothing)
{
    DiagramModeController& c = appear();
    const DiagramModeFields& f = c.fields();
    ASSERT_TRUE(f.libraryDocument.has_value());
    EXPECT_EQ(f.libraryDocument->name, QStringLiteral("Biblioteca"));
    ASSERT_TRUE(f.drawDocument.has_value());
    EXPECT_EQ(f.drawDocument->id, f.libraryDocument->id);
    EXPECT_TRUE(f.libraryEntries.isEmpty());
    EXPECT_FALSE(f.selectedPlayId.has_value());
    EXPECT_TRUE(QFile::exists(playbookPath(f.libraryDocument->id)));
    EXPECT_EQ(c.selectedLibraryEntryId(), std::nullopt);
}

TEST_F(CoreModeTest, StartUpSelectsTheFirstEntryWithoutRewritingAnUnchangedLibrary)
{
    const Play older = makePlay(QStringLiteral("Antigua"), 1000.0);
    const Play newer = makePlay(QStringLiteral("Reciente"), 5000.0);
    const PlaybookDocument library = saveLibraryWith({older, newer});
    const quint64 before = fileIdentity(playbookPath(library.id));

    DiagramModeController& c = appear();
    // Entries come newest first; the first is drawn.
    EXPECT_EQ(c.fields().selectedPlayId, newer.id);
    EXPECT_TRUE(c.fields().videoCollapsed);
    EXPECT_EQ(c.selectedLibraryEntryId(), uuidText(library.id) + "-" + uuidText(newer.id));
    EXPECT_EQ(fileIdentity(playbookPath(library.id)), before);
}

TEST_F(CoreModeTest, TheProfileTeamIsRegisteredOnlyWhenItHasAName)
{
    struct Row {
        QString stored;
        QStringList teams;
    };
    for (const Row& row : {Row{QStringLiteral("  Leones  "), {QStringLiteral("Leones")}},
                           Row{QStringLiteral("   "), {}}, Row{QString(), {}}}) {
        catalog->save({}, Kind::team);
        defaults->setString(QStringLiteral("quillmere.profile.teamName"), row.stored);
        makeController();
        appear();
        EXPECT_EQ(catalog->storedTeams(), row.teams) << row.stored.toStdString();
    }
}

TEST_F(CoreModeTest, TheMigrationRunsAfterQueuedWorkAndMovesTheSelectionIntoTheLibrary)
{
    const Play orphan = makePlay(QStringLiteral("Huérfana"));
    saveUserPlaybook(QStringLiteral("Scouting"), {orphan});
    DiagramModeController& c = makeController();
    c.handleAppear();
    EXPECT_EQ(c.migrationRuns(), 0);
    EXPECT_TRUE(c.fields().libraryEntries.isEmpty());

    QCoreApplication::processEvents();
    EXPECT_EQ(c.migrationRuns(), 1);
    ASSERT_EQ(c.fields().libraryEntries.size(), 1);
    EXPECT_EQ(c.fields().drawDocument->id, c.fields().libraryDocument->id);
    EXPECT_TRUE(c.fields().libraryDocument->play(orphan.id));
    EXPECT_EQ(c.fields().selectedPlayId, orphan.id);

    // Later visits find the flag and change nothing.
    makeController();
    appear();
    EXPECT_EQ(controller->migrationRuns(), 1);
    EXPECT_EQ(controller->fields().selectedPlayId, orphan.id);
}

// --- Reactions ------------------------------------------------------------------------------

TEST_F(CoreModeTest, ReactionsFollowChangesButNotTheStartingValues)
{
    DiagramModeController& c = makeController();
    // A change of another field leaves the starting values to themselves.
    c.mutate([](DiagramModeFields& f) { f.showGridView = true; });
    EXPECT_TRUE(c.fields().showGridView);
    EXPECT_FALSE(c.fields().librarySidebarCollapsed);

    // Showing the video hides the library and the grid; hiding it brings the library back.
    c.setVideoCollapsed(false);
    EXPECT_TRUE(c.fields().librarySidebarCollapsed);
    EXPECT_FALSE(c.fields().showGridView);
    c.setVideoCollapsed(true);
    EXPECT_FALSE(c.fields().librarySidebarCollapsed);

    // Another play closes the video and the grid, which brings the library back.
    c.mutate([](DiagramModeFields& f) {
        f.videoCollapsed = false;
        f.showGridView = true;
    });
    EXPECT_TRUE(c.fields().librarySidebarCollapsed);
    c.mutate([](DiagramModeFields& f) {
        f.showGridView = true;
        f.selectedPlayId = QUuid::createUuid();
    });
    EXPECT_TRUE(c.fields().videoCollapsed);
    EXPECT_FALSE(c.fields().showGridView);
    EXPECT_FALSE(c.fields().librarySidebarCollapsed);
}

TEST_F(CoreModeTest, ModeChangesOpenTheFirstPlaybookAndResetTheExportFormat)
{
    saveLibraryWith({makePlay(QStringLiteral("A"))});
    DiagramModeController& c = appear();
    c.setWorkspaceMode(DiagramWorkspaceMode::organize);
    EXPECT_FALSE(c.fields().organizePlaybook.has_value());
    EXPECT_FALSE(operations.calls.contains(QStringLiteral("resetExportFormat")));

    const PlaybookDocument scouting = saveUserPlaybook(QStringLiteral("Scouting"));
    c.setWorkspaceMode(DiagramWorkspaceMode::draw);
    c.setVideoCollapsed(false);
    c.setWorkspaceMode(DiagramWorkspaceMode::exportPlaybook);
    EXPECT_TRUE(c.fields().videoCollapsed);
    ASSERT_TRUE(c.fields().organizePlaybook.has_value());
    EXPECT_EQ(c.fields().organizePlaybook->id, scouting.id);
    EXPECT_EQ(operations.calls.count(QStringLiteral("resetExportFormat")), 1);
    EXPECT_EQ(c.activeDocument()->id, scouting.id);

    // A playbook already open stays open.
    saveUserPlaybook(QStringLiteral("Otro"));
    c.setWorkspaceMode(DiagramWorkspaceMode::organize);
    EXPECT_EQ(c.fields().organizePlaybook->id, scouting.id);
}

TEST_F(CoreModeTest, PlayNamesComeFromTheActiveDocumentFirst)
{
    Play shared = makePlay(QStringLiteral("En biblioteca"));
    saveLibraryWith({shared});
    shared.name = QStringLiteral("En playbook");
    saveUserPlaybook(QStringLiteral("Scouting"), {shared});
    defaults->setBool(QStringLiteral("quillmere.playbooks.orphanMigrationToLibrary.v1"), true);
    DiagramModeController& c = appear();
    EXPECT_EQ(c.playName(shared.id), QStringLiteral("En biblioteca"));
    c.setWorkspaceMode(DiagramWorkspaceMode::organize);
    EXPECT_EQ(c.playName(shared.id), QStringLiteral("En playbook"));
    EXPECT_EQ(c.playName(QUuid::createUuid()), std::nullopt);
}

// --- Delayed saves --------------------------------------------------------------------------

TEST_F(CoreModeTest, TwoEditsAFewTenthsApartWriteOnceHalfASecondAfterTheLast)
{
    const Play play = makePlay(QStringLiteral("Base"));
    const PlaybookDocument library = saveLibraryWith({play});
    DiagramModeController& c = appear();
    const QString path = playbookPath(library.id);
    const quint64 before = fileIdentity(path);

    c.writePlayMetadata(play.id, Field::name, QStringLiteral("Uno"));
    time.advance(300);
    c.writePlayMetadata(play.id, Field::name, QStringLiteral("Dos"));
    time.advance(499);
    EXPECT_EQ(fileIdentity(path), before);
    time.advance(1);
    const quint64 written = fileIdentity(path);
    EXPECT_NE(written, before);
    EXPECT_EQ(onDisk(library.id).play(play.id)->name, QStringLiteral("Dos"));
    time.advance(2000);
    EXPECT_EQ(fileIdentity(path), written);
}

TEST_F(CoreModeTest, AnOrganizeChangeNeverCancelsAPendingDrawSave)
{
    const Play play = makePlay(QStringLiteral("Base"));
    const PlaybookDocument library = saveLibraryWith({play});
    PlaybookDocument scouting = saveUserPlaybook(QStringLiteral("Scouting"));
    DiagramModeController& c = appear();

    c.writePlayMetadata(play.id, Field::season, QStringLiteral("2025"));
    time.advance(200);
    c.mutate([&](DiagramModeFields& f) {
        scouting.notes = QStringLiteral("Notas");
        f.organizePlaybook = scouting;
    });
    c.scheduleAutosave(DiagramAutosaveDocument::organize);
    time.advance(300);
    EXPECT_EQ(onDisk(library.id).play(play.id)->season, QStringLiteral("2025"));
    EXPECT_FALSE(onDisk(scouting.id).notes.has_value());
    time.advance(200);
    EXPECT_EQ(onDisk(scouting.id).notes, QStringLiteral("Notas"));
}

TEST_F(CoreModeTest, PendingSavesAreWrittenWhenTheScreenGoesAway)
{
    const Play play = makePlay(QStringLiteral("Base"));
    const PlaybookDocument library = saveLibraryWith({play});
    appear();
    controller->writePlayMetadata(play.id, Field::group, QStringLiteral("Ataque"));
    EXPECT_TRUE(controller->hasPendingAutosave(DiagramAutosaveDocument::draw));
    controller->flushPendingSaves();
    EXPECT_FALSE(controller->hasPendingAutosave(DiagramAutosaveDocument::draw));
    EXPECT_EQ(onDisk(library.id).play(play.id)->group, QStringLiteral("Ataque"));

    controller->writePlayMetadata(play.id, Field::group, QStringLiteral("Defensa"));
    controller.reset();
    EXPECT_EQ(onDisk(library.id).play(play.id)->group, QStringLiteral("Defensa"));
}

TEST_F(CoreModeTest, SelectingAndLeavingWriteOnlyChangedPlaybooks)
{
    const Play first = makePlay(QStringLiteral("Primera"), 2000.0);
    const Play second = makePlay(QStringLiteral("Segunda"), 1000.0);
    const PlaybookDocument library = saveLibraryWith({first, second});
    const PlaybookDocument scouting = saveUserPlaybook(QStringLiteral("Scouting"));
    DiagramModeController& c = appear();
    c.setWorkspaceMode(DiagramWorkspaceMode::organize);
    c.setWorkspaceMode(DiagramWorkspaceMode::draw);
    const quint64 libraryBefore = fileIdentity(playbookPath(library.id));
    const quint64 scoutingBefore = fileIdentity(playbookPath(scouting.id));

    c.selectLibraryEntry(c.fields().libraryEntries.at(1));
    EXPECT_EQ(c.fields().selectedPlayId, second.id);
    c.leaveDiagramMode();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(fileIdentity(playbookPath(library.id)), libraryBefore);
    EXPECT_EQ(fileIdentity(playbookPath(scouting.id)), scoutingBefore);

    // A pending edit is written by leaving, before the screen goes.
    c.writePlayMetadata(second.id, Field::name, QStringLiteral("Cambiada"));
    c.leaveDiagramMode();
    EXPECT_FALSE(c.hasPendingAutosave(DiagramAutosaveDocument::draw));
    EXPECT_EQ(onDisk(library.id).play(second.id)->name, QStringLiteral("Cambiada"));
    EXPECT_EQ(fileIdentity(playbookPath(scouting.id)), scoutingBefore);
}

// --- The library list after saves ----------------------------------------------------------

// The screen's own save moves only the rows of the plays it changed; the list must still be the
// one a full reload of the store gives, and the drawn play stays selected.
TEST_F(CoreModeTest, TheListAfterAnAutosaveIsTheListAFullReloadGives)
{
    struct Row {
        const char* what;
        int edited;
        Field field;
        QString text;
    };
    for (const Row& row : {Row{"a rename takes the oldest play to the top", 0, Field::name, "Aaa"},
                           Row{"a rename that sorts last", 1, Field::name, "zzz"},
                           Row{"a group", 2, Field::group, "Defensa"},
                           Row{"a season of the newest play", 3, Field::season, "2030"}}) {
        const QList<Play> plays = {makePlay("Zona", 1000.0), makePlay("Cuernos", 2000.0),
                                   makePlay("Flex", 3000.0, "2024", {}, "Ataque"),
                                   makePlay("Iverson", 4000.0)};
        const PlaybookDocument library = saveLibraryWith(plays);
        makeController();
        DiagramModeController& c = appear();
        const QUuid edited = plays.at(row.edited).id;
        c.selectLibraryEntry(PlayLibraryEntry::fromPlay(library.id, plays.at(row.edited)));

        c.writePlayMetadata(edited, row.field, row.text);
        time.advance(500);
        const QList<PlayLibraryEntry>& entries = c.fields().libraryEntries;
        EXPECT_EQ(entries, store->playLibraryEntries()) << row.what;
        ASSERT_EQ(entries.size(), plays.size()) << row.what;
        EXPECT_EQ(entries.first().playId, edited) << row.what;
        EXPECT_EQ(c.readPlayMetadata(edited, row.field), row.text) << row.what;
        EXPECT_EQ(c.selectedLibraryEntryId(), uuidText(library.id) + "-" + uuidText(edited))
            << row.what;

        DiagramModeController fresh(services());
        fresh.handleAppear();
        EXPECT_EQ(fresh.fields().libraryEntries, entries) << row.what;
        const Play stored = *onDisk(library.id).play(edited);
        EXPECT_EQ(QStringList({stored.name, stored.season, stored.team, stored.group}),
                  QStringList({entries.first().playName, entries.first().season,
                               entries.first().team, entries.first().group}))
            << row.what;
    }
}

// A write that fails leaves the edit on the screen and the store's file as it was: the list
// follows the store, and the next save writes the edit after all.
TEST_F(CoreModeTest, AFailedSaveKeepsTheEditForTheNextSave)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    struct Row {
        const char* what;
        std::function<void(DiagramModeController&)> save;
    };
    const Row rows[] = {
        {"delayed save",
         [this](DiagramModeController&) {
             time.advance(500);
             store->waitForPlaybookWrites();
         }},
        {"save now", [](DiagramModeController& c) { c.saveCurrentDocument(); }},
    };
    const QFileDevice::Permissions writable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    for (const Row& row : rows) {
        const Play older = makePlay("Zona", 1000.0);
        const Play newer = makePlay("Iverson", 4000.0);
        const PlaybookDocument library = saveLibraryWith({older, newer});
        makeController();
        DiagramModeController& c = appear();
        c.selectLibraryEntry(PlayLibraryEntry::fromPlay(library.id, older));
        alerts.clear();

        ASSERT_TRUE(QFile::setPermissions(store->playbookFolder(),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        c.writePlayMetadata(older.id, Field::name, QStringLiteral("Nueva"));
        row.save(c);
        settle();
        ASSERT_FALSE(alerts.isEmpty()) << row.what;
        EXPECT_EQ(alerts.last().title, QStringLiteral("diagram.no.se.pudo.guardar.el.playbook"));
        EXPECT_EQ(onDisk(library.id).play(older.id)->name, QStringLiteral("Zona")) << row.what;
        c.reloadPlaybooks();
        EXPECT_EQ(c.fields().libraryEntries, store->playLibraryEntries()) << row.what;
        EXPECT_EQ(c.selectedPlay()->name, QStringLiteral("Nueva")) << row.what;

        ASSERT_TRUE(QFile::setPermissions(store->playbookFolder(), writable));
        c.leaveDiagramMode();
        EXPECT_EQ(onDisk(library.id).play(older.id)->name, QStringLiteral("Nueva")) << row.what;
        EXPECT_EQ(c.fields().libraryEntries, store->playLibraryEntries()) << row.what;
        EXPECT_EQ(c.fields().libraryEntries.first().playName, QStringLiteral("Nueva"));
    }
}

// --- Library pane ---------------------------------------------------------------------------

TEST_F(CoreModeTest, ACatalogueRenameKeepsPendingEditsAndIsNotUndone)
{
    const Play play = makePlay(QStringLiteral("Base"), 1000.0, QStringLiteral("2023"));
    const PlaybookDocument library = saveLibraryWith({play});
    catalog->registerValue(QStringLiteral("2023"), Kind::season);
    DiagramModeController& c = appear();
    c.setLibraryFilter(Kind::season, QStringLiteral("2023"));
    c.writePlayMetadata(play.id, Field::name, QStringLiteral("Renombrada"));

    catalog->renameValue(QStringLiteral("2023"), QStringLiteral("2024"), Kind::season);
    c.handleMetadataCatalogChange();
    time.advance(2000);

    const Play stored = *onDisk(library.id).play(play.id);
    EXPECT_EQ(stored.season, QStringLiteral("2024"));
    EXPECT_EQ(stored.name, QStringLiteral("Renombrada"));
    EXPECT_EQ(c.selectedPlay()->season, QStringLiteral("2024"));
    EXPECT_EQ(c.fields().libraryDocument->play(play.id)->season, QStringLiteral("2024"));
    EXPECT_EQ(c.fields().seasonFilter, diagramFilterAll);
}

TEST_F(CoreModeTest, StaleFiltersResetByExactValue)
{
    saveLibraryWith({makePlay(QStringLiteral("A"), 1000.0, QStringLiteral("2024"),
                              QStringLiteral("Leones"), QStringLiteral("Ataque"))});
    DiagramModeController& c = appear();
    struct Row {
        Kind kind;
        QString value;
        bool kept;
    };
    for (const Row& row : {Row{Kind::season, QStringLiteral("2024"), true},
                           Row{Kind::season, QStringLiteral("2024 "), false},
                           Row{Kind::team, QStringLiteral("leones"), false},
                           Row{Kind::team, QStringLiteral("Leones"), true},
                           Row{Kind::group, QStringLiteral("Ataque"), true},
                           Row{Kind::group, QStringLiteral("Defensa"), false}}) {
        c.setLibraryFilter(row.kind, row.value);
        c.setNameFilter(QStringLiteral("zz"));
        c.resetStaleLibraryFilters();
        const DiagramModeFields& f = c.fields();
        const QString now = row.kind == Kind::season ? f.seasonFilter
                            : row.kind == Kind::team ? f.teamFilter
                                                     : f.groupFilter;
        EXPECT_EQ(now, row.kept ? row.value : diagramFilterAll) << row.value.toStdString();
        EXPECT_EQ(f.nameFilter, QStringLiteral("zz"));
    }
}

TEST_F(CoreModeTest, ASelectionOfAMissingPlaybookKeepsThePlayOnScreen)
{
    const Play play = makePlay(QStringLiteral("A"));
    saveLibraryWith({play});
    DiagramModeController& c = appear();
    PlayLibraryEntry gone = c.fields().libraryEntries.first();
    gone.playbookId = QUuid::createUuid();
    gone.playId = QUuid::createUuid();
    c.selectLibraryEntry(gone);
    EXPECT_EQ(c.fields().selectedPlayId, play.id);
    EXPECT_TRUE(c.selectedPlay().has_value());
}

TEST_F(CoreModeTest, LibraryCommandsSelectFirstThenOpenTheirMode)
{
    const Play play = makePlay(QStringLiteral("A"));
    saveLibraryWith({play, makePlay(QStringLiteral("B"), 3000.0)});
    const PlaybookDocument scouting = saveUserPlaybook(QStringLiteral("Scouting"));
    DiagramModeController& c = appear();
    const PlayLibraryEntry entry = c.fields().libraryEntries.at(1);
    ASSERT_EQ(entry.playId, play.id);

    c.requestLibraryEntryRename(entry);
    EXPECT_EQ(c.fields().selectedPlayId, play.id);
    EXPECT_EQ(c.fields().libraryEntryPendingRename, entry);

    c.openLibraryEntryVideoExport(entry);
    EXPECT_EQ(operations.calls.last(), QStringLiteral("videoExportSheet"));

    c.organizeLibraryEntry(entry);
    EXPECT_EQ(c.fields().workspaceMode, DiagramWorkspaceMode::organize);
    EXPECT_EQ(c.fields().organizePlaybook->id, scouting.id);

    c.setWorkspaceMode(DiagramWorkspaceMode::draw);
    c.openLibraryEntryInExport(entry);
    EXPECT_EQ(c.fields().workspaceMode, DiagramWorkspaceMode::exportPlaybook);
    EXPECT_EQ(c.fields().selectedPlayId, play.id);
}

TEST_F(CoreModeTest, OrganizeOffersLibraryPlaysByNameLeavingPlayersOutOfOpponents)
{
    saveLibraryWith({makePlay(QStringLiteral("beta")), makePlay(QStringLiteral("Alfa")),
                     makePlay(QStringLiteral("Jugador 4"), 1000.0, {}, {}, QStringLiteral("Jugadores")),
                     makePlay(QStringLiteral("Jugador 5"), 1000.0, {}, {}, QStringLiteral("jugadores"))});
    DiagramModeController& c = appear();
    const auto names = [&] {
        QStringList list;
        for (const Play& play : c.organizeLibraryPlays())
            list.append(play.name);
        return list;
    };
    EXPECT_EQ(names(), QStringList({"Alfa", "beta", "Jugador 4", "Jugador 5"}));
    PlaybookDocument rival = PlaybookDocument::create(QStringLiteral("Rival"));
    rival.category = PlaybookCategory::opponent;
    c.mutate([&](DiagramModeFields& f) { f.organizePlaybook = rival; });
    EXPECT_EQ(names(), QStringList({"Alfa", "beta", "Jugador 5"}));
    EXPECT_EQ(c.organizeLibraryDocument().id, rival.id);
}

// --- Draw mode ------------------------------------------------------------------------------

TEST_F(CoreModeTest, DrawWritesReachTheLibraryCopyOnlyForTheLibrary)
{
    Play play = makePlay(QStringLiteral("Base"));
    const PlaybookDocument library = saveLibraryWith({play});
    DiagramModeController& c = appear();

    play.notes = QStringLiteral("Bloqueo directo");
    c.writeSelectedPlay(play.id, play);
    EXPECT_EQ(c.fields().drawDocument, c.fields().libraryDocument);
    EXPECT_EQ(c.selectedPlay()->notes, QStringLiteral("Bloqueo directo"));
    EXPECT_TRUE(c.hasPendingAutosave(DiagramAutosaveDocument::draw));
    c.setDrawDocumentNumber(&PlaybookDocument::playerFontSize, 18.0);
    c.setCourtStyle(PlayDiagramCourtStyle::lineArt);
    EXPECT_EQ(c.fields().libraryDocument->playerFontSize, 18.0);
    EXPECT_EQ(c.fields().libraryDocument->courtStyle, PlayDiagramCourtStyle::lineArt);
    time.advance(500);
    EXPECT_EQ(onDisk(library.id).play(play.id)->notes, QStringLiteral("Bloqueo directo"));
    EXPECT_EQ(onDisk(library.id).playerFontSize, 18.0);

    // A play of another playbook changes only the drawn document.
    Play other = makePlay(QStringLiteral("Ajena"));
    const PlaybookDocument scouting = saveUserPlaybook(QStringLiteral("Scouting"), {other});
    c.selectLibraryEntry(PlayLibraryEntry::fromPlay(scouting.id, other));
    ASSERT_EQ(c.fields().drawDocument->id, scouting.id);
    const PlaybookDocument libraryBefore = *c.fields().libraryDocument;
    other.notes = QStringLiteral("Solo aquí");
    c.writeSelectedPlay(other.id, other);
    c.setShowAllPlayerCircles(true);
    EXPECT_EQ(*c.fields().libraryDocument, libraryBefore);
    EXPECT_TRUE(c.fields().drawDocument->showAllPlayerCircles);
}

TEST_F(CoreModeTest, AMissingPlayReadsAsAPlaceholderThatIsNeverWritten)
{
    const Play play = makePlay(QStringLiteral("Base"));
    saveLibraryWith({play});
    DiagramModeController& c = appear();
    const PlaybookDocument before = *c.fields().drawDocument;
    const QUuid missing = QUuid::createUuid();
    Play placeholder = c.readSelectedPlay(missing);
    EXPECT_EQ(placeholder.name, QStringLiteral("Jugada 1"));
    {
        const ScopedInterfaceLanguage english(QuillmereLanguagePreference::english);
        EXPECT_EQ(c.readSelectedPlay(missing).name, QStringLiteral("Play 1"));
    }
    EXPECT_EQ(placeholder.steps.size(), 1);
    EXPECT_NE(placeholder.id, missing);
    placeholder.name = QStringLiteral("Otra");
    c.writeSelectedPlay(missing, placeholder);
    c.writePlayMetadata(missing, Field::season, QStringLiteral("2024"));
    EXPECT_EQ(*c.fields().drawDocument, before);
    EXPECT_FALSE(c.hasPendingAutosave(DiagramAutosaveDocument::draw));
    EXPECT_EQ(c.readPlayMetadata(missing, Field::name), QString());

    // Without a drawn document the setters change nothing and schedule nothing.
    c.mutate([](DiagramModeFields& f) { f.drawDocument.reset(); });
    c.setDrawDocumentNumber(&PlaybookDocument::playerFontSize, 20.0);
    c.toggleCourtStyle();
    EXPECT_FALSE(c.fields().drawDocument.has_value());
    EXPECT_FALSE(c.hasPendingAutosave(DiagramAutosaveDocument::draw));
}

TEST_F(CoreModeTest, ZoomStepsStayWithinFortyAndTwoHundred)
{
    DiagramModeController& c = makeController();
    struct Row {
        double start;
        double step;
        double expected;
    };
    for (const Row& row : {Row{198, 5, 200}, Row{200, 5, 200}, Row{42, -5, 40}, Row{40, -5, 40},
                           Row{100, 5, 105}, Row{100, -5, 95}}) {
        c.setDiagramZoomPercent(row.start);
        c.adjustDiagramZoom(row.step);
        EXPECT_EQ(c.fields().diagramZoomPercent, row.expected) << row.start << " " << row.step;
    }
}

TEST_F(CoreModeTest, HeaderCommandsChangeTheDrawnDocumentAndTheScreen)
{
    Play play = makePlay(QStringLiteral("Base"));
    play.links = {PlayLink{PlayLinkKind::mark, QUuid::createUuid(), std::nullopt},
                  PlayLink{PlayLinkKind::mark, QUuid::createUuid(), std::nullopt},
                  PlayLink{PlayLinkKind::mark, QUuid::createUuid(), std::nullopt}};
    saveLibraryWith({play});
    clockSeconds = 5000;
    DiagramModeController& c = appear();
    const Date stamped = c.fields().drawDocument->updatedAt;
    clockSeconds = 5001;
    c.toggleCourtStyle();
    EXPECT_EQ(c.fields().drawDocument->courtStyle, PlayDiagramCourtStyle::lineArt);
    c.toggleCourtStyle();
    EXPECT_EQ(c.fields().drawDocument->courtStyle, PlayDiagramCourtStyle::classic);
    EXPECT_NE(c.fields().drawDocument->updatedAt, stamped);

    c.toggleGridView();
    EXPECT_TRUE(c.fields().showGridView);
    c.writePlayMetadata(play.id, Field::team, QStringLiteral("Nuevo equipo"));
    EXPECT_FALSE(catalog->storedTeams().contains(QStringLiteral("Nuevo equipo")));
    c.requestPlayMetadataCreate(Kind::group, play.id);
    EXPECT_EQ(c.fields().pendingPlayMetadataCreate->identity(), "group-" + uuidText(play.id));

    c.showLinkedClips();
    EXPECT_FALSE(c.fields().videoCollapsed);
    EXPECT_TRUE(c.fields().librarySidebarCollapsed);
    EXPECT_FALSE(c.fields().showGridView);
    EXPECT_EQ(DiagramModeController::linkedClipsLabel(3),
              localizedAppFormat(QStringLiteral("diagram.ver.n.fmt"), {3}));
    EXPECT_EQ(DiagramModeController::linkedClipsLabel(0),
              localizedAppString(QStringLiteral("diagram.sin.clips")));
}

TEST_F(CoreModeTest, ProjectionSavesFirstAndNeedsADrawnPlay)
{
    const CoreRecordingProjection& recorder = projection;
    const Play play = makePlay(QStringLiteral("Base"));
    const PlaybookDocument library = saveLibraryWith({play});
    DiagramModeController& c = appear();

    c.writePlayMetadata(play.id, Field::name, QStringLiteral("Proyectada"));
    c.presentDiagramProjection();
    EXPECT_EQ(recorder.shown, QStringList{QStringLiteral("Proyectada")});
    EXPECT_EQ(onDisk(library.id).play(play.id)->name, QStringLiteral("Proyectada"));

    c.mutate([](DiagramModeFields& f) { f.selectedPlayId = QUuid::createUuid(); });
    c.presentDiagramProjection();
    EXPECT_EQ(recorder.shown.size(), 1);
}

// --- Top bar commands and the alert ------------------------------------------------------

TEST_F(CoreModeTest, BackHidesTheVideoFirstAndLeavesOnTheSecondPress)
{
    saveLibraryWith({makePlay(QStringLiteral("Base"))});
    DiagramModeController& c = appear();
    c.setVideoCollapsed(false);
    c.pressBack();
    EXPECT_TRUE(c.fields().videoCollapsed);
    EXPECT_FALSE(c.fields().librarySidebarCollapsed);
    EXPECT_EQ(backs, 0);
    c.pressBack();
    EXPECT_EQ(backs, 1);

    // Export mode leaves at once.
    c.setWorkspaceMode(DiagramWorkspaceMode::exportPlaybook);
    c.mutate([](DiagramModeFields& f) { f.videoCollapsed = false; });
    c.pressBack();
    EXPECT_EQ(backs, 2);
}

TEST_F(CoreModeTest, ExportCommandsSaveThenAskTheOperations)
{
    const Play play = makePlay(QStringLiteral("Base"));
    const PlaybookDocument library = saveLibraryWith({play});
    DiagramModeController& c = appear();
    c.writePlayMetadata(play.id, Field::name, QStringLiteral("Exportada"));
    c.exportFromHeader();
    EXPECT_EQ(operations.calls.last(), QStringLiteral("exportFromHeader"));
    EXPECT_EQ(onDisk(library.id).play(play.id)->name, QStringLiteral("Exportada"));
    c.openVideoExportSheet();
    EXPECT_EQ(operations.calls.last(), QStringLiteral("videoExportSheet"));
}

TEST_F(CoreModeTest, AlertTextsTranslateOnlyKeys)
{
    EXPECT_EQ(DiagramModeController::alertText(QStringLiteral("Se añadieron 3 referencias.")),
              QStringLiteral("Se añadieron 3 referencias."));
    EXPECT_EQ(DiagramModeController::alertText(QStringLiteral("diagram.nada.que.compartir")),
              localizedAppString(QStringLiteral("diagram.nada.que.compartir")));
    DiagramModeController& c = makeController();
    QSignalSpy changes(&c, &DiagramModeController::changed);
    c.showPlaybookAlert(QStringLiteral("t"), QStringLiteral("m"));
    EXPECT_TRUE(c.fields().showingPlaybookAlert);
    c.dismissPlaybookAlert();
    EXPECT_FALSE(c.fields().showingPlaybookAlert);
    EXPECT_EQ(c.fields().playbookAlertTitle, QStringLiteral("t"));
    EXPECT_EQ(changes.count(), 2);
}

// --- Damaged files --------------------------------------------------------------------------

TEST_F(CoreModeTest, ADamagedPlaybookIsReportedOnce)
{
    saveLibraryWith({makePlay(QStringLiteral("Base"))});
    QDir().mkpath(store->playbookFolder());
    const QString damaged = playbookPath(QUuid::createUuid());
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ not a playbook");
    file.close();

    DiagramModeController& c = appear();
    c.reloadPlaybooks();
    c.setWorkspaceMode(DiagramWorkspaceMode::organize);
    c.reloadPlaybooks();
    settle();
    const auto reports = std::count_if(alerts.cbegin(), alerts.cend(), [](const auto& alert) {
        return alert.title == QStringLiteral("diagram.no.se.pudo.cargar.el.playbook");
    });
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(bytesOf(damaged), QByteArray("{ not a playbook"));
}

TEST_F(CoreModeTest, AnUnreadableLibraryIsNeverWrittenOver)
{
    QDir().mkpath(store->playbookFolder());
    const QString damaged = playbookPath(QUuid::createUuid());
    const QByteArray bytes = R"({"name":"Biblioteca","plays":"no"})";
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    DiagramModeController& c = appear();
    ASSERT_TRUE(c.fields().libraryDocument.has_value());
    EXPECT_NE(playbookPath(c.fields().libraryDocument->id), damaged);
    c.setDrawDocumentNumber(&PlaybookDocument::playerFontSize, 19.0);
    time.advance(500);
    c.leaveDiagramMode();
    EXPECT_EQ(bytesOf(damaged), bytes);
}
