// The editor screen as the analyst works it: the real screen over a temporary store (projects
// written by the store's save queue), 600 clips on four video and two audio tracks over twenty
// generated 1080p sources (30 fps, a key frame every 2 s, each frame's number coded in blocks
// across its top), made with the ffmpeg program at start (cached in the temporary folder of the
// run). Players without picture output; frames are read back from the player.
//
// - trim_drag / block_move: one event of a 2 s drag at 60 events a second (model, the repaints it
//   leaves in any widget of the window, save submission), main-thread time per event (goal <= 8
//   ms, worst <= 16 ms; cpu_*: the main thread's own CPU time, apart from waits for a busy
//   machine's cores); afterwards the file holds the last state (file_holds_last_state = 1).
// - zoom_step: one zoom step and its repaint (goal <= 16 ms).
// - scrub_event: one scrub event of the playback bar (goal <= 4 ms); exact_frame_ms: from the last
//   event to the player showing the frame of the scrub's last position, beside
//   media_player_exact_seek_ms, the player's own exact seek on the same file in the same run,
//   both means over the iterations (goal: exact_frame_over_seek <= 1.25;
//   file_change_frame_worst_ms <= 300 when the scrub changes file).
// - next_clip_ms: playing through two clips of one file, from the first clip's out point shown
//   to the second clip's in point shown (goal <= 100 ms).
// The editor's library, picker and entry are in EditorLibraryBench.cpp, its export in
// EditorExportBench.cpp.

#include "BenchFrameCounterVideo.h"
#include "WidgetBenchMain.h"

#include "editor/EditorScreen.h"
#include "editor/EditorTimelineView.h"
#include "model/JsonCoding.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/media/MediaPlayer.h"
#include "state/MediaAppStatePlayer.h"
#include "storage/EditorProjectDiskSaveQueue.h"
#include "storage/PersistenceManager.h"
#include "storage/StorageFiles.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

constexpr int kSources = 20;
constexpr int kSourceSeconds = 8;
constexpr int kFps = 30;

// The store, the sources and the screen, made once for every benchmark.
struct EditorBenchWorld {
    QTemporaryDir folder;
    std::unique_ptr<UserDefaults> defaults;
    NotificationCenter notifications;
    std::unique_ptr<PersistenceManager> persistence;
    std::unique_ptr<EditorProjectDiskSaveQueue> saves;
    MediaAppStatePlayerFactory players{MpvCoreSettings{false, false}};
    QList<Media> media;
    EditorProjectSnapshot project;
    std::unique_ptr<EditorScreen> screen;
    bool ready = false;

    EditorBenchWorld()
    {
        defaults = std::make_unique<UserDefaults>(folder.filePath(QStringLiteral("d.ini")));
        persistence = std::make_unique<PersistenceManager>(
            folder.filePath(QStringLiteral("data")), folder.filePath(QStringLiteral("internal")),
            *defaults, notifications);
        saves = std::make_unique<EditorProjectDiskSaveQueue>(*persistence);
        for (int i = 0; i < kSources; ++i) {
            const QString path = folder.filePath(QStringLiteral("source-%1.mp4").arg(i));
            if (!makeFrameCounterVideo(path, kSourceSeconds, kFps, QStringLiteral("ultrafast")))
                return;
            Media item;
            item.id = QUuid::createUuid();
            item.videoFilename = QFileInfo(path).fileName();
            item.videoPath = QUrl::fromLocalFile(path);
            item.fps = kFps;
            item.durationMs = kSourceSeconds * 1000;
            media.append(item);
        }
        project.id = QUuid::createUuid();
        project.name = QStringLiteral("Bench");
        for (int t = 0; t < 6; ++t) {
            EditorTrack track;
            track.id = QUuid::createUuid();
            track.kind = t < 4 ? EditorTrackKind::video : EditorTrackKind::audio;
            for (int c = 0; c < 100; ++c) {
                EditorClip clip;
                clip.id = QUuid::createUuid();
                clip.mediaId = media[(t * 100 + c) % kSources].id;
                clip.tInMs = 500 * (c % 8);
                clip.tOutMs = clip.tInMs + 2000 + 100 * (c % 5);
                clip.positionMs = qint64(c) * 3000 + t * 250;
                track.clips.append(clip);
            }
            (t < 4 ? project.videoTracks : project.audioTracks).append(track);
        }
        persistence->saveEditorProject(project);
        EditorViewInputs inputs;
        inputs.project = project;
        inputs.mediaItems = media;
        inputs.productionLists.append(ProductionList{});
        EditorProjectDiskSaveQueue* queue = saves.get();
        inputs.onSave = [queue](const EditorProjectSnapshot& p) { queue->enqueue(p); };
        EditorScreenServices services;
        services.playerFactory = &players;
        screen = std::make_unique<EditorScreen>(inputs, services);
        screen->resize(1600, 1000);
        screen->show();
        QCoreApplication::processEvents();
        ready = true;
    }

