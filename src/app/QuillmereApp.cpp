#include "app/QuillmereApp.h"

#include "app/AppDiagramPlugIns.h"
#include "app/AppMarkingContent.h"
#include "app/AppMarkingWorkspace.h"
#include "app/AppPlayLibraryPlugIns.h"
#include "app/AppSlideDiagramPlugIns.h"
#include "app/ContentView.h"
#include "app/FileManagerRevealer.h"
#include "app/HelpViews.h"
#include "app/MainWindow.h"
#include "app/MainWindowPlacement.h"
#include "app/Prompter.h"
#include "app/OutsideFileImporters.h"
#include "app/ServiceWiFiTransfer.h"
#include "app/ShellWiFiTransfer.h"
#include "app/StartupPreloads.h"
#include "app/AppProductionScreen.h"
#include "app/AppSettingsPanels.h"
#include "buttonpanel/TeamPlayerRosterCatalog.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/MainThreadHandOff.h"
#include "platform/NotificationCenter.h"
#include "platform/QtTranslations.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"
#include "platform/media/MediaLibraries.h"
#include "platform/peer/AvahiPeerDiscovery.h"
#include "platform/peer/PeerIdentity.h"
#include "platform/peer/PeerLog.h"
#include "platform/peer/PeerNames.h"
#include "platform/peer/PeerPairings.h"
#include "settings/QuillmereProfileSession.h"
#include "state/AppState.h"
#include "state/AssetMediaMetadataLoader.h"
#include "state/MediaAppStatePlayer.h"
#include "state/PersistenceAppStateStorage.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "storage/AnalysisDiskSaveQueue.h"
#include "storage/PersistenceManager.h"
#include "storage/ProductionDiskSaveQueue.h"
#include "transfer/QuillmereWiFiTransferService.h"
#include "ui/AppStateFileSelectionDocuments.h"
#include "ui/BrandingViews.h"
#include "ui/DialogFocusReturn.h"
#include "ui/FileChooser.h"
#include "ui/UnfocusedWheelGuard.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <future>
#include <utility>

#ifndef QUILLMERE_SUPPORT_EMAIL
#define QUILLMERE_SUPPORT_EMAIL ""
#endif

namespace {
constexpr int kFirstPaintFallbackMs = 3000;
} // namespace

struct LoadedPeerIdentity {
    std::optional<PeerIdentity> identity;
    QString error;
};

void QuillmereApp::beginMakingWiFiTransfer()
{
    // Read (or made, the first time) on a worker; the destructor waits for it, so the call it
    // queues finds the application alive or is dropped with it.
    m_peerIdentityLoad = std::async(std::launch::async, [this] {
        auto loaded = std::make_shared<LoadedPeerIdentity>();
        loaded->identity = PeerIdentity::loadOrCreate(PeerIdentity::defaultKeyFilePath(),
                                                      computerPeerDisplayName(), &loaded->error);
        handOffToMainThread([self = QPointer<QuillmereApp>(this), loaded] {
            if (self)
                self->makeWiFiTransfer(std::move(*loaded));
        });
    });
}

void QuillmereApp::makeWiFiTransfer(LoadedPeerIdentity loaded)
{
    std::optional<PeerIdentity>& identity = loaded.identity;
    if (!identity) {
        // Without a key the link cannot be made: the window never advertises, and the send sheet
        // says why.
        qCDebug(lcPeer).noquote() << "Wi-Fi transfer unavailable:" << loaded.error;
        m_productionPresenters->setWiFiTransferUnavailable(localizedAppFormat(
            QStringLiteral("system.wifi.sin.clave.fmt"), {PeerIdentity::defaultKeyFilePath()}));
        return;
    }
    m_peerDiscovery = std::make_unique<AvahiPeerDiscovery>();
    m_peerPairings = std::make_unique<PeerPairings>(UserDefaults::standard());
    QuillmereWiFiTransferService::Dependencies dependencies;
    dependencies.identity = std::move(*identity);
    dependencies.discovery = m_peerDiscovery.get();
    dependencies.persistence = &PersistenceManager::shared();
    dependencies.pairings = m_peerPairings.get();
    ShellImporters* importers = m_importers.get();
    // The importers guard their own cache; this runs on a worker.
    dependencies.videoFilename = [importers](const QByteArray& data) {
        return importers->chalkvaneVideoFilename(data);
    };
    m_wifiService = std::make_unique<QuillmereWiFiTransferService>(std::move(dependencies));
    m_productionPresenters->setWiFiTransferService(m_wifiService.get());
    m_wifi->attach(*m_wifiService);
}

