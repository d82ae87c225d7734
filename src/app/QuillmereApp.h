#pragma once

#include "app/ShellServices.h"

#include <QObject>

#include <future>
#include <memory>

class AppMarkingContent;
class AppProductionScreenPresenters;
class ExportFileRevealer;
struct LoadedPeerIdentity;
class AppStateFileSelectionDocuments;
class AppStatePlayerFactory;
class AppStateStorage;
class AssetMediaMetadataLoader;
class MainWindow;
class NotificationCenter;
class PeerDiscovery;
class PeerPairings;
class PersistenceManager;
class QtTranslations;
class QuillmereProfileSession;
class QuillmereWiFiTransferService;
class ServiceWiFiTransfer;
class SettingsPanels;
class UserDefaults;

// The application: the one store of the process wired to the on-disk store, the players and the
// metadata loader, the window showing it, and the language observation that rebuilds the
// window's content. What must be saved is saved when the window goes to the background, when it
// closes and when the application quits.
class QuillmereApp : public QObject {
    Q_OBJECT
public:
    QuillmereApp();
    ~QuillmereApp() override;

    AppState& appState() const { return *m_appState; }
    MainWindow& window() const { return *m_window; }
    const ShellServices& services() const { return m_services; }
    // The production screen's sheets as the application makes them.
    AppProductionScreenPresenters& productionPresenters() const { return *m_productionPresenters; }

    // Shows the main window in front of the others, out of the dock or minimised state: what a
    // second launch on the same data folder asks for.
    void bringToFront();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Work the home screen does not need, started once the window has first painted.
    void startAfterFirstPaint();
    // Reads the computer's link key on a worker, then makes the transfer service over it.
    void beginMakingWiFiTransfer();
    // The transfer service over the computer's key and the Avahi daemon, when a key was had.
    void makeWiFiTransfer(LoadedPeerIdentity loaded);
    void installTeamProfile(PersistenceManager& persistence, UserDefaults& defaults,
                            NotificationCenter& notifications);

    std::unique_ptr<QtTranslations> m_qtTranslations;
    std::unique_ptr<AppStateStorage> m_storage;
    std::unique_ptr<AppStatePlayerFactory> m_playerFactory;
    std::unique_ptr<AssetMediaMetadataLoader> m_metadataLoader;
    std::unique_ptr<AppState> m_appState;
    std::unique_ptr<AppStateFileSelectionDocuments> m_documents;
    std::unique_ptr<Prompter> m_prompter;
    std::unique_ptr<FileChooser> m_chooser;
    std::unique_ptr<UrlOpener> m_urlOpener;
    std::unique_ptr<ShellImporters> m_importers;
    // After the importers, which the service's workers read.
    std::unique_ptr<PeerDiscovery> m_peerDiscovery;
    std::unique_ptr<PeerPairings> m_peerPairings;
    std::unique_ptr<QuillmereWiFiTransferService> m_wifiService;
    std::unique_ptr<ServiceWiFiTransfer> m_wifi;
    std::shared_ptr<AppProductionScreenPresenters> m_productionPresenters;
    std::unique_ptr<QuillmereProfileSession> m_profile;
    std::unique_ptr<SettingsPanels> m_settingsPanels;
    std::unique_ptr<ShellScreenFactory> m_screens;
    std::unique_ptr<AppMarkingContent> m_markingContent;
    std::unique_ptr<ExportFileRevealer> m_revealer;
    ShellServices m_services;
    std::unique_ptr<MainWindow> m_window;
    bool m_rebuildPending = false;
    bool m_startedAfterFirstPaint = false;
    std::future<void> m_peerIdentityLoad;
    std::future<void> m_startupListingCheck;
};
