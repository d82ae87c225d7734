// What a marking tap costs the window, over the real store: PersistenceManager, both save queues
// and files in a temporary folder. The analysis holds 5,000 marks; with the second argument set,
// the video's production (about 3.5 MB) is open as well. Measured on the main thread:
//  - the tap itself (the marking event applied, its side effects scheduled);
//  - the deferred side effects of one tap: the coalesced run, plus the main-thread calls the
//    queued writes send back (media list, "productionDidPersist"), alone and while the
//    previous tap's files are still being written.
// For comparison, in the same run: what writing the analysis and the production on the main
// thread costs (how the side effects wrote before the save queues), and building the automatic
// lists (now done when they are first looked at).

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/PersistenceAppStateStorage.h"
#include "storage/AnalysisDiskSaveQueue.h"
#include "storage/PersistenceManager.h"
#include "storage/ProductionDiskSaveQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>
#include <memory>

namespace {

Mark benchMark(const QUuid& mediaId, const QUuid& categoryId, const QUuid& descriptorId, int i)
{
    Mark mark;
    mark.id = QUuid::createUuid();
    mark.mediaId = mediaId;
    mark.tInMs = i * 500;
    mark.tOutMs = i * 500 + 4000;
    mark.categoryId = categoryId;
    mark.descriptorIds = {descriptorId};
    mark.note = QStringLiteral("Bloqueo directo y continuación");
    mark.author = QStringLiteral("Quillmere");
    return mark;
}

struct RealStore {
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath("defaults.ini")};
    NotificationCenter notifications;
    PersistenceManager store{folder.filePath("Movies/Quillmere"),
                             folder.filePath("Support/Quillmere"), defaults, notifications};
    AnalysisDiskSaveQueue analysisQueue{store};
    ProductionDiskSaveQueue productionQueue{store};
    PersistenceAppStateStorage storage{store, analysisQueue, productionQueue};
    std::unique_ptr<AppState> state;
    Media media;
    AnalysisSnapshot analysis;
    std::optional<ProductionSnapshot> production;
    qint64 productionBytes = 0;

    RealStore(int markCount, bool withProduction)
    {
        media.id = QUuid::createUuid();
        media.videoFilename = QStringLiteral("Partido.mp4");
        media.videoPath = QUrl::fromLocalFile(folder.filePath("Partido.mp4"));
        media.durationMs = 3'600'000;
        media.fps = 25.0;
        analysis.id = media.id;
        analysis.media = media;
        analysis.categories = {{QUuid::createUuid(), "Ataque", "#FF3B30"},
                               {QUuid::createUuid(), "Defensa", "#0A84FF"}};
        analysis.descriptors = {{QUuid::createUuid(), QString::fromUtf8("Transición"), "#34C759"},
                                {QUuid::createUuid(), "Contra", "#FF9F0A"}};
        for (int i = 0; i < markCount; ++i)
            analysis.marks.append(benchMark(media.id, analysis.categories[i % 2].id,
                                            analysis.descriptors[i % 2].id, i));
        store.saveAnalysis(analysis, std::nullopt);
        if (withProduction)
            writeProduction();

        AppStateServices services;
        services.storage = &storage;
        services.userDefaults = &defaults;
        services.notifications = &notifications;
        state = std::make_unique<AppState>(services); // the real 400 ms coalescing delay
        state->loadProduction(media.id, false);
        if (!withProduction)
            state->closeActiveProduction();
        state->setCurrentMedia(media);
        settle();
    }

    // One list per category and descriptor over every mark, each clip with a comment, and the
    // marks embedded, as a season's production of one match looks.
    void writeProduction()
    {
        ProductionSnapshot snapshot;
        snapshot.mediaId = media.id;
        const auto addList = [&](const QString& name, auto&& holds) {
            ProductionList list;
            list.id = QUuid::createUuid();
            list.name = name;
            list.createdAt = Date{700000000.0};
            for (const Mark& mark : analysis.marks) {
                if (!holds(mark))
                    continue;
                ProductionItem item;
                item.id = QUuid::createUuid();
                item.markId = mark.id;
                item.position = list.items.size() + 1;
                item.showTitle = true;
                item.clipDescription = QStringLiteral("Lectura de la ayuda y rotación");
                list.items.append(item);
            }
            snapshot.manualLists.append(list);
        };
        for (const Category& category : analysis.categories)
            addList("C · " + category.name,
                    [&](const Mark& mark) { return mark.categoryId == category.id; });
        for (const Descriptor& descriptor : analysis.descriptors)
            addList("D · " + descriptor.name,
                    [&](const Mark& mark) { return mark.descriptorIds.contains(descriptor.id); });
        snapshot.embeddedAnalysisSnapshot =
            EmbeddedAnalysisSnapshot{analysis.marks, analysis.categories, analysis.descriptors};
        const auto path = store.writeProduction(snapshot, media.videoFilename);
        productionBytes = path ? QFileInfo(*path).size() : 0;
        production = snapshot;
    }