QuillmereApp::QuillmereApp()
{
    PersistenceManager& persistence = PersistenceManager::shared();
    // The analyses' listing that the store takes below and the home's recent productions (in
    // the store's list of them), read on a worker, begun already where the start could; the
    // home asks for the productions as it is first shown.
    const std::shared_future<void> startupReads = persistence.beginStartupReads();
    NotificationCenter& notifications = NotificationCenter::defaultCenter();
    UserDefaults& defaults = UserDefaults::standard();
    QuillmereLanguageSettings::shared();
    m_qtTranslations = std::make_unique<QtTranslations>();
    m_qtTranslations->install(currentLanguageCode(defaults));
    installSlideDiagramPlugIns();
    installDiagramPlugIns();
    installPlayLibraryPlugIns();
    // A coach scrolling a pane changes no value that passes under the pointer.
    installUnfocusedWheelGuard();
    // A closed message or sheet gives the keyboard back to its window.
    installDialogFocusReturn();

    m_storage = std::make_unique<PersistenceAppStateStorage>(
        persistence, AnalysisDiskSaveQueue::shared(), ProductionDiskSaveQueue::shared());
    m_playerFactory = std::make_unique<MediaAppStatePlayerFactory>();
    m_metadataLoader = std::make_unique<AssetMediaMetadataLoader>(this);
    AppStateServices storeServices;
    storeServices.storage = m_storage.get();
    storeServices.userDefaults = &defaults;
    storeServices.notifications = &notifications;
    storeServices.playerFactory = m_playerFactory.get();
    storeServices.metadataLoader = m_metadataLoader.get();
    m_appState = std::make_unique<AppState>(storeServices);
    m_documents = std::make_unique<AppStateFileSelectionDocuments>(*m_appState);

    const auto window = [this]() -> QWidget* { return m_window.get(); };
    m_prompter = std::make_unique<MessageBoxPrompter>(window);
    m_chooser = std::make_unique<DialogFileChooser>(window);
    m_urlOpener = std::make_unique<DesktopUrlOpener>();
    m_importers = std::make_unique<OutsideFileImporters>();
    // The transfer service comes once the computer's key is read, after the first frame; the
    // window's view of it waits for it, holding starts until then.
    m_wifi = std::make_unique<ServiceWiFiTransfer>();
    m_wifi->holdStarts();
    auto productionPresenters = std::make_shared<AppProductionScreenPresenters>(
        *m_appState, persistence, defaults, *m_chooser, window, m_playerFactory.get());
    m_productionPresenters = productionPresenters;
    auto screens = std::make_unique<AppScreenFactory>(productionPresenters,
                                                      m_playerFactory.get());
    EditorScreenServices editorServices;
    editorServices.playerFactory = m_playerFactory.get();
    editorServices.persistence = &persistence;
    editorServices.makePreferencesButton = [productionPresenters](QWidget* parent) {
        return productionPresenters->makePreferencesButton(parent);
    };
    screens->setEditorServices(std::move(editorServices));
    installTeamProfile(persistence, defaults, notifications);
    SettingsEnvironment settings;
    settings.store = m_appState.get();
    settings.profile = m_profile.get();
    settings.catalog = &PlayLibraryMetadataCatalog::shared();
    settings.language = &QuillmereLanguageSettings::shared();
    settings.notifications = &notifications;
    settings.defaults = &defaults;
    settings.panels = m_settingsPanels.get();
    screens->setSettingsEnvironment(settings);
    m_screens = std::move(screens);
    m_revealer = std::make_unique<FileManagerRevealer>(window);
    setDefaultExportFileRevealer(m_revealer.get());
    m_markingContent = std::make_unique<AppMarkingContent>(persistence, *m_playerFactory,
                                                           PlayLibraryMetadataCatalog::shared(),
                                                           TeamPlayerRosterCatalog::shared());

    m_services.store = m_appState.get();
    m_services.persistence = &persistence;
    m_services.defaults = &defaults;
    m_services.notifications = &notifications;
    m_services.prompter = m_prompter.get();
    m_services.chooser = m_chooser.get();
    m_services.urlOpener = m_urlOpener.get();
    m_services.wifiTransfer = m_wifi.get();
    m_services.importers = m_importers.get();
    m_services.screens = m_screens.get();
    m_services.documents = m_documents.get();
    m_services.makeMarking = [this, &defaults, &notifications]() -> std::unique_ptr<ShellMarking> {
        return std::make_unique<AppMarkingWorkspace>(*m_appState, defaults, notifications,
                                                     &m_markingContent->playbookFiling());
    };
    m_services.refreshProductionVideoResolution =
        [this](const std::optional<MissingVideoPair>& focus) {
            if (!focus)
                return m_appState->refreshProductionVideoResolution();
            return m_appState->refreshProductionVideoResolution(focus->first, focus->second);
        };
    m_services.relinkMissingVideos = [this](const QList<std::pair<QUuid, QString>>& replacements) {
        m_appState->relinkMissingVideos(replacements);
    };
    m_services.supportEmail = QStringLiteral(QUILLMERE_SUPPORT_EMAIL);

    helpSupport().email = m_services.supportEmail;
    helpSupport().urlOpener = m_urlOpener.get();
    helpSupport().analysisFolder = persistence.analysisFolder();

    m_window = std::make_unique<MainWindow>(m_services, MainWindow::Content::later);
    // Within the screen, and maximized again when it was at the end of the last run.
    MainWindowPlacement::placeForStart(*m_window, &defaults);
    // A settings file that did not read, or cannot be written, is said once, like a document;
    // what was met at start is shown once the window is up.
    defaults.setProblemHandler([&notifications](const UserDefaults::Problem& problem) {
        const PersistenceFailureAlert alert{QUuid::createUuid(), problem.titleKey,
                                            problem.detail};
        handOffToMainThread([&notifications, alert] {
            notifications.post(
                PersistenceNotification::didFail,
                {{PersistenceFailureAlert::objectKey(), QVariant::fromValue(alert)}});
        });
    });
    // The content is rebuilt once the change has been announced everywhere, outside the sheet
    // whose control changed the language.
    notifications.observe(kLanguageDidChangeNotification, this, [this](const QVariantMap&) {
        m_qtTranslations->install(currentLanguageCode());
        if (m_rebuildPending)
            return;
        m_rebuildPending = true;
        QTimer::singleShot(0, this, [this] {
            m_rebuildPending = false;
            m_window->rebuildContent();
        });
    });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { m_window->saveBeforeLeaving(); });
    m_window->installEventFilter(this);
    // What the home shows is read first (on a slow disk the window would otherwise stand empty
    // for that long); then the window is shown before the home is built: the window system maps
    // it and a window manager frames it meanwhile, and a worker readies the memory of its first
    // frame. Nothing is painted before the event loop runs, by when the home is there.
    startupReads.wait();
    m_window->show();
    prepareWindowSurfaceInBackground(m_window.get());
    m_window->buildContent();
    // A window that is never painted (mapped on another desktop, say) still gets, a little
    // later, what waits for its first frame: listening for tablets above all.
    QTimer::singleShot(kFirstPaintFallbackMs, this, [this] { startAfterFirstPaint(); });
}

