// What the analyst waits for in the clip preview, on a 1080p video (25 fps, a key frame every
// 2 s, each frame's number coded in blocks across its top) made with the ffmpeg program at
// start, with the real store, the preview and its player drawn in a PlayerSurface of a shown
// window. Needs a display with OpenGL: run it under xvfb-run.
//
// - BM_SwitchClip: selecting another clip of the same video until the surface draws the new
//   clip's in-point frame (goal <= 150 ms).
// - BM_TrimDrag: a 2 s drag of the in handle at 60 moves a second: distinct pictures drawn per
//   second (goal >= 15) and whether the last picture is the frame of the last position.
// - BM_Tick: the periodic tick handler of a clip with slow motion, replays and freeze frames
//   while it plays (goal < 0.2 ms).

#include "BenchFrameCounterVideo.h"
#include "platform/ExternalProgram.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/MpvRenderHost.h"
#include "platform/media/PlayerSurface.h"
#include "production/preview/DazudadurePreviewController.h"
#include "state/AppState.h"
#include "state/MediaAppStatePlayer.h"
#include "state/StoreOnDisk.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr int kVideoSeconds = 120;
constexpr int kFps = 25;

QString g_video;

// The store, a preview of three clips of the video and its player drawn in a window.
struct PreviewWindow {
    QTemporaryDir folder;
    NotificationCenter notifications;
    UserDefaults defaults{folder.filePath("defaults.ini")};
    StoreOnDisk disk{folder.filePath("data"), folder.filePath("internal"), defaults,
                     notifications};
    MediaAppStatePlayerFactory players;
    std::unique_ptr<AppState> store;
    std::unique_ptr<DazudadurePreviewController> preview;
    PlayerSurface surface;
    QList<QUuid> itemIds;
    int shownFrame = -1;
    int changes = 0;
    QMetaObject::Connection frameConnection;

    PreviewWindow()
    {
        AppStateServices services;
        services.storage = &disk.storage;
        services.userDefaults = &defaults;
        services.notifications = &notifications;
        store = std::make_unique<AppState>(services);

        Media media;
        media.id = QUuid::createUuid();
        media.videoFilename = QStringLiteral("match.mp4");
        media.videoPath = QUrl::fromLocalFile(g_video);
        media.fps = kFps;
        Category category{QUuid::createUuid(), QStringLiteral("Ataque"), QStringLiteral("#FF0000")};
        DazudadurePreviewInputs inputs;
        inputs.list.id = QUuid::createUuid();
        inputs.list.name = QStringLiteral("Lista");
        for (int i = 0; i < 3; ++i) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = media.id;
            mark.categoryId = category.id;
            mark.tInMs = 13000 + i * 37040; // in points between key frames
            mark.tOutMs = mark.tInMs + 8000;
            inputs.marks.append(mark);
            ProductionItem item;
            item.id = QUuid::createUuid();
            item.markId = mark.id;
            item.position = i;
            if (i == 2) { // the tick's clip: replays, slow motion, freezes
                DetailedEditConfig edit;
                edit.slowMotion = SlowMotionConfig{mark.tInMs + 2000, mark.tInMs + 5000,
                                                   SlowMotionFactor::half, 500, false, true, true};
                // Past where the ticks go, so that every tick walks them and none holds.
                for (int f = 0; f < 8; ++f) {
                    DetailedFreezeFrame freeze;
                    freeze.id = QUuid::createUuid();
                    freeze.outputTimeMs = 20000 + f * 1500;
                    freeze.durationMs = 1000;
                    edit.freezeFrames.append(freeze);
                }
                item.detailedEdit = edit;
            }
            inputs.list.items.append(item);
            itemIds.append(item.id);
        }
        inputs.categories = {category};
        inputs.mediaItems = {media};
        inputs.initialItemId = itemIds.first();
        DazudadurePreviewServices previewServices;
        previewServices.appState = store.get();
        previewServices.defaults = &defaults;
        previewServices.playerFactory = &players;
        previewServices.legacyDetailedEdit = [](const QUuid&) {
            return std::optional<DetailedEditConfig>();
        };
        preview = std::make_unique<DazudadurePreviewController>(inputs, DazudadurePreviewCallbacks{},
                                                                previewServices);
        surface.resize(1280, 720);
        surface.show();
        QObject::connect(preview.get(), &DazudadurePreviewController::playerChanged, &surface,
                         [this] { attach(); });
        preview->appear();
        attach();
        waitUntil([&] { return preview->player() && preview->player()->currentItemStatus() ==
                                                        AppStatePlayer::ItemStatus::readyToPlay; });
    }

    void attach()
    {
        MediaPlayer* player = preview->player() ? preview->player()->mediaPlayer() : nullptr;
        surface.setPlayer(player);
        QObject::disconnect(frameConnection);
        MpvRenderHost* host = player ? player->renderHost() : nullptr;
        frameConnection = QObject::connect(&surface, &PlayerSurface::frameSwapped, [this, host] {
            const int frame = host ? codedFrameNumber(host->frameImage()) : -1;
            if (frame >= 0 && frame != shownFrame) {
                shownFrame = frame;
                ++changes;
            }
        });
    }

    bool hasPicture() const
    {
        return preview->player() && preview->player()->mediaPlayer() &&
               preview->player()->mediaPlayer()->renderHost();
    }

    static int frameAt(double ms) { return int(std::floor(ms / 1000.0 * kFps + 1e-6)); }
};

