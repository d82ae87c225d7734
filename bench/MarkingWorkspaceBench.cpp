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

#include "app/AppMarkingWorkspace.h"
#include "app/ContentView.h"
#include "app/MainWindow.h"
#include "app/QuillmereApp.h"
#include "marking/MarkingView.h"
#include "marking/MarkingViewModel.h"
#include "marking/MarkingViewerPanel.h"
#include "marking/MarkingPlayerSurfaceView.h"
#include "platform/ExternalProgram.h"
#include "platform/Localization.h"
#include "platform/ProcessMemory.h"
#include "platform/UserDefaults.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/MpvRenderHost.h"
#include "platform/media/PlayerSurface.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <ctime>
#include <memory>
#include <numeric>

namespace {

constexpr int kVideoSeconds = 120;
constexpr int kSettleMs = 600; // past the store's 400 ms coalescing of mark side effects

QString g_video;
QuillmereApp* g_app = nullptr;

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().split(' ').value(0).toDouble();
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

bool runFfmpeg(const QStringList& arguments)
{
    ExternalProgram ffmpeg(QStringLiteral("ffmpeg"));
    const ExternalProgramResult result = ffmpeg.run(
        QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                    QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y")} +
        arguments);
    if (!result.succeeded())
        std::fprintf(stderr, "ffmpeg failed: %s\n", qPrintable(result.errorText));
    return result.succeeded();
}

bool makeVideo(const QString& path)
{
    return runFfmpeg(
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc2=size=1920x1080:rate=30:duration=%1").arg(kVideoSeconds),
         QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
         QStringLiteral("ultrafast"), QStringLiteral("-g"), QStringLiteral("60"),
         QStringLiteral("-keyint_min"), QStringLiteral("60"), QStringLiteral("-sc_threshold"),
         QStringLiteral("0"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path});
}

// Runs the event loop for `ms`, sleeping whenever nothing is to be done.
void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        waitMs(5);
    return condition();
}

