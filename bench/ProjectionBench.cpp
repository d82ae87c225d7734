// What the analyst waits for on the projection screen, with the real store on disk (200 analyses
// and productions of 1,000 clips), the screen as the application builds it, shown in a window,
// and two 1080p videos (25 fps, a key frame every 2 s, each frame's number coded in blocks across
// its top) made with the ffmpeg program at start. Needs a display with OpenGL: run it under
// xvfb-run.
//
// - BM_ChooseProduction: picking a production until its first clip's in-point frame is drawn
//   (goal <= 500 ms).
// - BM_NextClipSameFile / BM_NextClipOtherFile: the next clip until its in-point frame is drawn
//   (goals <= 150 ms and <= 300 ms), with the longest main-thread stall of the change itself
//   (goal <= 16 ms).
// - BM_Tick: the periodic tick handler while a clip with slow motion, replays and freeze frames
//   plays in a 1,000-item list (goal <= 0.5 ms).
// - BM_KeyToCommand: a Down-arrow press until the screen moved to the next clip (goal: within
//   one frame, 16 ms).

#include "BenchFrameCounterVideo.h"
#include "model/JsonCoding.h"
#include "platform/ExternalProgram.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/MpvRenderHost.h"
#include "platform/media/PlayerSurface.h"
#include "projection/ProjectionView.h"
#include "state/AppState.h"
#include "state/MediaAppStatePlayer.h"
#include "state/StoreOnDisk.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr int kVideoSeconds = 90;
constexpr int kFps = 25;
constexpr int kItems = 1000;
constexpr int kAnalyses = 200;

QString g_videoA;
QString g_videoB;

int frameAt(double ms)
{
    return int(std::floor(ms / 1000.0 * kFps + 1e-6));
}

Media mediaOf(const QString& path)
{
    Media media;
    media.id = QUuid::createUuid();
    media.videoFilename = QFileInfo(path).fileName();
    media.videoPath = QUrl::fromLocalFile(path);
    media.fps = kFps;
    media.durationMs = kVideoSeconds * 1000;
    return media;
}

// The store with its analyses and productions on disk, and the projection screen in a window.
struct ProjectionWindow {
    QTemporaryDir folder;
    NotificationCenter notifications;
    UserDefaults defaults{folder.filePath("defaults.ini")};
    StoreOnDisk disk{folder.filePath("data"), folder.filePath("internal"), defaults,
                     notifications};
    MediaAppStatePlayerFactory players;
    std::unique_ptr<AppState> store;
    std::unique_ptr<ProjectionView> screen;
    PlayerSurface* surface = nullptr;
    int shownFrame = -1;
    QMetaObject::Connection frameConnection;
    const AppStatePlayer* attached = nullptr;
    Media mediaA = mediaOf(g_videoA);
    Media mediaB = mediaOf(g_videoB);
    QList<Mark> marksA;
    QList<Mark> marksB;
    Category category{QUuid::createUuid(), QStringLiteral("Ataque"), QStringLiteral("#FF0000")};

    ProjectionWindow()
    {
        AppStateServices services;
        services.storage = &disk.storage;
        services.userDefaults = &defaults;
        services.notifications = &notifications;
        store = std::make_unique<AppState>(services);
        marksA = saveAnalysis(mediaA, kItems);
        marksB = saveAnalysis(mediaB, kItems);
        for (int i = 2; i < kAnalyses; ++i)
            saveAnalysis(mediaOf(folder.filePath(QStringLiteral("other-%1.mp4").arg(i))), 40);
        writeProduction(QStringLiteral("Una.pr"), {&marksA});
        writeProduction(QStringLiteral("Otra.pr"), {&marksB});
        writeProduction(QStringLiteral("Dos videos.pr"), {&marksA, &marksB});
        ProjectionServices projection;
        projection.store = store.get();
        projection.persistence = &disk.persistence;
        projection.notifications = &notifications;
        projection.playerFactory = &players;
        screen = std::make_unique<ProjectionView>(ProjectionScreenInputs{}, projection);
        screen->resize(1600, 900);
        screen->show();
        surface = screen->findChild<PlayerSurface*>(QStringLiteral("projectionPlayerSurface"));
        QObject::connect(&controller(), &ProjectionViewController::changed, screen.get(),
                         [this] { attach(); });
        waitUntil([&] { return !controller().isLoadingProductions(); });
    }

