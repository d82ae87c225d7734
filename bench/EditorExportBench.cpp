// The editor's export against the ffmpeg program, both in one run.

#include "BenchFfmpeg.h"
#include "BenchFrameCounterVideo.h"
#include "WidgetBenchMain.h"

#include "editor/EditorScreen.h"
#include "export/ExportOptions.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Twenty 10 s clips from four 1080p 25 fps sources with sound: the editor's export against the
// ffmpeg program cutting and joining the same ranges (concat filter) with the same x264 preset,
// quality and threads, both in one run; the main thread's longest stall during the export.
void BM_ExportAgainstFfmpeg(benchmark::State& state)
{
    QTemporaryDir folder;
    QList<Media> sources;
    for (int s = 0; s < 4; ++s) {
        const QString path = folder.filePath(QStringLiteral("source-%1.mp4").arg(s));
        if (!runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                        QStringLiteral("testsrc2=size=1920x1080:rate=25:duration=52"),
                        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                        QStringLiteral("sine=frequency=%1:duration=52").arg(300 + 100 * s),
                        QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                        QStringLiteral("ultrafast"), QStringLiteral("-c:a"), QStringLiteral("aac"),
                        QStringLiteral("-shortest"), path})) {
            state.SkipWithError("the sources could not be made");
            return;
        }
        Media media;
        media.id = QUuid::createUuid();
        media.videoFilename = QFileInfo(path).fileName();
        media.videoPath = QUrl::fromLocalFile(path);
        media.fps = 25;
        media.durationMs = 52000;
        sources.append(media);
    }
    EditorViewInputs inputs;
    inputs.project.id = QUuid::createUuid();
    EditorTrack track;
    track.id = QUuid::createUuid();
    QStringList filterInputs;
    QString filter;
    for (int c = 0; c < 20; ++c) {
        EditorClip clip;
        clip.id = QUuid::createUuid();
        clip.mediaId = sources[c % 4].id;
        clip.tInMs = (c / 4) * 10000;
        clip.tOutMs = clip.tInMs + 10000;
        clip.positionMs = c * 10000;
        track.clips.append(clip);
        const double from = clip.tInMs / 1000.0;
        const double to = clip.tOutMs / 1000.0;
        filter += QStringLiteral("[%1:v]trim=%2:%3,setpts=PTS-STARTPTS[v%4];"
                                 "[%1:a]atrim=%2:%3,asetpts=PTS-STARTPTS[a%4];")
                      .arg(c % 4)
                      .arg(from)
                      .arg(to)
                      .arg(c);
    }
    for (int c = 0; c < 20; ++c)
        filter += QStringLiteral("[v%1][a%1]").arg(c);
    filter += QStringLiteral("concat=n=20:v=1:a=1[v][a]");
    inputs.project.videoTracks = {track};
    inputs.mediaItems = sources;
    for (auto _ : state) {
        EditorView editor(inputs, nullptr);
        const QString ours = folder.filePath(QStringLiteral("ours.mp4"));
        QElapsedTimer clock;
        clock.start();
        editor.startExport(ours);
        // The main thread's longest wait between two turns of its event loop meanwhile.
        qint64 worstStallNs = 0;
        QElapsedTimer turn;
        turn.start();
        while (editor.exportRunning()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            worstStallNs = std::max(worstStallNs, turn.nsecsElapsed());
            turn.restart();
            QThread::msleep(1);
            turn.restart();
        }
        const double oursSeconds = clock.nsecsElapsed() / 1e9;
        QStringList arguments;
        for (int s = 0; s < 4; ++s)
            arguments << QStringLiteral("-i") << sources[s].videoPath->toLocalFile();
        arguments << QStringLiteral("-filter_complex") << filter << QStringLiteral("-map")
                  << QStringLiteral("[v]") << QStringLiteral("-map") << QStringLiteral("[a]")
                  << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-preset")
                  << QString::fromLatin1(kExportX264Preset) << QStringLiteral("-crf")
                  << QString::number(kExportHighestQualityCrf) << QStringLiteral("-threads")
                  << QStringLiteral("0") << QStringLiteral("-c:a") << QStringLiteral("aac")
                  << QStringLiteral("-movflags") << QStringLiteral("+faststart")
                  << folder.filePath(QStringLiteral("ffmpeg.mp4"));
        clock.restart();
        const bool ffmpegDone = runFfmpeg(arguments);
        const double ffmpegSeconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(oursSeconds);
        state.counters["ours_s"] = oursSeconds;
        state.counters["ffmpeg_s"] = ffmpegSeconds;
        state.counters["ours_to_ffmpeg"] = oursSeconds / ffmpegSeconds;
        state.counters["main_thread_worst_stall_ms"] = worstStallNs / 1e6;
        if (!QFileInfo::exists(ours) || !ffmpegDone)
            state.SkipWithError("an export did not finish");
    }
}
BENCHMARK(BM_ExportAgainstFfmpeg)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
