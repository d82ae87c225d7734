// What the user waits for in the shared views: the file picker showing a large data folder, and
// the scrub bar repainting while a video plays over thousands of marks.

#include "model/JsonCoding.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/StoreOnDisk.h"
#include "ui/AppStateFileSelectionDocuments.h"
#include "ui/FileSelectionModal.h"
#include "ui/UnifiedTimelineBar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>
#include <memory>
#include <random>

namespace {

// A data folder with many analyses and productions, read through the real stores.
struct PickerFixture {
    QTemporaryDir folder;
    NotificationCenter notifications;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<StoreOnDisk> disk;
    PersistenceManager* store = nullptr;
    std::unique_ptr<AppState> state;
    std::unique_ptr<AppStateFileSelectionDocuments> documents;
    QWidget window;

    PickerFixture(int analyses, int productions)
    {
        defaults = std::make_unique<UserDefaults>(folder.filePath("defaults.ini"));
        disk = std::make_unique<StoreOnDisk>(folder.filePath("data"), folder.filePath("internal"),
                                             *defaults, notifications);
        store = &disk->persistence;
        AppStateServices services;
        services.storage = &disk->storage;
        services.userDefaults = defaults.get();
        services.notifications = &notifications;
        state = std::make_unique<AppState>(services);
        documents = std::make_unique<AppStateFileSelectionDocuments>(*state);
        for (int i = 0; i < analyses; ++i)
            writeAnalysis(i);
        for (int i = 0; i < productions; ++i)
            writeProduction(i);
        window.resize(900, 900);
        window.show();
    }

    void writeAnalysis(int index)
    {
        AnalysisSnapshot snapshot;
        snapshot.media.id = QUuid::createUuid();
        snapshot.id = snapshot.media.id;
        snapshot.media.videoFilename = QStringLiteral("Partido %1.mp4").arg(index);
        snapshot.media.createdAt = Date{700000000.0 + index};
        for (int m = 0; m < 60; ++m) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = snapshot.media.id;
            mark.tInMs = 1000 * m;
            mark.tOutMs = 1000 * m + 4000;
            mark.categoryId = QUuid::createUuid();
            snapshot.marks.append(mark);
        }
        const QString path =
            QDir(store->analysisFolder()).filePath(QStringLiteral("Partido %1.ay").arg(index));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(dumpJsonDocument(store->makeAnalysisPayload(snapshot).toJson()));
    }

    void writeProduction(int index)
    {
        ProductionSnapshot production;
        production.customName = QStringLiteral("Producción %1").arg(index);
        for (int l = 0; l < 6; ++l) {
            ProductionList list;
            list.id = QUuid::createUuid();
            list.name = QStringLiteral("Lista %1").arg(l);
            for (int i = 0; i < 40; ++i) {
                ProductionItem item;
                item.id = QUuid::createUuid();
                item.markId = QUuid::createUuid();
                item.position = i;
                list.items.append(item);
            }
            production.manualLists.append(list);
        }
        const QString path =
            QDir(store->productionFolder()).filePath(QStringLiteral("Produccion %1.pr").arg(index));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(dumpJsonDocument(production.toJson()));
    }

    // From presenting the sheet to its list drawn on screen.
    void showPicker(FileSelectionType type)
    {
        FileSelectionModal modal(type, {}, *store, *documents, &window);
        modal.present();
        while (modal.isLoading())
            QCoreApplication::processEvents();
        benchmark::DoNotOptimize(modal.grab());
    }
};

void BM_FilePickerShowsAnalyses(benchmark::State& bench)
{
    PickerFixture fixture(int(bench.range(0)), 0);
    for (auto _ : bench)
        fixture.showPicker(FileSelectionType::analysis);
}
BENCHMARK(BM_FilePickerShowsAnalyses)->Arg(500)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_FilePickerShowsProductions(benchmark::State& bench)
{
    PickerFixture fixture(0, int(bench.range(0)));
    for (auto _ : bench)
        fixture.showPicker(FileSelectionType::production);
}
BENCHMARK(BM_FilePickerShowsProductions)->Arg(300)->Iterations(10)->Unit(benchmark::kMillisecond);

QList<double> randomMarkers(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> fraction(0, 1);
    QList<double> markers;
    markers.reserve(count);
    for (int i = 0; i < count; ++i)
        markers.append(fraction(random));
    return markers;
}

struct BarFixture {
    UnifiedTimelineBar bar;
    QImage target{1600, 24, QImage::Format_ARGB32_Premultiplied};
    BarFixture()
    {
        bar.resize(1600, 24);
        bar.setCurrentTimeText(QStringLiteral("12:34"));
        bar.setDurationText(QStringLiteral("90:00"));
        bar.setMarkers(randomMarkers(5000, 1));
        bar.show();
        bar.render(&target);
    }
};

// The player moves the position ten times a second; the marks stay.
void BM_TimelineBarRepaintForProgress(benchmark::State& bench)
{
    BarFixture fixture;
    double progress = 0;
    for (auto _ : bench) {
        progress = progress >= 1 ? 0 : progress + 0.001;
        fixture.bar.setProgress(progress);
        fixture.bar.render(&fixture.target);
    }
}
BENCHMARK(BM_TimelineBarRepaintForProgress)->Unit(benchmark::kMicrosecond);

// A mark was added or moved: the ticks are drawn again.
void BM_TimelineBarRepaintAfterMarkerChange(benchmark::State& bench)
{
    BarFixture fixture;
    QList<QList<double>> sets = {randomMarkers(5000, 2), randomMarkers(5000, 3)};
    int turn = 0;
    for (auto _ : bench) {
        fixture.bar.setMarkers(sets[turn++ % 2]);
        fixture.bar.render(&fixture.target);
    }
}
BENCHMARK(BM_TimelineBarRepaintAfterMarkerChange)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // the application object took the user's locale
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
