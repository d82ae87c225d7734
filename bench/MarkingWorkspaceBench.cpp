// What the coach waits for in the real application, over a temporary home: the whole
// application object (store on disk, save queues, players, main window and the marking
// workspace's windows shown), with analyses of 500, 5,000 and 20,000 marks of a 1080p video
// with a key frame every 2 s made with the ffmpeg program at start.
//
// - A tap: the start key, then a category key, pressed on the window. For the category key:
//   the time from the press to the mark stored, and all main-thread work the tap causes until
//   everything it set off has run (the panels repainted, the coalesced save 400 ms later);
//   the start key's work apart. Work is the main thread's processor time, less what the idle
//   window spent in as long just before the tap.
// - Opening an analysis from the home screen: the longest stretch the main thread is busy
//   without the event loop turning (what a click or a repaint waits for), the time until the
//   surface shows a frame and until it shows the resume point's exact frame, and whether the
//   first frame shown is already that one; and from the click (the home row's handler) until
//   the window has put the resume point's frame on screen: the delivery in which the surface
//   painted it has returned, so the window's backing store with that picture has been flushed.
//   QM_BENCH_PHASES=1 prints when each step of every opening was reached. Frames are only shown on a display with OpenGL: run
//   it under a virtual X display (QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24").

#include "MarkingWorkspaceBenchMain.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

using namespace markingbench;

constexpr int kSettleMs = 600; // past the store's 400 ms coalescing of mark side effects

// Main-thread processor time the idle window spends in `ms`.
double idleCpuMs(int ms)
{
    const double before = threadCpuMs();
    waitMs(ms);
    return threadCpuMs() - before;
}

