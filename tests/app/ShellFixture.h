#pragma once

#include "RecordingMarking.h"
#include "ShellFakes.h"

#include "app/ContentController.h"
#include "app/ContentView.h"
#include "app/AppProductionScreen.h"
#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "settings/QuillmereProfileSession.h"
#include "state/AppState.h"
#include "state/AssetMediaMetadataLoader.h"
#include "state/MediaAppStatePlayer.h"
#include "state/PersistenceAppStateStorage.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "storage/AnalysisDiskSaveQueue.h"
#include "storage/PersistenceManager.h"
#include "storage/ProductionDiskSaveQueue.h"
#include "support/QtPrinting.h"
#include "support/InstalledPlayLibraryViews.h"
#include "support/TestEnvironment.h"
#include "ui/AppStateFileSelectionDocuments.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A window content over the real on-disk store and the real store in a temporary folder, with
// scripted alerts and panels, a fake transfer service and importers, and a marking workspace
// that records what it is asked. `realMedia` loads videos with real headless players.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override { setUpShell(false); }

    // `sameFolders`: over the folders and settings of the run before, as the program started
    // again finds them.
    void setUpShell(bool realMedia, bool sameFolders = false)
    {
        tearDownShell();
        prompter = ScriptedPrompter{};
        chooser = ScriptedChooser{};
        importers = FakeImporters{};
        urlOpener.opened.clear();
        wifi.invitation.reset();
        wifi.conflict.reset();
        wifi.received.reset();
        wifi.invitationAnswers.clear();
        wifi.conflictAnswers.clear();
        UserDefaults::standard().setString(kLanguagePreferenceKey, "english");
        if (!sameFolders || root.isEmpty())
            root = TestEnvironment::makeTempFolder(QStringLiteral("shell"));
        defaults = std::make_unique<UserDefaults>(root + "/defaults.ini");
        defaults->setBool(QStringLiteral("quillmere.profile.initialSetupCompleted"), true);
        persistence = std::make_unique<PersistenceManager>(root + "/data", root + "/internal",
                                                           *defaults, notifications);
        queue = std::make_unique<AnalysisDiskSaveQueue>(*persistence);
        productionQueue = std::make_unique<ProductionDiskSaveQueue>(*persistence);
        storage =
            std::make_unique<PersistenceAppStateStorage>(*persistence, *queue, *productionQueue);
        if (realMedia) {
            playerFactory = std::make_unique<MediaAppStatePlayerFactory>();
            metadataLoader = std::make_unique<AssetMediaMetadataLoader>(&context);
        } else {
            fakeMetadata.unplayable.clear();
        }
        AppStateServices storeServices;
        storeServices.storage = storage.get();
        storeServices.userDefaults = defaults.get();
        storeServices.notifications = &notifications;
        storeServices.playerFactory = playerFactory.get();
        storeServices.metadataLoader =
            realMedia ? static_cast<MediaMetadataLoader*>(metadataLoader.get()) : &fakeMetadata;
        storeServices.timings = {0, 0, 0};
        store = std::make_unique<AppState>(storeServices);
        documents = std::make_unique<AppStateFileSelectionDocuments>(*store);
        profile = std::make_unique<QuillmereProfileSession>(persistence->internalStorageRootURL(),
                                                            *defaults);
        catalog = std::make_unique<PlayLibraryMetadataCatalog>(*defaults, *persistence);
        SettingsEnvironment settings;
        settings.store = store.get();
        settings.profile = profile.get();
        settings.catalog = catalog.get();
        settings.language = &QuillmereLanguageSettings::shared();
        settings.notifications = &NotificationCenter::defaultCenter();
        settings.defaults = defaults.get();
        productionPresenters = std::make_shared<AppProductionScreenPresenters>(
            *store, *persistence, *defaults, chooser, [this]() -> QWidget* { return view.get(); },
            playerFactory.get());
        screens = std::make_unique<AppScreenFactory>(productionPresenters, playerFactory.get());
        screens->setSettingsEnvironment(settings);

        services.store = store.get();
        services.persistence = persistence.get();
        services.defaults = defaults.get();
        services.notifications = &notifications;
        services.prompter = &prompter;
        services.chooser = &chooser;
        services.urlOpener = &urlOpener;
        services.wifiTransfer = &wifi;
        services.importers = &importers;
        services.screens = screens.get();
        services.documents = documents.get();
        services.timings.usePromptDelayMs = 0;
        services.makeMarking = [this] {
            auto made = std::make_unique<RecordingMarking>(markingLog);
            marking = made.get();
            return made;
        };
    }

    void TearDown() override
    {
        tearDownShell();
        UserDefaults::standard().remove(kLanguagePreferenceKey);
    }

    // Drops everything in the order it depends on each other, so a test may set up again.
    void tearDownShell()
    {
        view.reset();
        controllerOnly.reset();
        marking = nullptr;
        services.screens = nullptr;
        screens.reset();
        productionPresenters.reset();
        documents.reset();
        catalog.reset();
        profile.reset();
        store.reset();
        storage.reset();
        productionQueue.reset();
        queue.reset();
        persistence.reset();
        metadataLoader.reset();
        playerFactory.reset();
        defaults.reset();
    }

    // The whole content, shown in a window.
    ContentView& showView()
    {
        view = std::make_unique<ContentView>(services);
        view->resize(1280, 800);
        view->show();
        QApplication::processEvents();
        return *view;
    }
    ContentController& controller()
    {
        if (view)
            return view->controller();
        if (!controllerOnly)
            controllerOnly = std::make_unique<ContentController>(services);
        return *controllerOnly;
    }

    // Runs queued and zero-delay work.
    static void settle(int rounds = 5)
    {
        for (int i = 0; i < rounds; ++i) {
            QApplication::processEvents();
            QTest::qWait(1);
        }
    }

    // An analysis saved through the store, with marks and a video path (not necessarily real).
    AnalysisSnapshot saveAnalysis(const QString& videoName, int marks = 2,
                                  std::optional<QString> videoPath = std::nullopt)
    {
        AnalysisSnapshot snapshot;
        snapshot.media.id = QUuid::createUuid();
        snapshot.id = snapshot.media.id;
        snapshot.media.videoFilename = videoName;
        snapshot.media.videoPath =
            QUrl::fromLocalFile(videoPath.value_or(root + "/videos/" + videoName));
        snapshot.media.fps = 25;
        snapshot.media.durationMs = 60000;
        snapshot.media.createdAt = Date{700000000.0};
        for (int i = 0; i < marks; ++i) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = snapshot.media.id;
            mark.tInMs = 1000 * i;
            mark.tOutMs = 1000 * i + 500;
            mark.categoryId = QUuid::createUuid();
            snapshot.marks.append(mark);
        }
        persistence->saveAnalysis(snapshot, std::nullopt);
        return snapshot;
    }

    // A production of empty lists.
    static ProductionSnapshot emptyProduction(const std::optional<QString>& customName,
                                              const std::optional<QUuid>& mediaId = std::nullopt,
                                              int lists = 1)
    {
        ProductionSnapshot production;
        production.mediaId = mediaId;
        production.customName = customName;
        for (int i = 0; i < lists; ++i) {
            ProductionList list;
            list.id = QUuid::createUuid();
            list.name = QStringLiteral("Lista %1").arg(i + 1);
            production.manualLists.append(list);
        }
        return production;
    }

    QString writeProduction(const QString& fileName, const std::optional<QString>& customName,
                            const std::optional<QUuid>& mediaId = std::nullopt, int lists = 1)
    {
        const QString path = QDir(persistence->productionFolder()).filePath(fileName);
        writeFile(path, dumpJsonDocument(emptyProduction(customName, mediaId, lists).toJson()));
        return path;
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList filesIn(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }

    std::optional<PersistenceFailureAlert> failure() const
    {
        return store->persistenceFailureAlert();
    }

    QString root;
    NotificationCenter notifications;
    QObject context;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PersistenceManager> persistence;
    std::unique_ptr<AnalysisDiskSaveQueue> queue;
    std::unique_ptr<ProductionDiskSaveQueue> productionQueue;
    std::unique_ptr<PersistenceAppStateStorage> storage;
    std::unique_ptr<MediaAppStatePlayerFactory> playerFactory;
    std::unique_ptr<AssetMediaMetadataLoader> metadataLoader;
    std::unique_ptr<AppState> store;
    std::unique_ptr<AppStateFileSelectionDocuments> documents;
    std::unique_ptr<QuillmereProfileSession> profile;
    std::unique_ptr<PlayLibraryMetadataCatalog> catalog;

    InstalledPlayLibraryViews playLibraryViews;
    FakeMetadataLoader fakeMetadata;
    ScriptedPrompter prompter;
    ScriptedChooser chooser;
    RecordingUrlOpener urlOpener;
    FakeWiFiTransfer wifi;
    FakeImporters importers;
    std::shared_ptr<AppProductionScreenPresenters> productionPresenters;
    std::unique_ptr<AppScreenFactory> screens;
    std::shared_ptr<RecordingMarking::Log> markingLog = std::make_shared<RecordingMarking::Log>();
    RecordingMarking* marking = nullptr;
    ShellServices services;

    std::unique_ptr<ContentView> view;
    std::unique_ptr<ContentController> controllerOnly;
};
