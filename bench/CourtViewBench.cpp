// The production court view over the real store in a temporary folder: a production of one
// video whose analysis holds 5,000 or 20,000 marks (40 categories, 120 descriptors, notes,
// clips of every tenth mark in a list). Target: the filtered marks within 10 ms for 5,000 marks
// after a change of the search text, and no filtering at all while nothing changed (the sidebar
// redraws every 0.12 s).

#include "WidgetBenchMain.h"

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "court/CourtChartFilterState.h"
#include "production/court/ProductionCourtPistaController.h"
#include "state/AppState.h"
#include "state/PersistenceAppStateStorage.h"
#include "storage/AnalysisDiskSaveQueue.h"
#include "storage/PersistenceManager.h"
#include "storage/ProductionDiskSaveQueue.h"

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>
#include <memory>

namespace {

struct Season {
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.ini"))};
    NotificationCenter notifications;
    std::unique_ptr<PersistenceManager> store;
    std::unique_ptr<AnalysisDiskSaveQueue> analysisQueue;
    std::unique_ptr<ProductionDiskSaveQueue> productionQueue;
    std::unique_ptr<PersistenceAppStateStorage> storage;
    std::unique_ptr<AppState> state;

    explicit Season(int markCount)
    {
        store = std::make_unique<PersistenceManager>(folder.filePath("data"),
                                                     folder.filePath("internal"), defaults,
                                                     notifications);
        analysisQueue = std::make_unique<AnalysisDiskSaveQueue>(*store);
        productionQueue = std::make_unique<ProductionDiskSaveQueue>(*store);
        storage = std::make_unique<PersistenceAppStateStorage>(*store, *analysisQueue,
                                                               *productionQueue);
        Media media;
        media.id = QUuid::createUuid();
        media.videoFilename = QStringLiteral("Jornada 12.mp4");
        media.videoPath = QUrl::fromLocalFile(folder.filePath(media.videoFilename));
        media.fps = 25;
        media.durationMs = 100 * 60000;
        AnalysisSnapshot analysis;
        analysis.id = media.id;
        analysis.media = media;
        QRandomGenerator random(11);
        for (int c = 0; c < 40; ++c)
            analysis.categories.append(
                {QUuid::createUuid(), QStringLiteral("Sistema %1").arg(c), "#3366CC"});
        for (int d = 0; d < 120; ++d)
            analysis.descriptors.append(
                {QUuid::createUuid(), QStringLiteral("Jugador %1 García").arg(d % 40), "#CC6633"});
        for (int i = 0; i < markCount; ++i) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = media.id;
            mark.tInMs = qint64(random.bounded(95 * 60000));
            mark.tOutMs = mark.tInMs + 6000;
            mark.categoryId = analysis.categories[random.bounded(40)].id;
            mark.descriptorIds = {analysis.descriptors[random.bounded(120)].id};
            mark.author = QStringLiteral("Rivas");
            mark.note = i % 5 == 0 ? QStringLiteral("Buena defensa en ayuda") : QString();
            if (i % 3 != 0) {
                mark.courtNormX = random.generateDouble();
                mark.courtNormY = random.generateDouble();
            }
            analysis.marks.append(mark);
        }
        store->saveAnalysis(analysis, std::nullopt);
        AppStateServices services;
        services.storage = storage.get();
        services.userDefaults = &defaults;
        services.notifications = &notifications;
        state = std::make_unique<AppState>(services);
        state->ensureAnalysisInStore(media.id);
        state->createProductionFromAnalysis(media.id);
    }
};

void filteredMarksAfterSearchChange(benchmark::State& state)
{
    Season season(int(state.range(0)));
    ProductionCourtPistaController controller(*season.state);
    const QStringList texts{QStringLiteral("garcía ayuda"), QStringLiteral("sistema 1")};
    int i = 0;
    for (auto _ : state) {
        controller.filters()->setSearchText(texts[i++ % 2]);
        benchmark::DoNotOptimize(controller.filteredPistaMarkIds().size());
    }
    state.counters["marks"] = double(controller.mediaMarks().size());
}
BENCHMARK(filteredMarksAfterSearchChange)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void filteredMarksWithoutSearchAfterFilterChange(benchmark::State& state)
{
    Season season(int(state.range(0)));
    ProductionCourtPistaController controller(*season.state);
    const QUuid category = season.state->categories().first().id;
    int i = 0;
    for (auto _ : state) {
        controller.filters()->setCategoryFilter(i++ % 2 ? CourtIdSet{category} : CourtIdSet{});
        benchmark::DoNotOptimize(controller.filteredPistaMarkIds().size());
    }
}
BENCHMARK(filteredMarksWithoutSearchAfterFilterChange)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

// What a redraw pays while nothing changed.
void filteredMarksUnchanged(benchmark::State& state)
{
    Season season(int(state.range(0)));
    ProductionCourtPistaController controller(*season.state);
    controller.filters()->setSearchText(QStringLiteral("ayuda"));
    controller.filteredPistaMarkIds();
    for (auto _ : state)
        benchmark::DoNotOptimize(controller.filteredPistaMarkIds().size());
}
BENCHMARK(filteredMarksUnchanged)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
