// Speed of the export engine against the ffmpeg program doing the same work, both with x264's
// veryfast preset at quality 18, default threads and 48 kHz stereo AAC at 192 kbit/s, on one
// generated 1080p 25 fps source with sound. Where both sides are compared they run in turns
// (engine, program, engine, program...), a pair at a time, and each pair is printed with its
// ratio, the processor seconds of each side and the load average, so that a burst of other work
// on a shared machine shows as one odd pair rather than deciding the figure:
// - ten 10 s clips with a three-line text box, at 1920 x 1080 and at 1280 x 720 (the program
//   cuts the same ranges and draws the lines with drawtext), and the engine alone with one and
//   with three lanes;
// - a plain 10 s clip from a key frame at the source's size, copied by packets and encoded;
// - a ramped slow-motion clip with a hold (the engine alone: seconds per output minute);
// - a ten-piece montage of 5 s clips with the text box at 1080p (the montage mode against one
//   program command that cuts, scales, draws and joins; join_seconds: what is left of the join
//   once the last piece is written, the join following the pieces meanwhile);
// - a ten-piece montage of 5 s clips at 1080p without texts, three of them slowed with a hold
//   (the montage mode against the program cutting, scaling, slowing and holding each piece with
//   a command of its own, then joining them by packets);
// - a ten-piece montage join (the engine's join against the program's concat filter);
// - the longest time the main thread is held while the export sheet runs three clips (goal
//   16 ms): a 1 ms timer on the main thread measures the gaps between its turns.
// The inputs are made with the ffmpeg program in a temporary folder when the program starts.

#include "export/ClipsExportRun.h"
#include "export/ClipsExportSheet.h"
#include "export/DetailedEditTimeMapping.h"
#include "export/ExportItemLanes.h"
#include "export/MontageConcatenation.h"
#include "export/MontageExportRun.h"
#include "export/ProductionItemExport.h"
#include "export/VideoExportJob.h"
#include "platform/ExternalProgram.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/StoreOnDisk.h"

#include "BenchFfmpeg.h"
#include "BenchMachine.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kSourceSeconds = 60;
constexpr int kClipCount = 10;
constexpr qint64 kClipMs = 10000;
constexpr int kMontagePieces = 10;
const char* const kPreset = "veryfast";

struct Inputs {
    QTemporaryDir folder;
    QString video;      // 1080p, 25 fps, with a tone
    QStringList pieces; // montage pieces: 3 s each at 1280 x 720, 30 fps
};

Inputs* inputs = nullptr;

qint64 clipStartMs(int index)
{
    return index * 5000;
}

const OverlayTexts kTexts{QStringLiteral("Ataque rápido"),
                          QStringLiteral("Contraataque, Bloqueo directo"),
                          QStringLiteral("Buena lectura del base")};

bool makeInputs()
{
    inputs = new Inputs;
    inputs->video = inputs->folder.filePath("match-1080p.mp4");
    if (!runFfmpeg({"-f",
                    "lavfi",
                    "-i",
                    QString("testsrc2=size=1920x1080:rate=25:duration=%1").arg(kSourceSeconds),
                    "-f",
                    "lavfi",
                    "-i",
                    QString("sine=frequency=440:sample_rate=48000:duration=%1").arg(kSourceSeconds),
                    "-c:v",
                    "libx264",
                    "-preset",
                    "veryfast",
                    "-g",
                    "50",
                    "-pix_fmt",
                    "yuv420p",
                    "-c:a",
                    "aac",
                    "-ac",
                    "2",
                    inputs->video}))
        return false;
    for (int index = 0; index < kMontagePieces; ++index) {
        const QString piece = inputs->folder.filePath(QString("piece-%1.mp4").arg(index));
        ExportTimeline timeline;
        timeline.sourcePath = inputs->video;
        timeline.includeAudio = true;
        timeline.appendPlay(index * 3000, index * 3000 + 3000, 1.0, timelineTicksFromMs(3000));
        ExportVideoFormat format;
        format.renderSize = QSize(1280, 720);
        format.framesPerSecond = 30;
        format.preset = QString::fromLatin1(kPreset);
        if (!VideoExportJob({timeline, piece, format}).run())
            return false;
        inputs->pieces << piece;
    }
    return true;
}

ExportResolution resolutionOf(const benchmark::State& state)
{
    return state.range(0) == 1080 ? ExportResolution::fullHD : ExportResolution::hd;
}

