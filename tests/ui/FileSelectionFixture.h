#pragma once

#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/StoreOnDisk.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"
#include "ui/AppStateFileSelectionDocuments.h"
#include "ui/FileSelectionList.h"
#include "ui/FileSelectionModal.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A file picker over a temporary data folder, the real on-disk store and the real store.
class FileSelectionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDefaults::standard().setString(kLanguagePreferenceKey, "english");
        root = TestEnvironment::makeTempFolder(QStringLiteral("picker"));
        defaults = std::make_unique<UserDefaults>(root + "/defaults.ini");
        disk = std::make_unique<StoreOnDisk>(root + "/data", root + "/internal", *defaults,
                                             notifications);
        store = &disk->persistence;
        storage = &disk->storage;
        AppStateServices services;
        services.storage = storage;
        services.userDefaults = defaults.get();
        services.notifications = &notifications;
        services.timings = {0, 0, 0};
        state = std::make_unique<AppState>(services);
        documents = std::make_unique<AppStateFileSelectionDocuments>(*state);
        notifications.observe(PersistenceNotification::didFail, &receiver,
                              [this](const QVariantMap& info) {
                                  if (auto alert = PersistenceFailureAlert::fromUserInfo(info))
                                      alerts.append(*alert);
                              });
        window.resize(900, 900);
        window.show();
    }

    void TearDown() override
    {
        modal.reset();
        UserDefaults::standard().remove(kLanguagePreferenceKey);
    }

    QString analysisFolder() const { return store->analysisFolder(); }
    QString productionFolder() const { return store->productionFolder(); }

    // An analysis saved through the store under its video's name, with marks and a list that
    // cuts them.
    AnalysisSnapshot saveAnalysis(const QString& videoName, int marks = 2)
    {
        AnalysisSnapshot snapshot;
        snapshot.media.id = QUuid::createUuid();
        snapshot.id = snapshot.media.id;
        snapshot.media.videoFilename = videoName;
        snapshot.media.videoPath = QUrl::fromLocalFile(root + "/videos/" + videoName);
        snapshot.media.fps = 25;
        snapshot.media.durationMs = 60000;
        snapshot.media.createdAt = Date{700000000.0};
        ProductionList list;
        list.id = QUuid::createUuid();
        list.name = QStringLiteral("Lista");
        for (int i = 0; i < marks; ++i) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = snapshot.media.id;
            mark.tInMs = 1000 * i;
            mark.tOutMs = 1000 * i + 500;
            mark.categoryId = QUuid::createUuid();
            snapshot.marks.append(mark);
            ProductionItem item;
            item.id = QUuid::createUuid();
            item.markId = mark.id;
            item.position = i;
            list.items.append(item);
        }
        snapshot.manualLists.append(list);
        store->saveAnalysis(snapshot, std::nullopt);
        return snapshot;
    }

    QString writeProduction(const QString& fileName, const std::optional<QString>& customName,
                            const std::optional<QUuid>& mediaId = std::nullopt)
    {
        ProductionSnapshot production;
        production.mediaId = mediaId;
        production.customName = customName;
        ProductionList list;
        list.id = QUuid::createUuid();
        list.name = QStringLiteral("Lista");
        production.manualLists.append(list);
        const QString path = QDir(productionFolder()).filePath(fileName);
        writeFile(path, dumpJsonDocument(production.toJson()));
        return path;
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Gives files falling modification times in the order given (the first is newest).
    static void ageFiles(const QStringList& newestFirst)
    {
        const QDateTime now = QDateTime::currentDateTime();
        for (qsizetype i = 0; i < newestFirst.size(); ++i) {
            QFile file(newestFirst[i]);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << newestFirst[i].toStdString();
            file.setFileTime(now.addSecs(-3600 * (i + 1)), QFileDevice::FileModificationTime);
        }
    }

    static QStringList names(const QStringList& paths)
    {
        QStringList result;
        for (const QString& path : paths)
            result << QFileInfo(path).fileName();
        return result;
    }

    static QStringList filesIn(const QString& folder)
    {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }

    FileSelectionModal& open(FileSelectionType type, FileSelectionCallbacks callbacks = {})
    {
        if (!callbacks.onOpen)
            callbacks.onOpen = [this](const QString& path) { log << "open:" + path; };
        if (!callbacks.onCancel)
            callbacks.onCancel = [this] { log << "cancel"; };
        modal = std::make_unique<FileSelectionModal>(type, callbacks, *store, *documents, &window);
        QObject::connect(modal.get(), &QDialog::finished, [this] { log << "finished"; });
        modal->present();
        waitForList();
        return *modal;
    }

    // The list is in and the store's queued writes are on disk.
    void waitForList()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !modal->isLoading(); }, 5000));
        storage->waitForPendingWrites();
    }

    // Clicks a row of the list as a user does.
    void clickRow(const QString& path)
    {
        FileSelectionListView* list = modal->listView();
        const int row = list->listModel()->rowOfPath(path);
        ASSERT_GE(row, 0) << path.toStdString();
        list->scrollTo(list->listModel()->index(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->selectRectOfRow(row).center());
    }

    QString root;
    NotificationCenter notifications;
    QObject receiver;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<StoreOnDisk> disk;
    PersistenceManager* store = nullptr;
    PersistenceAppStateStorage* storage = nullptr;
    std::unique_ptr<AppState> state;
    std::unique_ptr<AppStateFileSelectionDocuments> documents;
    QWidget window;
    std::unique_ptr<FileSelectionModal> modal;
    QList<PersistenceFailureAlert> alerts;
    QStringList log;
};