void BM_Tap(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QUuid mediaId = writeAnalysis(count);
    openAndSettle(mediaId);
    if (controller().currentScreen() != ContentScreen::marking) {
        state.SkipWithError("the analysis did not open");
        return;
    }
    // Whatever the opening left running settles before the first tap.
    waitMs(2000);

    double storedAtMs = -1;
    QElapsedTimer pressClock;
    const auto stored = QObject::connect(&store(), &AppState::marksChanged, [&] {
        if (storedAtMs < 0)
            storedAtMs = double(pressClock.nsecsElapsed()) / 1e6;
    });
    QList<double> presses;
    QList<double> tapWork;
    double startSum = 0;
    double idleSum = 0;
    const qsizetype before = store().marks().size();
    for (auto _ : state) {
        // The idle window's own work, measured just before each tap and taken from it.
        const double idle = idleCpuMs(kSettleMs);
        const double startCpu = threadCpuMs();
        pressKey(Qt::Key_I);
        waitMs(100);
        startSum += threadCpuMs() - startCpu - idle * 100 / kSettleMs;

        storedAtMs = -1;
        const double tapCpu = threadCpuMs();
        pressClock.start();
        pressKey(tapWork.size() % 2 ? Qt::Key_D : Qt::Key_A);
        waitMs(kSettleMs);
        const double work = threadCpuMs() - tapCpu - idle;
        state.SetIterationTime(std::max(work, 0.0) / 1e3);
        presses.append(storedAtMs);
        tapWork.append(work);
        idleSum += idle;
    }
    QObject::disconnect(stored);
    const auto mean = [](const QList<double>& values) {
        return std::accumulate(values.cbegin(), values.cend(), 0.0) / double(values.size());
    };
    const auto median = [](QList<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    const double taps = double(tapWork.size());
    state.counters["marks"] = double(count);
    state.counters["stored"] = double(store().marks().size() - before);
    state.counters["press_to_stored_ms"] = mean(presses);
    state.counters["press_to_stored_worst_ms"] = *std::max_element(presses.cbegin(), presses.cend());
    state.counters["tap_work_ms"] = mean(tapWork);
    state.counters["tap_work_median_ms"] = median(tapWork);
    state.counters["start_key_work_ms"] = startSum / taps;
    state.counters["idle_cpu_ms_per_600ms"] = idleSum / taps;
    leaveToHome();
}

void BM_OpenAnalysis(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QUuid mediaId = writeAnalysis(count);
    // Opened and left once, as a coach's analysis is: its file then holds the marking state. The
    // process's first opening also makes the marking screen and a player for the first time, as
    // the first click after the application starts does: timed apart.
    static bool firstOfProcess = true;
    {
        store().reloadAnalysisStore();
        QElapsedTimer clock;
        SurfaceWatch watch;
        watch.clock = &clock;
        OpeningPhases phases{&watch};
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            watch.attach();
            phases.observe(clock);
        });
        clock.start();
        tick.start();
        controller().openAnalysisFromHome(mediaId);
        waitUntil([&] {
            const auto& player = store().player();
            return player &&
                   player->currentItemStatus() == AppStatePlayer::ItemStatus::readyToPlay &&
                   !store().isAwaitingResumeFrame() && clock.elapsed() > 2500;
        });
        tick.stop();
        MediaPlayer* player = watch.surface ? watch.surface->player() : nullptr;
        if (player && player->renderHost()) {
            const double ms = watch.shownMs(player->renderHost()->frameImage(), frameDifference);
            state.counters[firstOfProcess ? "first_opening_of_process_in_window_ms"
                                          : "first_opening_in_window_ms"] = ms;
            phases.print();
            std::fprintf(stderr, "  %s opening: resume frame in the window after %.0f ms, load %.1f\n",
                         firstOfProcess ? "the process's first" : "a first", ms, loadAverage());
        }
        firstOfProcess = false;
        waitMs(1500);
    }
    leaveToHome();

    double clickSum = 0;
    double blockSum = 0;
    double worstBlock = 0;
    double firstFrameSum = 0;
    double exactSum = 0;
    QList<double> inWindow;
    QList<double> firstInWindow;
    int firstIsResume = 0;
    int withFrames = 0;
    int runs = 0;
    for (auto _ : state) {
        store().reloadAnalysisStore();
        waitMs(200);
        QElapsedTimer clock;
        SurfaceWatch watch;
        watch.clock = &clock;
        OpeningPhases phases{&watch};
        // The longest gap between two turns of the event loop while the analysis opens.
        double longestBlock = 0;
        QElapsedTimer sinceTurn;
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const double turnMs = double(sinceTurn.nsecsElapsed()) / 1e6;
            longestBlock = std::max(longestBlock, turnMs);
            g_probing->endTurn(turnMs);
            sinceTurn.start();
            watch.attach();
            phases.observe(clock);
        });
        g_probing->startRecording();
        clock.start();
        sinceTurn.start();
        tick.start();
        controller().openAnalysisFromHome(mediaId);
        const double clickMs = double(clock.nsecsElapsed()) / 1e6;
        longestBlock = std::max(longestBlock, double(sinceTurn.nsecsElapsed()) / 1e6);
        waitUntil([&] {
            const auto& player = store().player();
            return player &&
                   player->currentItemStatus() == AppStatePlayer::ItemStatus::readyToPlay &&
                   !store().isAwaitingResumeFrame() && clock.elapsed() > 2500;
        });
        tick.stop();
        g_probing->stopRecording();
        // The resume point's frame, as the player shows it once everything settled.
        double exactMs = -1;
        if (watch.surface && watch.surface->player() && watch.surface->player()->renderHost()) {
            const QImage settled = watch.surface->player()->renderHost()->frameImage();
            if (!watch.firstFrame.isNull()) {
                ++withFrames;
                firstFrameSum += watch.firstFrameMs;
                if (frameDifference(watch.firstFrame, settled) < 2.0) {
                    ++firstIsResume;
                    exactMs = watch.firstFrameMs;
                }
            }
            inWindow.append(watch.shownMs(settled, frameDifference));
            firstInWindow.append(watch.shown.isEmpty() ? -1 : watch.shown.constFirst().first);
            phases.print();
            std::fprintf(stderr, "  opening %d: resume frame in the window after %.0f ms (first "
                         "frame %.0f ms), load %.1f\n",
                         runs + 1, inWindow.last(), firstInWindow.last(), loadAverage());
        }
        exactSum += exactMs;
        clickSum += clickMs;
        blockSum += longestBlock;
        worstBlock = std::max(worstBlock, longestBlock);
        ++runs;
        state.SetIterationTime(longestBlock / 1e3);
        leaveToHome();
    }
    state.counters["marks"] = double(count);
    state.counters["click_call_ms"] = clickSum / runs;
    state.counters["longest_block_ms"] = blockSum / runs;
    state.counters["longest_block_worst_ms"] = worstBlock;
    if (!inWindow.isEmpty()) {
        QList<double> sorted = inWindow;
        std::sort(sorted.begin(), sorted.end());
        state.counters["click_to_resume_frame_in_window_ms"] =
            std::accumulate(sorted.cbegin(), sorted.cend(), 0.0) / double(sorted.size());
        state.counters["click_to_resume_frame_in_window_median_ms"] = sorted[sorted.size() / 2];
        state.counters["click_to_resume_frame_in_window_worst_ms"] = sorted.last();
        std::sort(firstInWindow.begin(), firstInWindow.end());
        state.counters["click_to_first_frame_in_window_median_ms"] =
            firstInWindow[firstInWindow.size() / 2];
        state.counters["load"] = loadAverage();
    }
    if (withFrames > 0) {
        state.counters["first_frame_ms"] = firstFrameSum / withFrames;
        state.counters["first_frame_is_resume"] = double(firstIsResume) / withFrames;
    }
}

} // namespace

BENCHMARK(BM_Tap)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

BENCHMARK(BM_OpenAnalysis)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char** argv)
{
    return runMarkingWorkspaceBenchmarks(argc, argv);
}
