// What the user waits for when starting the application: from launching the real `quillmere`
// program over a home of 500 analyses (of 200 marks each, a season of matches) and 100
// productions until its window shows the home screen, against an empty Qt Widgets main window of
// 1280 x 800 (bench/reference) started the same way on the same display, in turns within one
// run. The first rounds read every analysis; later ones find what an earlier start kept of the
// files, as a user's start does. A third program, a window of the same size with a menu bar, a
// title and six buttons, shows what text alone costs over the empty window (`text_floor_ratio`):
// the application's ratio cannot go below it.
//
// Both are watched from outside, as the user sees them, through a connection of their own to the
// X server: the root window is painted a colour neither program uses, the program's window is
// found by its process id once mapped, and rows of it are read back every few milliseconds. The
// window counts as painted once (almost) none of its pixels show the root's colour any more and
// it is not all black, and as settled at the last change of those rows before they stay the same
// for 1.5 s. Nothing in either program is changed or asked for: a paint report from inside would
// time the program's paint call, not what reaches the screen, and would need code in the
// reference that an empty window does not have.
//
// Run it on a virtual X display, with or without a window manager:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/StartBench
// QM_BENCH_BASELINE=PROGRAM times another build of the application in the same rounds (and
// QM_BENCH_PROGRAM=PROGRAM takes the place of this build's; QM_BENCH_BASELINE_HOME=FOLDER gives
// the baseline a home of its own, a copy of the other, for a build that keeps other files there);
// QM_BENCH_WM=openbox starts openbox on that display first; QM_BENCH_HOME=FOLDER fills that folder
// and keeps it (for a profiler's run of the application over the same home); QM_BENCH_FRAMES=FOLDER
// saves each program's window as first painted and as settled there, to compare the two.

#include "BenchMachine.h"
#include "ShellBenchHome.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "storage/PersistenceManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#ifndef QM_QUILLMERE_PROGRAM
#define QM_QUILLMERE_PROGRAM ""
#endif
#ifndef QM_EMPTY_WINDOW_PROGRAM
#define QM_EMPTY_WINDOW_PROGRAM ""
#endif
#ifndef QM_TEXT_WINDOW_PROGRAM
#define QM_TEXT_WINDOW_PROGRAM ""
#endif

namespace {

constexpr uint32_t kRootColour = 0xFF00FF; // magenta: no pixel of either window
constexpr int kSampleRows = 24;
constexpr int kSettleMs = 1500;
constexpr int kTimeoutMs = 30000;

QString g_home;

// A connection of the benchmark's own to the X server, apart from the programs it watches.
class XProbe {
public:
    XProbe()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_pidAtom = atom("_NET_WM_PID");
        m_protocolsAtom = atom("WM_PROTOCOLS");
        m_deleteAtom = atom("WM_DELETE_WINDOW");
        m_ok = true;
    }
    ~XProbe()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }
    bool ok() const { return m_ok; }

    void paintRoot(uint32_t colour)
    {
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_BACK_PIXEL, &colour);
        xcb_clear_area(m_connection, 0, m_root, 0, 0, 0, 0);
        waitForServer();
    }

    struct Found {
        xcb_window_t window = 0;
        int x = 0, y = 0, width = 0, height = 0;
    };

    // The viewable window of process `pid` with the largest area, down two levels (a window
    // manager puts a frame between the root and the program's window).
    std::optional<Found> findWindow(qint64 pid)
    {
        std::optional<Found> best;
        searchChildren(m_root, pid, 0, best);
        return best;
    }

    // `rows` rows evenly spread over the window's area, as the screen shows them.
    std::vector<uint32_t> sampleRows(const Found& found, int rows)
    {
        std::vector<xcb_get_image_cookie_t> cookies;
        for (int r = 0; r < rows; ++r) {
            const int y = found.y + (found.height - 1) * r / std::max(rows - 1, 1);
            cookies.push_back(xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root,
                                            int16_t(found.x), int16_t(y), uint16_t(found.width),
                                            1, 0xFFFFFFFF));
        }
        std::vector<uint32_t> pixels;
        pixels.reserve(size_t(rows) * size_t(found.width));
        for (const auto& cookie : cookies) {
            xcb_get_image_reply_t* reply = xcb_get_image_reply(m_connection, cookie, nullptr);
            if (!reply)
                continue;
            const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(reply));
            const int count = xcb_get_image_data_length(reply) / 4;
            for (int i = 0; i < count; ++i)
                pixels.push_back(data[i] & 0xFFFFFF);
            std::free(reply);
        }
        return pixels;
    }

    // The whole window as the screen shows it.
    QImage grab(const Found& found)
    {
        QImage image(found.width, found.height, QImage::Format_RGB32);
        for (int y = 0; y < found.height; ++y) {
            xcb_get_image_reply_t* reply = xcb_get_image_reply(
                m_connection,
                xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, int16_t(found.x),
                              int16_t(found.y + y), uint16_t(found.width), 1, 0xFFFFFFFF),
                nullptr);
            if (!reply)
                continue;
            const int bytes = std::min(xcb_get_image_data_length(reply), found.width * 4);
            std::memcpy(image.scanLine(y), xcb_get_image_data(reply), size_t(bytes));
            std::free(reply);
        }
        return image;
    }

    // Asks the window to close, as the window manager's close button does.
    void askToClose(xcb_window_t window)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = m_protocolsAtom;
        event.data.data32[0] = m_deleteAtom;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(m_connection);
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    void waitForServer()
    {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection),
                                            nullptr));
    }

    void searchChildren(xcb_window_t parent, qint64 pid, int depth, std::optional<Found>& best)
    {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, parent), nullptr);
        if (!tree)
            return;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        for (int i = 0; i < count; ++i) {
            const xcb_window_t child = children[i];
            if (windowPid(child) == pid)
                consider(child, best);
            else if (depth < 1)
                searchChildren(child, pid, depth + 1, best);
        }
        std::free(tree);
    }

    qint64 windowPid(xcb_window_t window)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1),
            nullptr);
        qint64 pid = -1;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return pid;
    }

    void consider(xcb_window_t window, std::optional<Found>& best)
    {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!viewable)
            return;
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
        if (geometry && place && geometry->width > 1 && geometry->height > 1 &&
            (!best || geometry->width * geometry->height > best->width * best->height)) {
            const xcb_setup_t* setup = xcb_get_setup(m_connection);
            const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
            Found found{window, place->dst_x, place->dst_y, geometry->width, geometry->height};
            // Only what lies on the screen can be read back.
            const int right = std::min(found.x + found.width, int(screen->width_in_pixels));
            const int bottom = std::min(found.y + found.height, int(screen->height_in_pixels));
            found.x = std::max(found.x, 0);
            found.y = std::max(found.y, 0);
            found.width = right - found.x;
            found.height = bottom - found.y;
            if (found.width > 1 && found.height > 1)
                best = found;
        }
        std::free(geometry);
        std::free(place);
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
    xcb_atom_t m_protocolsAtom = XCB_ATOM_NONE;
    xcb_atom_t m_deleteAtom = XCB_ATOM_NONE;
    bool m_ok = false;
};

