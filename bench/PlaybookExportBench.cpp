// What the user waits for when a playbook goes to PDF, over the real store in a temporary
// folder:
// - the PDF of 100 plays of 4 steps in three blocks of 34, 33 and 33 references with the default
//   settings (goal: 10 s, 500 MB peak memory, 52 pages), written by the export job off the main
//   thread while a 1 ms timer on the main thread measures the longest gap between its turns
//   (goal 16 ms);
// - the same plays one step per page (401 pages; goal 500 MB);
// - the preview of a 30-page document: from the end of its pause to the shown page on screen
//   (goal 150 ms), and the longest main-thread gap meanwhile.
// Peak memory is the process's (ru_maxrss): run one case at a time (--benchmark_filter) for
// the figure of that case alone.

#include "../tests/playbook/PlaybookPDFTestPlaybooks.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "playbook/PlayDiagramExportOptionsPanel.h"
#include "playbook/PlayDiagramExportWorkspaceView.h"
#include "playbook/PlayDiagramPDFWriter.h"
#include "storage/PersistenceManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <clocale>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

double peakMemoryMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

int pdfPageCount(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {path});
    process.waitForFinished(60000);
    const auto match = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                          QRegularExpression::MultilineOption)
                           .match(QString::fromUtf8(process.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The longest gap between two turns of the main thread while it runs, and the most processor
// time the main thread spent within one gap: on a busy machine the gaps also hold the time the
// thread waited for a processor, the busy time only its own work.
class MainThreadStallMeter {
public:
    MainThreadStallMeter()
    {
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            const double cpu = threadCpuMs();
            m_longestMs = std::max(m_longestMs, now - m_last);
            m_longestBusyMs = std::max(m_longestBusyMs, cpu - m_lastCpu);
            m_last = now;
            m_lastCpu = cpu;
        });
        m_clock.start();
        m_lastCpu = threadCpuMs();
        m_tick.start();
    }
    qint64 longestMs() const { return m_longestMs; }
    double longestBusyMs() const { return m_longestBusyMs; }

private:
    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_last = 0;
    double m_lastCpu = 0;
    qint64 m_longestMs = 0;
    double m_longestBusyMs = 0;
};

struct BenchStore {
    QTemporaryDir folder;
    NotificationCenter center;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.ini"))};
    PersistenceManager store{folder.filePath(QStringLiteral("data")),
                             folder.filePath(QStringLiteral("internal")), defaults, center};

    PlaybookDocument saved(const PlaybookDocument& document)
    {
        store.savePlaybook(document);
        return *store.loadPlaybookDocument(document.id);
    }

    PlaybookPlaySearch search()
    {
        return [this](const QUuid& playId) -> std::optional<Play> {
            if (auto found = store.findPlaybookContainingPlay(playId))
                return found->second;
            return std::nullopt;
        };
    }
};

void writeWithTheJob(benchmark::State& state, const char* name,
                     const PlayDiagramPDFExportSettings& settings)
{
    BenchStore bench;
    const PlaybookDocument document = bench.saved(pdfTestPlaybook("Sets", {34, 33, 33}, 4));
    const QString destination = bench.folder.filePath(QStringLiteral("Sets.pdf"));
    PlayDiagramExportConfiguration configuration;
    configuration.pdfSettings = settings;
    qint64 longestStallMs = 0;
    double longestBusyMs = 0;
    for (auto _ : state) {
        MainThreadStallMeter stalls;
        PlayDiagramPDFExportJob job(configuration, document, std::nullopt, destination,
                                    bench.search());
        QSignalSpy finished(&job, &PlayDiagramPDFExportJob::finished);
        job.start();
        while (finished.isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (job.state() != PlayDiagramPDFExportJob::State::finished)
            state.SkipWithError("the export failed");
        longestStallMs = std::max(longestStallMs, stalls.longestMs());
        longestBusyMs = std::max(longestBusyMs, stalls.longestBusyMs());
    }
    const int pages = pdfPageCount(destination);
    state.counters["pages"] = pages;
    state.counters["peak_rss_mb"] = peakMemoryMb();
    state.counters["file_mb"] = QFileInfo(destination).size() / 1048576.0;
    state.counters["longest_main_thread_stall_ms"] = double(longestStallMs);
    state.counters["longest_main_thread_busy_ms"] = longestBusyMs;
    std::printf("%s: %d pages, peak %.0f MB, longest main-thread stall %lld ms (busy %.1f ms)\n",
                name, pages, peakMemoryMb(), qint64(longestStallMs), longestBusyMs);
}

void BM_PlaybookPDF_DefaultSettings(benchmark::State& state)
{
    writeWithTheJob(state, "default settings", PlayDiagramPDFExportSettings());
}

void BM_PlaybookPDF_OneStepPerPage(benchmark::State& state)
{
    PlayDiagramPDFExportSettings settings;
    settings.applyPreset(PlayDiagramPDFExportPreset::oneStepPerPage);
    writeWithTheJob(state, "one step per page", settings);
}

void BM_PreviewShownPage_30Pages(benchmark::State& state)
{
    BenchStore bench;
    // One block of 58 plays of 4 steps: the cover and 29 grids.
    PlaybookDocument document = bench.saved(pdfTestPlaybook("Sets", {58}, 4));
    PlayDiagramExportConfiguration configuration;
    bool disabled = false;
    DiagramExportWorkspaceInputs inputs;
    inputs.document = UiBinding<PlaybookDocument>::of(document);
    inputs.libraryDocument = [] { return std::optional<PlaybookDocument>(); };
    inputs.syncedConfiguration = UiBinding<PlayDiagramExportConfiguration>::of(configuration);
    inputs.syncedExportDisabled = UiBinding<bool>::of(disabled);
    inputs.selectedPlayId = [] { return std::optional<QUuid>(); };
    PlayDiagramExportWorkspaceView workspace(inputs, bench.search());
    workspace.resize(1400, 1000);
    workspace.show();
    QCoreApplication::processEvents();
    int pages = 0;
    qint64 longestStallMs = 0;
    double longestBusyMs = 0;
    for (auto _ : state) {
        // A change, as the analyst makes one; the pause is ended at once, as if it had passed.
        PlayDiagramPDFExportSettings settings = workspace.pdfSettings();
        settings.includePlayNotes = !settings.includePlayNotes;
        workspace.optionsPanel()->inputs().pdfSettings.write(settings);
        QSignalSpy published(&workspace, &PlayDiagramExportWorkspaceView::previewPublished);
        MainThreadStallMeter stalls;
        QElapsedTimer clock;
        clock.start();
        workspace.previewPauseTimer()->start(0);
        while (workspace.shownPageImage().isNull() || workspace.isRenderingPreview())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        workspace.repaint();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        longestStallMs = std::max(longestStallMs, stalls.longestMs());
        longestBusyMs = std::max(longestBusyMs, stalls.longestBusyMs());
        pages = workspace.pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["longest_main_thread_stall_ms"] = double(longestStallMs);
    state.counters["longest_main_thread_busy_ms"] = longestBusyMs;
    state.counters["peak_rss_mb"] = peakMemoryMb();
}

} // namespace

BENCHMARK(BM_PlaybookPDF_DefaultSettings)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_PlaybookPDF_OneStepPerPage)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_PreviewShownPage_30Pages)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

int main(int argc, char** argv)
{
    QApplication application(argc, argv); // fonts for the pages, widgets for the preview
    std::setlocale(LC_NUMERIC, "C");      // the application object took the user's locale
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