void perOutputMinute(benchmark::State& state, double outputSeconds)
{
    // Printed with an SI prefix: seconds of work per minute of output.
    state.counters["seconds_per_output_minute"] =
        benchmark::Counter(outputSeconds / 60, benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}

// Clip items of a medium: item i is a mark of lengthMs from clipStartMs(i) on.
void addClips(const QUuid& mediaId, QList<Mark>& marks, QList<ProductionItem>& items, int count,
              qint64 lengthMs)
{
    for (int index = 0; index < count; ++index) {
        Mark mark;
        mark.id = QUuid::createUuid();
        mark.mediaId = mediaId;
        mark.tInMs = clipStartMs(index);
        mark.tOutMs = clipStartMs(index) + lengthMs;
        marks << mark;
        ProductionItem item;
        item.id = QUuid::createUuid();
        item.markId = mark.id;
        item.position = index;
        items << item;
    }
}

// Clip items of the source, as addClips makes them.
void addTextClips(ClipExportSources& sources, QList<ProductionItem>& items, int count,
                  qint64 lengthMs)
{
    const QUuid mediaId = QUuid::createUuid();
    sources.productionVideoPaths.insert(mediaId, inputs->video);
    addClips(mediaId, sources.marks, items, count, lengthMs);
}

// One side of a comparison: true when it wrote its output.
using BenchSide = std::function<bool()>;

struct SideFigures {
    double seconds = 0;
    double processorSeconds = 0;
};

bool timedSide(const BenchSide& side, SideFigures& figures)
{
    const double processorBefore = processorSeconds();
    QElapsedTimer clock;
    clock.start();
    const bool written = side();
    figures.seconds = clock.nsecsElapsed() / 1e9;
    figures.processorSeconds = processorSeconds() - processorBefore;
    return written;
}

// The engine and the program in turns, state.range(0) pairs: each pair printed with the load
// average before it; the time reported is the engine's median, ratio_worst the pair that did
// worst against the goal.
void runPairs(benchmark::State& state, const char* name, const std::function<BenchSide(int)>& engine,
              const BenchSide& program)
{
    const int pairs = int(state.range(0));
    std::vector<double> ratios;
    std::vector<double> engineSeconds;
    for (auto _ : state) {
        for (int pair = 0; pair < pairs; ++pair) {
            const double load = loadAverage();
            SideFigures ours;
            SideFigures theirs;
            if (!timedSide(engine(pair), ours))
                state.SkipWithError("the engine failed");
            if (!timedSide(program, theirs))
                state.SkipWithError("ffmpeg failed");
            const double ratio = ours.seconds / theirs.seconds;
            std::fprintf(stderr,
                         "%s pair %d: engine %.2f s (%.1f processor s), program %.2f s "
                         "(%.1f processor s), ratio %.2f, load %.1f\n",
                         name, pair + 1, ours.seconds, ours.processorSeconds, theirs.seconds,
                         theirs.processorSeconds, ratio, load);
            state.counters["ratio_" + std::to_string(pair + 1)] = ratio;
            ratios.push_back(ratio);
            engineSeconds.push_back(ours.seconds);
        }
        std::sort(engineSeconds.begin(), engineSeconds.end());
        state.SetIterationTime(engineSeconds[engineSeconds.size() / 2]);
    }
    state.counters["ratio_worst"] = *std::max_element(ratios.begin(), ratios.end());
}

// The clips mode as the sheet runs it (its lanes side by side), on the bench's thread: the
// sheet's worker runs at a lower priority, which on an idle machine costs nothing but on a
// machine loaded by other work would measure that work instead.
ClipsExportRunInput tenTextClips(ExportResolution resolution, int lanes)
{
    ClipsExportRunInput run;
    run.context.options.resolution = resolution;
    run.context.options.mute = false;
    run.context.overlayTexts = [](const ProductionItem&, const std::optional<Mark>&) {
        return std::optional<OverlayTexts>(kTexts);
    };
    addTextClips(run.sources, run.items, kClipCount, kClipMs);
    run.lanes = lanes;
    return run;
}

bool runTenTextClips(ClipsExportRunInput& run, const QString& folder)
{
    run.destinationFolder = inputs->folder.filePath(folder);
    QDir().mkpath(run.destinationFolder);
    return runClipsExport(run).outcome == ExportRunOutcome::completed;
}

// The engine alone at a number of lanes (state.range(1); 0: as the machine gives them).
void BM_TenTextClips_Engine(benchmark::State& state)
{
    ClipsExportRunInput run = tenTextClips(resolutionOf(state), int(state.range(1)));
    int round = 0;
    for (auto _ : state) {
        if (!runTenTextClips(run, QString("engine-lanes-%1").arg(round++)))
            state.SkipWithError("the engine failed");
    }
    state.counters["lanes"] = run.lanes > 0 ? run.lanes : exportItemLanes();
    perOutputMinute(state, kClipCount * kClipMs / 1000.0);
}

// The program's filter for the text box at a height: scale, the box, the three lines.
QString programTextFilter(int height)
{
    const int width = height * 16 / 9;
    const QStringList lines = {*kTexts.category, *kTexts.descriptors, *kTexts.note};
    QString filter = QString("scale=%1:%2,drawbox=x=%3:y=%3:w=%4:h=%5:color=black@0.7:t=fill")
                         .arg(width)
                         .arg(height)
                         .arg(width / 25)
                         .arg(width / 3)
                         .arg(height / 7);
    for (int line = 0; line < lines.size(); ++line) {
        filter += QString(",drawtext=fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf:"
                          "text='%1':fontcolor=white:fontsize=%2:x=%3:y=%4")
                      .arg(lines[line])
                      .arg(height / 40)
                      .arg(width / 25 + width / 80)
                      .arg(height / 25 + height / 120 + line * height / 32);
    }
    return filter;
}

bool runTenTextClipsProgram(int height)
{
    const QString filter = programTextFilter(height);
    for (int index = 0; index < kClipCount; ++index) {
        const QString output = inputs->folder.filePath(QString("program-%1.mp4").arg(index));
        if (!runFfmpeg({"-ss",       QString::number(clipStartMs(index) / 1000.0),
                        "-i",        inputs->video,
                        "-t",        QString::number(kClipMs / 1000.0),
                        "-vf",       filter,
                        "-c:v",      "libx264",
                        "-preset",   kPreset,
                        "-crf",      "18",
                        "-pix_fmt",  "yuv420p",
                        "-c:a",      "aac",
                        "-b:a",      "192k",
                        "-ar",       "48000",
                        "-ac",       "2",
                        "-movflags", "+faststart",
                        output}))
            return false;
    }
    return true;
}

// The ten clips at a height (state.range(1)) against the program, in turns.
void BM_TenTextClips_Pairs(benchmark::State& state)
{
    const int height = int(state.range(1));
    ClipsExportRunInput run =
        tenTextClips(height == 1080 ? ExportResolution::fullHD : ExportResolution::hd, 0);
    const QByteArray name = QByteArray("ten clips ") + QByteArray::number(height) + "p";
    runPairs(
        state, name.constData(),
        [&](int pair) {
            return [&run, pair, height] {
                return runTenTextClips(run, QString("engine-%1-%2").arg(height).arg(pair));
            };
        },
        [height] { return runTenTextClipsProgram(height); });
    perOutputMinute(state, kClipCount * kClipMs / 1000.0);
}

// A plain clip (no edit, no texts, its own size) of the H.264 source from a key frame, as the
// clips mode writes it: copied by packets; and the same clip encoded, as before the copy (the
// montage's pieces are still encoded).
void plainClip(benchmark::State& state, ExportMode mode, const char* name)
{
    ItemExportContext context;
    context.options.mode = mode;
    context.options.mute = false;
    const QString output = inputs->folder.filePath(QString::fromLatin1(name));
    for (auto _ : state) {
        if (!exportPreparedItem(context, ProductionItem{}, std::nullopt, inputs->video, 10000,
                                10000 + kClipMs, output, true, true))
            state.SkipWithError("the engine failed");
    }
    perOutputMinute(state, kClipMs / 1000.0);
}

void BM_PlainClip_PacketCopy(benchmark::State& state)
{
    plainClip(state, ExportMode::clips, "plain-copied.mp4");
}

void BM_PlainClip_Encoded(benchmark::State& state)
{
    plainClip(state, ExportMode::montage, "plain-encoded.mp4");
}

// The program's concat filter graph's output, encoded as the engine encodes.
QStringList programConcatArguments(const QString& graph, const QString& output)
{
    return {"-filter_complex", graph,        "-map", "[v]", "-map", "[a]", "-c:v", "libx264",
            "-preset",         kPreset,      "-crf", "18",  "-c:a", "aac", "-b:a", "192k",
            "-movflags",       "+faststart", output};
}

// A ten-piece montage of 5 s clips with the text box at 1920 x 1080, sound on: the montage mode
// (its pieces and the join) against one program command that cuts, scales, draws and joins.
constexpr int kMontageClips = 10;
constexpr qint64 kMontageClipMs = 5000;

// Runs the montage mode into a folder of its own; adds the time from the last piece written to
// the montage in place to joinSeconds.
bool runMontageOnce(MontageExportRunInput& run, const QString& folder, double& joinSeconds)
{
    QElapsedTimer clock;
    MontageExportRunCallbacks callbacks;
    callbacks.joining = [&](bool joining) {
        if (joining)
            clock.start();
        else
            joinSeconds += clock.elapsed() / 1000.0;
    };
    run.destinationFolder = inputs->folder.filePath(folder);
    QDir().mkpath(*run.destinationFolder);
    return runMontageExport(run, callbacks).outcome == ExportRunOutcome::completed;
}

void runMontage(benchmark::State& state, MontageExportRunInput& run, const char* folder)
{
    int round = 0;
    double joinSeconds = 0;
    for (auto _ : state) {
        if (!runMontageOnce(run, QString("%1-%2").arg(QString::fromLatin1(folder)).arg(round++),
                            joinSeconds))
            state.SkipWithError("the montage failed");
    }
    state.counters["join_seconds"] = joinSeconds;
}

void BM_TenPieceMontage_Pairs(benchmark::State& state)
{
    MontageExportRunInput run;
    run.listName = QStringLiteral("Montaje");
    run.context.options.mode = ExportMode::montage;
    run.context.options.resolution = ExportResolution::fullHD;
    run.context.options.mute = false;
    run.context.overlayTexts = [](const ProductionItem&, const std::optional<Mark>&) {
        return std::optional<OverlayTexts>(kTexts);
    };
    run.includeOverlayText = true;
    run.temporaryRoot = inputs->folder.path();
    addTextClips(run.sources, run.items, kMontageClips, kMontageClipMs);

    const QString filter = programTextFilter(1080);
    QStringList arguments;
    QString graph;
    for (int index = 0; index < kMontageClips; ++index) {
        arguments << "-ss" << QString::number(clipStartMs(index) / 1000.0) << "-t"
                  << QString::number(kMontageClipMs / 1000.0) << "-i" << inputs->video;
        graph += QString("[%1:v]%2[v%1];").arg(index).arg(filter);
    }
    for (int index = 0; index < kMontageClips; ++index)
        graph += QString("[v%1][%1:a]").arg(index);
    graph += QString("concat=n=%1:v=1:a=1[v][a]").arg(kMontageClips);
    arguments << programConcatArguments(graph, inputs->folder.filePath("montage-program-1080.mp4"));

    double joinSeconds = 0;
    runPairs(
        state, "ten-piece montage",
        [&](int pair) {
            return [&run, &joinSeconds, pair] {
                return runMontageOnce(run, QString("montage-%1").arg(pair), joinSeconds);
            };
        },
        [&arguments] { return runFfmpeg(arguments); });
    state.counters["join_seconds"] = joinSeconds / double(state.range(0));
    perOutputMinute(state, kMontageClips * kMontageClipMs / 1000.0);
}

// A ten-piece montage of 5 s clips at 1920 x 1080 without texts, sound on, three of them with a
// detailed edit (the clip's third second at half speed, a 1 s hold after its first second): the
// montage mode against the program writing the same pieces.
constexpr qint64 kMixedSlowFromMs = 2000;
constexpr qint64 kMixedHoldAtMs = 1000;
constexpr qint64 kMixedHoldMs = 1000;

bool mixedPieceIsEdited(int index)
{
    return index % 3 == 2;
}

void BM_MixedMontage_Engine(benchmark::State& state)
{
    MontageExportRunInput run;
    run.listName = QStringLiteral("Montaje mixto");
    run.context.options.mode = ExportMode::montage;
    run.context.options.resolution = ExportResolution::fullHD;
    run.context.options.mute = false;
    run.temporaryRoot = inputs->folder.path();
    addTextClips(run.sources, run.items, kMontageClips, kMontageClipMs);
    for (int index = 0; index < kMontageClips; ++index) {
        if (!mixedPieceIsEdited(index))
            continue;
        DetailedEditConfig config;
        SlowMotionConfig slow;
        slow.slowStartMs = clipStartMs(index) + kMixedSlowFromMs;
        slow.slowEndMs = slow.slowStartMs + 1000;
        slow.factor = SlowMotionFactor::half;
        slow.rampMs = 0;
        config.slowMotion = slow;
        DetailedFreezeFrame freeze;
        freeze.id = QUuid::createUuid();
        freeze.outputTimeMs = kMixedHoldAtMs;
        freeze.durationMs = kMixedHoldMs;
        config.freezeFrames = {freeze};
        run.items[index].detailedEdit = config;
    }
    runMontage(state, run, "mixed");
}

// The program writes each piece with a command of its own (the edited ones from three parts of
// the source, so that no filter keeps pictures waiting for another) and joins them by packets.
void BM_MixedMontage_FfmpegProgram(benchmark::State& state)
{
    const QString scale = QStringLiteral("scale=1920:1080,fps=30:round=up,setpts=PTS-STARTPTS");
    const auto part = [](qint64 fromMs, qint64 toMs) {
        return QStringList{"-ss", QString::number(fromMs / 1000.0),
                           "-t",  QString::number((toMs - fromMs) / 1000.0),
                           "-i",  inputs->video};
    };
    QList<QStringList> commands;
    QString list;
    for (int index = 0; index < kMontageClips; ++index) {
        const qint64 startMs = clipStartMs(index);
        QStringList arguments;
        QString graph;
        if (!mixedPieceIsEdited(index)) {
            arguments = part(startMs, startMs + kMontageClipMs);
            graph = QString("[0:v]%1[v];[0:a]anull[a]").arg(scale);
        } else {
            // Up to the hold (its last frame held, the sound silent), on to the slowed second,
            // the second at half speed, the rest.
            const qint64 holdMs = startMs + kMixedHoldAtMs;
            const qint64 slowMs = startMs + kMixedSlowFromMs;
            arguments = part(startMs, holdMs) + part(holdMs, slowMs) + part(slowMs, slowMs + 1000) +
                        part(slowMs + 1000, startMs + kMontageClipMs);
            graph = QString("[0:v]%1,tpad=stop_mode=clone:stop_duration=%2[v0];"
                            "[0:a]apad=pad_dur=%2[a0];[1:v]%1[v1];[1:a]anull[a1];"
                            "[2:v]setpts=2*PTS,%1[v2];[2:a]atempo=0.5[a2];"
                            "[3:v]%1[v3];[3:a]anull[a3];"
                            "[v0][a0][v1][a1][v2][a2][v3][a3]concat=n=4:v=1:a=1[v][a]")
                        .arg(scale)
                        .arg(kMixedHoldMs / 1000.0);
        }
        const QString piece = inputs->folder.filePath(QString("mixed-program-%1.mp4").arg(index));
        commands << arguments + programConcatArguments(graph, piece);
        list += QString("file '%1'\n").arg(piece);
    }
    const QString listPath = inputs->folder.filePath("mixed-program.txt");
    QFile listFile(listPath);
    if (!listFile.open(QIODevice::WriteOnly) || listFile.write(list.toUtf8()) < 0)
        state.SkipWithError("no list");
    listFile.close();
    commands << QStringList{"-f",
                            "concat",
                            "-safe",
                            "0",
                            "-i",
                            listPath,
                            "-c",
                            "copy",
                            "-movflags",
                            "+faststart",
                            inputs->folder.filePath("mixed-program.mp4")};
    for (auto _ : state) {
        for (const QStringList& command : commands) {
            if (!runFfmpeg(command))
                state.SkipWithError("ffmpeg failed");
        }
    }
}

void BM_SlowMotionWithHold_Engine(benchmark::State& state)
{
    DetailedEditConfig config;
    SlowMotionConfig slow;
    slow.slowStartMs = 3000;
    slow.slowEndMs = 7000;
    slow.factor = SlowMotionFactor::quarter;
    slow.rampMs = 800;
    config.slowMotion = slow;
    DetailedFreezeFrame freeze;
    freeze.id = QUuid::createUuid();
    freeze.outputTimeMs = 1500;
    freeze.durationMs = 3000;
    config.freezeFrames = {freeze};
    ProductionItem item;
    item.detailedEdit = config;
    ItemExportContext context;
    context.options.resolution = resolutionOf(state);
    context.options.mute = false;
    const QString output = inputs->folder.filePath("slow.mp4");
    for (auto _ : state) {
        if (!exportPreparedItem(context, item, std::nullopt, inputs->video, 0, kClipMs, output,
                                false, false))
            state.SkipWithError("the engine failed");
    }
    perOutputMinute(state, detailedEditOutputDurationMs(0, kClipMs, config) / 1000.0);
}

void BM_MontageJoin_Engine(benchmark::State& state)
{
    const QString output = inputs->folder.filePath("montage-engine.mp4");
    for (auto _ : state) {
        if (!concatenateMontageFiles(inputs->pieces, output, true, QSize(1280, 720)))
            state.SkipWithError("the join failed");
    }
    perOutputMinute(state, kMontagePieces * 3.0);
}

void BM_MontageJoin_FfmpegConcatFilter(benchmark::State& state)
{
    const QString output = inputs->folder.filePath("montage-program.mp4");
    QStringList arguments;
    QString graph;
    for (int index = 0; index < kMontagePieces; ++index) {
        arguments << "-i" << inputs->pieces[index];
        graph += QString("[%1:v][%1:a]").arg(index);
    }
    graph += QString("concat=n=%1:v=1:a=1[v][a]").arg(kMontagePieces);
    arguments << programConcatArguments(graph, output);
    for (auto _ : state) {
        if (!runFfmpeg(arguments))
            state.SkipWithError("ffmpeg failed");
    }
    perOutputMinute(state, kMontagePieces * 3.0);
}

void BM_SheetRun_MainThreadStall(benchmark::State& state)
{
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath("defaults.ini"));
    NotificationCenter notifications;
    StoreOnDisk disk(folder.filePath("data"), folder.filePath("internal"), defaults, notifications);
    AppStateServices services;
    services.storage = &disk.storage;
    services.userDefaults = &defaults;
    services.notifications = &notifications;
    AppState store(services);
    const QUuid mediaId = QUuid::createUuid();
    store.setProductionMediaResolvedPaths(
        {{mediaId.toString(QUuid::WithoutBraces).toUpper(), inputs->video}});
    ExportPreferences preferences;
    preferences.defaultDestinationPath = folder.path();
    preferences.defaultResolution = ExportResolution::hd;
    store.setExportPreferences(preferences);
    ClipsExportSheetInputs sheetInputs;
    sheetInputs.list.name = QStringLiteral("Bench");
    addClips(mediaId, sheetInputs.marks, sheetInputs.list.items, 3, kClipMs);
    qint64 longestMs = 0;
    qint64 longestWhileWritingMs = 0; // from the first item on: without the sheets' showing
    for (auto _ : state) {
        ClipsExportSheet sheet(store, disk.persistence, sheetInputs);
        // On the screen before the Export button is pressed, as the coach meets it: the first
        // painting of the process (fonts, the raster engine) is not the run's.
        sheet.present();
        QCoreApplication::processEvents();
        sheet.repaint();
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        qint64 last = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longestMs = std::max(longestMs, now - last);
            if (last >= clipsExportRunTimings().startPauseMs)
                longestWhileWritingMs = std::max(longestWhileWritingMs, now - last);
            last = now;
        });
        clock.start();
        tick.start();
        sheet.startExport();
        while (sheet.model().state().exportInProgress)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (sheet.model().state().exportOutcome != ExportRunOutcome::completed)
            state.SkipWithError("the run failed");
    }
    state.counters["longest_main_thread_stall_ms"] = double(longestMs);
    state.counters["longest_while_writing_ms"] = double(longestWhileWritingMs);
}

} // namespace

// The first argument of a comparison: the pairs run in turns.
BENCHMARK(BM_TenTextClips_Pairs)
    ->Args({3, 1080})
    ->Args({2, 720})
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);
// The lanes side by side (the second argument; the machine's own lanes run in the pairs).
BENCHMARK(BM_TenTextClips_Engine)
    ->Args({1080, 1})
    ->Args({1080, 3})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_PlainClip_PacketCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PlainClip_Encoded)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_SlowMotionWithHold_Engine)
    ->Arg(1080)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_SheetRun_MainThreadStall)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_TenPieceMontage_Pairs)
    ->Arg(5)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(BM_MixedMontage_Engine)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_MixedMontage_FfmpegProgram)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_MontageJoin_Engine)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_MontageJoin_FfmpegConcatFilter)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

int main(int argc, char** argv)
{
    QApplication application(argc, argv); // fonts for the text boxes, widgets for the sheet
    std::setlocale(LC_NUMERIC, "C");      // the application object took the user's locale
    benchmark::Initialize(&argc, argv);
    if (!makeInputs()) {
        std::fprintf(stderr, "could not make the inputs\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete inputs;
    return 0;
}