// The panel the coach taps: the start button on "I", two categories on "A" and "D".
void writePanel()
{
    ButtonLayoutSnapshot panel;
    const auto add = [&](const QString& title, ButtonType type, double x, const QString& key) {
        ButtonDefinition button;
        button.id = QUuid::createUuid();
        button.title = title;
        button.type = type;
        button.frame = CGRectCodable{x, 40, 150, 50};
        button.backgroundColor = QStringLiteral("#336699");
        button.foregroundColor = QStringLiteral("#FFFFFF");
        button.shortcut = key;
        panel.buttons.append(button);
    };
    add(QStringLiteral("Inicio"), ButtonType::master, 20, QStringLiteral("I"));
    add(QStringLiteral("Ataque"), ButtonType::category, 190, QStringLiteral("A"));
    add(QStringLiteral("Defensa"), ButtonType::category, 360, QStringLiteral("D"));
    panel.createdAt = Date{1.0};
    const QString path = PersistenceManager::shared().buttonLayoutFileURL(QStringLiteral("default"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray::fromStdString(panel.toJson().dump()));
}

// An analysis of `count` marks over the whole video on its own copy of the video.
QUuid writeAnalysis(int count)
{
    const QString video =
        QFileInfo(g_video).absolutePath() + QStringLiteral("/Partido %1.mp4").arg(count);
    if (!QFile::exists(video))
        QFile::link(g_video, video);
    AnalysisSnapshot snapshot;
    snapshot.media.id = QUuid::createUuid();
    snapshot.id = snapshot.media.id;
    snapshot.media.videoFilename = QFileInfo(video).fileName();
    snapshot.media.videoPath = QUrl::fromLocalFile(video);
    snapshot.media.durationMs = kVideoSeconds * 1000;
    snapshot.media.fps = 30;
    snapshot.media.createdAt = Date{700000000.0};
    const Category attack{QUuid::createUuid(), QStringLiteral("Ataque"), QStringLiteral("#E53935")};
    const Category defence{QUuid::createUuid(), QStringLiteral("Defensa"),
                           QStringLiteral("#1E88E5")};
    const Descriptor fault{QUuid::createUuid(), QStringLiteral("Falta"), QStringLiteral("#AF52DE")};
    snapshot.categories = {attack, defence};
    snapshot.descriptors = {fault};
    snapshot.buttonLayoutName = QStringLiteral("default");
    // The last mark starts between key frames, so the resume point needs an exact seek.
    const qint64 spanMs = (kVideoSeconds - 10) * 1000;
    for (int i = 0; i < count; ++i) {
        Mark mark;
        mark.id = QUuid::createUuid();
        mark.mediaId = snapshot.media.id;
        mark.tInMs = qint64(i) * spanMs / count + 733;
        mark.tOutMs = mark.tInMs + 4000;
        mark.categoryId = i % 2 ? defence.id : attack.id;
        if (i % 7 == 0)
            mark.descriptorIds = {fault.id};
        mark.author = QStringLiteral("Quillmere");
        mark.createdAt = Date{700000000.0 + i};
        snapshot.marks.append(mark);
    }
    PersistenceManager::shared().saveAnalysis(snapshot, std::nullopt);
    return snapshot.media.id;
}

ContentController& controller()
{
    return g_app->window().content()->controller();
}

AppMarkingWorkspace& workspace()
{
    return static_cast<AppMarkingWorkspace&>(controller().marking());
}

AppState& store()
{
    return g_app->appState();
}

void pressKey(Qt::Key key)
{
    QWindow* window = g_app->window().windowHandle();
    QTest::keyPress(window, key);
    QTest::keyRelease(window, key);
}

// Opens the analysis as the home screen's click does and waits until its video stands at the
// resume point.
void openAndSettle(const QUuid& mediaId)
{
    store().reloadAnalysisStore();
    controller().openAnalysisFromHome(mediaId);
    waitUntil([] {
        const auto& player = store().player();
        return player && player->currentItemStatus() == AppStatePlayer::ItemStatus::readyToPlay &&
               !store().isAwaitingResumeFrame();
    });
    waitMs(1500);
}

void leaveToHome()
{
    controller().returnToStartFromMarking();
    waitMs(300);
    store().drainPendingSaves();
    // The workspace's windows closed by leaving go now, as they do once the application's own
    // loop turns: closed from outside any event loop, no nested loop would ever delete them, and
    // each opening would find the earlier ones' panels still following the store.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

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

void watchSurfacePaints(QObject* surface, std::function<void()> flushed);
struct SurfaceWatch;

// Frames shown on the viewer's surface while an analysis opens: as the surface paints them, and
// as the window puts them on screen (the surface's paint flushed with the window's backing store).
struct SurfaceWatch {
    QElapsedTimer* clock = nullptr;
    double firstFrameMs = -1;
    QImage firstFrame;
    QMetaObject::Connection connection;
    QPointer<PlayerSurface> surface;
    // Each frame the window showed, small, with when it went on screen.
    QList<QPair<double, QImage>> shown;

    void attach()
    {
        auto* marking = workspace().markingView();
        if (!marking || surface)
            return;
        MarkingPlayerSurfaceView* view = marking->viewerPanel()->surfaceView();
        PlayerSurface* found = view ? view->findChild<PlayerSurface*>() : nullptr;
        if (!found)
            return;
        surface = found;
        connection = QObject::connect(found, &PlayerSurface::frameSwapped, [this] {
            MediaPlayer* player = surface ? surface->player() : nullptr;
            MpvRenderHost* host = player ? player->renderHost() : nullptr;
            if (firstFrameMs >= 0 || !host || !host->hasFrame())
                return;
            firstFrameMs = double(clock->nsecsElapsed()) / 1e6;
            firstFrame = host->frameImage();
        });
        watchSurfacePaints(found, [this] {
            MediaPlayer* player = surface ? surface->player() : nullptr;
            MpvRenderHost* host = player ? player->renderHost() : nullptr;
            if (!host || !host->hasFrame())
                return;
            shown.append({double(clock->nsecsElapsed()) / 1e6, host->frameImage().scaled(64, 36)});
        });
    }
    // When the window first showed a frame like `frame`, or -1.
    double shownMs(const QImage& frame, const std::function<double(const QImage&, const QImage&)>&
                                            difference) const
    {
        for (const auto& [ms, image] : shown) {
            if (difference(image, frame) < 2.0)
                return ms;
        }
        return -1;
    }
    ~SurfaceWatch()
    {
        QObject::disconnect(connection);
        watchSurfacePaints(nullptr, {});
    }
};

// With QM_BENCH_PHASES set, when each step of an opening was first seen from the event loop: the
// marking screen up, the player made, the surface found, the video ready, the first frame drawn.
struct OpeningPhases {
    SurfaceWatch* watch = nullptr;
    QList<QPair<QString, double>> seen;

    void mark(const QString& what, bool reached, const QElapsedTimer& clock)
    {
        if (!reached)
            return;
        for (const auto& step : std::as_const(seen))
            if (step.first == what)
                return;
        seen.append({what, double(clock.nsecsElapsed()) / 1e6});
    }
    void observe(const QElapsedTimer& clock)
    {
        if (!qEnvironmentVariableIsSet("QM_BENCH_PHASES"))
            return;
        const auto& player = store().player();
        mark(QStringLiteral("marking screen"),
             controller().currentScreen() == ContentScreen::marking, clock);
        mark(QStringLiteral("player"), bool(player), clock);
        mark(QStringLiteral("surface"), bool(watch->surface), clock);
        mark(QStringLiteral("ready"),
             player && player->currentItemStatus() == AppStatePlayer::ItemStatus::readyToPlay,
             clock);
        MediaPlayer* media = watch->surface ? watch->surface->player() : nullptr;
        mark(QStringLiteral("frame drawn"),
             media && media->renderHost() && media->renderHost()->hasFrame(), clock);
        mark(QStringLiteral("resume frame wait over"),
             player && !store().isAwaitingResumeFrame(), clock);
    }
    void print() const
    {
        if (seen.isEmpty())
            return;
        QString line;
        for (const auto& step : seen)
            line += QStringLiteral("%1 %2 ms; ").arg(step.first).arg(step.second, 0, 'f', 0);
        std::fprintf(stderr, "    %s\n", qPrintable(line));
    }
};

// With QM_BENCH_BLOCKS set, the application names the events whose delivery from the event loop
// held the main thread longest while an analysis opens, with the processor time each took (apart
// from the wall time when the machine is busy), to see what to split; and every delivery of the
// longest turn: one turn of the loop delivers all window-system events, posted calls and timers
// that are due, so several short deliveries can make a long turn.
class ProbingApplication : public QApplication {
public:
    using QApplication::QApplication;

    struct Delivery {
        double ms = 0;
        double cpuMs = 0;
        QString what;
    };

    void startRecording()
    {
        m_recording = qEnvironmentVariableIsSet("QM_BENCH_BLOCKS");
        m_deliveries.clear();
        m_turn.clear();
        m_longestTurn.clear();
        m_longestTurnMs = 0;
    }
    // The loop turned after `ms`: what was delivered since made that turn.
    void endTurn(double ms)
    {
        if (ms > m_longestTurnMs) {
            m_longestTurnMs = ms;
            m_longestTurn = m_turn;
        }
        m_turn.clear();
    }
    void stopRecording()
    {
        if (!m_recording)
            return;
        m_recording = false;
        std::sort(m_deliveries.begin(), m_deliveries.end(),
                  [](const Delivery& a, const Delivery& b) { return a.ms > b.ms; });
        for (qsizetype i = 0; i < std::min<qsizetype>(m_deliveries.size(), 5); ++i)
            std::fprintf(stderr, "  %7.1f ms (%5.1f ms processor) in %s\n", m_deliveries[i].ms,
                         m_deliveries[i].cpuMs, qPrintable(m_deliveries[i].what));
        std::fprintf(stderr, "  longest turn %.1f ms:\n", m_longestTurnMs);
        for (const Delivery& delivery : std::as_const(m_longestTurn))
            std::fprintf(stderr, "    %6.1f ms (%5.1f ms processor) in %s\n", delivery.ms,
                         delivery.cpuMs, qPrintable(delivery.what));
        std::fprintf(stderr, "--\n");
    }

    // Called when a delivery from the event loop in which `surface` painted has returned: the
    // window's backing store, with the surface's picture, has been put on screen by then.
    void watchSurfacePaints(QObject* surface, std::function<void()> flushed)
    {
        m_watchedSurface = surface;
        m_surfaceFlushed = std::move(flushed);
        m_surfacePainted = false;
    }

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (m_watchedSurface && receiver == m_watchedSurface && event->type() == QEvent::Paint)
            m_surfacePainted = true;
        if (m_depth == 0 && m_watchedSurface) {
            const bool result = notifyProbed(receiver, event);
            if (m_surfacePainted) {
                m_surfacePainted = false;
                if (m_surfaceFlushed)
                    m_surfaceFlushed();
            }
            return result;
        }
        return notifyProbed(receiver, event);
    }

private:
    bool notifyProbed(QObject* receiver, QEvent* event)
    {
        if (!m_recording || m_depth > 0) {
            ++m_depth;
            const bool result = QApplication::notify(receiver, event);
            --m_depth;
            return result;
        }
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = threadCpuMs();
        const QString what = QStringLiteral("%1 (%2) event %3")
                                 .arg(QString::fromLatin1(receiver->metaObject()->className()),
                                      receiver->objectName())
                                 .arg(int(event->type()));
        ++m_depth;
        const bool result = QApplication::notify(receiver, event);
        --m_depth;
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        const Delivery delivery{ms, threadCpuMs() - cpuBefore, what};
        if (ms > 20)
            m_deliveries.append(delivery);
        if (ms > 1)
            m_turn.append(delivery);
        return result;
    }

    bool m_recording = false;
    int m_depth = 0;
    QPointer<QObject> m_watchedSurface;
    std::function<void()> m_surfaceFlushed;
    bool m_surfacePainted = false;
    QList<Delivery> m_deliveries;
    QList<Delivery> m_turn;
    QList<Delivery> m_longestTurn;
    double m_longestTurnMs = 0;
};

ProbingApplication* g_probing = nullptr;

void watchSurfacePaints(QObject* surface, std::function<void()> flushed)
{
    g_probing->watchSurfacePaints(surface, std::move(flushed));
}

// Mean absolute difference of two frames scaled to 64 × 36 grey pictures, 0 to 255.
double frameDifference(const QImage& a, const QImage& b)
{
    if (a.isNull() || b.isNull())
        return 255;
    const QImage x = a.scaled(64, 36).convertToFormat(QImage::Format_Grayscale8);
    const QImage y = b.scaled(64, 36).convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int row = 0; row < 36; ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int column = 0; column < 64; ++column)
            sum += std::abs(int(p[column]) - int(q[column]));
    }
    return sum / (64 * 36);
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
// Resident memory of the process, in MB, as the system shows it.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// Memory the allocator hands out, apart from what it keeps of freed blocks, in MB.
double allocatedMb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1048576.0;
}

