// What production-list work costs the window with 2,000 clips in a production of 20 lists, over
// the real store (PersistenceManager, both save queues, files in a temporary folder):
//  - a selection change of the clips table, from the host's new inputs to the repainted rows
//    (the rows the change dirtied, as the window paints them), and a repaint of every shown row
//    (as a scroll or an uncovered window asks);
//  - a header sort: the column's values once per sort, then the stable sort, for a text column
//    and a time column;
//  - an item operation's main-thread work (its write queued), and, apart, how long the queues
//    take to put the production and the analysis on disk;
//  - asking whether items can be pasted, which the panes do on every redraw.

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "production/tables/DeselectableTableView.h"
#include "production/tables/ProductionItemsTableActions.h"
#include "production/tables/ProductionItemsTableView.h"
#include "state/AppState.h"
#include "state/PersistenceAppStateStorage.h"
#include "storage/AnalysisDiskSaveQueue.h"
#include "storage/PersistenceManager.h"
#include "storage/ProductionDiskSaveQueue.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>
#include <memory>

namespace {

constexpr int kClips = 2000;
constexpr int kLists = 20;

double secondsSince(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e9;
}

struct RealProduction {
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath("defaults.ini")};
    NotificationCenter notifications;
    PersistenceManager store{folder.filePath("Movies/Quillmere"),
                             folder.filePath("Support/Quillmere"), defaults, notifications};
    AnalysisDiskSaveQueue analysisQueue{store};
    ProductionDiskSaveQueue productionQueue{store};
    PersistenceAppStateStorage storage{store, analysisQueue, productionQueue};
    std::unique_ptr<AppState> state;
    AnalysisSnapshot analysis;
    QUuid bigList;

    RealProduction()
    {
        Media media;
        media.id = QUuid::createUuid();
        media.videoFilename = QStringLiteral("Partido.mp4");
        media.videoPath = QUrl::fromLocalFile(folder.filePath("Partido.mp4"));
        media.durationMs = 7'200'000;
        analysis.id = media.id;
        analysis.media = media;
        analysis.categories = {{QUuid::createUuid(), "Ataque", "#FF3B30"},
                               {QUuid::createUuid(), "Defensa", "#0A84FF"}};
        analysis.descriptors = {{QUuid::createUuid(), QString::fromUtf8("Transición"), "#34C759"}};
        for (int i = 0; i < kClips; ++i) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = media.id;
            mark.tInMs = i * 3000;
            mark.tOutMs = i * 3000 + 2500;
            mark.categoryId = analysis.categories[i % 2].id;
            mark.descriptorIds = {analysis.descriptors[0].id};
            mark.note = QStringLiteral("Bloqueo directo %1").arg(i % 37);
            mark.author = QStringLiteral("Quillmere");
            analysis.marks.append(mark);
        }
        store.saveAnalysis(analysis, std::nullopt);
        AppStateServices services;
        services.storage = &storage;
        services.userDefaults = &defaults;
        services.notifications = &notifications;
        services.timings = {0, 0, 0};
        state = std::make_unique<AppState>(services);
        state->ensureAnalysisInStore(media.id);
        state->createProductionFromAnalysis(media.id);
        QList<QUuid> all;
        for (const Mark& mark : analysis.marks)
            all.append(mark.id);
        bigList = *state->listEditor().createManualList(QStringLiteral("Todo"), all);
        while (state->productionLists().size() < kLists) {
            const int n = int(state->productionLists().size());
            state->listEditor().createManualList(QStringLiteral("Lista %1").arg(n),
                                                 all.mid(n * 50, 100));
        }
        state->selectActiveProductionList(bigList);
        state->drainPendingSaves();
    }

    QList<ProductionItem> bigListItems() const
    {
        for (const ProductionList& list : state->productionLists()) {
            if (list.id == bigList) {
                QList<ProductionItem> items = list.items;
                sortProductionItemsByPosition(items);
                return items;
            }
        }
        return {};
    }
};

// Made once in main, after the application object, and gone before it.
RealProduction* sharedProduction = nullptr;

RealProduction& production()
{
    return *sharedProduction;
}

ProductionItemsTableInputs tableInputs(RealProduction& real, const QSet<QUuid>& selected)
{
    AppState* s = real.state.get();
    ProductionItemsTableInputs in;
    in.items = real.bigListItems();
    in.listId = real.bigList;
    in.markLookup = [s](const QUuid& id) { return s->markWithId(id); };
    in.marksRevision = s->marksRevision();
    in.listsRevision = s->productionListsRevision();
    in.categories = s->categories();
    in.descriptors = s->descriptors();
    in.mediaItems = s->mediaItems();
    in.selectedItemIds = selected;
    return in;
}

