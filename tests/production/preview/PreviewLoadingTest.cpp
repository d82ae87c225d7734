// Loading clips into the preview: players kept or made, missing videos reported with the right
// file, relinking through the store, and loads that finish out of order.

#include "PreviewTestSupport.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

class PreviewLoading : public PreviewTest {};

TEST_F(PreviewLoading, AClipOpensAtItsInPointWithItsTrimState)
{
    inputs.initialItemId = list.items[2].id;
    openPreview();
    EXPECT_DOUBLE_EQ(preview->currentStartMs(), 2000);
    EXPECT_DOUBLE_EQ(preview->currentEndMs(), 5000);
    EXPECT_DOUBLE_EQ(preview->timelineUpperBoundMs(), 600000);
    EXPECT_EQ(preview->zoomedBounds(), std::make_pair(0.0, 35000.0));
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 2.0);
    EXPECT_DOUBLE_EQ(player().seeks.last().toleranceBefore, 0);
    EXPECT_DOUBLE_EQ(player().rate(), 0); // nothing starts by itself
    EXPECT_EQ(player().periodicIntervals, QList<double>{0.1});
}

TEST_F(PreviewLoading, ClipsOfOneVideoShareThePlayerAndAnotherVideoMakesOne)
{
    const QUuid otherClip = addClipOfAnotherVideo();
    openPreview();
    ASSERT_EQ(players.made.size(), 1);
    auto first = players.made.first();
    first->setRate(1);
    preview->setSelectedItemIds({list.items[1].id});
    QCoreApplication::processEvents();
    EXPECT_EQ(players.made.size(), 1);
    EXPECT_DOUBLE_EQ(first->rate(), 1); // plays on from the new in point
    EXPECT_DOUBLE_EQ(first->seeks.last().seconds, 1.0);
    preview->setSelectedItemIds({otherClip});
    QCoreApplication::processEvents();
    ASSERT_EQ(players.made.size(), 2);
    EXPECT_EQ(first->tickObserverCount(), 0); // removed from the old player
    EXPECT_EQ(first->boundaryObserverCount(), 0);
    EXPECT_DOUBLE_EQ(players.made.last()->rate(), 0); // the new one stands paused
}

TEST_F(PreviewLoading, AMissingVideoNamesItsOwnFileNeverTheOpenOne)
{
    state->setProductionMediaIdToFilename({});
    state->setProductionMediaResolvedPaths({});
    missingPaths.insert(media.videoPath->toLocalFile());
    Media open = makeMedia(QStringLiteral("Abierto.mp4"), QDir(root).filePath("abierto"));
    inputs.currentMedia = open;
    struct Row {
        bool mediaKnown;
        QString filename;
        std::optional<QString> path;
    };
    const Row rows[] = {
        {true, QStringLiteral("Partido.mp4"), media.videoPath->toLocalFile()},
        {false, localizedAppString(QStringLiteral("production.video.no.disponible")), std::nullopt},
    };
    for (const Row& row : rows) {
        inputs.mediaItems = row.mediaKnown ? QList<Media>{media} : QList<Media>{};
        openPreview();
        ASSERT_TRUE(preview->videoLoadIssue());
        EXPECT_EQ(preview->videoLoadIssue()->filename, row.filename);
        EXPECT_EQ(preview->videoLoadIssue()->mediaId, media.id);
        EXPECT_EQ(preview->videoLoadIssue()->originalPath, row.path);
        EXPECT_EQ(preview->player(), nullptr);
        EXPECT_FALSE(preview->controlsPanelVisible());
    }
}

