// The videos behind a production's items: which are missing, relinking them to files the user
// picks, clips of outside files, and the preview player, over the real store and real files.

#include "ProductionListsFixture.h"

#include "state/MediaAppStatePlayer.h"
#include "storage/StorageFiles.h"
#include "support/TestVideos.h"

namespace {

class ProductionVideosTest : public ProductionListsTest {
protected:
    QString makeFile(const QString& relativePath)
    {
        const QString path = QDir(root).filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(writeFileAtomically(path, QByteArray("video")));
        return path;
    }

    // Clips of outside files appended to the first list, once the store has taken them.
    void appendOutsideClips(const QList<QString>& paths)
    {
        QList<std::pair<QUrl, QString>> files;
        for (const QString& path : paths)
            files.append({QUrl::fromLocalFile(path), QFileInfo(path).fileName()});
        state->appendExternalClips(0, files);
        settle();
    }

    QList<ProductionItem> outsideItems() const
    {
        QList<ProductionItem> items;
        for (const ProductionItem& item : itemsOf(firstList().id)) {
            if (item.externalVideoURL)
                items.append(item);
        }
        return items;
    }
};

TEST_F(ProductionVideosTest, AMissingAnalysisVideoIsRelinkedToThePickedFile)
{
    AppState& s = openProduction(); // its video was never made: it is missing
    const QList<MissingProductionVideo> missing = s.refreshProductionVideoResolution();
    ASSERT_EQ(missing.size(), 1);
    EXPECT_EQ(missing[0], MissingProductionVideo(media.id, "Partido.mp4"));
    const int revision = s.productionVideoResolutionRevision();

    s.relinkMissingVideos({{media.id, QDir(root).filePath("no/such.mp4")}});
    EXPECT_EQ(s.productionVideoResolutionRevision(), revision);
    const QString found = makeFile("encontrado/Partido.mp4");
    s.relinkMissingVideos({{media.id, found}});
    EXPECT_GT(s.productionVideoResolutionRevision(), revision);
    EXPECT_TRUE(s.missingProductionVideos().isEmpty());
    EXPECT_EQ(s.productionVideoURLForMedia(media.id), QUrl::fromLocalFile(found));
    EXPECT_EQ(AppState::valueForMediaIdKey(media.id, s.productionMediaResolvedPaths()), found);

    const ProductionSnapshot saved = savedProduction();
    ASSERT_TRUE(saved.mediaIdToResolvedVideoPath);
    EXPECT_EQ(saved.mediaIdToResolvedVideoPath->value(uuidText(media.id)), found);
    const auto written = analysisFileOf(media.id);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->media.videoPath, QUrl::fromLocalFile(found));
    EXPECT_EQ(written->marks.size(), 4);
}

// Outside clips have no media id: each missing file is listed once, under its first clip, and
// relinking through any of its clips moves them all.
TEST_F(ProductionVideosTest, AMissingOutsideFileIsListedOnceAndRelinkedForAllItsClips)
{
    AppState& s = openProduction();
    s.relinkMissingVideos({{media.id, makeFile("v/Partido.mp4")}});
    const QString gone = makeFile("fuera/Fuera.mp4");
    const QString present = makeFile("fuera/Presente.mp4");
    appendOutsideClips({gone, present, gone});
    QList<ProductionItem> outside = outsideItems();
    ASSERT_EQ(outside.size(), 3);
    ASSERT_TRUE(removeFile(gone));

    QList<MissingProductionVideo> missing = s.missingProductionVideos();
    ASSERT_EQ(missing.size(), 1);
    EXPECT_EQ(missing[0], MissingProductionVideo(outside[0].id, "Fuera.mp4"));
    // Asked for the file's other clip, it is not listed twice.
    EXPECT_EQ(s.missingProductionVideos(outside[2].id, QStringLiteral("Fuera.mp4")).size(), 1);
    // A focus that is not missing yet is added with its name.
    const QUuid focus = QUuid::createUuid();
    EXPECT_EQ(s.missingProductionVideos(focus, QStringLiteral("  Otro.mp4 ")).size(), 2);

    // A folder is no video file: skipped.
    s.relinkMissingVideos({{outside[2].id, QDir(root).filePath("fuera")}});
    EXPECT_EQ(s.missingProductionVideos().size(), 1);
    const QString moved = makeFile("movido/Fuera nuevo.mp4");
    s.relinkMissingVideos({{outside[2].id, moved}});
    EXPECT_TRUE(s.missingProductionVideos().isEmpty());
    outside = outsideItems();
    EXPECT_EQ(outside[0].externalVideoURL, QUrl::fromLocalFile(moved));
    EXPECT_EQ(outside[2].externalVideoURL, QUrl::fromLocalFile(moved));
    EXPECT_EQ(outside[0].externalVideoFilename, "Fuera nuevo.mp4");
    EXPECT_EQ(outside[1].externalVideoURL, QUrl::fromLocalFile(present));

    const QList<ProductionItem> saved = savedProduction().manualLists.first().items;
    EXPECT_EQ(saved[4].externalVideoURL, QUrl::fromLocalFile(moved));
    EXPECT_EQ(saved[6].externalVideoURL, QUrl::fromLocalFile(moved));
}