    EditorView& editor() { return screen->editor(); }
    QWidget* lane() { return screen->timeline()->viewport(); }

    bool fileHolds(const EditorProjectSnapshot& expected)
    {
        saves->waitUntilIdle();
        const auto bytes = readWholeFile(persistence->editorProjectFileURL(expected));
        if (!bytes)
            return false;
        const EditorProjectSnapshot written =
            EditorProjectSnapshot::fromJson(parseJsonDocument(*bytes));
        for (int t = 0; t < expected.videoTracks.size(); ++t)
            if (!(written.videoTracks[t].toJson() == expected.videoTracks[t].toJson()))
                return false;
        return true;
    }
};

std::unique_ptr<EditorBenchWorld> g_world;

EditorBenchWorld& world()
{
    if (!g_world)
        g_world = std::make_unique<EditorBenchWorld>();
    return *g_world;
}

void sendMove(QWidget* target, QPointF at)
{
    QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

// Counts the paints of the widgets of a window.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

double mainThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Per event: the event, then everything it left for the main thread as the event loop would run
// it: queued calls, the save handed to the queue, the repaints it asked for of any widget of the
// window (no more and no less than what it marked dirty).
template <typename Event>
void measureEvents(benchmark::State& state, Event&& event)
{
    double worstMs = 0;
    double totalMs = 0;
    int events = 0;
    PaintCounter counter;
    QList<QWidget*> widgets = world().screen->findChildren<QWidget*>();
    widgets.append(world().screen.get());
    for (QWidget* widget : widgets)
        widget->installEventFilter(&counter);
    QCoreApplication::sendPostedEvents();
    double worstCpuMs = 0;
    double totalCpuMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = mainThreadCpuMs();
        event(events);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        const double cpuMs = mainThreadCpuMs() - cpuStart;
        state.SetIterationTime(ms / 1000);
        worstMs = std::max(worstMs, ms);
        totalMs += ms;
        // The main thread's own work, apart from the time it waited for the machine's cores.
        worstCpuMs = std::max(worstCpuMs, cpuMs);
        totalCpuMs += cpuMs;
        ++events;
    }
    for (QWidget* widget : widgets)
        widget->removeEventFilter(&counter);
    state.counters["mean_ms"] = events ? totalMs / events : 0;
    state.counters["worst_ms"] = worstMs;
    state.counters["paints_per_event"] = events ? double(counter.paints) / events : 0;
    state.counters["cpu_mean_ms"] = events ? totalCpuMs / events : 0;
    state.counters["cpu_worst_ms"] = worstCpuMs;
}

void BM_TrimDrag(benchmark::State& state)
{
    EditorBenchWorld& w = world();
    if (!w.ready)
        return state.SkipWithError("no sources");
    const EditorClip clip = w.editor().currentProject().videoTracks[1].clips[3];
    const QRectF block = *w.screen->timeline()->blockRect(clip.id);
    const QPoint start(int(block.right() - 3), int(block.center().y()));
    QTest::mousePress(w.lane(), Qt::LeftButton, Qt::NoModifier, start);
    // 120 events, 2 s at 60 a second, back and forth over 60 points.
    measureEvents(state, [&](int i) { sendMove(w.lane(), start + QPoint(i % 120 < 60 ? i % 60 : 60 - i % 60, 0)); });
    QTest::mouseRelease(w.lane(), Qt::LeftButton, Qt::NoModifier, start);
    state.counters["file_holds_last_state"] = w.fileHolds(w.editor().currentProject());
}
BENCHMARK(BM_TrimDrag)->Iterations(120)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BlockMove(benchmark::State& state)
{
    EditorBenchWorld& w = world();
    if (!w.ready)
        return state.SkipWithError("no sources");
    // A block in view, moved along and across the rows in view (each event a drop: the model,
    // the repaint of where it was and where it lands, the save).
    const QUuid id = w.editor().currentProject().videoTracks[0].clips[3].id;
    measureEvents(state, [&](int i) { w.editor().moveClip(id, 9000 + 50 * i, i % 4); });
    state.counters["file_holds_last_state"] = w.fileHolds(w.editor().currentProject());
}
BENCHMARK(BM_BlockMove)->Iterations(120)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ZoomStep(benchmark::State& state)
{
    EditorBenchWorld& w = world();
    if (!w.ready)
        return state.SkipWithError("no sources");
    measureEvents(state, [&](int i) {
        if (i % 28 < 14)
            w.editor().zoomIn();
        else
            w.editor().zoomOut();
    });
}
BENCHMARK(BM_ZoomStep)->Iterations(56)->UseManualTime()->Unit(benchmark::kMillisecond);

