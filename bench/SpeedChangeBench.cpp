// A change of speed during forward play as the coach sees it, counted in the pictures a drawing
// player hands its surfaces: a 1080p video (30 fps, a key frame every 2 s, each frame's number
// coded in blocks across its top, and a sound track) made with the ffmpeg program at start. Needs
// a display with OpenGL: run it under xvfb-run.
//
// For each change (x1 to x0.5, x2 to x1, x1 to x2, x0.5 to x1, x1 to x4), from 10 places spread
// over the video (so the key frame before lies near or far), played 800 ms at the first rate:
// - stand_ms: the longest the picture stood still from the change until 20 frames later, on
//   average, and stand_ms_max the longest of all (goal: no longer than a seek to the frame shown
//   and a frame at the new rate);
// - skipped_frames: frames of those 20 never shown, in all.
// Each change runs through the player (BM_SpeedChange_Player) and, for comparison, through a bare
// mpv core told the new speed as the player did before (BM_SpeedChange_SpeedAlone); and
// BM_SeekToTheFrameShown_Player measures what the goal compares with: an exact seek of the
// player, paused, to the frame it shows, from the request to the picture drawn.

#include "BenchFrameCounterVideo.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/MpvHandle.h"
#include "platform/media/MpvRenderHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <mpv/client.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

constexpr int kVideoSeconds = 24;
constexpr int kFps = 30;
constexpr int kPlaces = 10;
constexpr int kFramesAfter = 20;

QString g_video;

// Every new frame a render host hands on, with when it came.
class Pictures {
public:
    explicit Pictures(MpvRenderHost* host) : m_host(host)
    {
        m_host->setViewSize(&m_view, QSize(640, 360));
        m_connection = QObject::connect(host, &MpvRenderHost::frameReady, [this] {
            const int frame = codedFrameNumber(m_host->frameImage());
            if (!m_frames.isEmpty() && m_frames.last() == frame)
                return;
            m_frames.append(frame);
            m_times.append(m_clock.nsecsElapsed() / 1e6);
        });
        m_clock.start();
    }
    ~Pictures()
    {
        QObject::disconnect(m_connection);
        m_host->removeView(&m_view);
    }
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    int last() const { return m_frames.isEmpty() ? -1 : m_frames.last(); }
    // From now on.
    void mark()
    {
        m_frames.clear();
        m_times.clear();
        m_clock.restart();
    }
    // Over the frames after `at`: the longest stand from the mark, and how many never showed.
    void measure(int at, double* standMs, int* skipped) const
    {
        *standMs = 0;
        *skipped = 0;
        double since = 0;
        int expected = at + 1;
        for (qsizetype i = 0; i < m_frames.size() && expected <= at + kFramesAfter; ++i) {
            if (m_frames[i] < expected)
                continue; // the frame at the change drawn again
            *standMs = std::max(*standMs, m_times[i] - since);
            since = m_times[i];
            *skipped += std::min(m_frames[i], at + kFramesAfter + 1) - expected;
            expected = m_frames[i] + 1;
        }
        *skipped += std::max(0, at + kFramesAfter + 1 - expected);
    }

private:
    MpvRenderHost* m_host;
    QObject m_view;
    QMetaObject::Connection m_connection;
    QElapsedTimer m_clock;
    QList<int> m_frames;
    QList<double> m_times;
};

void runFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

double placeSeconds(int place)
{
    // 1.05 s, 3.4 s, ... into the video: near and far from the key frame before.
    return 1.05 + place * 2.0 + 0.35 * (place % 3);
}

struct Change {
    double from;
    double to;
};
const Change kChanges[] = {{1, 0.5}, {2, 1}, {1, 2}, {0.5, 1}, {1, 4}};

// The stands and skipped frames of the rounds of one change.
struct Tally {
    double standSum = 0;
    double standMax = 0;
    int skipped = 0;
    int rounds = 0;

    void add(const Pictures& pictures, int at)
    {
        double stand = 0;
        int missing = 0;
        pictures.measure(at, &stand, &missing);
        standSum += stand;
        standMax = std::max(standMax, stand);
        skipped += missing;
        ++rounds;
    }
    void report(benchmark::State& state) const
    {
        state.counters["stand_ms"] = rounds ? standSum / rounds : 0;
        state.counters["stand_ms_max"] = standMax;
        state.counters["skipped_frames"] = skipped;
    }
};

void BM_SpeedChange_Player(benchmark::State& state)
{
    const Change change = kChanges[state.range(0)];
    MediaPlayer player(MpvCoreSettings{true, false});
    if (!player.renderHost()) {
        state.SkipWithError("no picture output (run it under xvfb-run)");
        return;
    }
    player.loadFile(g_video);
    if (!waitUntil([&] { return player.status() != MediaPlayerStatus::unknown; }) ||
        player.status() != MediaPlayerStatus::readyToPlay) {
        state.SkipWithError("the player could not open the video");
        return;
    }
    Pictures pictures(player.renderHost());
    Tally tally;
    for (auto _ : state) {
        for (int place = 0; place < kPlaces; ++place) {
            bool landed = false;
            player.seek(placeSeconds(place), 0, 0, [&](bool) { landed = true; });
            waitUntil([&] { return landed; });
            runFor(150);
            player.setRate(change.from);
            runFor(800);
            const int at = pictures.last();
            pictures.mark();
            player.setRate(change.to);
            waitUntil([&] { return pictures.last() >= at + kFramesAfter; }, 5000);
            player.pause();
            tally.add(pictures, at);
        }
    }
    tally.report(state);
}

