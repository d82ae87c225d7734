// The editor's scrub as the analyst sees it: the window's world as the application wires it
// (ContentView, its screen factory, the store's players, which draw pictures) over a temporary
// store, the editor opened from the project picker and shown on a display with OpenGL (run it
// with on_virtual_display of scripts/common.sh). The project holds 600 clips on four video and
// two audio tracks over six generated 1080p sources (30 fps, a key frame every 2 s, each frame's
// number coded in blocks across its top). What shows is read from the display: after each
// repaint of a picture, the top of the window's picture is grabbed and its number read.
//
// The drag is a press, moves at 60 a second and a release a move's time after the last, on the
// playback bar.
// - BM_ScrubSameFile: 60 moves across 3 s of one clip's video (over a key frame).
//   event_mean_ms / event_worst_ms (cpu_*: the main thread's own time): one move and the repaint
//   it leaves (goal <= 4). exact_frame_ms: from the last move to the window showing the frame of
//   its position; media_player_exact_seek_ms: a MediaPlayer as the application makes it, shown
//   in a window of its own at the preview's size, from the drag's first frame, its exact seek to
//   the same time until its window shows that frame; the two sides alternate in one run (goal:
//   exact_frame_over_seek <= 1.25, means over the iterations). landed_ms: from the last move until
//   the release's exact seek has landed and the preview shows mpv's picture again.
// - BM_ScrubIntoAnotherFile/events_in_other_file:N: the drag crosses from a clip into the next
//   one, of another file, and is released N moves later: exact_frame_ms and its worst (goal <=
//   300), beside new_media_player_exact_seek_ms, a new MediaPlayer (its core started ahead, as
//   the editor's are) loading that file and seeking exactly to the same time.

#include "app/AppPlayLibraryPlugIns.h"
#include "BenchFrameCounterVideo.h"
#include "ShellBenchWorld.h"

#include "editor/EditorScreen.h"
#include "editor/EditorView.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/MpvRenderHost.h"
#include "platform/media/PlayerSurface.h"
#include "state/MediaAppStatePlayer.h"
#include "ui/TimelineGeometry.h"
#include "ui/UnifiedTimelineBar.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>

namespace {

constexpr int kSources = 6;
constexpr int kSourceSeconds = 14;
constexpr int kFps = 30;
constexpr int kEventsPerSecond = 60;

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The frame a source time shows (the last frame at or before the time + 1 ms).
int frameOfSourceMs(double ms)
{
    return int(std::floor((ms + 1) * kFps / 1000));
}

QList<qint64> dragTimes(qint64 from, qint64 to, int events)
{
    QList<qint64> times;
    for (int i = 0; i < events; ++i)
        times.append(from + (to - from) * i / (events - 1));
    return times;
}

// Reads the number of the picture a surface put on the display, after each of its repaints.
class ShownFrameReader : public QObject {
public:
    ShownFrameReader(PlayerSurface* surface, const QElapsedTimer& clock)
        : m_surface(surface), m_clock(clock)
    {
        connect(surface, &PlayerSurface::frameSwapped, this, [this] {
            if (!m_expected || m_shownNs)
                return;
            const qint64 paintedNs = m_clock.nsecsElapsed();
            // Read once the window's backing store has gone to the display.
            QTimer::singleShot(0, this, [this, paintedNs] {
                if (m_expected && !m_shownNs && readDisplay() == *m_expected)
                    m_shownNs = paintedNs;
            });
        });
    }

    // From now on, the first repaint that puts `frame` on the display.
    void expect(int frame)
    {
        m_expected = frame;
        m_shownNs.reset();
    }
    void stop() { m_expected.reset(); }
    std::optional<qint64> shownNs() const { return m_shownNs; }

