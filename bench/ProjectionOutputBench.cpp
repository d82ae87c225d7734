// What the analyst and the players wait for with the output window open, over the real store on
// disk (a production of 1,000 clips and one of a single long clip), the projection screen as the
// application builds it and its players' window, and a 1080p 60 fps video whose every frame shows
// its number (made with the ffmpeg program at start). Needs a display with OpenGL: run it under
// xvfb-run.
//
// - BM_DrawMoveOver200Strokes: a pointer move while drawing over 200 finished strokes, until both
//   windows painted it (goal: within one frame at 60 fps, 16.7 ms).
// - BM_OpenOutputWhilePlaying: the click that opens the players' window while a clip plays, until
//   its first mirrored frame is painted (goal <= 300 ms); counter fullscreen_ms: F11 until the
//   first frame at the full-screen size (goal <= 200 ms).
// - BM_Mirror/1 and /2: a clip played for QM_MIRROR_SECONDS (60 by default) with the screen alone
//   and with the players' window too; counters: the share of the source's frames never painted
//   by each window (goal: at most 1 % with two windows, against one window in the same run), and
//   the rate the source played at (60 unless the playback fell behind).
// - BM_ClipChange1000Rows: the next clip until the table shows its row selected, with 1,000 rows
//   (goal <= 16 ms); counter resets: table model resets (goal 0).

#include "BenchFrameCounterVideo.h"
#include "model/JsonCoding.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/MpvRenderHost.h"
#include "platform/media/PlayerSurface.h"
#include "production/tables/DeselectableTableView.h"
#include "production/tables/ProductionItemsTableView.h"
#include "projection/ProjectionDrawingLayers.h"
#include "projection/ProjectionListViews.h"
#include "projection/ProjectionOutputWindow.h"
#include "projection/ProjectionVideoSurface.h"
#include "projection/ProjectionView.h"
#include "state/AppState.h"
#include "state/MediaAppStatePlayer.h"
#include "state/StoreOnDisk.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <memory>

