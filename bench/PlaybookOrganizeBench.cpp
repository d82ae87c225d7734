// What the coach waits for while organising playbooks, over the real store in a temporary
// folder with a library of 5,000 plays:
// - a keystroke in the library table's name filter (goal: 16 ms) and a sort by a column header
//   (goal: 50 ms), each until the table is laid out again;
// - an edit of an outline of 300 references shown with thumbnails, until the organiser has
//   drawn it again (goal: 16 ms); the counters show how many plays were looked up in the store's
//   playbook files and how many thumbnails were drawn per edit (goal: none of either);
// - sharing a playbook of 500 plays as a package: gathering the plays and writing the file
//   (goal: 300 ms);
// - importing that package, half of it new, into the library: reading the file, the library's
//   backup, the additions and the new playbook (goal: 1 s).

#include "BenchPlays.h"
#include "WidgetBenchMain.h"
#include "diagram/mode/DiagramModeHost.h"
#include "diagram/mode/PlaybookPackageService.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "playbook/PlayLibrarySidebarView.h"
#include "playbook/PlaybookOutlineEditor.h"
#include "playbook/PlaybookOutlineView.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "storage/PersistenceManager.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kLibraryPlays = 5000;
constexpr int kOutlineReferences = 300;
constexpr int kPackagePlays = 500;

// A library play of `steps` drawn steps (five players with a movement each): three is the size
// of a set play, one that of a quick sketch.
Play libraryPlay(int index, int steps = 3)
{
    Play play = benchPlay(QStringLiteral("Jugada %1 %2")
                              .arg(index * 7919 % kLibraryPlays)
                              .arg(index % 2 ? "zona" : "ataque"),
                          index);
    play.steps.resize(steps);
    play.season = QStringLiteral("20%1").arg(18 + index % 7);
    play.team = QStringLiteral("Equipo %1").arg(index % 40);
    play.group = QStringLiteral("Grupo %1").arg(index % 25);
    return play;
}

// The store in a temporary folder holding the library.
struct StoreFixture {
    QTemporaryDir folder;
    NotificationCenter center;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PersistenceManager> store;
    std::unique_ptr<PlayLibraryMetadataCatalog> catalog;
    PlaybookDocument library;

    explicit StoreFixture(int stepsPerPlay = 3)
    {
        defaults = std::make_unique<UserDefaults>(folder.filePath("defaults.ini"));
        store = std::make_unique<PersistenceManager>(folder.filePath("data"),
                                                     folder.filePath("internal"), *defaults, center);
        catalog = std::make_unique<PlayLibraryMetadataCatalog>(*defaults, *store);
        library = store->defaultPlaybookLibrary();
        for (int i = 0; i < kLibraryPlays; ++i)
            library.plays.append(libraryPlay(i, stepsPerPlay));
        store->savePlaybook(library);
    }

    QList<PlayLibraryEntry> entries() const
    {
        QList<PlayLibraryEntry> list;
        for (const Play& play : library.plays)
            list.append(PlayLibraryEntry::fromPlay(library.id, play));
        return list;
    }
};

// --- The library table ------------------------------------------------------------------------

struct TableFixture {
    StoreFixture store;
    QString season = diagramFilterAll;
    QString team = diagramFilterAll;
    QString group = diagramFilterAll;
    QString name;
    std::unique_ptr<PlayLibrarySidebarView> table;

    TableFixture()
    {
        PlayDiagramLibrarySidebarConfig c;
        c.metadataCatalog = store.catalog.get();
        c.defaults = store.defaults.get();
        c.entries = store.entries();
        c.seasonFilter = UiBinding<QString>::of(season);
        c.teamFilter = UiBinding<QString>::of(team);
        c.groupFilter = UiBinding<QString>::of(group);
        c.nameFilter = UiBinding<QString>::of(name);
        table = std::make_unique<PlayLibrarySidebarView>(c);
        table->resize(500, 800);
        table->show();
        QCoreApplication::processEvents();
    }
};

