// What the coach waits for around the clips linked to a play, with the real store over a
// temporary data root: 200 production files of about 1 MB each (an embedded analysis of marks),
// one analysis file, and a 1080p video (25 fps) made with the ffmpeg program at start.
//
// - BM_ResolveFirst: resolving a play of 20 links (10 marks, 10 production items spread over the
//   files) with nothing decoded yet.
// - BM_ResolveRepeated: the same once the files are decoded (goal <= 20 ms).
// - BM_LinkedExportContexts: the export contexts of a 20-clip linked export, sources gathered
//   once, from a cold cache; the counter files_read must equal the files on disk (each once).
// - BM_ClickedClipInPoint: a clicked clip of the loaded video until the player stands on its
//   in-point (goal <= 150 ms); no display needed (the player decodes without drawing).

#include "diagram/linked/PlayLinkedClipFileCache.h"
#include "diagram/linked/PlayLinkedClipPlaybackSession.h"
#include "diagram/linked/PlayLinkedClipResolver.h"
#include "model/JsonCoding.h"
#include "platform/ExternalProgram.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/MediaAppStatePlayer.h"
#include "state/StoreOnDisk.h"
#include "storage/StorageFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr int kProductionFiles = 200;
constexpr int kMarksPerFile = 4200; // about 1 MB of JSON
constexpr int kLinks = 20;

struct Fixture {
    QTemporaryDir root;
    NotificationCenter notifications;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<StoreOnDisk> disk;
    std::unique_ptr<AppState> store;
    Play play;
    QString video;
    qint64 bytesOnDisk = 0;
};

Fixture* g_fixture = nullptr;

bool makeVideo(const QString& path)
{
    ExternalProgram ffmpeg(QStringLiteral("ffmpeg"));
    const ExternalProgramResult result = ffmpeg.run(
        {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
         QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
         QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc2=size=1920x1080:rate=25:duration=120"), QStringLiteral("-c:v"),
         QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
         QStringLiteral("-g"), QStringLiteral("50"), QStringLiteral("-pix_fmt"),
         QStringLiteral("yuv420p"), path},
        600000);
    return result.succeeded();
}

Mark makeMark(const QUuid& mediaId, qint64 inMs)
{
    Mark mark;
    mark.id = QUuid::createUuid();
    mark.mediaId = mediaId;
    mark.tInMs = inMs;
    mark.tOutMs = inMs + 4000;
    mark.categoryId = QUuid::createUuid();
    mark.note = QStringLiteral("Bloqueo directo en el lado débil");
    mark.descriptorIds = {QUuid::createUuid(), QUuid::createUuid()};
    return mark;
}

bool makeFixture(Fixture& fixture)
{
    const QString data = fixture.root.filePath(QStringLiteral("data"));
    fixture.defaults = std::make_unique<UserDefaults>(fixture.root.filePath("defaults.ini"));
    fixture.disk = std::make_unique<StoreOnDisk>(data, fixture.root.filePath("internal"),
                                                 *fixture.defaults, fixture.notifications);
    AppStateServices services;
    services.storage = &fixture.disk->storage;
    services.userDefaults = fixture.defaults.get();
    services.notifications = &fixture.notifications;
    fixture.store = std::make_unique<AppState>(services);

    fixture.video = fixture.root.filePath(QStringLiteral("Partido.mp4"));
    if (!makeVideo(fixture.video))
        return false;
    AnalysisSnapshot analysis;
    analysis.media.id = QUuid::createUuid();
    analysis.id = analysis.media.id;
    analysis.media.videoFilename = QStringLiteral("Partido.mp4");
    analysis.media.videoPath = QUrl::fromLocalFile(fixture.video);
    analysis.videoURL = analysis.media.videoPath;
    for (int i = 0; i < kLinks / 2; ++i)
        analysis.marks.append(makeMark(analysis.media.id, 5000 + i * 6000));
    fixture.disk->persistence.saveAnalysis(analysis, std::nullopt);
    for (const Mark& mark : analysis.marks)
        fixture.play.links.append({PlayLinkKind::mark, mark.id, std::nullopt});

    const QString folder = fixture.disk->persistence.productionFolder();
    for (int file = 0; file < kProductionFiles; ++file) {
        ProductionSnapshot production;
        EmbeddedAnalysisSnapshot embedded;
        const QUuid media = QUuid::createUuid();
        for (int i = 0; i < kMarksPerFile; ++i)
            embedded.marks.append(makeMark(media, i * 1000));
        production.embeddedAnalysisSnapshot = embedded;
        ProductionList list;
        list.id = QUuid::createUuid();
        list.name = QStringLiteral("Lista %1").arg(file);
        ProductionItem item;
        item.id = QUuid::createUuid();
        item.externalVideoURL = QUrl::fromLocalFile(fixture.video);
        item.overrideInMs = 1000 * file;
        list.items.append(item);
        production.manualLists = {list};
        const QByteArray bytes = QByteArray::fromStdString(production.toJson().dump());
        fixture.bytesOnDisk += bytes.size();
        if (!writeFileAtomically(QDir(folder).filePath(QStringLiteral("Produccion %1.pr").arg(file)),
                                 bytes))
            return false;
        if (file % (kProductionFiles / (kLinks / 2)) == 0)
            fixture.play.links.append({PlayLinkKind::productionItem, item.id, std::nullopt});
    }
    return true;
}