// The profile store behind every view and export that shows the team.
void QuillmereApp::installTeamProfile(PersistenceManager& persistence, UserDefaults& defaults,
                                      NotificationCenter&)
{
    m_profile = std::make_unique<QuillmereProfileSession>(persistence.internalStorageRootURL(),
                                                          defaults);
    m_settingsPanels = std::make_unique<AppSettingsPanels>(*m_chooser);
    QuillmereProfileSession* profile = m_profile.get();
    QuillmereCrestImages& crests = quillmereCrestImages();
    crests.storedCrest = [profile] { return profile->storedCrestImage(); };
    crests.crestChanged = [profile] { return profile->crestChanged(); };
    PlayLibraryMetadataCatalog::shared().profileTeamName = [profile] {
        return profile->teamName();
    };
}

bool QuillmereApp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.get() && event->type() == QEvent::Paint) {
        m_window->removeEventFilter(this);
        // Queued: the window's backing store goes on screen once this paint is over.
        QTimer::singleShot(0, this, [this] { startAfterFirstPaint(); });
    }
    return QObject::eventFilter(watched, event);
}

void QuillmereApp::startAfterFirstPaint()
{
    if (std::exchange(m_startedAfterFirstPaint, true))
        return;
    // The home may show summaries kept from the last start: each file is looked at now, and
    // the home reads them again if one changed. The destructor waits for the check.
    m_startupListingCheck = std::async(std::launch::async, [this] {
        std::optional<QList<AnalysisFileSummary>> listing =
            PersistenceManager::shared().startupListingChangedOnCheck();
        if (!listing)
            return;
        handOffToMainThread([self = QPointer<QuillmereApp>(this), listing = std::move(*listing)] {
            if (!self)
                return;
            if (ContentView* content = self->m_window->content())
                content->controller().reloadHomeAnalyses(listing);
        });
    });
    // The players' and decoders' libraries, ready before an analysis is opened.
    openMediaLibrariesInBackground();
    // Listening for tablets, held back until now, over the key read from here on: OpenSSL's
    // start and the key's parse are work the home does not need.
    m_wifi->releaseStarts();
    beginMakingWiFiTransfer();
    // The icon of every window, once the home is on screen: drawn at each of its sizes and sent
    // to the display, which the first frame waited for. Given after the main window exists
    // natively, it is sent once.
    preloadAfterFirstPaintInBackground();
}

