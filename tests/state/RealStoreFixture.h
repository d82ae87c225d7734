#pragma once

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/PersistenceAppStateStorage.h"
#include "storage/AnalysisDiskSaveQueue.h"
#include "storage/PersistenceManager.h"
#include "storage/ProductionDiskSaveQueue.h"
#include "storage/StorageFiles.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <memory>

// The store over the real on-disk store and both save queues in a temporary folder, recording
// the failure alerts that reach the main thread.
class RealStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("state-real"));
        defaults = std::make_unique<UserDefaults>(QDir(root).filePath("defaults.ini"));
        store = std::make_unique<PersistenceManager>(
            QDir(root).filePath("data"), QDir(root).filePath("internal"), *defaults, notifications);
        analysisQueue = std::make_unique<AnalysisDiskSaveQueue>(*store);
        productionQueue = std::make_unique<ProductionDiskSaveQueue>(*store);
        storage =
            std::make_unique<PersistenceAppStateStorage>(*store, *analysisQueue, *productionQueue);
        notifications.observe(PersistenceNotification::didFail, &receiver,
                              [this](const QVariantMap& info) {
                                  if (auto alert = PersistenceFailureAlert::fromUserInfo(info))
                                      alerts.append(*alert);
                              });
    }

    void TearDown() override
    {
        state.reset();
        storage.reset();
        productionQueue.reset();
        analysisQueue.reset();
    }

    AppState& makeState()
    {
        AppStateServices services;
        services.storage = storage.get();
        services.userDefaults = defaults.get();
        services.notifications = &notifications;
        services.timings = {0, 0, 0};
        services.playerFactory = playerFactory;
        state = std::make_unique<AppState>(services);
        return *state;
    }

    // Every queued write on disk and every queued main-thread call delivered.
    void settle()
    {
        storage->waitForPendingWrites();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    QString productionPath(const QString& name) const
    {
        return store->productionFolder() + "/" + name;
    }

    std::optional<ProductionSnapshot> productionIn(const QString& name)
    {
        return storage->readProductionFile(QUrl::fromLocalFile(productionPath(name)));
    }

    static Media makeMedia(const QString& fileName, const QString& folder)
    {
        Media media;
        media.id = QUuid::createUuid();
        media.videoFilename = fileName;
        media.videoPath = QUrl::fromLocalFile(folder + "/" + fileName);
        media.fps = 25.0;
        media.durationMs = 600000;
        media.createdAt = Date{1000.0};
        return media;
    }

    // An analysis of the video with `markCount` marks of one category, saved to its file.
    AnalysisSnapshot saveAnalysisOf(const Media& media, int markCount)
    {
        AnalysisSnapshot analysis;
        analysis.id = media.id;
        analysis.media = media;
        const Category category{QUuid::createUuid(), QStringLiteral("Ataque"),
                                QStringLiteral("#FF0000")};
        analysis.categories = {category};
        for (int i = 0; i < markCount; ++i) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = media.id;
            mark.tInMs = 1000 * i;
            mark.tOutMs = 1000 * i + 3000;
            mark.categoryId = category.id;
            mark.author = QStringLiteral("Quillmere");
            analysis.marks.append(mark);
        }
        store->saveAnalysis(analysis, std::nullopt);
        return analysis;
    }

    QString root;
    // The store's players, when a test gives a factory before makeState().
    AppStatePlayerFactory* playerFactory = nullptr;
    std::unique_ptr<UserDefaults> defaults;
    NotificationCenter notifications;
    QObject receiver;
    std::unique_ptr<PersistenceManager> store;
    std::unique_ptr<AnalysisDiskSaveQueue> analysisQueue;
    std::unique_ptr<ProductionDiskSaveQueue> productionQueue;
    std::unique_ptr<PersistenceAppStateStorage> storage;
    std::unique_ptr<AppState> state;
    QList<PersistenceFailureAlert> alerts;
};
