// What the analyst sees while dragging along the marking timeline, counted as frames shown on a
// player surface: the real store, session and player drawn into a PlayerSurface of a shown
// window, on a 1080p video (30 fps, a key frame every 2 s, each frame's number coded in blocks
// across its top) made with the ffmpeg program at start. Needs a display with OpenGL: run it
// under xvfb-run.
//
// A 3 s drag with 30 pointer moves a second, at several paces (seconds of video crossed per
// second), forwards and backwards, then the release:
// - different_frames_per_second: distinct pictures the surface drew during the drag (goal >= 8);
// - exact_frame_ms: from the release to the surface drawing the frame of the release time
//   (goal <= 150).
// Each pace runs the session's drag (the player's own decoding) and, for comparison, the key
// frame seeks the drag made before, one per 80 ms.
//
// Plain playback at normal speed for 4 s, with the surface shown and, for comparison, hidden (the
// player still renders each frame, nothing reads it back or paints it): the main thread's
// processor time per second of playback, and the distinct frames the surface drew per second
// (the video has 30).

#include "app/AppPlayLibraryPlugIns.h"
#include "BenchFrameCounterVideo.h"
#include "marking/MarkingWorkspaceSession.h"
#include "platform/ExternalProgram.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/MpvRenderHost.h"
#include "platform/media/PlayerSurface.h"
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
#include <ctime>
#include <memory>

namespace {

constexpr int kVideoSeconds = 150;
constexpr int kFps = 30;
constexpr int kDragMs = 3000;
constexpr int kMovesPerSecond = 30;

QString g_video;

class RealPlayers : public AppStatePlayerFactory {
public:
    std::shared_ptr<AppStatePlayer> makePlayer(const QUrl& url) override
    {
        return std::make_shared<MediaAppStatePlayer>(url);
    }
};

// The store and the session as the marking window wires them, the player drawn in a window.
struct ScrubWindow {
    QTemporaryDir folder;
    NotificationCenter notifications;
    UserDefaults defaults{folder.filePath("defaults.ini")};
    StoreOnDisk disk{folder.filePath("data"), folder.filePath("internal"), defaults,
                     notifications};
    RealPlayers players;
    std::unique_ptr<AppState> store;
    std::unique_ptr<MarkingWorkspaceSession> session;
    PlayerSurface surface;
    MpvRenderHost* host = nullptr;
    int shownFrame = -1; // the number of the picture the surface drew last
    int changes = 0;     // how often that number changed

    ScrubWindow()
    {
        AppStateServices services;
        services.storage = &disk.storage;
        services.userDefaults = &defaults;
        services.notifications = &notifications;
        services.playerFactory = &players;
        store = std::make_unique<AppState>(services);
        session = std::make_unique<MarkingWorkspaceSession>(defaults, notifications);
        store->loadVideo(QUrl::fromLocalFile(g_video));
        waitUntil([&] { return store->currentMedia().has_value(); });
        session->attachPlayerObservers(*store);
        waitUntil([&] { return session->isVideoReadyForPlayback(); });
        session->markPlayerSurfaceReady(*store);
        surface.resize(1280, 720);
        surface.show();
        surface.setPlayer(store->player()->mediaPlayer());
        host = store->player()->mediaPlayer()->renderHost();
        QObject::connect(&surface, &PlayerSurface::frameSwapped, [this] {
            const int frame = host ? codedFrameNumber(host->frameImage()) : -1;
            if (frame >= 0 && frame != shownFrame) {
                shownFrame = frame;
                ++changes;
            }
        });
    }