    ProjectionViewController& controller() { return screen->controller(); }

    // Marks of 6 s with in points between key frames.
    QList<Mark> saveAnalysis(const Media& media, int markCount)
    {
        AnalysisSnapshot analysis;
        analysis.id = media.id;
        analysis.media = media;
        analysis.categories = {category};
        for (int i = 0; i < markCount; ++i) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = media.id;
            mark.categoryId = category.id;
            mark.tInMs = 1000 + (i * 7340) % ((kVideoSeconds - 10) * 1000);
            mark.tOutMs = mark.tInMs + 6000;
            analysis.marks.append(mark);
        }
        disk.persistence.saveAnalysis(analysis, std::nullopt);
        return analysis.marks;
    }

    // One list of kItems clips taken in turn from the mark lists.
    void writeProduction(const QString& name, const QList<const QList<Mark>*>& sources)
    {
        ProductionSnapshot production;
        production.customName = QFileInfo(name).completeBaseName();
        ProductionList list;
        list.id = QUuid::createUuid();
        list.name = QStringLiteral("Lista");
        for (int i = 0; i < kItems; ++i) {
            const Mark& mark = (*sources[i % sources.size()])[i];
            production.marks.append(mark);
            ProductionItem item;
            item.id = QUuid::createUuid();
            item.markId = mark.id;
            item.position = i;
            if (i % 10 == 3) { // slow motion, a replay and freeze frames past the ticks
                DetailedEditConfig edit;
                edit.slowMotion = SlowMotionConfig{mark.tInMs + 1000, mark.tInMs + 3000,
                                                   SlowMotionFactor::half, 500, false, true, true};
                for (int f = 0; f < 6; ++f) {
                    DetailedFreezeFrame freeze;
                    freeze.id = QUuid::createUuid();
                    freeze.outputTimeMs = 20000 + f * 1500;
                    freeze.durationMs = 1000;
                    edit.freezeFrames.append(freeze);
                }
                item.detailedEdit = edit;
            }
            list.items.append(item);
        }
        production.categories = {category};
        production.manualLists = {list};
        QFile file(QDir(disk.persistence.productionFolder()).filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(dumpJsonDocument(production.toJson()));
    }

    void attach()
    {
        const AppStatePlayer* player = controller().player();
        if (player == attached)
            return;
        attached = player;
        MediaPlayer* media = player ? player->mediaPlayer() : nullptr;
        QObject::disconnect(frameConnection);
        MpvRenderHost* host = media ? media->renderHost() : nullptr;
        shownFrame = -1;
        frameConnection = QObject::connect(surface, &PlayerSurface::frameSwapped, [this, host] {
            const int frame = host ? codedFrameNumber(host->frameImage()) : -1;
            if (frame >= 0)
                shownFrame = frame;
        });
    }

    QString productionId(const QString& name)
    {
        for (const ProductionFileItem& item : controller().availableProductions())
            if (item.name == name)
                return item.id;
        return {};
    }

    int expectedFrame() { return frameAt(double(controller().clipStartMs(*controller().currentItem()))); }

    // The in-point frame, or one just after it once playback has begun.
    bool inPointShown(int expected) const
    {
        return shownFrame >= expected && shownFrame <= expected + 2;
    }

    bool hasPicture()
    {
        return controller().player() && controller().player()->mediaPlayer()
               && controller().player()->mediaPlayer()->renderHost();
    }
};

ProjectionWindow* g_window = nullptr;

