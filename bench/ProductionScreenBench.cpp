// Organising the clips of a 2,000-clip list from the production screen's menu (goal 50 ms),
// over the real store (PersistenceManager, both save queues, files in a temporary folder): the
// labels, the stable sort, the store's reorder with its undo record, the publication back to the
// screen and the clips table's reload, the production's write queued. Ascending and descending
// alternate, so every run moves every clip; by colour runs over rows of mixed colours.

#include "app/AppProductionScreen.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "production/DazudadureStoreWiring.h"
#include "production/DazudadureView.h"
#include "state/AppState.h"
#include "state/PersistenceAppStateStorage.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "storage/AnalysisDiskSaveQueue.h"
#include "storage/PersistenceManager.h"
#include "storage/ProductionDiskSaveQueue.h"
#include "ui/FileChooser.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>
#include <memory>

namespace {

constexpr int kClips = 2000;

struct ScreenOverRealStore {
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath("defaults.ini")};
    NotificationCenter notifications;
    PersistenceManager store{folder.filePath("Movies/Quillmere"),
                             folder.filePath("Support/Quillmere"), defaults, notifications};
    AnalysisDiskSaveQueue analysisQueue{store};
    ProductionDiskSaveQueue productionQueue{store};
    PersistenceAppStateStorage storage{store, analysisQueue, productionQueue};
    DialogFileChooser chooser{[] { return nullptr; }};
    std::unique_ptr<AppState> state;
    std::unique_ptr<AppProductionScreenPresenters> presenters;
    std::unique_ptr<DazudadureView> screen;

    ScreenOverRealStore()
    {
        Media media;
        media.id = QUuid::createUuid();
        media.videoFilename = QStringLiteral("Partido.mp4");
        media.videoPath = QUrl::fromLocalFile(folder.filePath("Partido.mp4"));
        media.durationMs = 7'200'000;
        AnalysisSnapshot analysis;
        analysis.id = media.id;
        analysis.media = media;
        for (int c = 0; c < 12; ++c)
            analysis.categories.append(
                {QUuid::createUuid(), QStringLiteral("Jugada %1").arg(c), "#FF3B30"});
        for (int i = 0; i < kClips; ++i) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = media.id;
            mark.tInMs = i * 3000;
            mark.tOutMs = i * 3000 + 2500;
            mark.categoryId = analysis.categories[(i * 7) % 12].id;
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
        const QUuid list = *state->listEditor().createManualList(QStringLiteral("Todo"), all);
        state->selectActiveProductionList(list);
        const QStringList colours = {"#DCFCE7", "#FEF9C3", "#DBEAFE", "#FCE7F3", "#EDE9FE"};
        const QList<ProductionItem> items = state->activeProductionList()->items;
        for (int i = 0; i < items.size(); i += 3)
            state->listEditor().setProductionItemProjectionRowColor({items[i].id},
                                                                    colours[i % colours.size()]);
        state->drainPendingSaves();

        presenters = std::make_unique<AppProductionScreenPresenters>(
            *state, store, defaults, chooser, [this]() -> QWidget* { return screen.get(); },
            nullptr);
        DazudadureEnvironment environment{*state, store, defaults,
                                          PlayLibraryMetadataCatalog::shared(), *presenters};
        screen = std::make_unique<DazudadureView>(environment, dazudadureStoreInputs(*state),
                                                  dazudadureStoreCallbacks(*state));
        followStore(*screen, *state);
        screen->resize(1400, 900);
        screen->show();
        QApplication::processEvents();
    }
};

ScreenOverRealStore* shared = nullptr;

void BM_OrganiseByName(benchmark::State& bench)
{
    bool ascending = true;
    for (auto _ : bench) {
        shared->screen->organizeItems(ascending ? ProductionSortMode::ascending
                                                : ProductionSortMode::descending);
        ascending = !ascending;
        bench.PauseTiming();
        shared->state->drainPendingSaves();
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_OrganiseByName)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_OrganiseByColour(benchmark::State& bench)
{
    for (auto _ : bench) {
        bench.PauseTiming();
        shared->screen->organizeItems(ProductionSortMode::descending);
        shared->state->drainPendingSaves();
        bench.ResumeTiming();
        shared->screen->organizeItems(ProductionSortMode::byColor);
        bench.PauseTiming();
        shared->state->drainPendingSaves();
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_OrganiseByColour)->Iterations(20)->Unit(benchmark::kMillisecond);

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
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    auto real = std::make_unique<ScreenOverRealStore>();
    shared = real.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shared = nullptr;
    return 0;
}
