// Listing and saving costs of the persistence store, on temporary folders: what the main thread
// pays to hand a large analysis or production to its save queue, against writing it itself, and
// what listing the playbooks costs with a large library.

#include "BenchPlays.h"
#include "model/JsonCoding.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "storage/AnalysisDiskSaveQueue.h"
#include "storage/PersistenceManager.h"
#include "storage/ProductionDiskSaveQueue.h"
#include "storage/StorageFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>
#include <memory>

namespace {

constexpr auto kMicro = benchmark::kMicrosecond;

struct BenchStore {
    QTemporaryDir folder;
    std::unique_ptr<UserDefaults> defaults;
    NotificationCenter center;
    std::unique_ptr<PersistenceManager> store;

    BenchStore()
    {
        defaults = std::make_unique<UserDefaults>(folder.path() + "/defaults.ini");
        store = std::make_unique<PersistenceManager>(folder.path() + "/Movies/Quillmere",
                                                     folder.path() + "/Support/Quillmere",
                                                     *defaults, center);
    }
};

// `measured` on a new store over the bench's folders each iteration, as a start makes one; making
// and dropping the store is not measured.
template <class Measured>
void measureWithNewStores(benchmark::State& state, BenchStore& bench, Measured measured)
{
    const QString root = bench.folder.path();
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<PersistenceManager>(
            root + "/Movies/Quillmere", root + "/Support/Quillmere", *bench.defaults, bench.center);
        state.ResumeTiming();
        measured(*store);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}

Mark benchMark(const QUuid& mediaId, int index)
{
    Mark mark;
    mark.id = QUuid::createUuid();
    mark.mediaId = mediaId;
    mark.tInMs = 1000 * index;
    mark.tOutMs = 1000 * index + 4000;
    mark.categoryId = QUuid::createUuid();
    mark.note = QStringLiteral("Bloqueo directo y continuación");
    mark.descriptorIds = {QUuid::createUuid(), QUuid::createUuid()};
    return mark;
}

AnalysisSnapshot benchAnalysis(int index, int markCount)
{
    AnalysisSnapshot snapshot;
    snapshot.id = QUuid::createUuid();
    snapshot.media.id = QUuid::createUuid();
    snapshot.media.videoFilename = QStringLiteral("Partido %1.mp4").arg(index);
    snapshot.media.createdAt = Date{700000000.0 + index};
    for (int i = 0; i < markCount; ++i)
        snapshot.marks.append(benchMark(snapshot.media.id, i));
    return snapshot;
}

ProductionSnapshot benchProduction(int markCount)
{
    ProductionSnapshot production;
    production.mediaId = QUuid::createUuid();
    production.lastOpenedAt = Date{800000000.0};
    ProductionList list;
    list.id = QUuid::createUuid();
    list.name = QStringLiteral("Ataque");
    for (int i = 0; i < markCount; ++i) {
        production.marks.append(benchMark(*production.mediaId, i));
        ProductionItem item;
        item.id = QUuid::createUuid();
        item.markId = production.marks.last().id;
        item.position = i;
        list.items.append(item);
    }
    production.manualLists.append(list);
    return production;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// Listing 500 analyses of `marks` marks, every file read (as at a first start), or with what an
// earlier listing kept of them (as at every later start): both in one run.
void listAnalyses500(benchmark::State& state, bool kept)
{
    BenchStore bench;
    const int marks = int(state.range(0));
    for (int i = 0; i < 500; ++i)
        bench.store->saveAnalysis(benchAnalysis(i, marks), std::nullopt);
    // The files were written a moment ago: taken as settled, or never kept.
    bench.store->analysisSummaryCache().setSettleMilliseconds(kept ? -60'000 : 1LL << 50);
    bench.store->listAnalysisFiles();
    bench.store->analysisSummaryCache().waitForWrites();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.store->listAnalysisFiles());
    state.SetItemsProcessed(state.iterations() * 500);
}
void BM_ListAnalyses500(benchmark::State& state)
{
    listAnalyses500(state, false);
}
void BM_ListAnalyses500Kept(benchmark::State& state)
{
    listAnalyses500(state, true);
}
BENCHMARK(BM_ListAnalyses500)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListAnalyses500Kept)->Arg(60)->Arg(200)->Unit(benchmark::kMillisecond);

// A later start's listing, as the start takes it: a new store reads back the summaries an earlier
// one kept and finds the folder unchanged, reading no analysis.
void BM_ListAnalyses500AtLaterStart(benchmark::State& state)
{
    BenchStore bench;
    for (int i = 0; i < 500; ++i)
        bench.store->saveAnalysis(benchAnalysis(i, 200), std::nullopt);
    bench.store->analysisSummaryCache().setSettleMilliseconds(-60'000);
    bench.store->listAnalysisFiles();
    bench.store->analysisSummaryCache().waitForWrites();
    measureWithNewStores(state, bench, [](PersistenceManager& store) {
        store.beginStartupReads().wait();
        benchmark::DoNotOptimize(store.listAnalysisFiles());
    });
}
BENCHMARK(BM_ListAnalyses500AtLaterStart)->Unit(benchmark::kMillisecond);

void BM_ListProductions200(benchmark::State& state)
{
    BenchStore bench;
    const QString folder = bench.store->productionFolder();
    for (int i = 0; i < 200; ++i)
        writeBytes(folder + QStringLiteral("/Produccion %1.pr").arg(i),
                   dumpJsonDocument(benchProduction(80 + i).toJson()));
    bench.store->listAnalysisFiles();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.store->reloadRecentProductionSummaries());
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_ListProductions200)->Unit(benchmark::kMillisecond);

// The playbook list of a new store (nothing cached): a library of 500 plays of 10 steps and
// two small playbooks, each file read and decoded.
void BM_ListPlaybooksWith500PlayLibrary(benchmark::State& state)
{
    BenchStore bench;
    PlaybookDocument library = bench.store->defaultPlaybookLibrary();
    for (int i = 0; i < 500; ++i)
        library.plays.append(benchPlay(QStringLiteral("Sistema %1").arg(i), i));
    bench.store->savePlaybook(library);
    for (int b = 0; b < 2; ++b)
        bench.store->savePlaybook(PlaybookDocument::create(QStringLiteral("Rival %1").arg(b)));
    measureWithNewStores(state, bench, [](PersistenceManager& store) {
        benchmark::DoNotOptimize(store.loadAllPlaybooks());
    });
}
BENCHMARK(BM_ListPlaybooksWith500PlayLibrary)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_QuickSummaryOf20MBProduction(benchmark::State& state)
{
    BenchStore bench;
    const QString path = bench.store->productionFolder() + "/Grande.pr";
    ProductionSnapshot production = benchProduction(1);
    // Repeat marks until the file passes 20 MB.
    const qsizetype markBytes = dumpJsonDocument(production.marks[0].toJson()).size() + 1;
    const int marks = int(20 * 1024 * 1024 / markBytes) + 1;
    for (int i = 1; i < marks; ++i)
        production.marks.append(benchMark(*production.mediaId, i));
    writeBytes(path, dumpJsonDocument(production.toJson()));
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.store->readProductionSummary(path, false));
    state.counters["fileMB"] = double(QFileInfo(path).size()) / (1024 * 1024);
}
BENCHMARK(BM_QuickSummaryOf20MBProduction)->Unit(benchmark::kMicrosecond);