    void settleAt(double seconds)
    {
        bool done = false;
        store->player()->seek(seconds, 0, 0, [&](bool) { done = true; });
        waitUntil([&] { return done; });
        waitUntil([&] { return shownFrame == int(std::floor(seconds * kFps + 1e-6)); }, 3000);
    }
};

ScrubWindow* g_window = nullptr;

enum class DragKind { session, keyFrameSeeks };

// One drag of kDragMs at `pace` video seconds per second (negative: backwards), then the release.
void runDrag(benchmark::State& state, DragKind kind)
{
    ScrubWindow& window = *g_window;
    if (!window.host) {
        state.SkipWithError("no video output (OpenGL) on this display");
        return;
    }
    const double pace = double(state.range(0)) / 10.0;
    const double duration = kVideoSeconds;
    // The fastest drag crosses 120 s of video: it stays inside the video either way.
    const double startSeconds = pace > 0 ? 5.0 : kVideoSeconds - 5.0;
    double framesPerSecond = 0, exactMs = 0;
    for (auto _ : state) {
        window.settleAt(startSeconds);
        window.session->beginTimelineScrub(*window.store);
        window.changes = 0;
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer sinceSeek;
        sinceSeek.start();
        double fraction = startSeconds / duration;
        for (int move = 1; move <= kDragMs * kMovesPerSecond / 1000; ++move) {
            while (clock.elapsed() < move * 1000 / kMovesPerSecond)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            fraction = (startSeconds + pace * clock.elapsed() / 1000.0) / duration;
            if (kind == DragKind::session) {
                window.session->updateTimelineScrub(fraction, *window.store);
            } else if (sinceSeek.elapsed() >= 80) {
                window.store->player()->seekFast(fraction * duration, {});
                sinceSeek.restart();
            }
        }
        const double dragSeconds = clock.elapsed() / 1000.0;
        framesPerSecond = window.changes / dragSeconds;
        const int exactFrame = int(std::floor(fraction * duration * kFps + 1e-6));
        QElapsedTimer release;
        release.start();
        window.session->endTimelineScrub(fraction, *window.store);
        waitUntil([&] { return window.shownFrame == exactFrame; }, 5000);
        exactMs = double(release.elapsed());
        waitUntil([&] { return !window.session->isScrubbingTimeline(); });
        state.SetIterationTime(dragSeconds + exactMs / 1000.0);
    }
    state.counters["different_frames_per_second"] = framesPerSecond;
    state.counters["exact_frame_ms"] = exactMs;
}

void BM_Drag_Session(benchmark::State& state)
{
    runDrag(state, DragKind::session);
}

void BM_Drag_KeyFrameSeeksAsBefore(benchmark::State& state)
{
    runDrag(state, DragKind::keyFrameSeeks);
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// Argument 1: the surface shown; 0: hidden.
void BM_Playback(benchmark::State& state)
{
    ScrubWindow& window = *g_window;
    if (!window.host) {
        state.SkipWithError("no video output (OpenGL) on this display");
        return;
    }
    const bool shown = state.range(0) != 0;
    constexpr int kPlayMs = 4000;
    double cpuPerSecond = 0, framesPerSecond = 0;
    for (auto _ : state) {
        window.surface.setVisible(true);
        window.settleAt(20.0);
        window.surface.setVisible(shown);
        waitUntil([] { return false; }, 200);
        window.changes = 0;
        const double cpuStart = threadCpuMs();
        QElapsedTimer clock;
        clock.start();
        window.store->player()->setRate(1.0);
        waitUntil([] { return false; }, kPlayMs);
        window.store->player()->pause();
        const double seconds = clock.elapsed() / 1000.0;
        cpuPerSecond = (threadCpuMs() - cpuStart) / seconds;
        framesPerSecond = window.changes / seconds;
        state.SetIterationTime(cpuPerSecond / 1000.0);
    }
    window.surface.setVisible(true);
    state.counters["main_thread_ms_per_second"] = cpuPerSecond;
    state.counters["frames_drawn_per_second"] = framesPerSecond;
}

// Paces in tenths of a video second per second: 0.5, 2, 5.3 (16 s in 3 s), 8.5, 18 and 40,
// forwards; 2, 5.3 and 18 backwards.
void paces(benchmark::internal::Benchmark* benchmark)
{
    for (const int tenths : {5, 20, 53, 85, 180, 400, -20, -53, -180})
        benchmark->Arg(tenths);
    benchmark->ArgName("pace_x10")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
}

} // namespace

BENCHMARK(BM_Drag_Session)->Apply(paces);
BENCHMARK(BM_Drag_KeyFrameSeeksAsBefore)->Apply(paces);
BENCHMARK(BM_Playback)
    ->ArgName("surface_shown")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    installPlayLibraryPlugIns(); // as the application does at start
    std::setlocale(LC_NUMERIC, "C"); // the application object took the user's locale
    benchmark::Initialize(&argc, argv);
    QTemporaryDir videos;
    g_video = videos.filePath("match-1080p-coded.mp4");
    if (!makeFrameCounterVideo(g_video, kVideoSeconds, kFps)) {
        std::fprintf(stderr, "could not make the 1080p video with the ffmpeg program\n");
        return 1;
    }
    g_window = new ScrubWindow;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_window;
    return 0;
}