// The frame the preview should show at a timeline time, from the clip that covers it.
int expectedFrame(const EditorView& editor, qint64 t)
{
    for (const EditorClip& clip : editor.timelineVideoClips())
        if (clip.positionMs <= t && t <= clipEndMs(clip))
            return int((clip.tInMs + (t - clip.positionMs)) * kFps / 1000);
    return -1;
}

int frameShown(const EditorView& editor)
{
    AppStatePlayer* player = editor.previewPlayer();
    return player && player->mediaPlayer()
               ? codedFrameNumber(player->mediaPlayer()->videoFrameImage())
               : -1;
}

// The preview's player has landed on the source time of a timeline time: its seek has ended,
// as the MediaPlayer below is waited for by its seek's completion. Reading the picture back
// blocks the player's core, so it is read only then, and on both sides alike.
bool landedAt(const EditorView& editor, qint64 t)
{
    AppStatePlayer* player = editor.previewPlayer();
    if (!player || !player->mediaPlayer())
        return false;
    for (const EditorClip& clip : editor.timelineVideoClips())
        if (clip.positionMs <= t && t <= clipEndMs(clip))
            return editor.selectedEditorClip() && editor.selectedEditorClip()->id == clip.id &&
                   std::abs(player->mediaPlayer()->currentTimeSeconds() -
                            (clip.tInMs + (t - clip.positionMs)) / 1000.0) < 0.0005;
    return false;
}