    void settle()
    {
        storage.waitForPendingWrites();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    void tap(qint64 startMs)
    {
        PersistenceEvent event;
        event.id = QUuid::createUuid();
        event.categoryName = QStringLiteral("Ataque");
        event.descriptorNames = {QStringLiteral("Contra")};
        event.startMs = startMs;
        event.endMs = startMs + 4000;
        state->applyPersistenceEvent(event, std::nullopt);
    }
};

double secondsSince(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e9;
}

void addCounters(benchmark::State& bench, const RealStore& real)
{
    bench.counters["marks"] = double(real.state->marks().size());
    bench.counters["productionMB"] = double(real.productionBytes) / (1024 * 1024);
}

// The tap itself: one isolated tap, its side effects and writes finished before the next.
void BM_Tap(benchmark::State& bench)
{
    RealStore real(int(bench.range(0)), bench.range(1) != 0);
    qint64 startMs = 0;
    for (auto _ : bench) {
        QElapsedTimer clock;
        clock.start();
        real.tap(startMs += 700);
        bench.SetIterationTime(secondsSince(clock));
        real.state->runPendingMarkMutationSideEffects();
        real.settle();
    }
    addCounters(bench, real);
}
BENCHMARK(BM_Tap)->Args({5000, 0})->Args({5000, 1})->UseManualTime()->Iterations(60)->Unit(
    benchmark::kMillisecond);

// The main-thread work of one tap's deferred side effects: the coalesced run and the calls the
// finished writes send back to the main thread. Waiting for the writes is not counted: the
// window keeps running meanwhile.
void BM_TapSideEffects(benchmark::State& bench)
{
    RealStore real(int(bench.range(0)), bench.range(1) != 0);
    qint64 startMs = 0;
    double runSeconds = 0;
    double callbackSeconds = 0;
    for (auto _ : bench) {
        real.tap(startMs += 700);
        QElapsedTimer clock;
        clock.start();
        real.state->runPendingMarkMutationSideEffects();
        const double run = secondsSince(clock);
        real.storage.waitForPendingWrites();
        clock.restart();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        const double callbacks = secondsSince(clock);
        runSeconds += run;
        callbackSeconds += callbacks;
        bench.SetIterationTime(run + callbacks);
    }
    addCounters(bench, real);
    bench.counters["runMs"] = 1000 * runSeconds / double(bench.iterations());
    bench.counters["callbacksMs"] = 1000 * callbackSeconds / double(bench.iterations());
}
BENCHMARK(BM_TapSideEffects)
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

// Taps in a row, 400 ms apart as the coalescing delay lets them run: each run's main-thread work
// while the previous tap's files are still being written.
void BM_TapSideEffectsWhileWriting(benchmark::State& bench)
{
    RealStore real(int(bench.range(0)), bench.range(1) != 0);
    qint64 startMs = 0;
    QElapsedTimer sincePrevious;
    sincePrevious.start();
    for (auto _ : bench) {
        real.tap(startMs += 700);
        while (sincePrevious.elapsed() < 400)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QElapsedTimer clock;
        clock.start();
        real.state->runPendingMarkMutationSideEffects();
        QCoreApplication::processEvents();
        bench.SetIterationTime(secondsSince(clock));
        sincePrevious.restart();
    }
    real.settle();
    addCounters(bench, real);
}
BENCHMARK(BM_TapSideEffectsWhileWriting)
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// How long the queues take to put one tap's files on disk (off the main thread).
void BM_TapWritesInTheBackground(benchmark::State& bench)
{
    RealStore real(int(bench.range(0)), bench.range(1) != 0);
    qint64 startMs = 0;
    for (auto _ : bench) {
        real.tap(startMs += 700);
        QElapsedTimer clock;
        clock.start();
        real.state->runPendingMarkMutationSideEffects();
        real.storage.waitForPendingWrites();
        bench.SetIterationTime(secondsSince(clock));
        QCoreApplication::processEvents();
    }
    addCounters(bench, real);
}
BENCHMARK(BM_TapWritesInTheBackground)
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

// For comparison: the same files written on the main thread, as the side effects did before.
void BM_SameWritesOnTheMainThread(benchmark::State& bench)
{
    RealStore real(int(bench.range(0)), bench.range(1) != 0);
    for (auto _ : bench) {
        real.analysis.marks[0].tInMs += 1;
        real.store.saveAnalysis(real.analysis, std::nullopt);
        if (real.production)
            real.store.writeProduction(*real.production, real.media.videoFilename);
    }
    addCounters(bench, real);
}
BENCHMARK(BM_SameWritesOnTheMainThread)
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

// For comparison: building the automatic lists of 5,000 marks, which every run used to do.
void BM_AutomaticListsBuiltOnFirstLook(benchmark::State& bench)
{
    RealStore real(int(bench.range(0)), false);
    for (auto _ : bench) {
        real.state->rebuildAutoLists();
        benchmark::DoNotOptimize(real.state->autoLists().size());
    }
    addCounters(bench, real);
}
BENCHMARK(BM_AutomaticListsBuiltOnFirstLook)
    ->Args({5000, 0})
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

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