    int readDisplay() const
    {
        QWidget* window = m_surface->window();
        const QPoint origin = m_surface->mapTo(window, QPoint(0, 0));
        // The coded blocks fill the top sixth of the picture.
        const QPixmap strip =
            window->screen()->grabWindow(window->winId(), origin.x(), origin.y(),
                                         m_surface->width(), std::max(m_surface->height() / 6, 24));
        return codedFrameNumber(strip.toImage());
    }

private:
    PlayerSurface* m_surface;
    const QElapsedTimer& m_clock;
    std::optional<int> m_expected;
    std::optional<qint64> m_shownNs;
};

// The players come first, so that they outlive the store.
struct ScrubPlayers {
    MediaAppStatePlayerFactory players; // as the application makes them: pictures and sound
};

struct ScrubWorld : ScrubPlayers, shellbench::Shell {
    QList<Media> media;
    std::unique_ptr<ContentView> view;
    EditorScreen* screen = nullptr;
    PlayerSurface* surface = nullptr;
    UnifiedTimelineBar* bar = nullptr;
    // The player the editor's is compared with, in a window of its own beside.
    QWidget referenceWindow;
    PlayerSurface* referenceSurface = nullptr;
    std::unique_ptr<MediaPlayer> reference;
    QElapsedTimer clock;
    std::unique_ptr<ShownFrameReader> editorReader;
    std::unique_ptr<ShownFrameReader> referenceReader;
    QString failure;

