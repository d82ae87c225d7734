#include "LinkedClipStoreFixture.h"
#include "TestPlayLinks.h"

#include "diagram/linked/PlayLinkedClipFileCache.h"
#include "diagram/linked/PlayLinkedClipResolver.h"
#include "platform/Localization.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

Play playWith(const QList<PlayLink>& links)
{
    Play play;
    play.id = QUuid::createUuid();
    play.links = links;
    return play;
}

class PlayLinkedClipResolverTest : public ::testing::Test {
protected:
    QList<PlayLinkedClip> resolve(const QList<PlayLink>& links)
    {
        return PlayLinkedClipResolver::resolveClips(playWith(links), QUuid(), fixture.store(),
                                                    false);
    }

    LinkedClipStoreFixture fixture;
};

} // namespace

TEST_F(PlayLinkedClipResolverTest, MarkRangesKeepHalfASecondAndStartAsStored)
{
    const QString video = fixture.videoFile("Partido 1.mp4");
    const QUuid media = QUuid::createUuid();
    struct Row {
        qint64 in, out, start, end;
    };
    const Row rows[] = {{10000, 10200, 10000, 10500},
                        {10000, 9000, 10000, 10500},
                        {10000, 14000, 10000, 14000},
                        {-300, 2000, -300, 2000}};
    QList<Mark> marks;
    for (const Row& row : rows)
        marks.append(LinkedClipStoreFixture::mark(media, row.in, row.out));
    fixture.writeAnalysis(LinkedClipStoreFixture::analysis(video, marks));
    QList<PlayLink> links;
    for (const Mark& mark : marks)
        links.append(markLink(mark.id));
    const QList<PlayLinkedClip> clips = resolve(links);
    ASSERT_EQ(clips.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(clips[i].isPlayable());
        EXPECT_EQ(clips[i].videoURL, QUrl::fromLocalFile(video));
        EXPECT_EQ(clips[i].startMs, rows[i].start);
        EXPECT_EQ(clips[i].endMs, rows[i].end);
        EXPECT_EQ(clips[i].sourceLabel, localizedAppString("diagram.analisis"));
    }
}

TEST_F(PlayLinkedClipResolverTest, ExternalVideoItemsPlayThirtySecondsOrTheirOverrides)
{
    const QString video = fixture.videoFile("Externo.mp4");
    struct Row {
        std::optional<qint64> in, out;
        qint64 start, end;
    };
    const Row rows[] = {{5000, std::nullopt, 5000, 35000},
                        {std::nullopt, std::nullopt, 0, 30000},
                        {5000, 5100, 5000, 5500},
                        {1000, 8000, 1000, 8000}};
    QList<ProductionItem> items;
    for (const Row& row : rows) {
        ProductionItem item = LinkedClipStoreFixture::item(QUuid::createUuid());
        item.externalVideoURL = QUrl::fromLocalFile(video);
        item.overrideInMs = row.in;
        item.overrideOutMs = row.out;
        items.append(item);
    }
    ProductionItem missing = LinkedClipStoreFixture::item();
    missing.externalVideoURL = QUrl::fromLocalFile(video + ".gone");
    items.append(missing);
    fixture.writeProduction("Scouting.pr", LinkedClipStoreFixture::production("Ataque", items));
    QList<PlayLink> links;
    for (const ProductionItem& item : items)
        links.append(itemLink(item.id));
    const QList<PlayLinkedClip> clips = resolve(links);
    ASSERT_EQ(clips.size(), 5);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(clips[i].isPlayable());
        EXPECT_EQ(clips[i].startMs, rows[i].start);
        EXPECT_EQ(clips[i].endMs, rows[i].end);
        EXPECT_EQ(clips[i].title, "Ataque");
    }
    EXPECT_FALSE(clips[4].isPlayable());
    EXPECT_EQ(clips[4].unavailableMessage, "diagram.video.externo.no.encontrado");
    EXPECT_EQ(clips[4].startMs, 0);
    EXPECT_EQ(clips[4].endMs, 0);
}