// Rounds of opening an analysis from home and going back, with a few seconds at home between
// them as between two matches: what each round keeps resident, over the second half of the
// rounds (the first ones fill caches). With QM_BENCH_ROUNDS=n it runs n rounds and prints each;
// with QM_BENCH_EXIT_AFTER_ROUNDS set as well it ends the process right after them, so that a
// heap profiler lists as leaked what the rounds left allocated.
void BM_OpenAndGoHomeMemory(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool verbose = qEnvironmentVariableIsSet("QM_BENCH_ROUNDS");
    const int rounds = verbose ? qEnvironmentVariableIntValue("QM_BENCH_ROUNDS") : 16;
    const QUuid mediaId = writeAnalysis(count);
    QList<double> resident;
    QList<double> allocated;
    QList<int> widgets;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            openAndSettle(mediaId);
            leaveToHome();
            waitMs(4000);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            resident.append(residentMb());
            allocated.append(allocatedMb());
            widgets.append(int(QApplication::allWidgets().size()));
            if (verbose)
                std::fprintf(stderr, "round %2d: %.1f MB resident, %.1f MB allocated, %d widgets\n",
                             round + 1, resident.last(), allocated.last(), widgets.last());
        }
    }
    if (qEnvironmentVariableIsSet("QM_BENCH_EXIT_AFTER_ROUNDS"))
        std::_Exit(0);
    const qsizetype half = resident.size() / 2;
    const double secondHalfRounds = double(resident.size() - half);
    state.counters["marks"] = double(count);
    state.counters["first_round_mb"] = resident.first();
    state.counters["last_round_mb"] = resident.last();
    state.counters["mb_per_round_second_half"] =
        (resident.last() - resident[half - 1]) / secondHalfRounds;
    state.counters["allocated_mb_per_round_second_half"] =
        (allocated.last() - allocated[half - 1]) / secondHalfRounds;
    state.counters["widgets_kept_second_half"] = widgets.last() - widgets[half - 1];
}

