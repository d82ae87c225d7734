// What the user waits for in the window, over the real store and on-disk store in a temporary
// folder and the real marking workspace:
// - leaving the marking screen for home with 5,000 marks (the marking save writes the analysis
//   before the screen changes);
// - the home screen shown and painted over 500 analyses and 200 productions, with the recent
//   productions read cold; and, apart, the time until its counters arrive;
// - the editor's sources read from 100 analyses and 100 productions;
// - the rebuild of the window's content on a language change, painted.

#include "app/AppPlayLibraryPlugIns.h"
#include "app/AppMarkingWorkspace.h"
#include "app/ContentView.h"
#include "app/MainWindow.h"
#include "app/Prompter.h"
#include "app/OutsideFileImporters.h"
#include "app/ShellWiFiTransfer.h"
#include "app/AppProductionScreen.h"
#include "ShellBenchHome.h"
#include "ShellBenchWorld.h"
#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/StoreOnDisk.h"
#include "ui/AppStateFileSelectionDocuments.h"
#include "ui/FileChooser.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>
#include <memory>

namespace {

using shellbench::fillFolder;
using shellbench::Shell;

void paint(QWidget& widget)
{
    QApplication::processEvents();
    widget.grab();
}

void BM_LeaveMarking_5000Marks(benchmark::State& state)
{
    QTemporaryDir root;
    Shell shell(root.path());
    fillFolder(shell.disk.persistence, 1, 5000, 0);
    shell.start();
    ContentView view(shell.services);
    view.resize(1280, 800);
    view.show();
    paint(view);
    const QUuid mediaId = shell.store->mediaItems().constFirst().id;
    for (auto _ : state) {
        state.PauseTiming();
        view.controller().enterMarking(mediaId, false, false);
        paint(view);
        state.ResumeTiming();
        view.controller().returnToStartFromMarking();
        state.PauseTiming();
        paint(view);
        shell.store->drainPendingSaves();
        state.ResumeTiming();
    }
}

void BM_HomePainted_500Analyses_200Productions(benchmark::State& state)
{
    QTemporaryDir root;
    {
        Shell filler(root.path());
        fillFolder(filler.disk.persistence, 500, 3, 200);
    }
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh on-disk store: the recent productions are read cold, as at start-up.
        Shell shell(root.path());
        shell.start();
        state.ResumeTiming();
        ContentView view(shell.services);
        view.resize(1280, 800);
        view.show();
        paint(view);
        state.PauseTiming();
        view.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_HomeCountersArrive_500Analyses_200Productions(benchmark::State& state)
{
    QTemporaryDir root;
    {
        Shell filler(root.path());
        fillFolder(filler.disk.persistence, 500, 3, 200);
    }
    Shell shell(root.path());
    shell.start();
    for (auto _ : state) {
        state.PauseTiming();
        ContentView view(shell.services);
        view.resize(1280, 800);
        view.show();
        paint(view);
        bool arrived = false;
        QObject::connect(&view.controller(), &ContentController::homeStatisticsChanged, &view,
                         [&] { arrived = true; });
        state.ResumeTiming();
        view.controller().refreshHomeStatistics();
        while (!arrived)
            QApplication::processEvents();
    }
}

void BM_LoadEditorSources_100Analyses_100Productions(benchmark::State& state)
{
    QTemporaryDir root;
    Shell shell(root.path());
    fillFolder(shell.disk.persistence, 100, 50, 100);
    shell.start();
    ContentController controller(shell.services);
    for (auto _ : state)
        controller.loadEditorSources();
    state.counters["marks"] = double(controller.editorMarks().size());
}

void BM_LanguageRebuild_500Analyses(benchmark::State& state)
{
    QTemporaryDir root;
    Shell shell(root.path());
    fillFolder(shell.disk.persistence, 500, 3, 200);
    shell.start();
    MainWindow window(shell.services);
    window.show();
    paint(window);
    for (auto _ : state) {
        window.rebuildContent();
        paint(window);
    }
}

} // namespace

BENCHMARK(BM_LeaveMarking_5000Marks)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_HomePainted_500Analyses_200Productions)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HomeCountersArrive_500Analyses_200Productions)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_LoadEditorSources_100Analyses_100Productions)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_LanguageRebuild_500Analyses)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    // Settings and folders of a temporary home, never the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    installPlayLibraryPlugIns(); // as the application does at start
    std::setlocale(LC_NUMERIC, "C"); // the application object took the user's locale
    UserDefaults::standard().setString(kLanguagePreferenceKey, QStringLiteral("english"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
