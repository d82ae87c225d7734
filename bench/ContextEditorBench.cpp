// Opening a mark's diagram, as the analyst waits for it, over the real store with 50 playbooks of
// 20 plays of 10 steps on disk (goal: 200 ms from the request to the editor on screen):
// - a mark linked to a play of the 25th playbook (the editor phase, with the diagram editor);
// - a mark linked to a play that moved to another playbook (every file searched);
// - an unlinked mark (the picker over a library of 200 plays).
// The cold runs start each opening with a new persistence store, as the first opening after
// start-up does; the warm runs keep one store, as the running application does.

#include "BenchPlays.h"
#include "diagram/context/PlayDiagramContextEditorView.h"
#include "diagram/editor/PlayDiagramEditorView.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/PersistenceAppStateStorage.h"
#include "storage/AnalysisDiskSaveQueue.h"
#include "storage/PersistenceManager.h"
#include "storage/ProductionDiskSaveQueue.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>


namespace {

struct Store {
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath("defaults.ini")};
    NotificationCenter notifications;
    QUuid markId;
    QUuid linkedPlaybookId;
    QUuid linkedPlayId;

    QString dataRoot() const { return folder.filePath("Movies/Quillmere"); }
    QString internalRoot() const { return folder.filePath("Support/Quillmere"); }

    Store()
    {
        PersistenceManager store(dataRoot(), internalRoot(), defaults, notifications);
        PlaybookDocument library = store.defaultPlaybookLibrary();
        for (int i = 0; i < 200; ++i)
            library.plays.append(benchPlay(QStringLiteral("Sistema %1").arg(i), i));
        store.savePlaybook(library);
        for (int b = 0; b < 49; ++b) {
            PlaybookDocument playbook =
                PlaybookDocument::create(QStringLiteral("Rival %1").arg(b), playClockNow());
            for (int i = 0; i < 20; ++i)
                playbook.plays.append(benchPlay(QStringLiteral("Jugada %1").arg(i), i));
            store.savePlaybook(playbook);
            if (b == 24) {
                linkedPlaybookId = playbook.id;
                linkedPlayId = playbook.plays[7].id;
            }
        }
    }
};

Store& sharedStore()
{
    static Store store;
    return store;
}

// One opening: a cold store, the analysis's mark, the view shown until its phase is set.
void openMarkDiagram(benchmark::State& state, std::optional<QUuid> playbookId,
                     std::optional<QUuid> playId, bool expectEditor)
{
    Store& data = sharedStore();
    const bool cold = state.range(0) != 0;
    std::unique_ptr<PersistenceManager> persistence;
    for (auto _ : state) {
        state.PauseTiming();
        if (cold || !persistence)
            persistence = std::make_unique<PersistenceManager>(
                data.dataRoot(), data.internalRoot(), data.defaults, data.notifications);
        AnalysisDiskSaveQueue analysisQueue(*persistence);
        ProductionDiskSaveQueue productionQueue(*persistence);
        PersistenceAppStateStorage storage(*persistence, analysisQueue, productionQueue);
        AppStateServices services;
        services.storage = &storage;
        services.userDefaults = &data.defaults;
        services.notifications = &data.notifications;
        AppState store(services);
        Mark mark;
        mark.id = QUuid::createUuid();
        mark.categoryId = QUuid::createUuid();
        mark.linkedPlaybookId = playbookId;
        mark.linkedPlayId = playId;
        store.setMarks({mark});
        PlayDiagramContextEditorServices editorServices;
        editorServices.store = &store;
        editorServices.persistence = persistence.get();
        state.ResumeTiming();

        PlayDiagramContextEditorView view(PlayDiagramEditorContext::mark(mark.id), editorServices);
        view.show();
        QApplication::processEvents();
        if ((view.diagramEditor() != nullptr) != expectEditor)
            state.SkipWithError("the opening did not reach the expected phase");

        state.PauseTiming();
        view.hide();
        state.ResumeTiming();
    }
}

void BM_OpenLinkedMarkDiagram(benchmark::State& state)
{
    Store& data = sharedStore();
    openMarkDiagram(state, data.linkedPlaybookId, data.linkedPlayId, true);
}
BENCHMARK(BM_OpenLinkedMarkDiagram)->ArgName("cold")->Arg(1)->Arg(0)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_OpenMarkDiagramOfAMovedPlay(benchmark::State& state)
{
    Store& data = sharedStore();
    openMarkDiagram(state, QUuid::createUuid(), data.linkedPlayId, true);
}
BENCHMARK(BM_OpenMarkDiagramOfAMovedPlay)->ArgName("cold")->Arg(1)->Arg(0)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_OpenUnlinkedMarkPicker(benchmark::State& state)
{
    openMarkDiagram(state, std::nullopt, std::nullopt, false);
}
BENCHMARK(BM_OpenUnlinkedMarkPicker)->ArgName("cold")->Arg(1)->Arg(0)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    return runWidgetBenchmarks(argc, argv);
}