// The host hands a new selection; the table mirrors it and the window paints what it dirtied.
void BM_SelectionChangeRepaint(benchmark::State& bench)
{
    RealProduction& real = production();
    ProductionItemsTableInputs inputs = tableInputs(real, {});
    ProductionItemsTableView view(inputs, real.defaults);
    view.resize(1400, 900);
    view.show();
    QApplication::processEvents();
    int row = 0;
    for (auto _ : bench) {
        // Rows near each other, as arrow keys and clicks select, all on screen.
        inputs.selectedItemIds = {inputs.items[(row += 7) % 35].id};
        QElapsedTimer clock;
        clock.start();
        view.setInputs(inputs);
        QApplication::processEvents();
        bench.SetIterationTime(secondsSince(clock));
    }
    bench.counters["reloads"] = view.reloadCount();
}
BENCHMARK(BM_SelectionChangeRepaint)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// A new selection, then every shown row painted again.
void BM_SelectionChangeFullRepaint(benchmark::State& bench)
{
    RealProduction& real = production();
    ProductionItemsTableInputs inputs = tableInputs(real, {});
    ProductionItemsTableView view(inputs, real.defaults);
    view.resize(1400, 900);
    view.show();
    QApplication::processEvents();
    int row = 0;
    for (auto _ : bench) {
        inputs.selectedItemIds = {inputs.items[(row += 7) % kClips].id};
        QElapsedTimer clock;
        clock.start();
        view.setInputs(inputs);
        view.table()->viewport()->repaint();
        bench.SetIterationTime(secondsSince(clock));
    }
    bench.counters["reloads"] = view.reloadCount();
}
BENCHMARK(BM_SelectionChangeFullRepaint)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// A header click on a text column ("categoria", 0) or a time column ("start", 1): every item's
// value computed once, then one stable sort.
void BM_HeaderSort(benchmark::State& bench)
{
    RealProduction& real = production();
    const QList<ProductionItem> items = real.bigListItems();
    ProductionItemsTableLookups lookups;
    AppState* s = real.state.get();
    lookups.markLookup = [s](const QUuid& id) { return s->markWithId(id); };
    lookups.categories = s->categories();
    lookups.descriptors = s->descriptors();
    lookups.mediaItems = s->mediaItems();
    lookups.noCategoryText = QStringLiteral("Sin categoría");
    lookups.rebuildIndexes();
    const QString key = bench.range(0) == 0 ? QStringLiteral("categoria") : QStringLiteral("start");
    bool ascending = true;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(itemIdsSortedByColumn(items, key, ascending, lookups));
        ascending = !ascending;
    }
}
BENCHMARK(BM_HeaderSort)->Arg(0)->Arg(1)->Iterations(30)->Unit(benchmark::kMillisecond);

// An item edit's main-thread work: the list stored, republished and its production write queued.
void BM_ItemOperationMainThread(benchmark::State& bench)
{
    RealProduction& real = production();
    const QList<ProductionItem> items = real.bigListItems();
    int i = 0;
    for (auto _ : bench) {
        const QUuid item = items[(i += 13) % kClips].id;
        QElapsedTimer clock;
        clock.start();
        real.state->listEditor().updateProductionItemMetadata(
            real.bigList, item, QStringLiteral("Nota %1").arg(i), i % 2 == 0);
        bench.SetIterationTime(secondsSince(clock));
        bench.PauseTiming();
        real.state->drainPendingSaves();
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_ItemOperationMainThread)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

// The same edit as a deletion and its undo, two records of the one-step undo.
void BM_DeleteAndUndoMainThread(benchmark::State& bench)
{
    RealProduction& real = production();
    const QList<ProductionItem> items = real.bigListItems();
    int i = 0;
    for (auto _ : bench) {
        const QUuid item = items[(i += 17) % kClips].id;
        QElapsedTimer clock;
        clock.start();
        real.state->listEditor().deleteProductionItem(real.bigList, item);
        real.state->listEditor().undoLastProductionAction();
        bench.SetIterationTime(secondsSince(clock) / 2);
        bench.PauseTiming();
        real.state->drainPendingSaves();
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteAndUndoMainThread)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

// How long the queues take to write what one item edit queued (off the main thread).
void BM_ItemOperationQueuedWrites(benchmark::State& bench)
{
    RealProduction& real = production();
    const QList<ProductionItem> items = real.bigListItems();
    int i = 0;
    for (auto _ : bench) {
        i += 11;
        real.state->listEditor().updateProductionItemMetadata(
            real.bigList, items[i % kClips].id, QStringLiteral("Otra %1").arg(i), false);
        QElapsedTimer clock;
        clock.start();
        real.state->drainPendingSaves();
        bench.SetIterationTime(secondsSince(clock));
    }
}
BENCHMARK(BM_ItemOperationQueuedWrites)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void BM_CanPasteProductionItems(benchmark::State& bench)
{
    RealProduction& real = production();
    const QList<ProductionItem> items = real.bigListItems();
    real.state->listEditor().copyProductionItemsToPasteboard(real.bigList,
                                                             {items[0].id, items[1].id});
    for (auto _ : bench)
        benchmark::DoNotOptimize(real.state->listEditor().canPasteProductionItems());
}
BENCHMARK(BM_CanPasteProductionItems)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // the application object took the user's locale
    benchmark::Initialize(&argc, argv);
    auto real = std::make_unique<RealProduction>();
    sharedProduction = real.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sharedProduction = nullptr;
    return 0;
}