struct StartTimes {
    double paintedMs = -1;
    double settledMs = -1;
};

bool isPainted(const std::vector<uint32_t>& pixels)
{
    if (pixels.empty())
        return false;
    size_t root = 0;
    size_t black = 0;
    for (uint32_t pixel : pixels) {
        root += pixel == kRootColour;
        black += pixel == 0;
    }
    return root * 100 < pixels.size() && black < pixels.size();
}

// Launches `program` and watches its window until it has painted and then settled.
StartTimes timeStart(XProbe& probe, const QString& program, const QProcessEnvironment& environment,
                     const QString& framesPrefix = {})
{
    probe.paintRoot(kRootColour);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    if (!process.waitForStarted(10000))
        return {};
    const qint64 pid = process.processId();
    StartTimes times;
    std::optional<XProbe::Found> window;
    std::vector<uint32_t> last;
    double changedMs = -1;
    while (clock.elapsed() < kTimeoutMs && process.state() == QProcess::Running) {
        const double nowMs = double(clock.nsecsElapsed()) / 1e6;
        // The window is looked for again until painted: a window manager may still move it.
        if (times.paintedMs < 0)
            window = probe.findWindow(pid);
        if (window) {
            std::vector<uint32_t> pixels = probe.sampleRows(*window, kSampleRows);
            if (times.paintedMs < 0 && isPainted(pixels)) {
                times.paintedMs = nowMs;
                if (!framesPrefix.isEmpty())
                    probe.grab(*window).save(framesPrefix + QStringLiteral("-painted.png"));
            }
            if (times.paintedMs >= 0) {
                if (pixels != last) {
                    changedMs = nowMs;
                    last = std::move(pixels);
                } else if (nowMs - changedMs > kSettleMs) {
                    times.settledMs = changedMs;
                    if (!framesPrefix.isEmpty())
                        probe.grab(*window).save(framesPrefix + QStringLiteral("-settled.png"));
                    break;
                }
            }
        }
        QThread::usleep(2000);
    }
    if (window)
        probe.askToClose(window->window);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    return times;
}