void BM_SaveAnalysis5000MarksThroughQueue(benchmark::State& state)
{
    BenchStore bench;
    AnalysisDiskSaveQueue queue(*bench.store);
    AnalysisSnapshot snapshot = benchAnalysis(0, 5000);
    for (auto _ : state) {
        snapshot.marks[0].tInMs += 1;
        queue.saveSynchronously(snapshot, std::nullopt);
    }
}
BENCHMARK(BM_SaveAnalysis5000MarksThroughQueue)->Unit(benchmark::kMillisecond);

void BM_EnqueueAnalysis5000Marks(benchmark::State& state)
{
    BenchStore bench;
    AnalysisDiskSaveQueue queue(*bench.store);
    AnalysisSnapshot snapshot = benchAnalysis(0, 5000);
    for (auto _ : state)
        queue.enqueue(snapshot, std::nullopt);
}
BENCHMARK(BM_EnqueueAnalysis5000Marks)->Unit(benchmark::kMicrosecond);

// A production of about 5 MB: 5,000 marks embedded and listed in four lists.
ProductionSnapshot largeProduction()
{
    ProductionSnapshot production = benchProduction(5000);
    for (int copy = 0; copy < 3; ++copy) {
        ProductionList list = production.manualLists[0];
        list.id = QUuid::createUuid();
        list.name = QStringLiteral("Lista %1").arg(copy);
        for (ProductionItem& item : list.items) {
            item.id = QUuid::createUuid();
            item.clipDescription = QStringLiteral("Lectura de la ayuda y rotación");
        }
        production.manualLists.append(list);
    }
    production.embeddedAnalysisSnapshot = EmbeddedAnalysisSnapshot{production.marks, {}, {}};
    production.marks.clear();
    return production;
}

// The main thread's part of a queued production save: the file is chosen (its owner read from
// the file's ends) and the snapshot handed over. The write itself is not counted.
void BM_EnqueueLargeProduction(benchmark::State& state)
{
    BenchStore bench;
    ProductionDiskSaveQueue queue(*bench.store);
    ProductionSnapshot production = largeProduction();
    const QString path = *bench.store->writeProduction(production, QStringLiteral("P.mp4"));
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        queue.enqueue(production, path);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        queue.waitUntilIdle();
    }
    state.counters["fileMB"] = double(QFileInfo(path).size()) / (1024 * 1024);
}
BENCHMARK(BM_EnqueueLargeProduction)->UseManualTime()->Iterations(20)->Unit(kMicro);

// The same production written where it is asked for, as the main thread used to.
void BM_WriteLargeProductionSynchronously(benchmark::State& state)
{
    BenchStore bench;
    ProductionSnapshot production = largeProduction();
    for (auto _ : state)
        bench.store->writeProduction(production, QStringLiteral("P.mp4"));
}
BENCHMARK(BM_WriteLargeProductionSynchronously)->Iterations(20)->Unit(benchmark::kMillisecond);

// One small document written atomically: temporary file, checked writes, sync, rename.
void BM_AtomicWriteOf2KB(benchmark::State& state)
{
    BenchStore bench;
    const QString path = bench.store->productionFolder() + "/small.json";
    const QByteArray bytes(2048, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(writeFileAtomically(path, bytes));
}
BENCHMARK(BM_AtomicWriteOf2KB)->Iterations(100)->Unit(kMicro);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    QCoreApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // the application object took the user's locale
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