void BM_ChooseProduction(benchmark::State& state)
{
    ProjectionWindow& w = *g_window;
    const QStringList names{QStringLiteral("Una"), QStringLiteral("Otra")};
    int next = 0;
    double worstMs = 0;
    double worstStallMs = 0;
    for (auto _ : state) {
        const QString id = w.productionId(names[next]);
        next = 1 - next;
        QElapsedTimer clock;
        clock.start();
        w.controller().selectProductionFile(id);
        worstStallMs = std::max(worstStallMs, double(clock.nsecsElapsed()) / 1e6);
        if (!w.hasPicture()) {
            state.SkipWithError("no video output (OpenGL) on this display");
            return;
        }
        const int expected = w.expectedFrame();
        const bool shown = waitUntil([&] { return w.shownFrame == expected; }, 10000);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (!shown)
            state.SkipWithError("the first clip's frame never showed");
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["worst_ms"] = worstMs;
    state.counters["worst_main_thread_ms"] = worstStallMs;
}

void nextClips(benchmark::State& state, const QString& production)
{
    ProjectionWindow& w = *g_window;
    w.controller().selectProductionFile(w.productionId(production));
    if (!w.hasPicture()) {
        state.SkipWithError("no video output (OpenGL) on this display");
        return;
    }
    waitUntil([&] { return w.shownFrame == w.expectedFrame(); }, 10000);
    double worstMs = 0;
    double worstStallMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        w.controller().nextClip();
        worstStallMs = std::max(worstStallMs, double(clock.nsecsElapsed()) / 1e6);
        const int expected = w.expectedFrame();
        const bool shown = waitUntil([&] { return w.inPointShown(expected); }, 10000);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (!shown)
            state.SkipWithError("the in-point frame never showed");
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
        state.PauseTiming();
        w.controller().togglePlayPause(); // paused between changes, as an analyst talks
        waitUntil([&] { return w.controller().player()->rate() == 0; }, 2000);
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worstMs;
    state.counters["worst_main_thread_stall_ms"] = worstStallMs;
}

void BM_NextClipSameFile(benchmark::State& state)
{
    nextClips(state, QStringLiteral("Una"));
}

void BM_NextClipOtherFile(benchmark::State& state)
{
    nextClips(state, QStringLiteral("Dos videos"));
}

void BM_Tick(benchmark::State& state)
{
    ProjectionWindow& w = *g_window;
    ProjectionViewController& c = w.controller();
    c.selectProductionFile(w.productionId(QStringLiteral("Una")));
    c.playClip(3); // the clip with slow motion, a replay and freeze frames
    waitUntil([&] { return c.isPlayingClip() && !c.isSeeking(); }, 10000);
    const double in = double(c.clipStartMs(*c.currentItem())) / 1000.0;
    double t = in;
    for (auto _ : state) {
        t += 0.04;
        if (t > in + 4.5) // the main pass before its out point: rate curve and freeze checks
            t = in;
        c.handleTimeObserverTick(t);
    }
    c.togglePlayPause();
}

void BM_KeyToCommand(benchmark::State& state)
{
    ProjectionWindow& w = *g_window;
    ProjectionViewController& c = w.controller();
    c.selectProductionFile(w.productionId(QStringLiteral("Una")));
    w.screen->activateWindow();
    w.screen->setFocus();
    double worstMs = 0;
    for (auto _ : state) {
        const int before = c.currentClipIndex();
        QElapsedTimer clock;
        clock.start();
        // The moment the command has run, not when this loop next looks.
        std::optional<double> reachedMs;
        const QMetaObject::Connection watch =
            QObject::connect(&c, &ProjectionViewController::changed, [&] {
                if (!reachedMs && c.currentClipIndex() != before)
                    reachedMs = double(clock.nsecsElapsed()) / 1e6;
            });
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(w.screen.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(w.screen.get(), &release);
        waitUntil([&] { return reachedMs.has_value(); }, 2000);
        QObject::disconnect(watch);
        if (!reachedMs) {
            state.SkipWithError("the key did not reach the screen");
            break;
        }
        worstMs = std::max(worstMs, *reachedMs);
        state.SetIterationTime(*reachedMs / 1000.0);
        state.PauseTiming();
        c.togglePlayPause();
        waitUntil([&] { return !c.isSeeking(); }, 2000);
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worstMs;
}

} // namespace

BENCHMARK(BM_ChooseProduction)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_NextClipSameFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_NextClipOtherFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Tick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyToCommand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    QTemporaryDir videos;
    g_videoA = videos.filePath("match-a-1080p-coded.mp4");
    g_videoB = videos.filePath("match-b-1080p-coded.mp4");
    if (!makeFrameCounterVideo(g_videoA, kVideoSeconds, kFps) || !QFile::copy(g_videoA, g_videoB)) {
        std::fprintf(stderr, "could not make the 1080p videos with the ffmpeg program\n");
        return 1;
    }
    g_window = new ProjectionWindow;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_window;
    return 0;
}