// The same with the new speed told to mpv alone, as the player did before.
void BM_SpeedChange_SpeedAlone(benchmark::State& state)
{
    const Change change = kChanges[state.range(0)];
    QString failure;
    MpvHandle core = createMpvCore(MpvCoreSettings{true, false}, &failure);
    std::unique_ptr<MpvRenderHost> host = core ? MpvRenderHost::create(core.get()) : nullptr;
    if (!host) {
        state.SkipWithError("no picture output (run it under xvfb-run)");
        return;
    }
    mpv_handle* mpv = core.get();
    const auto command = [&](std::initializer_list<const char*> words) {
        std::vector<const char*> arguments(words);
        arguments.push_back(nullptr);
        mpv_command_async(mpv, 0, arguments.data());
    };
    const auto set = [&](const char* name, mpv_format format, auto value) {
        mpv_set_property_async(mpv, 0, name, format, &value);
    };
    // mpv's events, read as they come: whether it has shown the frame it went to since.
    bool restarted = false;
    QTimer events;
    QObject::connect(&events, &QTimer::timeout, [&] {
        for (const mpv_event* event = mpv_wait_event(mpv, 0); event->event_id != MPV_EVENT_NONE;
             event = mpv_wait_event(mpv, 0))
            restarted = restarted || event->event_id == MPV_EVENT_PLAYBACK_RESTART;
    });
    events.start(2);
    const QByteArray path = g_video.toUtf8();
    command({"loadfile", path.constData()});
    waitUntil([&] { return restarted; });
    Pictures pictures(host.get());
    Tally tally;
    for (auto _ : state) {
        for (int place = 0; place < kPlaces; ++place) {
            set("speed", MPV_FORMAT_DOUBLE, change.from);
            const QByteArray seconds = QByteArray::number(placeSeconds(place), 'f', 3);
            restarted = false;
            command({"seek", seconds.constData(), "absolute+exact"});
            waitUntil([&] { return restarted; });
            runFor(150);
            set("pause", MPV_FORMAT_FLAG, 0);
            runFor(800);
            const int at = pictures.last();
            pictures.mark();
            set("speed", MPV_FORMAT_DOUBLE, change.to);
            waitUntil([&] { return pictures.last() >= at + kFramesAfter; }, 5000);
            set("pause", MPV_FORMAT_FLAG, 1);
            tally.add(pictures, at);
        }
    }
    tally.report(state);
}

// An exact seek of the player, paused, to the frame it shows, from the request until the
// picture is drawn (a redraw of the same frame), at the same places.
void BM_SeekToTheFrameShown_Player(benchmark::State& state)
{
    MediaPlayer player(MpvCoreSettings{true, false});
    if (!player.renderHost()) {
        state.SkipWithError("no picture output (run it under xvfb-run)");
        return;
    }
    player.loadFile(g_video);
    waitUntil([&] { return player.status() != MediaPlayerStatus::unknown; });
    int drawn = 0;
    QObject::connect(player.renderHost(), &MpvRenderHost::frameReady, [&] { ++drawn; });
    double totalMs = 0;
    int seeks = 0;
    for (auto _ : state) {
        for (int place = 0; place < kPlaces; ++place) {
            bool landed = false;
            player.seek(placeSeconds(place) + 0.4, 0, 0, [&](bool) { landed = true; });
            waitUntil([&] { return landed; });
            runFor(100);
            const double shown = player.currentTimeSeconds();
            QElapsedTimer clock;
            clock.start();
            landed = false;
            const int before = drawn;
            player.seek(shown, 0, 0, [&](bool) { landed = true; });
            waitUntil([&] { return landed && drawn > before; });
            totalMs += clock.nsecsElapsed() / 1e6;
            ++seeks;
        }
    }
    state.counters["seek_ms"] = seeks ? totalMs / seeks : 0;
}

void changes(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("change");
    for (int i = 0; i < int(std::size(kChanges)); ++i)
        bench->Arg(i);
    bench->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

} // namespace

// Arguments: 0 is x1 to x0.5, 1 x2 to x1, 2 x1 to x2, 3 x0.5 to x1, 4 x1 to x4.
BENCHMARK(BM_SpeedChange_Player)->Apply(changes);
BENCHMARK(BM_SpeedChange_SpeedAlone)->Apply(changes);
BENCHMARK(BM_SeekToTheFrameShown_Player)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // the application object took the user's locale
    benchmark::Initialize(&argc, argv);
    QTemporaryDir videos;
    const QString picture = videos.filePath("match-1080p-coded.mp4");
    g_video = videos.filePath("match-1080p-coded-sound.mp4");
    if (!makeFrameCounterVideo(picture, kVideoSeconds, kFps) ||
        !runFfmpeg(
            {QStringLiteral("-i"), picture, QStringLiteral("-f"), QStringLiteral("lavfi"),
             QStringLiteral("-i"),
             QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(kVideoSeconds),
             QStringLiteral("-c:v"), QStringLiteral("copy"), QStringLiteral("-c:a"),
             QStringLiteral("aac"), QStringLiteral("-shortest"), g_video})) {
        std::fprintf(stderr, "could not make the 1080p video with the ffmpeg program\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
