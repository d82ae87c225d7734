// The editor's library and entry over a temporary store:
// - BM_LibraryLoad: from the chosen production (1,000 items in ten lists over 200 analyses) to
//   its lists shown.
// - BM_ProductionPicker: from the picker coming on screen to its 300 files listed.
// - enter_editor: from the picker's open to the editor screen shown and painted, over the real
//   window (ContentView, the application's screen factory) on a store of 200 analyses of 50
//   marks and 300 productions (goal <= 300 ms).

#include "BenchFrameCounterVideo.h"
#include "ShellBenchHome.h"
#include "ShellBenchWorld.h"
#include "WidgetBenchMain.h"

#include "app/AppMarkingWorkspace.h"
#include "app/AppProductionScreen.h"
#include "app/ContentView.h"
#include "app/OutsideFileImporters.h"
#include "app/Prompter.h"
#include "app/ShellWiFiTransfer.h"
#include "editor/EditorLibrary.h"
#include "editor/EditorProductionSelector.h"
#include "editor/EditorScreen.h"
#include "model/JsonCoding.h"
#include "platform/NotificationCenter.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/MediaAppStatePlayer.h"
#include "state/StoreOnDisk.h"
#include "storage/PersistenceManager.h"
#include "ui/AppStateFileSelectionDocuments.h"
#include "ui/FileChooser.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A store of 200 analyses (50 marks each) and 300 production files, one of which holds 1,000
// items in ten lists whose marks are gathered from every analysis (the slowest of the sources).
struct LibraryBenchWorld {
    QTemporaryDir folder;
    std::unique_ptr<UserDefaults> defaults;
    NotificationCenter notifications;
    std::unique_ptr<PersistenceManager> persistence;
    ProductionSnapshot big;

    LibraryBenchWorld()
    {
        defaults = std::make_unique<UserDefaults>(folder.filePath(QStringLiteral("d.ini")));
        persistence = std::make_unique<PersistenceManager>(
            folder.filePath(QStringLiteral("data")), folder.filePath(QStringLiteral("internal")),
            *defaults, notifications);
        QDir().mkpath(persistence->analysisFolder());
        QDir().mkpath(persistence->productionFolder());
        QList<QUuid> markIds;
        for (int a = 0; a < 200; ++a) {
            AnalysisSnapshot analysis;
            analysis.id = QUuid::createUuid();
            analysis.media.id = QUuid::createUuid();
            analysis.media.videoFilename = QStringLiteral("video-%1.mp4").arg(a);
            analysis.categories = {Category{QUuid::createUuid(), QStringLiteral("Ataque %1").arg(a), "#FF0000"}};
            for (int m = 0; m < 50; ++m) {
                Mark mark;
                mark.id = QUuid::createUuid();
                mark.mediaId = analysis.media.id;
                mark.tInMs = m * 1000;
                mark.tOutMs = m * 1000 + 4000;
                mark.categoryId = analysis.categories[0].id;
                analysis.marks.append(mark);
                markIds.append(mark.id);
            }
            QFile file(QDir(persistence->analysisFolder()).filePath(analysis.media.videoFilename.chopped(4) + ".ay"));
            file.open(QIODevice::WriteOnly);
            file.write(dumpJsonDocument(analysis.toJson()));
        }
        for (int l = 0; l < 10; ++l) {
            ProductionList list;
            list.id = QUuid::createUuid();
            list.name = QStringLiteral("Lista %1").arg(l);
            for (int i = 0; i < 100; ++i) {
                ProductionItem item;
                item.id = QUuid::createUuid();
                item.markId = markIds[(l * 100 + i) * 7 % markIds.size()];
                item.position = i;
                list.items.append(item);
            }
            big.manualLists.append(list);
        }
        for (int p = 0; p < 300; ++p) {
            ProductionSnapshot snapshot = p == 0 ? big : ProductionSnapshot{};
            snapshot.customName = QStringLiteral("Producción %1").arg(p);
            if (p != 0)
                snapshot.manualLists = {big.manualLists[0]};
            QFile file(QDir(persistence->productionFolder()).filePath(QStringLiteral("p%1.pr").arg(p)));
            file.open(QIODevice::WriteOnly);
            file.write(dumpJsonDocument(snapshot.toJson()));
        }
    }
};

std::unique_ptr<LibraryBenchWorld> g_library;

LibraryBenchWorld& libraryWorld()
{
    if (!g_library)
        g_library = std::make_unique<LibraryBenchWorld>();
    return *g_library;
}