    explicit ScrubWorld(const QString& root) : Shell(root)
    {
        clock.start();
        for (int i = 0; i < kSources; ++i) {
            const QString path = root + QStringLiteral("/source-%1.mp4").arg(i);
            if (!makeFrameCounterVideo(path, kSourceSeconds, kFps)) {
                failure = QStringLiteral("no sources");
                return;
            }
            media.append(storeAnalysisOf(path));
        }
        const QString projectPath = storeProject();
        start(&players);
        view = std::make_unique<ContentView>(services);
        view->setGeometry(0, 0, 1200, 1000);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get())) {
            failure = QStringLiteral("the window did not show");
            return;
        }
        view->controller().editorPickerOpen(projectPath);
        QApplication::processEvents();
        screen = qobject_cast<EditorScreen*>(view->currentScreenWidget());
        surface = screen ? screen->findChild<PlayerSurface*>(QStringLiteral("editorPlayerSurface"))
                         : nullptr;
        bar = screen ? screen->findChild<UnifiedTimelineBar*>(QStringLiteral("editorScrubBar"))
                     : nullptr;
        if (!surface || !bar) {
            failure = QStringLiteral("the editor did not open");
            return;
        }
        editorReader = std::make_unique<ShownFrameReader>(surface, clock);
        makeReference();
    }

    EditorView& editor() const { return screen->editor(); }

    Media storeAnalysisOf(const QString& path)
    {
        AnalysisSnapshot analysis;
        analysis.media.id = QUuid::createUuid();
        analysis.id = analysis.media.id;
        analysis.media.videoFilename = QFileInfo(path).fileName();
        analysis.media.videoPath = QUrl::fromLocalFile(path);
        analysis.media.fps = kFps;
        analysis.media.durationMs = kSourceSeconds * 1000;
        disk.persistence.saveAnalysis(analysis, std::nullopt);
        return analysis.media;
    }

    // 100 clips a track, files taken in turn; each track's start 250 ms later and its clips half a
    // second longer than the track's above.
    QString storeProject()
    {
        EditorProjectSnapshot project;
        project.id = QUuid::createUuid();
        project.name = QStringLiteral("Scrub");
        for (int t = 0; t < 6; ++t) {
            EditorTrack track;
            track.id = QUuid::createUuid();
            track.kind = t < 4 ? EditorTrackKind::video : EditorTrackKind::audio;
            for (int c = 0; c < 100; ++c) {
                EditorClip clip;
                clip.id = QUuid::createUuid();
                clip.mediaId = media[(c + t) % kSources].id;
                clip.tInMs = 1000 * (c % 8);
                clip.tOutMs = clip.tInMs + 4000 + 250 * (c % 5) + 500 * t;
                clip.positionMs = qint64(c) * 6000 + t * 250;
                track.clips.append(clip);
            }
            (t < 4 ? project.videoTracks : project.audioTracks).append(track);
        }
        disk.persistence.saveEditorProject(project);
        return disk.persistence.editorProjectFileURL(project);
    }

    void makeReference()
    {
        reference = std::make_unique<MediaPlayer>(MpvCoreSettings{});
        referenceSurface = new PlayerSurface(&referenceWindow);
        referenceSurface->resize(surface->size());
        referenceSurface->setPlayer(reference.get());
        referenceWindow.resize(surface->size());
        // Beside the editor's window, so that neither covers the other's picture.
        referenceWindow.move(view->frameGeometry().right() + 20, 0);
        referenceWindow.show();
        if (!QTest::qWaitForWindowExposed(&referenceWindow))
            failure = QStringLiteral("the reference window did not show");
        else if (referenceWindow.frameGeometry().intersects(view->frameGeometry()))
            failure = QStringLiteral("the windows overlap");
        referenceReader = std::make_unique<ShownFrameReader>(referenceSurface, clock);
    }

    // The video clip the preview shows at a timeline time.
    std::optional<EditorClip> clipAt(qint64 t) const
    {
        for (const EditorClip& clip : editor().timelineVideoClips())
            if (clip.positionMs <= t && t <= clipEndMs(clip))
                return clip;
        return std::nullopt;
    }

    // Times of a drag of kEventsPerSecond events across `spanMs` of one clip shown throughout,
    // over a key frame (every 2 s) of its video.
    std::optional<QList<qint64>> sameClipDrag(qint64 spanMs) const
    {
        for (qint64 from = 20000; from < 200000; from += 100) {
            const std::optional<EditorClip> clip = clipAt(from);
            if (!clip)
                continue;
            const QList<qint64> times = dragTimes(from, from + spanMs, kEventsPerSecond);
            // A few milliseconds either side too, where the bar's pixels may round to.
            const auto sameClip = [&](qint64 t) {
                for (const qint64 near : {t - 5, t, t + 5}) {
                    const std::optional<EditorClip> at = clipAt(near);
                    if (!at || at->id != clip->id)
                        return false;
                }
                return true;
            };
            const qint64 sourceFrom = clip->tInMs + from - clip->positionMs;
            if (std::all_of(times.begin(), times.end(), sameClip) &&
                (sourceFrom + spanMs) / 2000 > sourceFrom / 2000 && sourceFrom % 2000 > 100)
                return times;
        }
        return std::nullopt;
    }

    // Times of a drag at 3 s of video a second: `before` events in one clip, then `after` in
    // the clip shown next, of another file.
    std::optional<QList<qint64>> fileChangeDrag(int before, int after) const
    {
        constexpr qint64 step = 50;
        for (qint64 t = 20000; t < 200000; t += 100) {
            const std::optional<EditorClip> from = clipAt(t);
            if (!from)
                continue;
            const qint64 change = clipEndMs(*from) + 1;
            QList<qint64> times;
            // Half a step off the boundary, where the bar's pixels cannot round across it.
            for (int i = 0; i < before + after; ++i)
                times.append(change + (i - before) * step + step / 2);
            const std::optional<EditorClip> to = clipAt(times.last());
            const auto shows = [&](int i, const std::optional<EditorClip>& clip) {
                const std::optional<EditorClip> at = clipAt(times[i]);
                return at && clip && at->id == clip->id;
            };
            bool fits = to && fileOf(*to) != fileOf(*from);
            for (int i = 0; fits && i < before + after; ++i)
                fits = shows(i, i < before ? from : to);
            if (fits)
                return times;
        }
        return std::nullopt;
    }

    QString fileOf(const EditorClip& clip) const
    {
        for (const Media& item : media)
            if (item.id == clip.mediaId)
                return item.videoPath->toLocalFile();
        return {};
    }

    // The frame the editor should show at its current time.
    int expectedEditorFrame() const
    {
        return editor().selectedEditorClip() ? frameOfSourceMs(expectedEditorSeconds() * 1000) : -1;
    }

    MediaPlayer* editorPlayer() const
    {
        AppStatePlayer* player = editor().previewPlayer();
        return player ? player->mediaPlayer() : nullptr;
    }

    // The source time of the editor's current time.
    double expectedEditorSeconds() const
    {
        const std::optional<EditorClip>& clip = editor().selectedEditorClip();
        return clip ? (double(clip->tInMs) + editor().currentTime() - double(clip->positionMs)) /
                          1000
                    : -1;
    }

    // mpv has landed at the editor's current time and its picture shows.
    bool editorLanded() const
    {
        MediaPlayer* player = editorPlayer();
        return player && player->renderHost() && !player->isScrubbing() &&
               !player->renderHost()->showsStill() &&
               std::abs(player->currentTimeSeconds() - expectedEditorSeconds()) < 0.0005;
    }

    // The editor paused at a timeline time, its picture on the display, mpv there too.
    bool settleEditorAt(qint64 t)
    {
        editor().pausePreview();
        editor().seekTimeline(t);
        editorReader->expect(expectedEditorFrame());
        const bool shown =
            waitUntil([&] { return editorReader->shownNs() && editorLanded(); }, 10000);
        editor().pausePreview();
        editorReader->stop();
        waitUntil([] { return false; }, 100); // the follower's ticks after the landing
        return shown;
    }

    bool settleReferenceAt(const QString& file, double seconds)
    {
        if (reference->filePath() != QFileInfo(file).absoluteFilePath()) {
            reference->loadFile(file);
            if (!waitUntil([&] { return reference->status() == MediaPlayerStatus::readyToPlay; }))
                return false;
        }
        bool done = false;
        referenceReader->expect(frameOfSourceMs(seconds * 1000));
        reference->seek(seconds, 0, 0, [&](bool) { done = true; });
        const bool shown = waitUntil([&] { return done && referenceReader->shownNs(); }, 10000);
        referenceReader->stop();
        return shown;
    }

    // A new player as the application makes it (its core started ahead), loading the file and
    // seeking exactly: milliseconds until its window shows the frame, or -1.
    double newReferenceShows(const QString& file, double seconds)
    {
        reference.reset(); // its going is not the new one's seek
        MediaPlayer::prepareToMake(MpvCoreSettings{});
        waitUntil([] { return false; }, 300);
        referenceReader->expect(frameOfSourceMs(seconds * 1000));
        const qint64 startNs = clock.nsecsElapsed();
        reference = std::make_unique<MediaPlayer>(MpvCoreSettings{});
        referenceSurface->setPlayer(reference.get());
        reference->loadFile(file);
        reference->seek(seconds, 0, 0);
        const bool shown =
            waitUntil([&] { return referenceReader->shownNs().has_value(); }, 10000, 1);
        const double ms = shown ? double(*referenceReader->shownNs() - startNs) / 1e6 : -1;
        referenceReader->stop();
        return ms;
    }

    QPointF barPoint(qint64 t) const
    {
        const QRectF track = bar->trackRect();
        const double fraction = double(t) / editor().playbackDurationMs();
        return {track.left() + timelineBarX(fraction, bar->usableWidth()), track.center().y()};
    }

    void sendMouse(QEvent::Type type, QPointF at)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, bar->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    }
};

