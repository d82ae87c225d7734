// What one change of a setting costs the main thread, counting the event-loop turns after it: a
// window that saves its frame, or a preference that changes, keeps the window from drawing for
// that long. A real file in a temporary folder, holding what a coach's settings hold (window
// frames, names, catalog lists). In the same run:
//  - a plain QSettings on the main thread (how the settings were kept before): its own sync
//    writes the file at the next turn, through a save file with fsync;
//  - UserDefaults, whose writer thread writes the file: with the writer idle, and while the
//    previous change is still being written.

#include "WidgetBenchMain.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

namespace {

const QString kChangedKey = QStringLiteral("quillmere.marking.window.frame");

// About what a settings file holds after a season of use.
void fill(const std::function<void(const QString&, const QVariant&)>& set)
{
    for (int i = 0; i < 30; ++i)
        set(QStringLiteral("quillmere.frame.v1.window%1").arg(i),
            QByteArray(66, char('a' + i % 26)));
    for (int i = 0; i < 20; ++i)
        set(QStringLiteral("quillmere.name%1").arg(i),
            QStringLiteral("Ataque posicional %1").arg(i));
    QStringList seasons;
    for (int i = 0; i < 20; ++i)
        seasons.append(QStringLiteral("20%1-%2").arg(10 + i).arg(11 + i));
    for (int i = 0; i < 10; ++i)
        set(QStringLiteral("quillmere.playLibrary.catalog.list%1").arg(i), seasons);
}

QByteArray frameBytes(int i)
{
    return QByteArray::number(i).rightJustified(66, '0');
}

// Records an iteration's time, and the longest, which is what a user sees as a stall.
struct Stopwatch {
    benchmark::State& bench;
    double longestSeconds = 0;

    void record(const QElapsedTimer& clock)
    {
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        longestSeconds = std::max(longestSeconds, seconds);
        bench.SetIterationTime(seconds);
    }
    ~Stopwatch() { bench.counters["longestMs"] = longestSeconds * 1000; }
};

void turnEventLoop()
{
    for (int i = 0; i < 2; ++i)
        QCoreApplication::processEvents();
}

void BM_SetValueQSettingsOnMainThread(benchmark::State& bench)
{
    QTemporaryDir folder;
    QSettings settings(folder.filePath("defaults.ini"), QSettings::IniFormat);
    fill([&](const QString& key, const QVariant& value) { settings.setValue(key, value); });
    settings.sync();
    Stopwatch stopwatch{bench};
    int i = 0;
    for (auto _ : bench) {
        QElapsedTimer clock;
        clock.start();
        settings.setValue(kChangedKey, frameBytes(++i));
        turnEventLoop();
        stopwatch.record(clock);
    }
}
BENCHMARK(BM_SetValueQSettingsOnMainThread)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

// Argument: 0 waits (untimed) for each write before the next change, 1 changes while the previous
// change is being written.
void BM_SetValueUserDefaults(benchmark::State& bench)
{
    const bool whileWriting = bench.range(0) != 0;
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath("defaults.ini"));
    fill([&](const QString& key, const QVariant& value) { defaults.setValue(key, value); });
    defaults.sync();
    Stopwatch stopwatch{bench};
    int i = 0;
    for (auto _ : bench) {
        QElapsedTimer clock;
        clock.start();
        defaults.setData(kChangedKey, frameBytes(++i));
        turnEventLoop();
        stopwatch.record(clock);
        if (!whileWriting)
            defaults.sync();
    }
    defaults.sync();
}
BENCHMARK(BM_SetValueUserDefaults)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

} // namespace

// The window's own event loop: a QApplication, as the application runs.
int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