void BM_Scrub(benchmark::State& state)
{
    EditorBenchWorld& w = world();
    if (!w.ready)
        return state.SkipWithError("no sources");
    EditorView& editor = w.editor();
    // Within the first clip's file, then across files.
    const EditorClip first = editor.timelineVideoClips().first();
    editor.selectClipForPreview(first);
    waitUntil([&] { return frameShown(editor) >= 0; });
    editor.pausePreview();
    const double duration = editor.playbackDurationMs();
    double worstMs = 0, totalMs = 0, exactMs = 0, changeMs = 0;
    double exactTotalMs = 0, changeWorstMs = 0;
    int events = 0, scrubs = 0;
    for (auto _ : state) {
        // 30 events inside the first clip (same file), the last one timed to its frame.
        for (int i = 0; i < 30; ++i) {
            const double p = (first.positionMs + 20.0 * i) / duration;
            QElapsedTimer clock;
            clock.start();
            editor.scrubDuringDrag(p);
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            worstMs = std::max(worstMs, ms);
            totalMs += ms;
            ++events;
        }
        const double lastProgress = (first.positionMs + 20.0 * 29) / duration;
        const qint64 last = qint64(std::floor(lastProgress * duration));
        QElapsedTimer settle;
        settle.start();
        editor.scrubToProgress(lastProgress); // the drag's release
        waitUntil([&] { return landedAt(editor, last); });
        exactMs = double(settle.nsecsElapsed()) / 1e6;
        if (frameShown(editor) != expectedFrame(editor, last))
            return state.SkipWithError("the scrub's last frame did not show");
        // One event into a clip of another file.
        const qint64 far = qint64(duration * 0.6);
        QElapsedTimer change;
        change.start();
        editor.seekTimeline(far);
        waitUntil([&] { return landedAt(editor, far); });
        changeMs = double(change.nsecsElapsed()) / 1e6;
        if (frameShown(editor) != expectedFrame(editor, far))
            return state.SkipWithError("the other file's frame did not show");
        editor.selectClipForPreview(first);
        waitUntil([&] { return frameShown(editor) >= 0; });
        editor.pausePreview();
        state.SetIterationTime(exactMs / 1000);
        exactTotalMs += exactMs;
        changeWorstMs = std::max(changeWorstMs, changeMs);
        ++scrubs;
    }
    // The player's own exact seek on the same file, in the same run, as often: each from the
    // key frame before it, where the drag's key frame seeks leave the editor's player.
    MediaPlayer player(MpvCoreSettings{false, false});
    player.loadFile(w.media[0].videoPath->toLocalFile());
    waitUntil([&] { return player.status() == MediaPlayerStatus::readyToPlay; });
    const double target = (first.tInMs + 20.0 * 29) / 1000;
    double seekTotalMs = 0;
    for (int i = 0; i < std::max(scrubs, 1); ++i) {
        bool done = false;
        player.seek(0, MediaPlayer::unlimitedTolerance, MediaPlayer::unlimitedTolerance,
                    [&](bool) { done = true; });
        waitUntil([&] { return done; });
        done = false;
        QElapsedTimer seekClock;
        seekClock.start();
        player.seek(target, 0, 0, [&](bool) { done = true; });
        waitUntil([&] { return done; });
        seekTotalMs += double(seekClock.nsecsElapsed()) / 1e6;
        if (codedFrameNumber(player.videoFrameImage()) != int(target * kFps))
            state.SkipWithError("the player's own seek did not show its frame");
    }
    const double seekMs = seekTotalMs / std::max(scrubs, 1);
    state.counters["media_player_exact_seek_ms"] = seekMs;
    state.counters["scrub_event_mean_ms"] = events ? totalMs / events : 0;
    state.counters["scrub_event_worst_ms"] = worstMs;
    // Means over the iterations: one seek says little on a busy machine.
    state.counters["exact_frame_ms"] = scrubs ? exactTotalMs / scrubs : 0;
    state.counters["exact_frame_over_seek"] = seekMs > 0 && scrubs ? exactTotalMs / scrubs / seekMs : 0;
    state.counters["file_change_frame_worst_ms"] = changeWorstMs;
}
BENCHMARK(BM_Scrub)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_NextClipOfTheSameFile(benchmark::State& state)
{
    EditorBenchWorld& w = world();
    if (!w.ready)
        return state.SkipWithError("no sources");
    // A plays 1.0 s to 2.5 s of the file, then B its 5.0 s to 7.0 s (decoded from the key frame at
    // 4 s, so the follower's seek costs a realistic decode).
    const Media& source = w.media[0];
    EditorClip a;
    a.id = QUuid::createUuid();
    a.mediaId = source.id;
    a.tInMs = 1000;
    a.tOutMs = 2500;
    a.positionMs = 0;
    EditorClip b = a;
    b.id = QUuid::createUuid();
    b.tInMs = 5000;
    b.tOutMs = 7000;
    b.positionMs = 1500;
    EditorViewInputs inputs;
    inputs.project.id = QUuid::createUuid();
    EditorTrack track;
    track.id = QUuid::createUuid();
    track.clips = {a, b};
    inputs.project.videoTracks = {track};
    inputs.mediaItems = w.media;
    inputs.productionLists.append(ProductionList{});
    EditorScreenServices services;
    services.playerFactory = &w.players;
    EditorScreen screen(inputs, services);
    screen.resize(1600, 1000);
    screen.show();
    QCoreApplication::processEvents();
    EditorView& editor = screen.editor();
    const auto playerTime = [&] {
        AppStatePlayer* player = editor.previewPlayer();
        return player && player->mediaPlayer() ? player->mediaPlayer()->currentTimeSeconds()
                                               : std::numeric_limits<double>::quiet_NaN();
    };
    double worstMs = 0, totalMs = 0;
    int runs = 0;
    for (auto _ : state) {
        // The first load starts playing on its own: paused first, then back at A's in point.
        editor.selectClipForPreview(a);
        waitUntil([&] { return std::isfinite(playerTime()); });
        editor.pausePreview();
        editor.selectClipForPreview(a);
        waitUntil([&] { return std::abs(playerTime() - a.tInMs / 1000.0) < 0.0005; });
        MediaPlayer* player = editor.previewPlayer()->mediaPlayer();
        QElapsedTimer clock;
        qint64 outShownNs = -1;
        const MediaTimeObserverToken token = player->addBoundaryTimeObserver(
            {a.tOutMs / 1000.0}, [&](double) {
                if (outShownNs < 0)
                    outShownNs = clock.nsecsElapsed();
            });
        clock.start();
        editor.togglePlayPause();
        const double bIn = b.tInMs / 1000.0;
        const double bOut = b.tOutMs / 1000.0;
        // The player's time reaches B once the follower's seek has landed; the picture is read
        // afterwards, so reading it costs the measure nothing.
        const bool landed = waitUntil([&] {
            const double t = playerTime();
            return outShownNs >= 0 && t >= bIn - 0.0005 && t < bOut;
        });
        const double ms = double(clock.nsecsElapsed() - outShownNs) / 1e6;
        const int frame = codedFrameNumber(player->videoFrameImage());
        player->removeTimeObserver(token);
        editor.pausePreview();
        if (!landed || frame < b.tInMs * kFps / 1000 || frame >= b.tOutMs * kFps / 1000) {
            state.SkipWithError("the next clip did not show");
            break;
        }
        state.SetIterationTime(ms / 1000);
        worstMs = std::max(worstMs, ms);
        totalMs += ms;
        ++runs;
    }
    state.counters["next_clip_mean_ms"] = runs ? totalMs / runs : 0;
    state.counters["next_clip_worst_ms"] = worstMs;
}
BENCHMARK(BM_NextClipOfTheSameFile)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

// The screen and its players go while the application still exists.
int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, [] { g_world.reset(); });
}
