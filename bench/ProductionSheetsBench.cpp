// What the production sheets make the user wait for, over real files in a temporary folder:
//  - the folder search of the missing-videos card on a tree of 100,000 files (the walk and the
//    lookup of 20 names), beside a plain QDirIterator walk of the same tree for comparison;
//  - opening the import sheet of a 20 MB production file whose marks are found among 200 saved
//    analyses: the whole time until the lists show, and the longest single stretch the main
//    thread was held meanwhile. The goal is at most 16 ms: max_main_thread_ms counts the main
//    thread's own processor time between two turns of its event loop (what the sheet's work
//    takes), max_main_thread_wall_ms the wall time, which on a busy machine also holds the time
//    the thread waited for a processor; BM_IdleMainThread measures that wait alone, in the same
//    run, for comparison.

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
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <clocale>
#include <ctime>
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

qint64 mainThreadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Watches the turns of the main thread's event loop: a zero-interval timer runs whenever the
// thread is free, so the time between two of its ticks is a stretch the thread was held.
class MainThreadWatch {
public:
    MainThreadWatch()
    {
        m_wall.start();
        m_lastCpu = mainThreadCpuNs();
        m_ticker.setInterval(0);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
        m_ticker.start();
    }
    void tick()
    {
        const qint64 wall = m_wall.nsecsElapsed();
        const qint64 cpu = mainThreadCpuNs();
        longestWallNs = std::max(longestWallNs, wall - m_lastWall);
        longestCpuNs = std::max(longestCpuNs, cpu - m_lastCpu);
        m_lastWall = wall;
        m_lastCpu = cpu;
    }
    qint64 elapsedNs() const { return m_wall.nsecsElapsed(); }
    qint64 longestWallNs = 0;
    qint64 longestCpuNs = 0;

private:
    QElapsedTimer m_wall;
    QTimer m_ticker;
    qint64 m_lastWall = 0;
    qint64 m_lastCpu = 0;
};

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
    {
        // The application has drawn dialogs before a user opens this one: its style, fonts and
        // symbols are loaded once, outside the measure.
        ImportProductionModal warmUp(QStringLiteral("/nonexistent.pr"), {}, {}, {}, {});
        warmUp.show();
        QSignalSpy failed(&warmUp, &ProductionImportSheet::loadFinished);
        failed.wait(10'000);
        QApplication::processEvents();
    }
    double longestCpuMs = 0;
    double longestWallMs = 0;
    double totalMs = 0;
    for (auto _ : bench) {
        MainThreadWatch watch;
        auto sheet = std::make_unique<ImportProductionModal>(
            fixture.productionPath, ProductionImportContext{},
            [] { return fixture.store.loadAllAnalyses(); }, [](const ProductionSnapshot&) {}, [] {});
        watch.tick(); // the constructor is one stretch
        sheet->show();
        QSignalSpy finished(sheet.get(), &ProductionImportSheet::loadFinished);
        finished.wait(120'000);
        while (!sheet->allRowsShown())
            QApplication::processEvents();
        QApplication::processEvents();
        watch.tick();
        totalMs = double(watch.elapsedNs()) / 1e6;
        longestCpuMs = std::max(longestCpuMs, double(watch.longestCpuNs) / 1e6);
        longestWallMs = std::max(longestWallMs, double(watch.longestWallNs) / 1e6);
        if (sheet->state() != ProductionImportSheet::State::loaded)
            bench.SkipWithError("the production did not load");
    }
    bench.counters["max_main_thread_ms"] = longestCpuMs;
    bench.counters["max_main_thread_wall_ms"] = longestWallMs;
    bench.counters["total_ms"] = totalMs;
}
BENCHMARK(BM_OpenImportSheet)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same watch over an idle main thread for as long as an opening takes: what the machine
// alone costs the event loop.
void BM_IdleMainThread(benchmark::State& bench)
{
    double longestWallMs = 0;
    for (auto _ : bench) {
        MainThreadWatch watch;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1500)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        longestWallMs = std::max(longestWallMs, double(watch.longestWallNs) / 1e6);
    }
    bench.counters["max_main_thread_wall_ms"] = longestWallMs;
}
BENCHMARK(BM_IdleMainThread)->Unit(benchmark::kMillisecond)->Iterations(3);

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