std::unique_ptr<QTemporaryDir> g_root;
std::unique_ptr<ScrubWorld> g_world;

ScrubWorld& world()
{
    if (!g_world) {
        g_root = std::make_unique<QTemporaryDir>();
        g_world = std::make_unique<ScrubWorld>(g_root->path());
    }
    return *g_world;
}

bool failed(benchmark::State& state, ScrubWorld& w)
{
    if (!w.failure.isEmpty()) {
        const std::string why = w.failure.toStdString();
        state.SkipWithError(why.c_str());
        return true;
    }
    if (!MpvRenderHost::openGLAvailable()) {
        state.SkipWithError("no OpenGL on this display");
        return true;
    }
    return false;
}

struct EventCosts {
    double totalMs = 0, worstMs = 0, cpuTotalMs = 0, cpuWorstMs = 0;
    int events = 0;

    void put(benchmark::State& state) const
    {
        state.counters["event_mean_ms"] = events ? totalMs / events : 0;
        state.counters["event_worst_ms"] = worstMs;
        state.counters["cpu_event_mean_ms"] = events ? cpuTotalMs / events : 0;
        state.counters["cpu_event_worst_ms"] = cpuWorstMs;
    }
};

// A press at the first of `times`, a move every 1/60 s at each of the others, and the release
// one move's time after the last. From the last move on, the reader waits for the frame of the
// last position. Returns the last move's time on the world's clock.
qint64 drag(ScrubWorld& w, const QList<qint64>& times, EventCosts& costs)
{
    w.sendMouse(QEvent::MouseButtonPress, w.barPoint(times.first()));
    QElapsedTimer pace;
    pace.start();
    const auto waitForSlot = [&](int slot) {
        while (pace.nsecsElapsed() < qint64(slot) * 1000000000 / kEventsPerSecond)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    };
    qint64 lastMoveNs = 0;
    for (int i = 1; i < times.size(); ++i) {
        waitForSlot(i);
        const bool last = i == times.size() - 1;
        QElapsedTimer event;
        event.start();
        const double cpuStart = threadCpuMs();
        if (last) {
            lastMoveNs = w.clock.nsecsElapsed();
            w.editorReader->expect(-1); // nothing can show it before the move has run
        }
        w.sendMouse(QEvent::MouseMove, w.barPoint(times[i]));
        if (last) // the frame of the time the move set, before anything could paint it
            w.editorReader->expect(w.expectedEditorFrame());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        const double ms = double(event.nsecsElapsed()) / 1e6;
        const double cpuMs = threadCpuMs() - cpuStart;
        costs.totalMs += ms;
        costs.worstMs = std::max(costs.worstMs, ms);
        costs.cpuTotalMs += cpuMs;
        costs.cpuWorstMs = std::max(costs.cpuWorstMs, cpuMs);
        ++costs.events;
    }
    waitForSlot(int(times.size()));
    w.sendMouse(QEvent::MouseButtonRelease, w.barPoint(times.last()));
    return lastMoveNs;
}