PreviewWindow* g_window = nullptr;

void BM_SwitchClip(benchmark::State& state)
{
    PreviewWindow& w = *g_window;
    if (!w.hasPicture()) {
        state.SkipWithError("no video output (OpenGL) on this display");
        return;
    }
    int next = 1;
    double worstMs = 0;
    for (auto _ : state) {
        const QUuid id = w.itemIds[next];
        next = next == 1 ? 0 : 1;
        QElapsedTimer clock;
        clock.start();
        w.preview->setSelectedItemIds({id});
        const int expected = PreviewWindow::frameAt(w.preview->currentStartMs());
        const bool shown = waitUntil([&] { return w.shownFrame == expected; }, 5000);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (!shown)
            state.SkipWithError("the in-point frame never showed");
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["worst_ms"] = worstMs;
}

void BM_TrimDrag(benchmark::State& state)
{
    PreviewWindow& w = *g_window;
    if (!w.hasPicture()) {
        state.SkipWithError("no video output (OpenGL) on this display");
        return;
    }
    constexpr int kDragMs = 2000;
    constexpr int kMovesPerSecond = 60;
    double framesPerSecond = 0;
    double endsOnLast = 1;
    for (auto _ : state) {
        w.preview->setSelectedItemIds({w.itemIds[1]});
        waitUntil([&] { return w.shownFrame == PreviewWindow::frameAt(w.preview->currentStartMs()); },
                  5000);
        const double startMs = w.preview->currentStartMs();
        w.changes = 0;
        w.preview->handleTrimEditingChanged(true);
        QElapsedTimer clock;
        clock.start();
        double lastMs = startMs;
        for (int move = 1; move <= kDragMs * kMovesPerSecond / 1000; ++move) {
            while (clock.elapsed() < move * 1000 / kMovesPerSecond)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            // The handle crosses 2.5 s of video in the 2 s drag, backwards from the in point.
            lastMs = startMs - 1250.0 * clock.elapsed() / 1000.0;
            w.preview->handleTrimStartChanged(lastMs);
        }
        const double dragSeconds = clock.elapsed() / 1000.0;
        framesPerSecond = w.changes / dragSeconds;
        const int lastFrame = PreviewWindow::frameAt(w.preview->currentStartMs());
        const bool landed = waitUntil([&] { return w.shownFrame == lastFrame; }, 5000);
        endsOnLast = std::min(endsOnLast, landed ? 1.0 : 0.0);
        w.preview->handleTrimEditingChanged(false);
        state.SetIterationTime(dragSeconds);
    }
    state.counters["different_frames_per_second"] = framesPerSecond;
    state.counters["ends_on_last_position"] = endsOnLast;
}

void BM_Tick(benchmark::State& state)
{
    PreviewWindow& w = *g_window;
    w.preview->setSelectedItemIds({w.itemIds[2]});
    waitUntil([&] { return w.preview->currentStartMs() > 80000; }, 5000);
    w.preview->togglePlayPause();
    waitUntil([&] { return w.preview->player()->rate() != 0; }, 5000);
    if (w.preview->player()->rate() == 0) {
        state.SkipWithError("the player did not start");
        return;
    }
    const double in = w.preview->currentStartMs() / 1000.0;
    double t = in;
    for (auto _ : state) {
        t += 0.1;
        if (t > in + 4) // the main pass before its out point: rate curve and freeze checks
            t = in;
        w.preview->handlePeriodicTick(t);
    }
    w.preview->pausePlayback();
}

} // namespace

BENCHMARK(BM_SwitchClip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_TrimDrag)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Tick)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    QTemporaryDir videos;
    g_video = videos.filePath("match-1080p-coded.mp4");
    if (!makeFrameCounterVideo(g_video, kVideoSeconds, kFps)) {
        std::fprintf(stderr, "could not make the 1080p video with the ffmpeg program\n");
        return 1;
    }
    g_window = new PreviewWindow;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_window;
    return 0;
}