BENCHMARK(BM_OpenAndGoHomeMemory)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_OpenAnalysis)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char** argv)
{
    limitAllocatorArenas(); // as the application's main does
    // Settings and folders of a temporary home, never the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ProbingApplication application(argc, argv);
    g_probing = &application;
    std::setlocale(LC_NUMERIC, "C"); // the application object took the user's locale
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    benchmark::Initialize(&argc, argv);

    // QM_BENCH_VIDEO names a video made by an earlier run (profiling runs skip the encoding).
    g_video = home.filePath(QStringLiteral("videos/match.mp4"));
    QDir().mkpath(QFileInfo(g_video).absolutePath());
    const QString reused = qEnvironmentVariable("QM_BENCH_VIDEO");
    if (!reused.isEmpty() && QFile::exists(reused))
        QFile::link(reused, g_video);
    else if (!makeVideo(g_video)) {
        std::fprintf(stderr, "could not make the video with the ffmpeg program\n");
        return 1;
    }
    UserDefaults::standard().setBool(QStringLiteral("quillmere.profile.initialSetupCompleted"),
                                     true);
    writePanel();
    {
        QuillmereApp app;
        g_app = &app;
        app.window().resize(1920, 1080);
        waitMs(500);
        benchmark::RunSpecifiedBenchmarks();
        g_app = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
