// Main-thread cost of a marking tap: 2,000 marking events applied to an analysis that already
// holds 5,000 marks, and the coalesced side effects that follow a burst.

#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/AppStateStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>

namespace {

// Storage that keeps nothing: the bench measures the store's own work before any write.
class NullStorage : public AppStateStorage {
public:
    explicit NullStorage(const QString& root) : m_root(root) {}
    QString internalStorageRootPath() const override { return m_root; }
    QString dataRootPath() const override { return m_root; }
    QUrl buttonLayoutFileUrl(const QString& name) const override
    {
        return QUrl::fromLocalFile(m_root + "/Botonera/" + name + ".bt");
    }
    void saveOverlayStyle(const OverlayStyleSettings&) override {}
    void saveExportPreferences(const ExportPreferences&) override {}
    void reportFailure(const QString&, const QString&, const QString&) override {}
    std::optional<PersistenceFailureAlert> alertFromNotification(const QVariantMap&) const override
    {
        return std::nullopt;
    }
    QList<AnalysisFileSummary> listAnalysisFiles() override { return {}; }
    std::optional<AnalysisSnapshot> findAnalysisForVideo(const QUuid&) override { return {}; }
    bool analysisFileExists(const QUuid&) override { return false; }
    QList<AnalysisSnapshot> loadAllAnalyses() override { return {}; }
    void saveAnalysis(const AnalysisSnapshot&, AnalysisFileTypeMarker) override {}
    void enqueueAnalysisSave(const AnalysisSnapshot& snapshot, AnalysisFileTypeMarker) override
    {
        lastQueued = snapshot; // the hand-over copy the real queue takes
    }
    void saveAnalysisSynchronously(const AnalysisSnapshot&, AnalysisFileTypeMarker) override {}
    void setDidSaveOnMain(std::function<void()>) override {}
    QUrl productionFileUrl(const QString& name) const override { return QUrl::fromLocalFile(name); }
    QUrl existingProductionFileUrl(const QString& name, const std::optional<QUrl>&) const override
    {
        return QUrl::fromLocalFile(name);
    }
    QUrl productionSaveUrl(const std::optional<QUuid>&, const std::optional<QString>&,
                           const std::optional<QString>&, const std::optional<QUrl>&) const override
    {
        return QUrl::fromLocalFile(m_root + "/p.pr");
    }
    std::optional<FoundProduction> findProductionFile(const QString&) override { return {}; }
    std::optional<FoundProduction> loadProductionForMedia(const QUuid&) override { return {}; }
    bool saveProduction(ProductionSnapshot&, const std::optional<QUrl>&, bool) override
    {
        return false;
    }
    void backupProductionFile(const QUrl&, const ProductionSnapshot&) override {}
    void refreshRecentProductionSummary(const QUrl&) override {}
    void postProductionDidPersist(const QUrl&) override {}
    std::optional<ProductionSnapshot> deleteProductionFile(const QUrl&) override { return {}; }
    QList<ProductionList> embeddingLegacySidecars(const QList<ProductionList>& lists) override
    {
        return lists;
    }

    AnalysisSnapshot lastQueued;

private:
    QString m_root;
};

struct Fixture {
    QTemporaryDir folder;
    NullStorage storage{folder.path()};
    UserDefaults defaults{folder.filePath("defaults.ini")};
    std::unique_ptr<AppState> state;

    explicit Fixture(int markCount)
    {
        AppStateServices services;
        services.storage = &storage;
        services.userDefaults = &defaults;
        state = std::make_unique<AppState>(services);
        Media media;
        media.id = QUuid::createUuid();
        media.videoFilename = QStringLiteral("Partido.mp4");
        media.durationMs = 3'600'000;
        state->setCurrentMedia(media);
        MarkList marks;
        marks.reserve(markCount);
        for (int i = 0; i < markCount; ++i) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = media.id;
            mark.tInMs = i * 500;
            mark.tOutMs = i * 500 + 4000;
            mark.categoryId = state->categories()[i % 2].id;
            mark.descriptorIds = {state->descriptors()[i % 2].id};
            mark.note = QStringLiteral("nota");
            mark.author = QStringLiteral("Quillmere");
            marks.append(mark);
        }
        state->setMarks(marks);
    }
};

PersistenceEvent tap(qint64 startMs)
{
    PersistenceEvent event;
    event.id = QUuid::createUuid();
    event.categoryName = QStringLiteral("Ataque");
    event.descriptorNames = {QStringLiteral("Contra")};
    event.startMs = startMs;
    event.endMs = startMs + 4000;
    return event;
}

// One tap as the marking screen delivers it: the event is applied and the side effects are
// scheduled; the coalesced run is measured on its own below.
void BM_ApplyMarkingEvent(benchmark::State& bench)
{
    Fixture fixture(5000);
    qint64 startMs = 0;
    for (auto _ : bench) {
        fixture.state->applyPersistenceEvent(tap(startMs += 700), std::nullopt);
        benchmark::DoNotOptimize(fixture.state->marksRevision());
    }
    bench.counters["marks"] = double(fixture.state->marks().size());
}
BENCHMARK(BM_ApplyMarkingEvent)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The run after a burst: automatic lists, analysis snapshot to the queue, list write-through.
void BM_CoalescedSideEffects(benchmark::State& bench)
{
    Fixture fixture(7000);
    for (auto _ : bench) {
        fixture.state->scheduleMarkMutationSideEffects({0x7});
        fixture.state->runPendingMarkMutationSideEffects();
    }
}
BENCHMARK(BM_CoalescedSideEffects)->Iterations(50)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // the application object took the user's locale
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
