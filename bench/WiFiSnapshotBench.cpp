// What the send-to-tablet sheet waits for, over the real store (PersistenceManager, both save
// queues, files in a temporary folder): the open production holds three manual lists of 1,000
// clips each, whose marks come from 40 analyses of 150 marks, all held whole by the store.
// Measured on the main thread, for a production of a video and for an independent one:
//  - the rows of the sheet (the lists reduced to what can travel);
//  - the production built when the user sends all three lists, which gathers the marks from
//    the store, the analyses and the production files.
// For comparison, in the same run: reading and decoding the production file once, the least
// any answer that consults the file costs.

#include "model/JsonCoding.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/PersistenceAppStateStorage.h"
#include "storage/AnalysisDiskSaveQueue.h"
#include "storage/PersistenceManager.h"
#include "storage/ProductionDiskSaveQueue.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>
#include <memory>

namespace {

constexpr int analysisCount = 40;
constexpr int marksPerAnalysis = 150;
constexpr int listCount = 3;
constexpr int clipsPerAnalysisAndList = 25; // 40 x 25 = 1,000 clips per list

struct SendSheetStore {
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath("defaults.ini")};
    NotificationCenter notifications;
    PersistenceManager store{folder.filePath("Movies/Quillmere"),
                             folder.filePath("Support/Quillmere"), defaults, notifications};
    AnalysisDiskSaveQueue analysisQueue{store};
    ProductionDiskSaveQueue productionQueue{store};
    PersistenceAppStateStorage storage{store, analysisQueue, productionQueue};
    std::unique_ptr<AppState> state;
    QList<AnalysisSnapshot> analyses;
    QString productionPath;

    explicit SendSheetStore(bool independent)
    {
        const Category attack{QUuid::createUuid(), "Ataque", "#FF3B30"};
        const Descriptor player{QUuid::createUuid(), "Pau", "#34C759"};
        for (int a = 0; a < analysisCount; ++a) {
            AnalysisSnapshot analysis;
            analysis.media.id = QUuid::createUuid();
            analysis.media.videoFilename = QStringLiteral("Partido %1.mp4").arg(a + 1);
            analysis.media.durationMs = 3'600'000;
            analysis.id = analysis.media.id;
            analysis.categories = {attack};
            analysis.descriptors = {player};
            for (int i = 0; i < marksPerAnalysis; ++i) {
                Mark mark;
                mark.id = QUuid::createUuid();
                mark.mediaId = analysis.media.id;
                mark.tInMs = i * 10'000;
                mark.tOutMs = i * 10'000 + 6'000;
                mark.categoryId = attack.id;
                mark.descriptorIds = {player.id};
                mark.note = QStringLiteral("Bloqueo directo y continuación");
                mark.author = QStringLiteral("Quillmere");
                analysis.marks.append(mark);
            }
            store.saveAnalysis(analysis, std::nullopt);
            analyses.append(analysis);
        }

        ProductionSnapshot production;
        if (independent)
            production.customName = QStringLiteral("Temporada");
        else
            production.mediaId = analyses[0].media.id;
        QList<Mark> used;
        for (int l = 0; l < listCount; ++l) {
            ProductionList list;
            list.id = QUuid::createUuid();
            list.name = QStringLiteral("Lista %1").arg(l + 1);
            list.createdAt = Date{700000000.0};
            for (const AnalysisSnapshot& analysis : std::as_const(analyses)) {
                for (int i = 0; i < clipsPerAnalysisAndList; ++i) {
                    const Mark& mark = analysis.marks[l * clipsPerAnalysisAndList + i];
                    ProductionItem item;
                    item.id = QUuid::createUuid();
                    item.markId = mark.id;
                    item.position = list.items.size();
                    item.showTitle = true;
                    item.clipDescription = QStringLiteral("Lectura de la ayuda y rotación");
                    list.items.append(item);
                    used.append(mark);
                }
            }
            production.manualLists.append(list);
        }
        MediaIdTextMap names;
        for (const AnalysisSnapshot& analysis : std::as_const(analyses))
            names.insert(uuidText(analysis.media.id), analysis.media.videoFilename);
        production.mediaIdToVideoFilename = names;
        if (independent) {
            production.marks = used;
            production.categories = {attack};
            production.descriptors = {player};
        } else {
            production.embeddedAnalysisSnapshot =
                EmbeddedAnalysisSnapshot{used, {attack}, {player}};
        }
        const QString requested =
            store.productionFolder() +
            (independent ? QStringLiteral("/Temporada.pr") : QStringLiteral("/Partido 1.pr"));
        productionPath = store.writeProductionFile(production, requested).value_or(QString());

        AppStateServices services;
        services.storage = &storage;
        services.userDefaults = &defaults;
        services.notifications = &notifications;
        state = std::make_unique<AppState>(services);
        for (const AnalysisSnapshot& analysis : std::as_const(analyses))
            state->ensureAnalysisInStore(analysis.media.id);
        if (independent)
            state->openStandaloneProduction(QStringLiteral("Temporada"));
        else
            state->loadProduction(analyses[0].media.id, false);
        settle();
    }

    void settle()
    {
        storage.waitForPendingWrites();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

void BM_SendableRows(benchmark::State& run)
{
    SendSheetStore fixture(run.range(0) != 0);
    qsizetype clips = 0;
    for (auto _ : run) {
        const auto rows = fixture.state->wiFiSendableProductionLists();
        for (const auto& row : rows)
            clips += row.clipCount;
        benchmark::DoNotOptimize(rows);
    }
    run.counters["clips"] = double(clips) / double(run.iterations());
}
BENCHMARK(BM_SendableRows)
    ->ArgName("independent")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void BM_SnapshotForSend(benchmark::State& run)
{
    SendSheetStore fixture(run.range(0) != 0);
    qsizetype marks = 0;
    for (auto _ : run) {
        const auto snapshot = fixture.state->productionSnapshotForWiFiSend(std::nullopt);
        if (!snapshot) {
            run.SkipWithError("nothing to send");
            break;
        }
        marks = snapshot->marks.size() + (snapshot->embeddedAnalysisSnapshot
                                              ? snapshot->embeddedAnalysisSnapshot->marks.size()
                                              : 0);
        benchmark::DoNotOptimize(snapshot);
        // Main-thread calls queued by the store while building (none expected) are paid too.
        QCoreApplication::processEvents();
    }
    run.counters["marks"] = double(marks);
}
BENCHMARK(BM_SnapshotForSend)
    ->ArgName("independent")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void BM_DecodeProductionFileOnce(benchmark::State& run)
{
    SendSheetStore fixture(run.range(0) != 0);
    for (auto _ : run) {
        QFile file(fixture.productionPath);
        file.open(QIODevice::ReadOnly);
        const ProductionSnapshot snapshot =
            ProductionSnapshot::fromJson(parseJsonDocument(file.readAll()));
        benchmark::DoNotOptimize(snapshot);
    }
    run.counters["bytes"] = double(QFile(fixture.productionPath).size());
}
BENCHMARK(BM_DecodeProductionFileOnce)
    ->ArgName("independent")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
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