TEST_F(PreviewLoading, RelinkingThroughTheStoreReloadsTheClip)
{
    state->setProductionMediaResolvedPaths({});
    missingPaths.insert(media.videoPath->toLocalFile());
    openPreview();
    ASSERT_TRUE(preview->videoLoadIssue());
    EXPECT_TRUE(preview->canRelinkIssue());
    preview->relinkMissingVideo();
    EXPECT_EQ(calls.relinks, QList<QUuid>{media.id});
    // The owner relinks: the store works out the videos again.
    missingPaths.clear();
    state->setProductionVideoResolutionRevision(state->productionVideoResolutionRevision() + 1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(preview->videoLoadIssue());
    ASSERT_NE(preview->player(), nullptr);
    EXPECT_TRUE(preview->controlsPanelVisible());
}

TEST_F(PreviewLoading, AnOutsideClipWhoseFileVanishedOffersTheMissingVideosDialog)
{
    const QString path = QDir(root).filePath("fuera/Jugada.mp4");
    inputs.list.items.first().markId.reset();
    inputs.list.items.first().externalVideoURL = QUrl::fromLocalFile(path);
    missingPaths.insert(path);
    for (const bool modal : {false, true}) {
        withMissingVideosModal = modal;
        openPreview();
        ASSERT_TRUE(preview->videoLoadIssue());
        EXPECT_EQ(preview->videoLoadIssue()->filename, "Jugada.mp4");
        EXPECT_FALSE(preview->videoLoadIssue()->mediaId); // no media stands behind it
        EXPECT_EQ(preview->canRelinkIssue(), modal);
        preview->relinkMissingVideo();
        EXPECT_TRUE(calls.relinks.isEmpty());
    }
    EXPECT_EQ(calls.missingVideosModal, 1);
}

TEST_F(PreviewLoading, AClipWhoseMarkIsGoneShowsThePanel)
{
    inputs.marks.removeIf([this](const Mark& m) { return m.id == *list.items.first().markId; });
    openPreview();
    ASSERT_TRUE(preview->videoLoadIssue());
    EXPECT_EQ(preview->player(), nullptr);
}

TEST_F(PreviewLoading, OnlyTheLoadOfTheCurrentSelectionAppliesItsTrimState)
{
    players.durationSeconds.reset(); // the length comes from the file probe
    QList<std::function<void(std::optional<double>)>> probes;
    services.loadDurationSeconds = [&probes](const QUrl&, QObject*,
                                             std::function<void(std::optional<double>)> done) {
        probes.append(std::move(done));
    };
    openPreview();
    preview->setSelectedItemIds({list.items[1].id});
    preview->setSelectedItemIds({list.items[3].id});
    ASSERT_GE(probes.size(), 3);
    probes.last()(600.0);
    EXPECT_DOUBLE_EQ(preview->currentStartMs(), 3000);
    const auto seeks = player().seeks.size();
    probes[probes.size() - 2](600.0); // the older load answers late
    probes.first()(600.0);
    EXPECT_DOUBLE_EQ(preview->currentStartMs(), 3000);
    EXPECT_DOUBLE_EQ(preview->currentEndMs(), 6000);
    EXPECT_EQ(player().seeks.size(), seeks);
}

TEST_F(PreviewLoading, AnOutsideClipWithoutLengthShowsTheMissingDurationState)
{
    players.durationSeconds.reset();
    services.loadDurationSeconds = [](const QUrl&, QObject*,
                                      std::function<void(std::optional<double>)> done) {
        done(std::nullopt);
    };
    inputs.list.items.first().markId.reset();
    inputs.list.items.first().externalVideoURL =
        QUrl::fromLocalFile(QDir(root).filePath("fuera/Roto.mp4"));
    openPreview();
    EXPECT_TRUE(preview->controlsPanelVisible());
    EXPECT_DOUBLE_EQ(preview->timelineUpperBoundMs(), 0);
}

TEST_F(PreviewLoading, ARemovedOrEmptiedListClosesThePreview)
{
    openPreview();
    state->listEditor().deleteProductionList(list.id);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls.closes.size(), 1);
    EXPECT_TRUE(preview->isClosed());
}

TEST_F(PreviewLoading, StoreChangesReplaceTheItemCopyByRevision)
{
    openPreview();
    state->listEditor().updateProductionItemTimes(list.id, list.items[1].id, 1200, 3900);
    QCoreApplication::processEvents();
    const QList<ProductionItem> items = preview->previewItems();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[1].overrideInMs, 1200);
}

TEST_F(PreviewLoading, ClipPositionAndLabels)
{
    inputs.initialItemId = list.items[2].id;
    openPreview();
    EXPECT_EQ(preview->clipPositionText(),
              localizedAppFormat(QStringLiteral("production.clip.position.fmt"),
                                 {3, 4, QStringLiteral("Ataque")}));
    preview->setSelectedItemIds({});
    EXPECT_FALSE(preview->clipPositionText());
    EXPECT_FALSE(preview->currentItem());
}
