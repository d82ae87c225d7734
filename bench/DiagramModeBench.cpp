// The diagram screen as the coach waits for it, over the real store on disk:
// - first paint of the screen with a library of 500 plays of 10 steps (goal: 150 ms), from
//   making the screen to its first frame drawn, start-up and migration check included;
// - one keystroke in the play name field with a library of 2,000 plays (goal: 16 ms on the
//   main thread);
// - the delayed save after an edit with 2,000 plays (goal: 16 ms on the main thread);
// - selecting another play and leaving, which must write no playbook that did not change (the
//   run fails when one was written).

#include "BenchPlays.h"
#include "diagram/mode/DiagramModeTopBar.h"
#include "diagram/mode/DiagramModeView.h"
#include "model/JsonCoding.h"
#include "playbook/PlayLibrarySidebarView.h"
#include "projection/PlayDiagramProjectionView.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/PersistenceAppStateStorage.h"
#include "storage/AnalysisDiskSaveQueue.h"
#include "storage/PersistenceManager.h"
#include "storage/ProductionDiskSaveQueue.h"
#include "WidgetBenchMain.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <map>

namespace {

// A library of `playCount` plays and two user playbooks in a folder of their own.
struct Library {
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath("defaults.ini")};
    NotificationCenter notifications;
    QUuid libraryId;

    QString dataRoot() const { return folder.filePath("Movies/Quillmere"); }
    QString internalRoot() const { return folder.filePath("Support/Quillmere"); }

    explicit Library(int playCount)
    {
        defaults.setBool(QStringLiteral("quillmere.playbooks.orphanMigrationToLibrary.v1"), true);
        PersistenceManager store(dataRoot(), internalRoot(), defaults, notifications);
        PlaybookDocument library = store.defaultPlaybookLibrary();
        for (int i = 0; i < playCount; ++i)
            library.plays.append(benchPlay(QStringLiteral("Sistema %1").arg(i), i));
        store.savePlaybook(library);
        libraryId = library.id;
        for (int b = 0; b < 2; ++b)
            store.savePlaybook(PlaybookDocument::create(QStringLiteral("Rival %1").arg(b)));
    }

    quint64 libraryFileIdentity(PersistenceManager& store) const
    {
        const QString path = QDir(store.playbookFolder())
                                 .filePath(uuidText(libraryId) + QStringLiteral(".qmplaybook"));
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? quint64(info.st_ino) : 0;
    }
};

Library& library(int playCount)
{
    static std::map<int, std::unique_ptr<Library>> libraries;
    auto& slot = libraries[playCount];
    if (!slot)
        slot = std::make_unique<Library>(playCount);
    return *slot;
}

// Delays that run only when the benchmark fires them.
class HeldTimer final : public DiagramModeCoreTimer {
public:
    explicit HeldTimer(std::function<void()>* slot) : m_slot(slot) {}
    void start(int, std::function<void()> action) override { *m_slot = std::move(action); }
    void cancel() override { *m_slot = nullptr; }
    bool isPending() const override { return bool(*m_slot); }

private:
    std::function<void()>* m_slot;
};

// The screen over a store of one library, as the application makes it.
struct Screen {
    Library& data;
    std::unique_ptr<PersistenceManager> persistence;
    std::unique_ptr<AnalysisDiskSaveQueue> analysisQueue;
    std::unique_ptr<ProductionDiskSaveQueue> productionQueue;
    std::unique_ptr<PersistenceAppStateStorage> storage;
    std::unique_ptr<AppState> store;
    std::unique_ptr<PlayLibraryMetadataCatalog> catalog;
    PlayLibrarySidebarViewFactory librarySidebars;
    std::unique_ptr<DiagramModeView> view;
    std::function<void()> heldSaves[2];
    int timersMade = 0;

    explicit Screen(Library& library) : data(library)
    {
        persistence = std::make_unique<PersistenceManager>(data.dataRoot(), data.internalRoot(),
                                                           data.defaults, data.notifications);
        analysisQueue = std::make_unique<AnalysisDiskSaveQueue>(*persistence);
        productionQueue = std::make_unique<ProductionDiskSaveQueue>(*persistence);
        storage = std::make_unique<PersistenceAppStateStorage>(*persistence, *analysisQueue,
                                                               *productionQueue);
        AppStateServices services;
        services.storage = storage.get();
        services.userDefaults = &data.defaults;
        services.notifications = &data.notifications;
        store = std::make_unique<AppState>(services);
        catalog = std::make_unique<PlayLibraryMetadataCatalog>(data.defaults, *persistence);
    }

    void show(bool holdSaves)
    {
        DiagramModeControllerServices services;
        services.store = store.get();
        services.persistence = persistence.get();
        services.metadataCatalog = catalog.get();
        services.defaults = &data.defaults;
        services.projection = &PlayDiagramProjectionWindowPresenter::shared();
        services.librarySidebars = &librarySidebars;
        if (holdSaves)
            services.makeTimer = [this] {
                return std::make_unique<HeldTimer>(&heldSaves[timersMade++ % 2]);
            };
        view = std::make_unique<DiagramModeView>(services, nullptr);
        view->resize(1600, 1000);
        view->show();
        QApplication::processEvents();
    }

    DiagramModeController& controller() const { return view->controller(); }
};

void BM_FirstPaintWith500Plays(benchmark::State& state)
{
    Library& data = library(500);
    bool drawn = true;
    for (auto _ : state) {
        state.PauseTiming();
        Screen screen(data);
        state.ResumeTiming();
        screen.show(false);
        screen.view->repaint();
        state.PauseTiming();
        drawn = drawn && screen.controller().selectedPlay().has_value();
        screen.view.reset();
        state.ResumeTiming();
    }
    if (!drawn)
        state.SkipWithError("no play drawn");
}
BENCHMARK(BM_FirstPaintWith500Plays)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_NameKeystrokeWith2000Plays(benchmark::State& state)
{
    Screen screen(library(2000));
    screen.show(true);
    QLineEdit* field = screen.view->topBar()->playNameField();
    field->setFocus();
    for (auto _ : state) {
        QTest::keyClick(field, Qt::Key_A);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_NameKeystrokeWith2000Plays)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_AutosaveWith2000Plays(benchmark::State& state)
{
    Screen screen(library(2000));
    screen.show(true);
    DiagramModeController& controller = screen.controller();
    const QUuid playId = *controller.fields().selectedPlayId;
    int edit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        controller.writePlayMetadata(playId, DiagramModeController::PlayTextField::group,
                                     QStringLiteral("Grupo %1").arg(++edit));
        state.ResumeTiming();
        for (auto& save : screen.heldSaves) {
            if (save) {
                auto run = std::move(save);
                save = nullptr;
                run();
            }
        }
        QApplication::processEvents();
    }
}
BENCHMARK(BM_AutosaveWith2000Plays)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_SelectPlayAndLeaveWith2000Plays(benchmark::State& state)
{
    Library& data = library(2000);
    Screen screen(data);
    screen.show(true);
    DiagramModeController& controller = screen.controller();
    const quint64 before = data.libraryFileIdentity(*screen.persistence);
    int index = 0;
    for (auto _ : state) {
        const auto& entries = controller.fields().libraryEntries;
        controller.selectLibraryEntry(entries.at(++index % entries.size()));
        QApplication::processEvents();
        controller.leaveDiagramMode();
    }
    if (data.libraryFileIdentity(*screen.persistence) != before)
        state.SkipWithError("an unchanged library was written");
}
BENCHMARK(BM_SelectPlayAndLeaveWith2000Plays)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    return runWidgetBenchmarks(argc, argv);
}