QProcessEnvironment programEnvironment(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + "/.config");
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + "/.local/share");
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + "/.cache");
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + "/.runtime");
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    return environment;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The application and the empty window in turns, the order changing every round.
void BM_Start_500Analyses_100Productions(benchmark::State& state)
{
    XProbe probe;
    if (!probe.ok()) {
        state.SkipWithError("no X display: run it under xvfb-run");
        return;
    }
    // The application, the empty window, the text window and, with QM_BENCH_BASELINE=PROGRAM,
    // another build of the application to compare with.
    QList<QPair<QString, QString>> programs = {
        {QStringLiteral("quillmere"),
         qEnvironmentVariable("QM_BENCH_PROGRAM", QStringLiteral(QM_QUILLMERE_PROGRAM))},
        {QStringLiteral("empty_window"), QStringLiteral(QM_EMPTY_WINDOW_PROGRAM)},
        {QStringLiteral("text_window"), QStringLiteral(QM_TEXT_WINDOW_PROGRAM)}};
    if (qEnvironmentVariableIsSet("QM_BENCH_BASELINE"))
        programs.append({QStringLiteral("baseline"), qEnvironmentVariable("QM_BENCH_BASELINE")});
    QList<QProcessEnvironment> environments(programs.size(), programEnvironment(g_home));
    if (programs.size() > 3 && qEnvironmentVariableIsSet("QM_BENCH_BASELINE_HOME"))
        environments[3] = programEnvironment(qEnvironmentVariable("QM_BENCH_BASELINE_HOME"));
    // One start of each before timing: the disk cache holds the programs and the home.
    const QString frames = qEnvironmentVariable("QM_BENCH_FRAMES");
    if (!frames.isEmpty())
        QDir().mkpath(frames);
    for (qsizetype i = 0; i < programs.size(); ++i)
        timeStart(probe, programs[i].second, environments[i],
                  frames.isEmpty() ? QString() : frames + QLatin1Char('/') + programs[i].first);
    QList<std::vector<double>> painted(programs.size());
    QList<std::vector<double>> settled(programs.size());
    std::vector<double> ratios;
    const double loadBefore = loadAverage();
    int round = 0;
    for (auto _ : state) {
        QList<StartTimes> times(programs.size());
        // Each round starts them in another order.
        for (qsizetype i = 0; i < programs.size(); ++i) {
            const qsizetype which = (i + round) % programs.size();
            times[which] = timeStart(probe, programs[which].second, environments[which]);
            if (times[which].paintedMs < 0) {
                state.SkipWithError("a window was never painted");
                return;
            }
        }
        ++round;
        QString line;
        for (qsizetype i = 0; i < programs.size(); ++i) {
            painted[i].push_back(times[i].paintedMs);
            settled[i].push_back(times[i].settledMs);
            line += QStringLiteral("%1 painted %2 ms (settled %3), ")
                        .arg(programs[i].first)
                        .arg(times[i].paintedMs, 0, 'f', 0)
                        .arg(times[i].settledMs, 0, 'f', 0);
        }
        ratios.push_back(times[0].paintedMs / times[1].paintedMs);
        state.SetIterationTime(times[0].paintedMs / 1e3);
        std::fprintf(stderr, "  round %d: %sratio %.2f, load %.1f\n", round, qPrintable(line),
                     ratios.back(), loadAverage());
    }
    for (qsizetype i = 0; i < programs.size(); ++i) {
        const std::string name = programs[i].first.toStdString();
        state.counters[name + "_painted_ms"] = median(painted[i]);
        state.counters[name + "_settled_ms"] = median(settled[i]);
    }
    state.counters["ratio_median"] = median(ratios);
    state.counters["ratio_of_medians"] = median(painted[0]) / median(painted[1]);
    state.counters["text_floor_ratio"] = median(painted[2]) / median(painted[1]);
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = loadAverage();
}

} // namespace

BENCHMARK(BM_Start_500Analyses_100Productions)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // QM_BENCH_HOME names a folder to fill and keep, for profiling a start over it.
    QTemporaryDir home;
    g_home = qEnvironmentVariable("QM_BENCH_HOME", home.path());
    if (!QFile::exists(g_home + "/.config/Quillmere/Quillmere.ini")) {
        // The home as the application finds it: its settings and its data folders.
        UserDefaults defaults(g_home + "/.config/Quillmere/Quillmere.ini");
        defaults.setBool(QStringLiteral("quillmere.profile.initialSetupCompleted"), true);
        defaults.setString(kLanguagePreferenceKey, QStringLiteral("english"));
        NotificationCenter notifications;
        PersistenceManager store(g_home + "/Videos/Quillmere", g_home + "/.local/share/Quillmere",
                                 defaults, notifications);
        shellbench::fillFolder(store, 500, 200, 100);
        defaults.sync();
    }
    QDir().mkpath(g_home + "/.runtime");
    QFile::setPermissions(g_home + "/.runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    std::unique_ptr<QProcess> windowManager;
    if (qEnvironmentVariable("QM_BENCH_WM") == QStringLiteral("openbox")) {
        windowManager = std::make_unique<QProcess>();
        windowManager->setStandardOutputFile(QProcess::nullDevice());
        windowManager->setStandardErrorFile(QProcess::nullDevice());
        windowManager->start(QStringLiteral("openbox"), {});
        QThread::msleep(1000);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (windowManager) {
        windowManager->terminate();
        windowManager->waitForFinished(3000);
    }
    return 0;
}