TEST_F(PlayLinkedClipResolverTest, MissingTargetsAndVideosSayWhy)
{
    const QUuid media = QUuid::createUuid();
    const Mark noVideo = LinkedClipStoreFixture::mark(media, 0, 4000);
    fixture.writeAnalysis(
        LinkedClipStoreFixture::analysis(fixture.dataRoot() + "/nowhere/Final.mp4", {noVideo}));
    ProductionItem bare = LinkedClipStoreFixture::item();
    bare.titleOverride = "   ";
    ProductionItem orphan = LinkedClipStoreFixture::item(QUuid::createUuid());
    fixture.writeProduction("P.pr", LinkedClipStoreFixture::production("Lista", {bare, orphan}));

    const QList<PlayLinkedClip> clips =
        resolve({markLink(QUuid::createUuid()), itemLink(QUuid::createUuid()),
                 markLink(noVideo.id), itemLink(bare.id), itemLink(orphan.id)});
    ASSERT_EQ(clips.size(), 5);
    EXPECT_EQ(clips[0].title, localizedAppString("diagram.marca.no.encontrada"));
    EXPECT_EQ(clips[0].unavailableMessage, "Enlace no disponible.");
    EXPECT_EQ(clips[1].title, "diagram.clip.no.encontrado");
    EXPECT_EQ(clips[1].detail, "El item de producción ya no existe.");
    EXPECT_EQ(clips[1].unavailableMessage, "Enlace no disponible.");
    EXPECT_TRUE(clips[2].unavailableMessage->startsWith("Vídeo no disponible ("));
    EXPECT_EQ(clips[3].title, "Lista");
    EXPECT_EQ(clips[3].detail, "Lista");
    EXPECT_EQ(clips[3].unavailableMessage, "diagram.sin.marca.ni.video.externo");
    EXPECT_EQ(clips[4].unavailableMessage,
              "diagram.marca.del.clip.no.encontrada.abre.el.analisis.o.");
    for (const PlayLinkedClip& clip : clips) {
        EXPECT_FALSE(clip.isPlayable());
        EXPECT_EQ(clip.startMs, 0);
        EXPECT_EQ(clip.endMs, 0);
    }
}

TEST_F(PlayLinkedClipResolverTest, TitlesJoinKnownDescriptorsAndNotesSkipBlanks)
{
    const QString video = fixture.videoFile("Partido.mp4");
    Category category{QUuid::createUuid(), "Bloqueo", "#FF0000"};
    Descriptor d1{QUuid::createUuid(), "Directo", "#111111"};
    Descriptor d2{QUuid::createUuid(), "Ciego", "#222222"};
    Mark mark = LinkedClipStoreFixture::mark(QUuid::createUuid(), 0, 3000, category.id);
    mark.descriptorIds = {d1.id, QUuid::createUuid(), d2.id};
    mark.note = "  \n ";
    AnalysisSnapshot snapshot = LinkedClipStoreFixture::analysis(video, {mark});
    snapshot.categories = {category};
    snapshot.descriptors = {d1, d2};
    fixture.writeAnalysis(snapshot);

    const QList<PlayLinkedClip> clips = resolve({markLink(mark.id, QString("  "))});
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips[0].title, "Bloqueo - Directo, Ciego");
    EXPECT_FALSE(clips[0].notes.has_value());
    EXPECT_EQ(clips[0].detail, fixture.store().videoDisplayNameForMedia(mark.mediaId));
}

// One analysis open in the store must not hide the marks of the others on disk.
TEST_F(PlayLinkedClipResolverTest, MarksOfAnalysesNotOpenResolveWhileAnotherIsOpen)
{
    const QString openVideo = fixture.videoFile("Abierto.mp4");
    const QString otherVideo = fixture.videoFile("Otro.mp4");
    const Mark open = LinkedClipStoreFixture::mark(QUuid::createUuid(), 1000, 3000);
    const Mark other = LinkedClipStoreFixture::mark(QUuid::createUuid(), 7000, 9000);
    const AnalysisSnapshot openAnalysis = LinkedClipStoreFixture::analysis(openVideo, {open});
    fixture.writeAnalysis(openAnalysis);
    fixture.writeAnalysis(LinkedClipStoreFixture::analysis(otherVideo, {other}));
    fixture.store().upsertAnalysisSnapshot(openAnalysis);
    ASSERT_EQ(fixture.store().hydratedAnalysisSnapshots().size(), 1);

    const QList<PlayLinkedClip> clips = resolve({markLink(open.id), markLink(other.id)});
    ASSERT_EQ(clips.size(), 2);
    EXPECT_TRUE(clips[0].isPlayable());
    ASSERT_TRUE(clips[1].isPlayable()) << clips[1].unavailableMessage->toStdString();
    EXPECT_EQ(clips[1].videoURL, QUrl::fromLocalFile(otherVideo));
    EXPECT_EQ(clips[1].startMs, 7000);
}