// Types "z" and takes it back, alternately.
void BM_LibraryNameFilterKeystroke(benchmark::State& state)
{
    TableFixture f;
    QLineEdit* field = f.table->nameField();
    bool typed = false;
    for (auto _ : state) {
        QTest::keyClick(field, typed ? Qt::Key_Backspace : Qt::Key_Z);
        typed = !typed;
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_LibraryNameFilterKeystroke)->Unit(benchmark::kMillisecond);

// Clicks the season header and the name header in turn.
void BM_LibraryHeaderSort(benchmark::State& state)
{
    TableFixture f;
    QHeaderView* header = f.table->table()->horizontalHeader();
    int turn = 0;
    for (auto _ : state) {
        const int section = turn++ % 2 ? 3 : 0;
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_LibraryHeaderSort)->Unit(benchmark::kMillisecond);

// --- The outline editor -----------------------------------------------------------------------

// A block of ten sections of 30 references each, every one to its own library play.
PlaybookDocument outlinePlaybook(const QList<Play>& plays)
{
    PlaybookDocument playbook = PlaybookDocument::create(QStringLiteral("Ataque"));
    PlaybookExportChapter chapter{QUuid::createUuid(), QStringLiteral("Bloque 1"), std::nullopt,
                                  {}, {}};
    for (int s = 0; s < 10; ++s) {
        PlaybookExportSection section{QUuid::createUuid(), QStringLiteral("Sección %1").arg(s + 1),
                                      {}};
        for (int r = 0; r < kOutlineReferences / 10; ++r)
            section.references.append({QUuid::createUuid(), plays[s * 30 + r].id});
        chapter.sections.append(section);
    }
    playbook.exportOutline.chapters = {chapter};
    return playbook;
}

// Renames a section and moves a reference, in turn, until the organiser has drawn the change.
void BM_OutlineRedrawAfterEdit(benchmark::State& state)
{
    QList<Play> library;
    for (int i = 0; i < kOutlineReferences; ++i)
        library.append(benchPlay(QStringLiteral("Jugada %1").arg(i), i));
    PlaybookDocument document = outlinePlaybook(library);
    qint64 storeSearches = 0;
    DiagramOrganizeViewInputs inputs;
    inputs.document = UiBinding<PlaybookDocument>::of(document);
    inputs.libraryPlays = [&library] { return library; };
    inputs.playbookSummaries = [] { return QList<PlaybookSummary>(); };
    inputs.selectedPlaybookId = [&document] { return std::optional(document.id); };
    inputs.onDocumentChange = [] {};
    PlayDiagramOrganizeView view(inputs, [&storeSearches](const QUuid&) -> std::optional<Play> {
        ++storeSearches;
        return std::nullopt;
    });
    view.resize(1400, 900);
    view.show();
    QCoreApplication::processEvents();
    PlaybookOutlineEditor& editor = view.editor();
    editor.setShowThumbnails(true);
    QCoreApplication::processEvents();
    const QUuid chapterId = document.exportOutline.chapters[0].id;
    const QUuid sectionId = document.exportOutline.chapters[0].sections[0].id;
    const qint64 searchesBefore = storeSearches;
    const int drawnBefore = view.thumbnails().renderCount();
    int turn = 0;
    for (auto _ : state) {
        if (turn % 2)
            editor.moveReferences(chapterId, sectionId, {0}, 30);
        else
            editor.renameSection(chapterId, sectionId, turn % 4 ? "Sección 1" : "Salida");
        ++turn;
        QCoreApplication::processEvents();
    }
    state.counters["storeSearchesPerEdit"] = double(storeSearches - searchesBefore) / turn;
    state.counters["thumbnailsDrawnPerEdit"] =
        double(view.thumbnails().renderCount() - drawnBefore) / turn;
}
BENCHMARK(BM_OutlineRedrawAfterEdit)->Unit(benchmark::kMillisecond);

// --- Packages ---------------------------------------------------------------------------------

// A playbook whose outline references `count` plays: the first half from the library, the
// rest its own, new to the library.
PlaybookDocument sharedPlaybook(const PlaybookDocument& library, int count, int stepsPerPlay)
{
    PlaybookDocument playbook = PlaybookDocument::create(QStringLiteral("Rival"));
    PlaybookExportChapter chapter{QUuid::createUuid(), QStringLiteral("Bloque 1"), std::nullopt,
                                  {}, {}};
    PlaybookExportSection section{QUuid::createUuid(), QStringLiteral("Sección 1"), {}};
    for (int i = 0; i < count; ++i) {
        QUuid playId;
        if (i < count / 2) {
            playId = library.plays[i * 7].id;
        } else {
            Play own = libraryPlay(kLibraryPlays + i, stepsPerPlay);
            playbook.plays.append(own);
            playId = own.id;
        }
        section.references.append({QUuid::createUuid(), playId});
    }
    chapter.sections = {section};
    playbook.exportOutline.chapters = {chapter};
    return playbook;
}

// The argument: drawn steps per play.
void BM_WritePlaybookPackage500(benchmark::State& state)
{
    const int steps = int(state.range(0));
    StoreFixture f(steps);
    const PlaybookDocument playbook = sharedPlaybook(f.library, kPackagePlays, steps);
    const QString path = f.folder.filePath("Rival.pb");
    PlaybookPackageService service(*f.store);
    for (auto _ : state) {
        const std::optional<PlaybookPackage> package =
            service.makePlaybookPackage(playbook, f.library);
        PlaybookPackageService::writePackage(*package, path);
    }
    state.counters["plays"] = double(kPackagePlays);
    state.counters["packageMB"] = double(QFileInfo(path).size()) / 1e6;
}
// Process CPU time: the store writes a library's plays on several threads.
BENCHMARK(BM_WritePlaybookPackage500)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Arg(3)
    ->Arg(1);

// Each import starts from the 5,000-play library without the playbook or backups of the last.
// The argument: drawn steps per play.
void BM_ImportPackage500Into5000(benchmark::State& state)
{
    const int steps = int(state.range(0));
    StoreFixture f(steps);
    const QString path = f.folder.filePath("Rival.pb");
    PlaybookPackageService service(*f.store);
    PlaybookPackageService::writePackage(
        *service.makePlaybookPackage(sharedPlaybook(f.library, kPackagePlays, steps), f.library),
        path);
    PlaybookImportOutcome outcome;
    for (auto _ : state) {
        const PlaybookPackage package = PlaybookPackageService::readPackage(path);
        outcome = service.importPackage(package);
        f.store->waitForPlaybookWrites();

        state.PauseTiming();
        if (outcome.importedPlaybookId)
            f.store->deletePlaybook(*outcome.importedPlaybookId);
        QDir(service.backupsFolder()).removeRecursively();
        f.store->savePlaybook(f.library);
        state.ResumeTiming();
    }
    state.counters["added"] = double(outcome.addedPlayCount);
    state.counters["unchanged"] = double(outcome.unchangedPlayCount);
    state.counters["libraryMB"] =
        double(QFileInfo(QDir(f.store->playbookFolder()).filePath(f.library.fileName())).size()) /
        1e6;
}
BENCHMARK(BM_ImportPackage500Into5000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(5)
    ->Arg(3)
    ->Arg(1);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
