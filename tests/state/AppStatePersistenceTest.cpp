#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/PersistenceAppStateStorage.h"
#include "storage/AnalysisDiskSaveQueue.h"
#include "storage/PersistenceManager.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <gtest/gtest.h>

// The store over the real on-disk store: a tap reaches the analysis file through the queue and a
// production of the video is written beside it.
TEST(AppStatePersistence, TapReachesTheAnalysisFileThroughTheQueue)
{
    const QString root = TestEnvironment::makeTempFolder(QStringLiteral("state-real"));
    UserDefaults defaults(QDir(root).filePath("defaults.ini"));
    NotificationCenter notifications;
    PersistenceManager store(QDir(root).filePath("data"), QDir(root).filePath("internal"), defaults,
                             notifications);
    AnalysisDiskSaveQueue queue(store);
    PersistenceAppStateStorage storage(store, queue);
    AppStateServices services;
    services.storage = &storage;
    services.userDefaults = &defaults;
    services.notifications = &notifications;
    services.timings = {0, 0, 0};
    AppState state(services);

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
        saved = store.findAnalysisForVideo(media.id);
    }
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->marks.size(), 1);

    state.finishMarkingSave();
    state.ensureAnalysisInStore(media.id);
    state.loadProduction(media.id, true);
    state.seedProductionListsIfEmpty();
    state.persistCurrentProductionSnapshot();
    ASSERT_TRUE(state.activeProductionFileURL());
    EXPECT_TRUE(QFileInfo::exists(state.activeProductionFileURL()->toLocalFile()));
    EXPECT_EQ(QFileInfo(state.activeProductionFileURL()->toLocalFile()).fileName(),
              QStringLiteral("Partido.pr"));
    EXPECT_FALSE(state.manualLists().isEmpty());
}
