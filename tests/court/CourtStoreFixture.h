#pragma once

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/StoreOnDisk.h"
#include "support/FakeAppStatePlayer.h"
#include "support/TestEnvironment.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <functional>
#include <memory>

// The real store over temporary folders, whose videos play in the player the test chooses.
class CourtStoreFixture {
public:
    using PlayerMaker = std::function<std::shared_ptr<AppStatePlayer>(const QUrl&)>;

    explicit CourtStoreFixture(PlayerMaker maker = {}) : m_factory(std::move(maker))
    {
        m_root = TestEnvironment::makeTempFolder(QStringLiteral("court-store"));
        m_defaults = std::make_unique<UserDefaults>(QDir(m_root).filePath("defaults.ini"));
        m_disk = std::make_unique<StoreOnDisk>(QDir(m_root).filePath("data"),
                                               QDir(m_root).filePath("internal"), *m_defaults,
                                               m_notifications);
        AppStateServices services;
        services.storage = &m_disk->storage;
        services.userDefaults = m_defaults.get();
        services.notifications = &m_notifications;
        services.playerFactory = m_factory.maker ? &m_factory : nullptr;
        services.timings = {0, 0, 0};
        m_state = std::make_unique<AppState>(services);
    }

    AppState& store() { return *m_state; }
    // Waits until the save queue has written everything submitted so far.
    void waitForWrites() { m_disk->storage.waitForPendingWrites(); }
    const QString& root() const { return m_root; }

    // Loads a video file into the store and waits until its media is current.
    bool loadVideo(const QString& path)
    {
        bool done = false;
        m_state->loadVideo(QUrl::fromLocalFile(path), [&](std::optional<Media>) { done = true; });
        return waitFor([&] { return done; });
    }

    // A file that is no video, for stores whose player is a fake.
    QString placeholderVideo()
    {
        const QString path = QDir(m_root).filePath("Partido.mp4");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("x");
        return path;
    }

    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 15000)
    {
        return waitUntilSeen(condition, timeoutMs, 20);
    }

private:
    class Factory : public AppStatePlayerFactory {
    public:
        explicit Factory(PlayerMaker make) : maker(std::move(make)) {}
        std::shared_ptr<AppStatePlayer> makePlayer(const QUrl& url) override { return maker(url); }
        PlayerMaker maker;
    };

    Factory m_factory;
    QString m_root;
    NotificationCenter m_notifications;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<StoreOnDisk> m_disk;
    std::unique_ptr<AppState> m_state;
};