TEST_F(PlayLinkedClipResolverTest, ProductionFolderTakesOnlySoundRegularPrFiles)
{
    const ProductionSnapshot sound = LinkedClipStoreFixture::production("Buena", {});
    const QString soundPath = fixture.writeProduction("Buena.pr", sound);
    fixture.writeProduction("Mayus.PR", LinkedClipStoreFixture::production("Mayus", {}));
    QFile::copy(soundPath, soundPath + ".bak");
    LinkedClipStoreFixture::writeBytes(fixture.productionFolder() + "/Rota.pr", "{\"manualLists\": [");
    QDir().mkpath(fixture.productionFolder() + "/x.pr");
    QFile::link(soundPath, fixture.productionFolder() + "/Enlace.pr");
    LinkedClipStoreFixture::writeBytes(fixture.productionFolder() + "/.pr", "{}");

    const QList<SharedProductionSnapshot> loaded =
        PlayLinkedClipResolver::loadProductionSnapshots(fixture.store());
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0]->manualLists.value(0).name, "Buena");
}

TEST_F(PlayLinkedClipResolverTest, FilesOverTheSizeLimitAreLeftUnread)
{
    fixture.writeProduction("Grande.pr", LinkedClipStoreFixture::production("Grande", {}));
    PlayLinkedClipFileCache::shared().setMaximumFileBytes(8);
    const auto loaded = PlayLinkedClipResolver::loadProductionSnapshots(fixture.store());
    PlayLinkedClipFileCache::shared().setMaximumFileBytes(
        PlayLinkedClipFileCache::defaultMaximumFileBytes);
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_EQ(PlayLinkedClipFileCache::shared().fileReadCount(), 0);
}