// From the last move to the frame of its position on the display, and to the landing of the
// release's exact seek.
struct Release {
    double exactMs = -1;
    double landedMs = -1;
};

Release waitForTheLastFrame(ScrubWorld& w, qint64 lastMoveNs)
{
    Release result;
    std::optional<qint64> landedNs;

    waitUntil(
        [&] {
            if (!landedNs && w.editorLanded())
                landedNs = w.clock.nsecsElapsed();
            return w.editorReader->shownNs() && landedNs;
        },
        10000, 1);
    if (const std::optional<qint64> shown = w.editorReader->shownNs())
        result.exactMs = double(*shown - lastMoveNs) / 1e6;
    if (landedNs)
        result.landedMs = double(*landedNs - lastMoveNs) / 1e6;
    w.editorReader->stop();
    return result;
}

// The editor's figures over the runs of one benchmark.
struct ReleaseTotals {
    double exactTotalMs = 0, exactWorstMs = 0, landedTotalMs = 0;
    int runs = 0;

    void add(const Release& release)
    {
        exactTotalMs += release.exactMs;
        exactWorstMs = std::max(exactWorstMs, release.exactMs);
        landedTotalMs += release.landedMs;
        ++runs;
    }
    void put(benchmark::State& state) const
    {
        state.counters["exact_frame_ms"] = exactTotalMs / runs;
        state.counters["exact_frame_worst_ms"] = exactWorstMs;
        state.counters["landed_ms"] = landedTotalMs / runs;
    }
};