namespace {

constexpr int kFps = 60;
constexpr int kVideoSeconds = 75;
constexpr int kItems = 1000;

QString g_video;

int mirrorSeconds()
{
    const int seconds = qEnvironmentVariableIntValue("QM_MIRROR_SECONDS");
    return seconds > 0 ? seconds : 60;
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The coded frame numbers one surface painted.
struct FrameLog {
    QSet<int> frames;
    int lastFrame = -1;
    QElapsedTimer sinceLastFrame; // since a new frame was painted last
    QMetaObject::Connection connection;

    void follow(PlayerSurface* surface, MpvRenderHost* host)
    {
        QObject::disconnect(connection);
        connection = QObject::connect(surface, &PlayerSurface::frameSwapped, [this, surface, host] {
            // The picture this surface painted (each surface has one of its own size).
            const int frame = host ? codedFrameNumber(host->frameImage(surface)) : -1;
            if (frame >= 0) {
                frames.insert(frame);
                if (frame != lastFrame)
                    sinceLastFrame.start();
                lastFrame = frame;
            }
        });
    }
    void stop() { QObject::disconnect(connection); }
};

struct OutputBench {
    QTemporaryDir folder;
    NotificationCenter notifications;
    UserDefaults defaults{folder.filePath("defaults.ini")};
    StoreOnDisk disk{folder.filePath("data"), folder.filePath("internal"), defaults, notifications};
    MediaAppStatePlayerFactory players;
    std::unique_ptr<AppState> store;
    std::unique_ptr<ProjectionView> screen;
    Media media;
    Category category{QUuid::createUuid(), QStringLiteral("Ataque"), QStringLiteral("#FF0000")};

    OutputBench()
    {
        AppStateServices services;
        services.storage = &disk.storage;
        services.userDefaults = &defaults;
        services.notifications = &notifications;
        store = std::make_unique<AppState>(services);
        media.id = QUuid::createUuid();
        media.videoFilename = QFileInfo(g_video).fileName();
        media.videoPath = QUrl::fromLocalFile(g_video);
        media.fps = kFps;
        media.durationMs = kVideoSeconds * 1000;
        QList<Mark> clips;
        for (int i = 0; i < kItems; ++i)
            clips.append(markAt(1000 + (i * 7340) % ((kVideoSeconds - 10) * 1000), 6000));
        const QList<Mark> longClip{markAt(1000, (kVideoSeconds - 5) * 1000)};
        AnalysisSnapshot analysis;
        analysis.id = media.id;
        analysis.media = media;
        analysis.categories = {category};
        analysis.marks = clips + longClip;
        disk.persistence.saveAnalysis(analysis, std::nullopt);
        writeProduction(QStringLiteral("Mil.pr"), clips);
        writeProduction(QStringLiteral("Largo.pr"), longClip);
        ProjectionServices projection;
        projection.store = store.get();
        projection.persistence = &disk.persistence;
        projection.notifications = &notifications;
        projection.playerFactory = &players;
        screen = std::make_unique<ProjectionView>(ProjectionScreenInputs{}, projection);
        screen->resize(1600, 900);
        screen->show();
        waitUntil([&] { return !controller().isLoadingProductions(); });
    }

    ProjectionViewController& controller() { return screen->controller(); }

    Mark markAt(qint64 inMs, qint64 lengthMs)
    {
        Mark mark;
        mark.id = QUuid::createUuid();
        mark.mediaId = media.id;
        mark.categoryId = category.id;
        mark.tInMs = inMs;
        mark.tOutMs = inMs + lengthMs;
        return mark;
    }

    void writeProduction(const QString& name, const QList<Mark>& marks)
    {
        ProductionSnapshot production;
        production.customName = QFileInfo(name).completeBaseName();
        ProductionList list;
        list.id = QUuid::createUuid();
        list.name = QStringLiteral("Lista");
        for (int i = 0; i < marks.size(); ++i) {
            ProductionItem item;
            item.id = QUuid::createUuid();
            item.markId = marks[i].id;
            item.position = i;
            list.items.append(item);
        }
        production.marks = marks;
        production.categories = {category};
        production.manualLists = {list};
        QFile file(QDir(disk.persistence.productionFolder()).filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(dumpJsonDocument(production.toJson()));
    }

    // The production picked and its first clip ready, paused.
    bool open(const QString& name)
    {
        for (const ProductionFileItem& item : controller().availableProductions())
            if (item.name == name)
                controller().selectProductionFile(item.id);
        return waitUntil([&] { return host() && !controller().isSeeking(); }, 20000);
    }

    MpvRenderHost* host()
    {
        AppStatePlayer* player = controller().player();
        MediaPlayer* media = player ? player->mediaPlayer() : nullptr;
        return media ? media->renderHost() : nullptr;
    }

    PlayerSurface* screenSurface()
    {
        return screen->findChild<PlayerSurface*>(QStringLiteral("projectionPlayerSurface"));
    }

    ProjectionOutputWindow* outputWindow()
    {
        return qobject_cast<ProjectionOutputWindow*>(controller().outputWindow());
    }

    ProjectionOutputWindow* openOutput()
    {
        if (!outputWindow())
            screen->toggleOutputWindow();
        return outputWindow();
    }

    void closeOutput()
    {
        if (outputWindow())
            screen->toggleOutputWindow();
        waitUntil([&] { return !outputWindow(); }, 2000);
        QCoreApplication::processEvents();
    }

    void pause()
    {
        if (controller().isPlayingClip())
            controller().togglePlayPause();
    }
};

OutputBench* g_bench = nullptr;

void BM_DrawMoveOver200Strokes(benchmark::State& state)
{
    OutputBench& b = *g_bench;
    if (!b.open(QStringLiteral("Mil"))) {
        state.SkipWithError("no video output (OpenGL) on this display");
        return;
    }
    ProjectionViewController& c = b.controller();
    c.setIsDrawModeActive(true);
    ProjectionStrokes strokes;
    for (int s = 0; s < 200; ++s) {
        ProjectionStroke stroke;
        for (int p = 0; p < 60; ++p)
            stroke.append(QPointF((s % 20) / 20.0 + p / 1200.0, (s / 20) / 10.0 + (p % 7) / 70.0));
        strokes.append(stroke);
    }
    c.setDrawingStrokes(strokes);
    ProjectionOutputWindow* window = b.openOutput();
    auto* surface = b.screen->findChild<ProjectionVideoSurface*>();
    ProjectionDrawingOverlay* overlay = surface->drawingOverlay();
    waitUntil([&] { return window->isVisible(); }, 2000);
    QTest::qWait(200);
    PaintCounter screenPaints(overlay->canvas());
    PaintCounter outputPaints(window->view()->strokeCanvas());
    QTest::mousePress(overlay, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::qWait(50);
    int step = 0;
    double worstMs = 0;
    for (auto _ : state) {
        const int screenBefore = screenPaints.paints;
        const int outputBefore = outputPaints.paints;
        ++step;
        const QPointF at(100 + (step * 7) % (overlay->width() - 200), 100 + (step * 3) % 300);
        QElapsedTimer clock;
        clock.start();
        QMouseEvent move(QEvent::MouseMove, at, overlay->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(overlay, &move);
        const bool painted = waitUntil(
            [&] { return screenPaints.paints > screenBefore && outputPaints.paints > outputBefore; },
            2000, 0);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (!painted) {
            state.SkipWithError("the move was not painted in both windows");
            break;
        }
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, QPoint(100, 100));
    state.counters["worst_ms"] = worstMs;
    c.setIsDrawModeActive(false);
    b.closeOutput();
}

void BM_OpenOutputWhilePlaying(benchmark::State& state)
{
    OutputBench& b = *g_bench;
    if (!b.open(QStringLiteral("Largo"))) {
        state.SkipWithError("no video output (OpenGL) on this display");
        return;
    }
    b.controller().togglePlayPause();
    double worstOpenMs = 0;
    double worstFullScreenMs = 0;
    double sumFullScreenMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        ProjectionOutputWindow* window = b.openOutput();
        auto* surface = window->findChild<PlayerSurface*>(QStringLiteral("projectionOutputSurface"));
        FrameLog log;
        log.follow(surface, b.host());
        const bool shown = waitUntil([&] { return log.lastFrame >= 0; }, 5000, 0);
        const double openMs = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(openMs / 1000.0);
        if (!shown) {
            state.SkipWithError("the players' window showed no frame");
            break;
        }
        worstOpenMs = std::max(worstOpenMs, openMs);
        state.PauseTiming();
        QTest::qWait(300);
        const QSize windowed = surface->size();
        log.lastFrame = -1;
        clock.restart();
        QTest::keyClick(window, Qt::Key_F11);
        const bool full = waitUntil(
            [&] { return window->isFullScreen() && surface->size() != windowed && log.lastFrame >= 0; },
            5000, 0);
        const double fullMs = double(clock.nsecsElapsed()) / 1e6;
        if (full) {
            worstFullScreenMs = std::max(worstFullScreenMs, fullMs);
            sumFullScreenMs += fullMs;
        }
        log.stop();
        b.closeOutput();
        state.ResumeTiming();
    }
    b.pause();
    state.counters["worst_ms"] = worstOpenMs;
    state.counters["fullscreen_mean_ms"] = sumFullScreenMs / std::max<double>(1, double(state.iterations()));
    state.counters["fullscreen_worst_ms"] = worstFullScreenMs;
}

void BM_Mirror(benchmark::State& state)
{
    OutputBench& b = *g_bench;
    const bool twoWindows = state.range(0) == 2;
    for (auto _ : state) {
        if (!b.open(QStringLiteral("Largo"))) {
            state.SkipWithError("no video output (OpenGL) on this display");
            return;
        }
        b.controller().playClip(0);
        waitUntil([&] { return !b.controller().isSeeking(); }, 5000);
        FrameLog screenLog;
        FrameLog outputLog;
        screenLog.follow(b.screenSurface(), b.host());
        if (twoWindows) {
            ProjectionOutputWindow* window = b.openOutput();
            QTest::qWait(500);
            outputLog.follow(
                window->findChild<PlayerSurface*>(QStringLiteral("projectionOutputSurface")), b.host());
        } else {
            QTest::qWait(500);
        }
        // From the first frame the screen paints once playing.
        screenLog.frames.clear();
        screenLog.lastFrame = -1;
        b.controller().togglePlayPause();
        waitUntil([&] { return screenLog.lastFrame >= 0; }, 5000);
        const int first = screenLog.lastFrame;
        QElapsedTimer played;
        played.start();
        QTest::qWait(mirrorSeconds() * 1000);
        const int last = screenLog.lastFrame;
        const double playedSeconds = double(played.nsecsElapsed() - screenLog.sinceLastFrame.nsecsElapsed()) / 1e9;
        b.pause();
        screenLog.stop();
        outputLog.stop();
        const double source = std::max(1, last - first + 1);
        const auto dropped = [&](const FrameLog& log) {
            int seen = 0;
            for (int frame : log.frames)
                seen += frame >= first && frame <= last ? 1 : 0;
            return 100.0 * (1.0 - seen / source);
        };
        state.counters["source_frames"] = source;
        // A playback slowed down to show every frame would drop none: it shows here.
        state.counters["played_fps"] = (last - first) / std::max(playedSeconds, 1e-3);
        state.counters["screen_dropped_pct"] = dropped(screenLog);
        if (twoWindows)
            state.counters["output_dropped_pct"] = dropped(outputLog);
        b.closeOutput();
    }
}

void BM_ClipChange1000Rows(benchmark::State& state)
{
    OutputBench& b = *g_bench;
    if (!b.open(QStringLiteral("Mil"))) {
        state.SkipWithError("no video output (OpenGL) on this display");
        return;
    }
    ProjectionViewController& c = b.controller();
    auto* pane = b.screen->findChild<ProjectionClipListPane*>();
    ProductionItemsTableView* table = pane->table();
    QTableView* rows = table->table();
    int resets = 0;
    QObject::connect(rows->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    double worstMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        c.nextClip();
        const int row = c.currentClipIndex();
        waitUntil([&] { return rows->selectionModel()->isRowSelected(row, QModelIndex()); }, 2000, 0);
        QCoreApplication::processEvents();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
        state.PauseTiming();
        b.pause();
        waitUntil([&] { return !c.isSeeking(); }, 2000);
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worstMs;
    state.counters["resets"] = resets;
}

} // namespace

BENCHMARK(BM_DrawMoveOver200Strokes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_OpenOutputWhilePlaying)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Mirror)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ClipChange1000Rows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    QTemporaryDir videos;
    g_video = videos.filePath("match-1080p60-coded.mp4");
    if (!makeFrameCounterVideo(g_video, kVideoSeconds, kFps, QStringLiteral("ultrafast"))) {
        std::fprintf(stderr, "could not make the 1080p video with the ffmpeg program\n");
        return 1;
    }
    g_bench = new OutputBench;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_bench;
    return 0;
}
