// What the production sheets make the user wait for, over real files in a temporary folder:
//  - the folder search of the missing-videos card on a tree of 100,000 files (the walk and the
//    lookup of 20 names), beside a plain QDirIterator walk of the same tree for comparison;
//  - opening the import sheet of a 20 MB production file whose marks are found among 200 saved
//    analyses: the whole time until the lists show, and the longest single stretch the main
//    thread was held meanwhile (counter max_main_thread_ms; the goal is at most 16 ms).

#include "model/JsonCoding.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "production/sheets/ProductionImportSheets.h"
#include "storage/PersistenceManager.h"
#include "ui/VideoFolderLookup.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <clocale>
#include <memory>

namespace {

constexpr int kFiles = 100'000;
constexpr int kFilesPerFolder = 500;
constexpr int kAnalyses = 200;
constexpr int kMarksPerAnalysis = 150;

QTemporaryDir* sharedFolder = nullptr;

void writeEmpty(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("v");
}

// Two levels of folders, 500 files each, a few names wanted deep down.
QString videoTree()
{
    static QString root;
    if (!root.isEmpty())
        return root;
    root = sharedFolder->filePath("tree");
    for (int i = 0; i < kFiles; ++i) {
        const QString folder = QStringLiteral("%1/Temporada %2/Jornada %3")
                                   .arg(root)
                                   .arg(i / (kFilesPerFolder * 20))
                                   .arg(i / kFilesPerFolder);
        if (i % kFilesPerFolder == 0)
            QDir().mkpath(folder);
        writeEmpty(QStringLiteral("%1/clip %2.mp4").arg(folder).arg(i));
    }
    return root;
}

void BM_FolderSearch(benchmark::State& bench)
{
    const QString root = videoTree();
    QMap<QString, QString> request;
    for (int i = 0; i < 20; ++i)
        request.insert(QStringLiteral("K%1").arg(i),
                       QStringLiteral("clip %1.mp4").arg(i * (kFiles / 20) + 7));
    qsizetype found = 0;
    for (auto _ : bench)
        found = indexVideoFiles(request, root).size();
    bench.counters["found"] = double(found);
    bench.counters["files"] = kFiles;
}
BENCHMARK(BM_FolderSearch)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same tree walked by Qt's iterator, each regular file's name kept: the common way.
void BM_FolderWalkQDirIterator(benchmark::State& bench)
{
    const QString root = videoTree();
    qsizetype files = 0;
    for (auto _ : bench) {
        QHash<QString, QString> index;
        QDirIterator it(root, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            index.insert(it.fileName(), it.filePath());
        }
        files = index.size();
    }
    bench.counters["files"] = double(files);
}
BENCHMARK(BM_FolderWalkQDirIterator)->Unit(benchmark::kMillisecond)->Iterations(5);

struct ImportFixture {
    UserDefaults defaults{sharedFolder->filePath("defaults.ini")};
    NotificationCenter notifications;
    PersistenceManager store{sharedFolder->filePath("data"), sharedFolder->filePath("internal"),
                             defaults, notifications};
    QString productionPath;

    ImportFixture()
    {
        QUuid lastMedia;
        for (int a = 0; a < kAnalyses; ++a) {
            AnalysisSnapshot analysis;
            analysis.media.id = QUuid::createUuid();
            analysis.id = analysis.media.id;
            analysis.media.videoFilename = QStringLiteral("Partido %1.mp4").arg(a);
            for (int m = 0; m < kMarksPerAnalysis; ++m) {
                Mark mark;
                mark.id = QUuid::createUuid();
                mark.mediaId = analysis.media.id;
                mark.categoryId = QUuid::createUuid();
                mark.tInMs = m * 1000;
                mark.tOutMs = m * 1000 + 800;
                mark.note = QStringLiteral("Nota de la jugada %1").arg(m);
                analysis.marks.append(mark);
            }
            store.saveAnalysis(analysis, std::nullopt);
            lastMedia = analysis.media.id;
        }
        // A production of about 20 MB on the last analysis, with no marks of its own.
        ProductionSnapshot production;
        production.mediaId = lastMedia;
        production.mediaIdToVideoFilename = QMap<QString, QString>{
            {lastMedia.toString(QUuid::WithoutBraces).toUpper(), QStringLiteral("Partido.mp4")}};
        QByteArray bytes;
        for (int l = 0; bytes.size() < 20 * 1024 * 1024; ++l) {
            ProductionList list;
            list.id = QUuid::createUuid();
            list.name = QStringLiteral("Lista %1").arg(l);
            for (int i = 0; i < 400; ++i) {
                ProductionItem item;
                item.id = QUuid::createUuid();
                item.markId = QUuid::createUuid();
                item.position = i;
                item.titleOverride = QStringLiteral("Clip %1 de la lista %2").arg(i).arg(l);
                item.clipDescription = QStringLiteral("Descripción larga del clip para el informe");
                list.items.append(item);
            }
            production.manualLists.append(list);
            if (l % 10 == 9)
                bytes = dumpJsonDocument(production.toJson());
        }
        bytes = dumpJsonDocument(production.toJson());
        productionPath = sharedFolder->filePath("grande.pr");
        QFile file(productionPath);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
};

void BM_OpenImportSheet(benchmark::State& bench)
{
    static ImportFixture fixture;
    double longestMs = 0;
    double totalMs = 0;
    for (auto _ : bench) {
        // A timer that fires whenever the main thread is free: the gaps between its ticks are
        // the stretches for which the sheet held the main thread.
        QElapsedTimer clock;
        clock.start();
        qint64 lastTick = 0;
        qint64 longestNs = 0;
        QTimer ticker;
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longestNs = std::max(longestNs, now - lastTick);
            lastTick = now;
        });
        ticker.start();
        auto sheet = std::make_unique<ImportProductionModal>(
            fixture.productionPath, ProductionImportContext{},
            [] { return fixture.store.loadAllAnalyses(); }, [](const ProductionSnapshot&) {}, [] {});
        lastTick = clock.nsecsElapsed(); // the constructor's own time counts below
        const qint64 built = lastTick;
        sheet->show();
        QSignalSpy finished(sheet.get(), &ProductionImportSheet::loadFinished);
        finished.wait(120'000);
        QApplication::processEvents();
        longestNs = std::max({longestNs, built, clock.nsecsElapsed() - lastTick});
        totalMs = double(clock.nsecsElapsed()) / 1e6;
        longestMs = std::max(longestMs, double(longestNs) / 1e6);
        if (sheet->state() != ProductionImportSheet::State::loaded)
            bench.SkipWithError("the production did not load");
        ticker.stop();
    }
    bench.counters["max_main_thread_ms"] = longestMs;
    bench.counters["total_ms"] = totalMs;
}
BENCHMARK(BM_OpenImportSheet)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    QTemporaryDir folder;
    sharedFolder = &folder;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sharedFolder = nullptr;
    return 0;
}