// From the chosen production to its lists shown: the analyses read once, the marks gathered.
void BM_LibraryLoad(benchmark::State& state)
{
    LibraryBenchWorld& world = libraryWorld();
    PersistenceManager* store = world.persistence.get();
    for (auto _ : state) {
        EditorViewInputs inputs;
        inputs.project.id = QUuid::createUuid();
        inputs.loadAllAnalyses = [store] { return store->loadAllAnalyses(); };
        EditorView editor(inputs, nullptr);
        EditorLibraryContent content(editor);
        content.resize(250, 800);
        content.show();
        QElapsedTimer clock;
        clock.start();
        editor.loadProductionFile(world.big);
        QCoreApplication::processEvents();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (content.sections().size() != 10 || editor.markLookup().size() < 900)
            state.SkipWithError("the lists or their marks are missing");
    }
}
BENCHMARK(BM_LibraryLoad)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// From the picker coming on screen to its 300 files listed.
void BM_ProductionPicker(benchmark::State& state)
{
    LibraryBenchWorld& world = libraryWorld();
    for (auto _ : state) {
        EditorProductionSelectorModal picker(*world.persistence, {}, {});
        QElapsedTimer clock;
        clock.start();
        picker.loadFiles();
        waitUntil([&] { return !picker.isLoading(); });
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        if (picker.availableFiles().size() != 300)
            state.SkipWithError("not every file was listed");
    }
}
BENCHMARK(BM_ProductionPicker)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);


// The window's world as the application wires it, over a temporary store, playing through
// players without picture output.
// The players come first, so that they outlive the store.
struct EntryPlayers {
    MediaAppStatePlayerFactory players{MpvCoreSettings{false, false}};
};
struct EntryWorld : EntryPlayers, shellbench::Shell {
    using Shell::Shell;
    void start() { Shell::start(&players); }
};

// 300 productions of one list of 100 items pointing at the analyses' marks.
void writeEntryProductions(PersistenceManager& store, const QList<QUuid>& markIds)
{
    for (int p = 0; p < 300; ++p) {
        ProductionSnapshot production;
        production.customName = QStringLiteral("Producción %1").arg(p);
        ProductionList list;
        list.id = QUuid::createUuid();
        list.name = QStringLiteral("Lista %1").arg(p);
        for (int i = 0; i < 100; ++i) {
            ProductionItem item;
            item.id = QUuid::createUuid();
            item.markId = markIds[(p * 100 + i) * 7 % markIds.size()];
            item.position = i;
            list.items.append(item);
        }
        production.manualLists.append(list);
        shellbench::writeFile(store.productionFolder() + QStringLiteral("/p%1.pr").arg(p),
                              dumpJsonDocument(production.toJson()));
    }
}

void BM_EnterEditor(benchmark::State& state)
{
    QTemporaryDir root;
    EntryWorld shell(root.path());
    shellbench::fillFolder(shell.disk.persistence, 200, 50, 0);
    QList<QUuid> markIds;
    QList<Media> media;
    for (const AnalysisSnapshot& analysis : shell.disk.persistence.loadAllAnalyses()) {
        media.append(analysis.media);
        for (const Mark& mark : analysis.marks)
            markIds.append(mark.id);
    }
    writeEntryProductions(shell.disk.persistence, markIds);
    // A project of 200 clips on two video tracks over the analyses' videos.
    EditorProjectSnapshot project;
    project.id = QUuid::createUuid();
    project.name = QStringLiteral("Entrada");
    for (int t = 0; t < 2; ++t) {
        EditorTrack track;
        track.id = QUuid::createUuid();
        track.kind = EditorTrackKind::video;
        for (int c = 0; c < 100; ++c) {
            EditorClip clip;
            clip.id = QUuid::createUuid();
            clip.mediaId = media[(t * 100 + c) % media.size()].id;
            clip.tInMs = 1000 * (c % 40);
            clip.tOutMs = clip.tInMs + 4000;
            clip.positionMs = qint64(c) * 4000;
            track.clips.append(clip);
        }
        project.videoTracks.append(track);
    }
    shell.disk.persistence.saveEditorProject(project);
    const QString path = shell.disk.persistence.editorProjectFileURL(project);
    shell.start();
    ContentView view(shell.services);
    view.resize(1600, 1000);
    view.show();
    QApplication::processEvents();
    ContentController& controller = view.controller();
    double worstMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        controller.editorPickerOpen(path);
        QApplication::processEvents();
        auto* screen = qobject_cast<EditorScreen*>(view.currentScreenWidget());
        if (!screen) {
            state.SkipWithError("the editor did not open");
            break;
        }
        // Painted into the window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        worstMs = std::max(worstMs, ms);
        if (screen->editor().showingProductionSelector())
            state.SkipWithError("the production lists were not there");
        controller.leaveEditor();
        QApplication::processEvents();
    }
    state.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_EnterEditor)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, [] { g_library.reset(); });
}
