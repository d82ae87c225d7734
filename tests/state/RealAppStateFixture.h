#pragma once

#include "model/JsonCoding.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/AppStateLog.h"
#include "state/PersistenceAppStateStorage.h"
#include "storage/AnalysisDiskSaveQueue.h"
#include "storage/PersistenceManager.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

// The store over the real on-disk store and save queue in a temporary folder, recording the
// failure alerts posted.
class RealAppStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("state-real"));
        defaults = std::make_unique<UserDefaults>(QDir(root).filePath("defaults.ini"));
        notifications = std::make_unique<NotificationCenter>();
        receiver = std::make_unique<QObject>();
        notifications->observe(PersistenceNotification::didFail, receiver.get(),
                               [this](const QVariantMap& info) {
                                   if (auto alert = PersistenceFailureAlert::fromUserInfo(info))
                                       alerts.append(*alert);
                               });
        store = std::make_unique<PersistenceManager>(QDir(root).filePath("data"),
                                                     QDir(root).filePath("internal"), *defaults,
                                                     *notifications);
        queue = std::make_unique<AnalysisDiskSaveQueue>(*store);
        storage = std::make_unique<PersistenceAppStateStorage>(*store, *queue);
    }

    void TearDown() override
    {
        state.reset();
        // Files made read-only by a test must not stop the folder's removal.
        for (const QString& folder : {analysisFolder(), productionFolder()})
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
    }

    AppState& makeState()
    {
        AppStateServices services;
        services.storage = storage.get();
        services.userDefaults = defaults.get();
        services.notifications = notifications.get();
        services.timings = {0, 0, 0};
        state = std::make_unique<AppState>(services);
        return *state;
    }

    static void drainEvents()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    QString analysisFolder() const { return store->analysisFolder(); }
    QString productionFolder() const { return store->productionFolder(); }
    QString analysisPath(const QString& name) const { return analysisFolder() + "/" + name; }
    QString productionPath(const QString& name) const { return productionFolder() + "/" + name; }

    static QStringList namesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }

    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static std::optional<ProductionSnapshot> productionAt(const QString& path)
    {
        try {
            return ProductionSnapshot::fromJson(parseJsonDocument(bytesOf(path)));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    static std::optional<AnalysisSnapshot> analysisIn(const QString& path)
    {
        try {
            const Json json = parseJsonDocument(bytesOf(path));
            return AnalysisSnapshot::fromJson(json.contains("snapshot") ? json["snapshot"] : json);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    static Media makeMedia(const QString& fileName)
    {
        Media media;
        media.id = QUuid::createUuid();
        media.videoFilename = fileName;
        media.fps = 25.0;
        media.durationMs = 60000;
        media.createdAt = Date{1000.0};
        return media;
    }

    // A saved analysis of one mark in one category.
    AnalysisSnapshot saveAnalysisOf(const QString& videoName)
    {
        AnalysisSnapshot analysis;
        analysis.media = makeMedia(videoName);
        analysis.id = analysis.media.id;
        const Category category{QUuid::createUuid(), QStringLiteral("Ataque"),
                                QStringLiteral("#FF0000")};
        Mark mark;
        mark.id = QUuid::createUuid();
        mark.mediaId = analysis.media.id;
        mark.tInMs = 1000;
        mark.tOutMs = 4000;
        mark.categoryId = category.id;
        mark.author = QStringLiteral("Quillmere");
        analysis.marks = {mark};
        analysis.categories = {category};
        store->saveAnalysis(analysis, std::nullopt);
        return analysis;
    }

    // A production of one list holding a clip of each mark.
    static ProductionSnapshot productionOf(const std::optional<QUuid>& mediaId,
                                           const std::optional<QString>& customName,
                                           const QList<Mark>& marks = {})
    {
        ProductionSnapshot production;
        production.mediaId = mediaId;
        production.customName = customName;
        ProductionList list;
        list.id = QUuid::createUuid();
        list.name = QStringLiteral("Lista");
        list.createdAt = Date{2000.0};
        for (const Mark& mark : marks) {
            ProductionItem item;
            item.id = QUuid::createUuid();
            item.markId = mark.id;
            item.position = list.items.size();
            list.items.append(item);
        }
        production.manualLists = {list};
        return production;
    }

    void writeProductionFile(const QString& fileName, const ProductionSnapshot& production)
    {
        QDir().mkpath(productionFolder());
        QFile file(productionPath(fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dumpJsonDocument(production.toJson()));
    }

    QString root;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<NotificationCenter> notifications;
    std::unique_ptr<QObject> receiver;
    std::unique_ptr<PersistenceManager> store;
    std::unique_ptr<AnalysisDiskSaveQueue> queue;
    std::unique_ptr<PersistenceAppStateStorage> storage;
    std::unique_ptr<AppState> state;
    QList<PersistenceFailureAlert> alerts;
};
