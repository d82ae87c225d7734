#pragma once

#include "diagram/linked/PlayLinkedClipFileCache.h"
#include "model/JsonCoding.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/StoreOnDisk.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <memory>

// The real store over a temporary data root, with helpers that write production and analysis
// files as the application writes them and make stand-in video files.
class LinkedClipStoreFixture {
public:
    LinkedClipStoreFixture()
    {
        m_root = TestEnvironment::makeTempFolder(QStringLiteral("linked-clips"));
        m_defaults = std::make_unique<UserDefaults>(QDir(m_root).filePath("defaults.ini"));
        m_disk = std::make_unique<StoreOnDisk>(dataRoot(), QDir(m_root).filePath("internal"),
                                               *m_defaults, m_notifications);
        AppStateServices services;
        services.storage = &m_disk->storage;
        services.userDefaults = m_defaults.get();
        services.notifications = &m_notifications;
        services.timings = {0, 0, 0};
        m_state = std::make_unique<AppState>(services);
        PlayLinkedClipFileCache::shared().clear();
    }

    AppState& store() { return *m_state; }
    PersistenceManager& persistence() { return m_disk->persistence; }
    UserDefaults& defaults() { return *m_defaults; }
    QString dataRoot() const { return QDir(m_root).filePath("data"); }
    QString productionFolder() const { return m_disk->persistence.productionFolder(); }

    QString writeProduction(const QString& fileName, const ProductionSnapshot& snapshot)
    {
        const QString path = QDir(productionFolder()).filePath(fileName);
        writeBytes(path, QByteArray::fromStdString(snapshot.toJson().dump()));
        return path;
    }

    void writeAnalysis(const AnalysisSnapshot& snapshot)
    {
        m_disk->persistence.saveAnalysis(snapshot, std::nullopt);
    }

    // A file standing in for a video: the resolver only checks that it exists.
    QString videoFile(const QString& name)
    {
        const QString path = QDir(m_root).filePath(name);
        writeBytes(path, "video");
        return path;
    }

    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }

    static Mark mark(const QUuid& mediaId, qint64 inMs, qint64 outMs, const QUuid& categoryId = {})
    {
        Mark result;
        result.id = QUuid::createUuid();
        result.mediaId = mediaId;
        result.tInMs = inMs;
        result.tOutMs = outMs;
        result.categoryId = categoryId.isNull() ? QUuid::createUuid() : categoryId;
        return result;
    }

    static AnalysisSnapshot analysis(const QString& videoPath, const QList<Mark>& marks = {})
    {
        AnalysisSnapshot snapshot;
        snapshot.media.id = marks.isEmpty() ? QUuid::createUuid() : marks.first().mediaId;
        snapshot.id = snapshot.media.id;
        snapshot.media.videoFilename = QFileInfo(videoPath).fileName();
        snapshot.media.videoPath = QUrl::fromLocalFile(videoPath);
        snapshot.videoURL = QUrl::fromLocalFile(videoPath);
        snapshot.marks = marks;
        return snapshot;
    }

    static ProductionItem item(const std::optional<QUuid>& markId = std::nullopt)
    {
        ProductionItem result;
        result.id = QUuid::createUuid();
        result.markId = markId;
        return result;
    }

    static ProductionSnapshot production(const QString& listName, const QList<ProductionItem>& items)
    {
        ProductionSnapshot snapshot;
        ProductionList list;
        list.id = QUuid::createUuid();
        list.name = listName;
        list.items = items;
        snapshot.manualLists = {list};
        return snapshot;
    }

private:
    QString m_root;
    NotificationCenter m_notifications;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<StoreOnDisk> m_disk;
    std::unique_ptr<AppState> m_state;
};