void BM_ResolveFirst(benchmark::State& state)
{
    Fixture& fixture = *g_fixture;
    int playable = 0;
    for (auto _ : state) {
        PlayLinkedClipFileCache::shared().clear();
        const auto clips =
            PlayLinkedClipResolver::resolveClips(fixture.play, QUuid(), *fixture.store, false);
        playable = int(std::count_if(clips.begin(), clips.end(),
                                     [](const PlayLinkedClip& clip) { return clip.isPlayable(); }));
    }
    state.counters["playable_clips"] = playable;
    state.counters["production_megabytes"] = double(fixture.bytesOnDisk) / 1e6;
}

void BM_ResolveRepeated(benchmark::State& state)
{
    Fixture& fixture = *g_fixture;
    PlayLinkedClipResolver::resolveClips(fixture.play, QUuid(), *fixture.store, false);
    const int readsBefore = PlayLinkedClipFileCache::shared().fileReadCount();
    for (auto _ : state) {
        const auto clips =
            PlayLinkedClipResolver::resolveClips(fixture.play, QUuid(), *fixture.store, false);
        benchmark::DoNotOptimize(clips);
    }
    state.counters["files_read"] = PlayLinkedClipFileCache::shared().fileReadCount() - readsBefore;
}

void BM_LinkedExportContexts(benchmark::State& state)
{
    Fixture& fixture = *g_fixture;
    int reads = 0;
    for (auto _ : state) {
        PlayLinkedClipFileCache::shared().clear();
        const PlayLinkedClipSources sources =
            PlayLinkedClipResolver::gatherSources(*fixture.store, true);
        for (const PlayLink& link : fixture.play.links)
            benchmark::DoNotOptimize(PlayLinkedClipResolver::exportContext(link, sources));
        reads = PlayLinkedClipFileCache::shared().fileReadCount();
    }
    state.counters["files_read"] = reads;
    state.counters["files_on_disk"] = kProductionFiles + 1;
}

void BM_ClickedClipInPoint(benchmark::State& state)
{
    Fixture& fixture = *g_fixture;
    PlayLinkedClipPlaybackSession session(
        std::make_shared<MediaAppStatePlayerFactory>(MpvCoreSettings{false, false}));
    QList<PlayLinkedClip> clips;
    for (int i = 0; i < 40; ++i) {
        PlayLinkedClip clip;
        clip.link.targetId = QUuid::createUuid();
        clip.videoURL = QUrl::fromLocalFile(fixture.video);
        clip.startMs = 3000 + (i * 7919) % 100000; // spread over the match, off key frames
        clip.endMs = clip.startMs + 4000;
        clips.append(clip);
    }
    session.setClips(clips);
    const auto standsOn = [&](qint64 startMs) {
        const double seconds = session.player() ? session.player()->currentTimeSeconds() : NAN;
        return !session.isSeeking() && std::isfinite(seconds) &&
               std::llround(seconds * 1000) == startMs;
    };
    const auto waitFor = [](const std::function<bool()>& condition) {
        QElapsedTimer clock;
        clock.start();
        while (!condition() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return condition();
    };
    session.playClip(0, false);
    waitFor([&] { return standsOn(clips[0].startMs); });
    double worstMs = 0;
    int index = 1;
    for (auto _ : state) {
        const qint64 startMs = clips[index].startMs;
        QElapsedTimer clock;
        clock.start();
        session.playClip(index, false);
        if (!waitFor([&] { return standsOn(startMs); }))
            state.SkipWithError("the player never reached the in-point");
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        worstMs = std::max(worstMs, ms);
        state.SetIterationTime(ms / 1000.0);
        index = index % (clips.size() - 1) + 1;
    }
    state.counters["worst_ms"] = worstMs;
    session.stop();
}

} // namespace

BENCHMARK(BM_ResolveFirst)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ResolveRepeated)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LinkedExportContexts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ClickedClipInPoint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // the application object took the user's locale
    benchmark::Initialize(&argc, argv);
    g_fixture = new Fixture;
    if (!makeFixture(*g_fixture)) {
        std::fprintf(stderr, "could not make the data root and the video\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_fixture;
    return 0;
}
