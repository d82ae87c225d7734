// What opening analyses and going home again keeps in memory, in the real application over a
// temporary home (the whole application object, as in MarkingWorkspaceBench), with an analysis
// of 5,000 marks of a 1080p video made with the ffmpeg program at start: resident memory, what
// the allocator hands out and the widgets left, round after round. QM_BENCH_ROUNDS=2 makes a
// short run. Frames are only shown on a display with OpenGL: run it under a virtual X display
// (QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24").

#include "MarkingWorkspaceBenchMain.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>

namespace {

using namespace markingbench;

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

} // namespace

BENCHMARK(BM_OpenAndGoHomeMemory)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return runMarkingWorkspaceBenchmarks(argc, argv);
}