TEST_F(ProductionVideosTest, OutsideClipsAreAppendedLaterToTheListAtTheIndex)
{
    AppState& s = openProduction();
    const QString file = makeFile("fuera/Entreno.mov");
    s.appendExternalClips(0, {{QUrl::fromLocalFile(file), QStringLiteral("Entreno.mov")}});
    EXPECT_EQ(itemsOf(firstList().id).size(), 4); // not yet
    settle();
    const QList<ProductionItem> items = itemsOf(firstList().id);
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items.last().externalVideoFilename, "Entreno.mov");
    EXPECT_FALSE(items.last().markId);
    s.appendExternalClips(7, {{QUrl::fromLocalFile(file), QString()}});
    s.appendExternalClips(0, {});
    settle();
    EXPECT_EQ(itemsOf(firstList().id).size(), 5);
}

TEST_F(ProductionVideosTest, ThePreviewPlayerFollowsTheMediasVideo)
{
    TestVideoSpec firstSpec;
    firstSpec.durationSeconds = 1.0;
    TestVideoSpec secondSpec = firstSpec;
    secondSpec.durationSeconds = 1.5;
    const QString firstVideo = TestVideos::path(firstSpec);
    const QString secondVideo = TestVideos::path(secondSpec);
    ASSERT_FALSE(firstVideo.isEmpty());
    ASSERT_FALSE(secondVideo.isEmpty());

    media = makeMedia(QFileInfo(firstVideo).fileName(), QFileInfo(firstVideo).absolutePath());
    analysis = saveAnalysisOf(media, 2);
    MediaAppStatePlayerFactory factory;
    AppStateServices services;
    services.storage = storage.get();
    services.userDefaults = defaults.get();
    services.notifications = &notifications;
    services.playerFactory = &factory;
    services.timings = {0, 0, 0};
    state = std::make_unique<AppState>(services);
    AppState& s = *state;
    s.ensureAnalysisInStore(media.id);
    s.createProductionFromAnalysis(media.id);

    s.makeProductionPreviewPlayer(QUuid::createUuid()); // no video: nothing
    EXPECT_FALSE(s.player());
    s.makeProductionPreviewPlayer(media.id);
    ASSERT_TRUE(s.player());
    const std::shared_ptr<AppStatePlayer> first = s.player();
    EXPECT_TRUE(first->isMuted()); // muted while the setting is unset
    EXPECT_EQ(QFileInfo(first->currentItemUrl().toLocalFile()).canonicalFilePath(),
              QFileInfo(firstVideo).canonicalFilePath());
    s.makeProductionPreviewPlayer(media.id);
    EXPECT_EQ(s.player(), first); // the same video keeps its player

    defaults->setBool(QStringLiteral("quillmere.production.pista.isMuted"), false);
    s.relinkMissingVideos({{media.id, secondVideo}});
    s.makeProductionPreviewPlayer(media.id);
    ASSERT_TRUE(s.player());
    EXPECT_NE(s.player(), first);
    EXPECT_FALSE(s.player()->isMuted());
    EXPECT_EQ(s.retainedSecurityScopedVideoURL(), QUrl::fromLocalFile(secondVideo));
    EXPECT_EQ(first->rate(), 0.0);
}

} // namespace