TEST_F(PlayLinkedClipResolverTest, MarkIndexKeepsTheFirstSourceAndItemIndexTheStoresVersion)
{
    const QString video = fixture.videoFile("Partido.mp4");
    const QUuid media = QUuid::createUuid();
    const Mark inAnalysis = LinkedClipStoreFixture::mark(media, 1000, 2000);
    Mark superseded = LinkedClipStoreFixture::mark(media, 3000, 4000);
    AnalysisSnapshot analysis = LinkedClipStoreFixture::analysis(video, {inAnalysis});
    analysis.iaSupersededMarkPasses = {IaSupersededMarkPass{QUuid::createUuid(), Date{}, {superseded}}};
    fixture.writeAnalysis(analysis);

    Mark copy = inAnalysis;
    copy.tInMs = 99000;
    const Mark embedded = LinkedClipStoreFixture::mark(QUuid::createUuid(), 5000, 6000);
    ProductionItem shared = LinkedClipStoreFixture::item(inAnalysis.id);
    ProductionSnapshot production = LinkedClipStoreFixture::production("En disco", {shared});
    production.marks = {copy};
    production.embeddedAnalysisSnapshot = EmbeddedAnalysisSnapshot{{embedded}, {}, {}};
    const QString file = fixture.writeProduction("P.pr", production);

    ProductionList open = production.manualLists.first();
    open.name = "Abierta";
    ProductionItem onlyOpen = LinkedClipStoreFixture::item();
    open.items.append(onlyOpen);
    fixture.store().setManualLists({open});
    fixture.store().refreshProductionLists();
    Mark changedInStore = inAnalysis;
    changedInStore.tInMs = 55000;
    const Mark onlyInStore = LinkedClipStoreFixture::mark(QUuid::createUuid(), 0, 1000);
    fixture.store().setMarks({changedInStore, onlyInStore});

    const PlayLinkedClipSources sources = PlayLinkedClipResolver::gatherSources(fixture.store());
    const MarkReference fromStore = sources.markIndex.find(onlyInStore.id).value();
    EXPECT_FALSE(fromStore.analysisSnapshot || fromStore.productionSnapshot);
    const MarkReference fromAnalysis = sources.markIndex.find(inAnalysis.id).value();
    EXPECT_EQ(fromAnalysis.mark.tInMs, 1000);
    EXPECT_TRUE(fromAnalysis.analysisSnapshot);
    EXPECT_FALSE(fromAnalysis.productionSnapshot);
    EXPECT_TRUE(sources.markIndex.find(superseded.id).value().analysisSnapshot);
    const MarkReference fromEmbedded = sources.markIndex.find(embedded.id).value();
    EXPECT_FALSE(fromEmbedded.analysisSnapshot);
    EXPECT_TRUE(fromEmbedded.productionSnapshot);

    const ProductionItemReference& item = sources.itemIndex.value(shared.id);
    EXPECT_EQ(item.listName, "Abierta");
    EXPECT_TRUE(item.productionSnapshot);
    EXPECT_FALSE(sources.itemIndex.value(onlyOpen.id).productionSnapshot);
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(PlayLinkedClipResolverTest, ItemReachedThroughAnAnalysisFindsTheVideoOfItsProduction)
{
    const QString video = fixture.videoFile("Grabado.mp4");
    const QUuid media = QUuid::createUuid();
    Mark mark = LinkedClipStoreFixture::mark(media, -200, 1000);
    fixture.writeAnalysis(
        LinkedClipStoreFixture::analysis(fixture.dataRoot() + "/lost/Grabado.mp4", {mark}));
    ProductionItem item = LinkedClipStoreFixture::item(mark.id);
    item.overrideInMs = 0;
    ProductionSnapshot production = LinkedClipStoreFixture::production("Lista", {item});
    production.mediaIdToResolvedVideoPath = QMap<QString, QString>{{uuidText(media).toLower(), video}};
    fixture.writeProduction("P.pr", production);

    const QList<PlayLinkedClip> clips = resolve({itemLink(item.id)});
    ASSERT_EQ(clips.size(), 1);
    ASSERT_TRUE(clips[0].isPlayable());
    EXPECT_EQ(clips[0].videoURL, QUrl::fromLocalFile(video));
    EXPECT_EQ(clips[0].startMs, 0);
    EXPECT_EQ(clips[0].endMs, 1000);
}

TEST_F(PlayLinkedClipResolverTest, CoveredMarkLinksGiveNoClipAndTwinLinksTwoClips)
{
    const QString video = fixture.videoFile("Partido.mp4");
    const Mark mark = LinkedClipStoreFixture::mark(QUuid::createUuid(), 0, 2000);
    fixture.writeAnalysis(LinkedClipStoreFixture::analysis(video, {mark}));
    const ProductionItem item = LinkedClipStoreFixture::item(mark.id);
    ProductionList list = LinkedClipStoreFixture::production("Lista", {item}).manualLists.first();
    fixture.store().setManualLists({list});
    fixture.store().refreshProductionLists();

    const QList<PlayLinkedClip> clips =
        resolve({markLink(mark.id), itemLink(item.id), itemLink(item.id)});
    ASSERT_EQ(clips.size(), 2);
    EXPECT_EQ(clips[0].id(), item.id);
    EXPECT_EQ(clips[1].id(), item.id);
    EXPECT_TRUE(resolve({}).isEmpty());
}

TEST_F(PlayLinkedClipResolverTest, RepeatedResolutionsReadOnlyChangedFiles)
{
    const QString video = fixture.videoFile("Externo.mp4");
    ProductionItem item = LinkedClipStoreFixture::item();
    item.externalVideoURL = QUrl::fromLocalFile(video);
    fixture.writeProduction("A.pr", LinkedClipStoreFixture::production("A", {item}));
    fixture.writeProduction("B.pr", LinkedClipStoreFixture::production("B", {}));
    PlayLinkedClipFileCache& cache = PlayLinkedClipFileCache::shared();

    EXPECT_TRUE(resolve({itemLink(item.id)}).value(0).isPlayable());
    const int firstReads = cache.fileReadCount();
    EXPECT_EQ(firstReads, 2);
    EXPECT_TRUE(resolve({itemLink(item.id)}).value(0).isPlayable());
    EXPECT_EQ(cache.fileReadCount(), firstReads);

    // A rewrite (a new file renamed over the old one) is read again, and only it.
    ProductionItem renamed = item;
    renamed.titleOverride = "Nuevo";
    const QString temporary = fixture.productionFolder() + "/tmp";
    LinkedClipStoreFixture::writeBytes(
        temporary,
        QByteArray::fromStdString(
            LinkedClipStoreFixture::production("A", {renamed}).toJson().dump()));
    QFile::remove(fixture.productionFolder() + "/A.pr");
    QFile::rename(temporary, fixture.productionFolder() + "/A.pr");
    EXPECT_EQ(resolve({itemLink(item.id)}).value(0).title, "Nuevo");
    EXPECT_EQ(cache.fileReadCount(), firstReads + 1);

    // A play without links reads nothing.
    QFile::remove(fixture.productionFolder() + "/B.pr");
    EXPECT_TRUE(resolve({}).isEmpty());
    EXPECT_EQ(cache.fileReadCount(), firstReads + 1);
}

TEST_F(PlayLinkedClipResolverTest, ExportContextsComeFromTheMarkOrTheItemsProduction)
{
    Category category{QUuid::createUuid(), "Contra", "#00FF00"};
    const Mark mark = LinkedClipStoreFixture::mark(QUuid::createUuid(), 0, 1000, category.id);
    AnalysisSnapshot analysis = LinkedClipStoreFixture::analysis(fixture.videoFile("V.mp4"), {mark});
    analysis.categories = {category};
    fixture.writeAnalysis(analysis);
    const ProductionItem withMark = LinkedClipStoreFixture::item(mark.id);
    const ProductionItem withoutMark = LinkedClipStoreFixture::item();
    ProductionSnapshot production = LinkedClipStoreFixture::production("L", {withMark, withoutMark});
    production.categories = {Category{QUuid::createUuid(), "De la producción", "#0000FF"}};
    fixture.writeProduction("P.pr", production);

    const PlayLinkedClipSources sources = PlayLinkedClipResolver::gatherSources(fixture.store());
    const auto ofMark = PlayLinkedClipResolver::exportContext(markLink(mark.id), sources);
    EXPECT_FALSE(ofMark.item);
    EXPECT_EQ(ofMark.mark->id, mark.id);
    EXPECT_EQ(ofMark.categories.value(0).name, "Contra");
    const auto ofItem = PlayLinkedClipResolver::exportContext(itemLink(withMark.id), sources);
    EXPECT_EQ(ofItem.item->id, withMark.id);
    EXPECT_EQ(ofItem.categories.value(0).name, "Contra");
    const auto bare = PlayLinkedClipResolver::exportContext(itemLink(withoutMark.id),
                                                            fixture.store());
    EXPECT_FALSE(bare.mark);
    EXPECT_EQ(bare.categories.value(0).name, "De la producción");
    const auto gone =
        PlayLinkedClipResolver::exportContext(itemLink(QUuid::createUuid()), sources);
    EXPECT_FALSE(gone.item || gone.mark);
    EXPECT_TRUE(gone.categories.isEmpty() && gone.descriptors.isEmpty());
}

// A clip names its video by the file's name without extension, wherever the name was found.
TEST_F(PlayLinkedClipResolverTest, VideoNamesLeaveTheExtensionOutWhereverTheyComeFrom)
{
    AppState& store = fixture.store();
    const QUuid inMedia = QUuid::createUuid();
    const QUuid inProduction = QUuid::createUuid();
    const QUuid inLowerCaseKey = QUuid::createUuid();
    const QUuid inStore = QUuid::createUuid();
    const QUuid onDisk = QUuid::createUuid();
    store.setProductionMediaIdToFilename({{uuidText(inProduction), "Dos.MOV"},
                                          {uuidText(inLowerCaseKey).toLower(), "Tres.mkv"}});
    const Mark storeMark = LinkedClipStoreFixture::mark(inStore, 0, 1000);
    fixture.writeAnalysis(LinkedClipStoreFixture::analysis("/nowhere/Cuatro.m4v", {storeMark}));
    store.reloadAnalysisStore();
    ASSERT_TRUE(store.analysisSnapshotForMediaId(inStore));
    Media media; // the store's media list alone, without the analysis just read
    media.id = inMedia;
    media.videoFilename = "Uno.mp4";
    store.setMediaItems({media});
    const Mark diskMark = LinkedClipStoreFixture::mark(onDisk, 0, 1000);
    fixture.writeAnalysis(LinkedClipStoreFixture::analysis("/nowhere/Cinco 2.0.mp4", {diskMark}));
    ASSERT_FALSE(store.analysisSnapshotForMediaId(onDisk));

    struct Row {
        QUuid mediaId;
        QString name;
    };
    const Row rows[] = {{inMedia, "Uno"},         {inProduction, "Dos"}, {inLowerCaseKey, "Tres"},
                        {inStore, "Cuatro"},      {onDisk, "Cinco 2.0"},
                        {QUuid::createUuid(), "—"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_EQ(store.videoDisplayNameForMedia(row.mediaId), row.name);
    }

    // What the coach reads when the video is gone.
    const QList<PlayLinkedClip> clips = resolve({markLink(diskMark.id)});
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips[0].unavailableMessage, "Vídeo no disponible (Cinco 2.0).");
    // The missing-videos list names the file to look for, extension and all.
    const QList<MissingProductionVideo> missing = store.missingProductionVideos(onDisk);
    ASSERT_EQ(missing.size(), 1);
    EXPECT_EQ(missing[0].second, "Cinco 2.0.mp4");
}
