#pragma once

#include "model/AnalysisSnapshot.h"
#include "model/JsonCoding.h"
#include "model/Play.h"
#include "model/ProductionSnapshot.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "storage/PersistenceManager.h"
#include "storage/StorageFiles.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

// A failure alert's title as the English interface shows it: the alert looks its key up.
inline QString englishTitle(const PersistenceFailureAlert& alert)
{
    return localizedAppString(alert.title, QStringLiteral("en"));
}

// A store over temporary roots, with its own settings and notification centre, recording the
// failure alerts it posts.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = TestEnvironment::makeTempFolder(QStringLiteral("store"));
        dataRoot = m_root + "/Movies/Quillmere";
        internalRoot = m_root + "/Support/Quillmere";
        defaults = std::make_unique<UserDefaults>(m_root + "/defaults.ini");
        center = std::make_unique<NotificationCenter>();
        m_receiver = std::make_unique<QObject>();
        center->observe(PersistenceNotification::didFail, m_receiver.get(),
                        [this](const QVariantMap& info) {
                            if (auto alert = PersistenceFailureAlert::fromUserInfo(info))
                                alerts.append(*alert);
                        });
    }

    // Made on first use, so a test can lay out legacy folders before the store starts.
    PersistenceManager& store()
    {
        if (!m_store)
            m_store =
                std::make_unique<PersistenceManager>(dataRoot, internalRoot, *defaults, *center);
        return *m_store;
    }

    void restartStore() { m_store.reset(); }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static QByteArray readFile(const QString& path) { return readWholeFile(path).value_or(""); }

    static QStringList namesIn(const QString& folder)
    {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }

    static void processEvents() { QCoreApplication::processEvents(); }

    QString analysisPath(const QString& name) const { return dataRoot + "/Analisis/" + name; }
    QString productionPath(const QString& name) const { return dataRoot + "/Produccion/" + name; }

    QString dataRoot;
    QString internalRoot;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<NotificationCenter> center;
    QList<PersistenceFailureAlert> alerts;

private:
    QString m_root;
    std::unique_ptr<QObject> m_receiver;
    std::unique_ptr<PersistenceManager> m_store;
};

inline Mark makeMark(const QUuid& mediaId, qint64 inMs = 1000, qint64 outMs = 2000)
{
    Mark mark;
    mark.id = QUuid::createUuid();
    mark.mediaId = mediaId;
    mark.tInMs = inMs;
    mark.tOutMs = outMs;
    mark.categoryId = QUuid::createUuid();
    return mark;
}

inline Play makePlay(const QString& name, double updated = 100)
{
    Play play;
    play.id = QUuid::createUuid();
    play.name = name;
    play.createdAt = Date{1};
    play.updatedAt = Date{updated};
    return play;
}

inline AnalysisSnapshot makeAnalysis(const QString& videoFilename, int markCount = 0,
                                     const std::optional<QString>& videoPath = std::nullopt)
{
    AnalysisSnapshot snapshot;
    snapshot.id = QUuid::createUuid();
    snapshot.media.id = QUuid::createUuid();
    snapshot.media.videoFilename = videoFilename;
    if (videoPath)
        snapshot.media.videoPath = QUrl::fromLocalFile(*videoPath);
    snapshot.media.createdAt = Date{700000000.0};
    for (int i = 0; i < markCount; ++i)
        snapshot.marks.append(makeMark(snapshot.media.id, 1000 * i, 1000 * i + 500));
    return snapshot;
}

inline ProductionItem makeClipItem(const std::optional<QUuid>& markId, qint64 position = 0)
{
    ProductionItem item;
    item.id = QUuid::createUuid();
    item.markId = markId;
    item.position = position;
    return item;
}

inline ProductionList makeList(const QString& name, int clipCount)
{
    ProductionList list;
    list.id = QUuid::createUuid();
    list.name = name;
    for (int i = 0; i < clipCount; ++i)
        list.items.append(makeClipItem(QUuid::createUuid(), i));
    return list;
}

inline ProductionSnapshot makeProduction(const std::optional<QUuid>& mediaId, int listCount = 1,
                                         int itemsPerList = 1)
{
    ProductionSnapshot production;
    production.mediaId = mediaId;
    for (int i = 0; i < listCount; ++i)
        production.manualLists.append(makeList(QStringLiteral("Lista %1").arg(i), itemsPerList));
    return production;
}

inline QByteArray encodedProduction(const ProductionSnapshot& production)
{
    return dumpJsonDocument(production.toJson());
}