void BM_ScrubSameFile(benchmark::State& state)
{
    ScrubWorld& w = world();
    if (failed(state, w))
        return;
    // 3 s of one clip's video over a key frame, where that clip is the one shown.
    const std::optional<QList<qint64>> found = w.sameClipDrag(3000);
    if (!found)
        return state.SkipWithError("the project is not as planned");
    const QList<qint64> times = *found;
    const std::optional<EditorClip> clip = w.clipAt(times.first());
    const QString file = w.fileOf(*clip);
    const double firstSeconds = (clip->tInMs + times.first() - clip->positionMs) / 1000.0;
    EventCosts costs;
    ReleaseTotals totals;
    double seekTotalMs = 0;
    for (auto _ : state) {
        if (!w.settleEditorAt(times.first()))
            return state.SkipWithError("the editor did not settle");
        const Release release = waitForTheLastFrame(w, drag(w, times, costs));
        if (release.exactMs < 0)
            return state.SkipWithError("the drag's last frame never showed");
        if (w.editor().selectedEditorClip()->id != clip->id)
            return state.SkipWithError("the drag left its clip");
        // The player's own exact seek over the same stretch, on the same file.
        if (!w.settleReferenceAt(file, firstSeconds))
            return state.SkipWithError("the reference player did not settle");
        const double lastSeconds = (clip->tInMs + times.last() - clip->positionMs) / 1000.0;
        w.referenceReader->expect(frameOfSourceMs(lastSeconds * 1000));
        const qint64 seekNs = w.clock.nsecsElapsed();
        w.reference->seek(lastSeconds, 0, 0);
        if (!waitUntil([&] { return w.referenceReader->shownNs().has_value(); }, 10000, 1))
            return state.SkipWithError("the reference player's frame never showed");
        const double seekMs = double(*w.referenceReader->shownNs() - seekNs) / 1e6;
        w.referenceReader->stop();
        state.SetIterationTime(release.exactMs / 1000);
        totals.add(release);
        seekTotalMs += seekMs;
    }
    costs.put(state);
    totals.put(state);
    state.counters["media_player_exact_seek_ms"] = seekTotalMs / totals.runs;
    state.counters["exact_frame_over_seek"] =
        seekTotalMs > 0 ? totals.exactTotalMs / seekTotalMs : 0;
}
BENCHMARK(BM_ScrubSameFile)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ScrubIntoAnotherFile(benchmark::State& state)
{
    ScrubWorld& w = world();
    if (failed(state, w))
        return;
    const int eventsAfter = int(state.range(0));
    const std::optional<QList<qint64>> found = w.fileChangeDrag(30, eventsAfter);
    if (!found)
        return state.SkipWithError("the project is not as planned");
    const QList<qint64> times = *found;
    const qint64 start = times.first();
    const std::optional<EditorClip> to = w.clipAt(times.last());
    const double lastSeconds = (to->tInMs + times.last() - to->positionMs) / 1000.0;
    EventCosts costs;
    ReleaseTotals totals;
    double newPlayerTotalMs = 0;
    for (auto _ : state) {
        if (!w.settleEditorAt(start))
            return state.SkipWithError("the editor did not settle");
        const Release release = waitForTheLastFrame(w, drag(w, times, costs));
        if (release.exactMs < 0)
            return state.SkipWithError("the other file's frame never showed");
        if (w.editor().selectedEditorClip()->id != to->id)
            return state.SkipWithError("the drag did not reach the other file's clip");
        const double newPlayerMs = w.newReferenceShows(w.fileOf(*to), lastSeconds);
        if (newPlayerMs < 0)
            return state.SkipWithError("the new reference player's frame never showed");
        state.SetIterationTime(release.exactMs / 1000);
        totals.add(release);
        newPlayerTotalMs += newPlayerMs;
    }
    costs.put(state);
    totals.put(state);
    state.counters["new_media_player_exact_seek_ms"] = newPlayerTotalMs / totals.runs;
}
BENCHMARK(BM_ScrubIntoAnotherFile)
    ->ArgName("events_in_other_file")
    ->Arg(1)
    ->Arg(10)
    ->Iterations(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    installPlayLibraryPlugIns(); // as the application does at start
    std::setlocale(LC_NUMERIC, "C"); // the application object took the user's locale
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The players and screens go while the application still exists.
    g_world.reset();
    g_root.reset();
    return 0;
}