void QuillmereApp::bringToFront()
{
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) |
                             Qt::WindowActive);
    m_window->show();
    m_window->raise();
    // A sheet open on the window stays over it and keeps the keyboard; the first-run sheet
    // too, which is not modal.
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal && m_window->content())
        modal = m_window->content()->presentedDialog(ContentView::Piece::profileSetup);
    if (modal && modal != m_window.get()) {
        modal->raise();
        modal->activateWindow();
        return;
    }
    m_window->activateWindow();
}

QuillmereApp::~QuillmereApp()
{
    if (m_peerIdentityLoad.valid())
        m_peerIdentityLoad.wait();
    if (m_startupListingCheck.valid())
        m_startupListingCheck.wait();
    // The icon started after the first frame is drawn through Qt's pool, which goes as the
    // program ends: an application that ends right after its first frame waits for it here.
    finishStartupPreloads();
    // An import still reading on a worker uses the importers kept here.
    QThreadPool::globalInstance()->waitForDone();
    if (m_window && m_window->content())
        m_window->content()->tearDown();
    m_window.reset();
    m_markingContent.reset();
    setDefaultExportFileRevealer(nullptr);
    // The hooks must not outlive the profile they read.
    quillmereCrestImages().storedCrest = [] { return std::optional<QImage>(); };
    quillmereCrestImages().crestChanged = [] { return false; };
    PlayLibraryMetadataCatalog::shared().profileTeamName = [] { return QString(); };
}
