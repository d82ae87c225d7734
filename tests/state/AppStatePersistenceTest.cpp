#include "RealStoreFixture.h"

#include "model/JsonCoding.h"

#include <QElapsedTimer>
#include <QFileInfo>

// The store over the real on-disk store: a tap reaches the analysis file through the queue and a
// production of the video is written beside it.
TEST_F(RealStoreTest, TapReachesTheAnalysisFileThroughTheQueue)
{
    AppState& state = makeState();

    Media media;
    media.id = QUuid::createUuid();
    media.videoFilename = QStringLiteral("Partido.mp4");
    media.durationMs = 60000;
    state.setCurrentMedia(media);
    PersistenceEvent event;
    event.id = QUuid::createUuid();
    event.categoryName = QStringLiteral("Ataque");
    event.startMs = 1000;
    event.endMs = 5000;
    state.applyPersistenceEvent(event, std::nullopt);
    QElapsedTimer clock;
    clock.start();
    std::optional<AnalysisSnapshot> saved;
    while (clock.elapsed() < 5000 && (!saved || saved->marks.isEmpty())) {
        QCoreApplication::processEvents();
        saved = store->findAnalysisForVideo(media.id);
    }
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->marks.size(), 1);

    state.finishMarkingSave();
    state.ensureAnalysisInStore(media.id);
    state.loadProduction(media.id, true);
    state.seedProductionListsIfEmpty();
    state.persistCurrentProductionSnapshot();
    settle();
    ASSERT_TRUE(state.activeProductionFileURL());
    EXPECT_TRUE(QFileInfo::exists(state.activeProductionFileURL()->toLocalFile()));
    EXPECT_EQ(QFileInfo(state.activeProductionFileURL()->toLocalFile()).fileName(),
              QStringLiteral("Partido.pr"));
    EXPECT_FALSE(state.manualLists().isEmpty());
}

// Lists read through the real store get the frames older versions kept beside them.
TEST_F(RealStoreTest, ListsGetLegacyFreezeFrames)
{
    const QString internalRoot = QDir(root).filePath("internal");

    const QUuid markId = QUuid::createUuid();
    FreezeFrameEvent event;
    event.id = QUuid::createUuid();
    event.markId = markId;
    event.timestampMs = 2000;
    event.durationMs = 1500;
    QDir().mkpath(internalRoot + "/FreezeFrames");
    QFile file(internalRoot + "/FreezeFrames/freezeframes_" + uuidText(markId) + ".json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(dumpJsonDocument(Json::array({event.toJson()})));
    file.close();

    ProductionItem clip;
    clip.id = QUuid::createUuid();
    clip.markId = markId;
    clip.overrideInMs = 1000;
    clip.overrideOutMs = 4000;
    ProductionList list;
    list.id = QUuid::createUuid();
    list.items = {clip};

    const auto lists = storage->embeddingLegacySidecars({list});
    ASSERT_EQ(lists.size(), 1);
    ASSERT_TRUE(lists[0].items[0].detailedEdit.has_value());
    ASSERT_EQ(lists[0].items[0].detailedEdit->freezeFrames.size(), 1);
    EXPECT_EQ(lists[0].items[0].detailedEdit->freezeFrames[0].outputTimeMs, 1000);
}
