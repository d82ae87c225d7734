#pragma once

#include "MarkingTestSupport.h"
#include "marking/MarkingWorkspaceSession.h"
#include "model/JsonCoding.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/MediaAppStatePlayer.h"
#include "state/StoreOnDisk.h"
#include "support/FakeAppStatePlayer.h"
#include "support/TestButtons.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

// Hands the store scripted players, or real ones when `real` is set.
class MarkingTestPlayerFactory : public AppStatePlayerFactory {
public:
    std::shared_ptr<AppStatePlayer> makePlayer(const QUrl& videoUrl) override
    {
        if (real)
            return std::make_shared<MediaAppStatePlayer>(videoUrl);
        last = std::make_shared<FakeAppStatePlayer>();
        return last;
    }
    bool real = false;
    std::shared_ptr<FakeAppStatePlayer> last;
};

// The real store over the real on-disk store in a temporary data folder, with every delay at
// zero, and a session and view model wired the way the window wires them.
class MarkingStoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = TestEnvironment::makeTempFolder(QStringLiteral("marking"));
        defaults = std::make_unique<UserDefaults>(QDir(root).filePath("defaults.ini"));
        disk = std::make_unique<StoreOnDisk>(QDir(root).filePath("data"),
                                             QDir(root).filePath("internal"), *defaults,
                                             notifications);
        persistence = &disk->persistence;
        storage = &disk->storage;
        AppStateServices services;
        services.storage = storage;
        services.userDefaults = defaults.get();
        services.notifications = &notifications;
        services.playerFactory = &players;
        services.timings = {0, 0, 0};
        store = std::make_unique<AppState>(services);
        session = std::make_unique<MarkingWorkspaceSession>(*defaults, notifications);
        wireViewModel();
    }

    void TearDown() override
    {
        // Windows closed with deleteLater still hold the store: they go before it does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        session.reset();
        store.reset();
        disk.reset();
    }

    // The window's onPersist handler and court callbacks.
    void wireViewModel()
    {
        model.onPersist = [this](const PersistenceEvent& event) {
            store->setLatestMarkingState(model.makeViewState());
            store->applyPersistenceEvent(event, model.makeViewState());
            session->resolvePendingSystemDiagramLink(*store);
        };
        model.courtCoordinatesEnabled = [this] { return session->courtCoordinatesEnabled(); };
        model.descriptorRequestsCourtCoords = [this](const QString& name) {
            return store->descriptorRequestsCourtCoords(name);
        };
        model.courtCoordinatesAlreadySetForMark = [this](const QUuid& id) {
            const std::optional<Mark> mark = store->markWithId(id);
            return mark && mark->courtNormX && mark->courtNormY;
        };
        model.onCourtCoordinatesCommit = [this](const QUuid& id, double x, double y) {
            store->setMarkCourtPosition(id, x, y);
        };
    }

    // Opens a video: the store makes a player (scripted unless `real`) and publishes its media.
    void openVideo(const QString& path = {})
    {
        const QString file = path.isEmpty() ? QDir(root).filePath("Partido.mp4") : path;
        store->loadVideo(QUrl::fromLocalFile(file));
        ASSERT_TRUE(waitUntil([&] { return store->currentMedia().has_value(); }));
    }

    FakeAppStatePlayer& fake() { return *players.last; }

    // A ready fake at `seconds` with a known duration and its surface shown.
    void readyPlayer(double seconds = 10.0, double duration = 600.0)
    {
        fake().duration = duration;
        fake().time = seconds;
        session->attachPlayerObservers(*store);
        fake().becomeReady();
        processEventsFor(5);
        session->markPlayerSurfaceReady(*store);
    }

    void writePanel(const QString& name, const QList<ButtonDefinition>& buttons)
    {
        ButtonLayoutSnapshot layout;
        layout.buttons = buttons;
        layout.createdAt = Date{1.0};
        QDir().mkpath(QDir(root).filePath("data/Botonera"));
        QFile file(store->buttonLayoutFileUrl(name).toLocalFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(layout.toJson().dump()));
    }

    static ButtonDefinition button(const QString& title, ButtonType type,
                                   const QString& shortcut = {}, double pre = 0, double post = 0)
    {
        return testButton(title, type, shortcut, pre, post);
    }

    QString root;
    NotificationCenter notifications;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<StoreOnDisk> disk;
    PersistenceManager* persistence = nullptr;
    PersistenceAppStateStorage* storage = nullptr;
    MarkingTestPlayerFactory players;
    std::unique_ptr<AppState> store;
    MarkingViewModel model;
    std::unique_ptr<MarkingWorkspaceSession> session;
};
