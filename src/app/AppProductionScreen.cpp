#include "app/AppProductionScreen.h"

#include "app/HelpViews.h"
#include "editor/EditorSelectionModal.h"
#include "export/ClipsExportSheetModel.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "production/DazudadureStoreWiring.h"
#include "production/DazudadureView.h"
#include "projection/ProjectionView.h"
#include "settings/QuillmerePreferencesSheet.h"
#include "settings/QuillmereProfileSession.h"
#include "settings/QuillmereProfileSetupSheet.h"
#include "state/AppState.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "state/WiFiSendSnapshot.h"
#include "storage/PersistenceFailureAlert.h"
#include "storage/PersistenceManager.h"
#include "transfer/WiFiReceivedAnalysisBanner.h"
#include "transfer/WiFiSendToiPadSheet.h"
#include "ui/FileChooser.h"
#include "ui/QuillmerePreferencesButton.h"
#include "ui/UiStyle.h"

#include <QFileInfo>
#include <QTimer>

namespace {

QWidget* makeAppHelpButton(QWidget* parent)
{
    auto* button = new QuillmereHelpButton(true, false, uiSystemFont(18), parent);
    button->setObjectName(QStringLiteral("helpButton"));
    return button;
}

} // namespace

AppProductionScreenPresenters::AppProductionScreenPresenters(AppState& store,
                                                             PersistenceManager& persistence,
                                                             UserDefaults& defaults,
                                                             FileChooser& chooser,
                                                             std::function<QWidget*()> window,
                                                             AppStatePlayerFactory* playerFactory)
    : ProductionScreenSheetPresenters(store, persistence, defaults, std::move(window),
                                      playerFactory),
      m_appStore(store), m_chooser(chooser)
{
}

ModalSheet* AppProductionScreenPresenters::makeSendToiPadSheet(std::function<void()> onClose,
                                                              QWidget* parent)
{
    AppState& store = m_appStore;
    // The store reads the production's files to gather its marks, which for a large one takes
    // seconds: it is read once for every sendable list per change of the production, and each
    // choice of lists is taken out of that.
    struct Gathered {
        bool current = false;
        std::optional<ProductionSnapshot> all;
    };
    auto gathered = std::make_shared<Gathered>();
    auto* sheet = new WiFiSendToiPadSheet(
        m_wifi, store.wiFiSendableProductionLists(),
        [&store, gathered](const QList<QUuid>& ids) -> std::optional<ProductionSnapshot> {
            if (!gathered->current) {
                // Current before the store is read: a change signalled meanwhile stays seen.
                gathered->current = true;
                gathered->all = store.productionSnapshotForWiFiSend(std::nullopt);
            }
            if (!gathered->all)
                return std::nullopt;
            return wiFiSnapshotOfLists(*gathered->all, ids);
        },
        parent);
    if (!m_wifi && !m_wifiUnavailable.isEmpty())
        sheet->setUnavailableText(m_wifiUnavailable);
    // The sheet prepares the send ahead of the press; any change of what the production's
    // package is built from makes that preparation, and what was gathered, stale.
    for (auto changed :
         {&AppState::marksChanged, &AppState::categoriesChanged, &AppState::descriptorsChanged,
          &AppState::mediaItemsChanged, &AppState::productionListsChanged,
          &AppState::productionListsRevisionChanged, &AppState::activeProductionListIdChanged,
          &AppState::activeProductionMediaIdChanged, &AppState::activeProductionCustomNameChanged,
          &AppState::productionMediaIdToFilenameChanged,
          &AppState::productionMediaResolvedPathsChanged,
          &AppState::productionVideoResolutionRevisionChanged,
          &AppState::productionProjectionSessionChanged})
        QObject::connect(&store, changed, sheet, [sheet, gathered] {
            gathered->current = false;
            sheet->productionChanged();
        });
    QObject::connect(sheet, &QDialog::finished, sheet, [onClose = std::move(onClose)] {
        if (onClose)
            onClose();
    });
    return sheet;
}

QWidget* AppScreenFactory::makeReceivedAnalysisBanner(const QString& peerName,
                                                      std::function<void()> onOpen,
                                                      std::function<void()> onDismiss,
                                                      QWidget* parent)
{
    return new WiFiReceivedAnalysisBanner(peerName, std::move(onOpen), std::move(onDismiss),
                                          parent);
}

QWidget* AppProductionScreenPresenters::makeHelpButton(QWidget* parent)
{
    return makeAppHelpButton(parent);
}

// The same preferences as from home (the window presents them when the store asks), in the
// bordered look of the production header's other buttons.
QWidget* AppProductionScreenPresenters::makePreferencesButton(QWidget* parent)
{
    return new QuillmerePreferencesButton(m_appStore, true, false, uiSystemFont(18), parent);
}

// The panels are modal; the screen gets the answer on a later turn, after the panel has gone.
void AppProductionScreenPresenters::chooseProductionFile(
    const QString& startFolder, std::function<void(std::optional<QString>)> completion)
{
    OpenPanelRequest request;
    request.title = localizedAppString("production.selecciona.archivo.produccion");
    request.startFolder = startFolder;
    request.nameFilters = PanelFilters::byExtensions(localizedAppString("production.produccion"),
                                                     {QStringLiteral("pr")});
    const std::optional<QString> path = m_chooser.chooseToOpen(request);
    QTimer::singleShot(0, [completion, path] {
        if (completion)
            completion(path);
    });
}

void AppProductionScreenPresenters::chooseVideoFiles(std::function<void(QStringList)> completion)
{
    OpenPanelRequest request;
    request.title = localizedAppString("production.selecciona.videos.importar");
    request.nameFilters = PanelFilters::movies();
    const QStringList paths = m_chooser.chooseFilesToOpen(request);
    QTimer::singleShot(0, [completion, paths] {
        if (completion)
            completion(paths);
    });
}

AppScreenFactory::AppScreenFactory(std::shared_ptr<ProductionScreenPresenters> presenters,
                                   AppStatePlayerFactory* playerFactory)
    : m_presenters(std::move(presenters)), m_playerFactory(playerFactory)
{
    Q_ASSERT(m_presenters);
}

QWidget* AppScreenFactory::makeProjectionScreen(AppState& store,
                                                const ProjectionScreenInputs& inputs,
                                                QWidget* parent)
{
    ProjectionServices services;
    services.store = &store;
    services.playerFactory = m_playerFactory;
    // A picked production that does not decode: the failure alert, once per file.
    services.onUnreadableProduction = [&store](const QString& path) {
        store.setPersistenceFailureAlert(PersistenceFailureAlert{
            QUuid::createUuid(), QStringLiteral("app.no.se.pudo.abrir.la.produccion"),
            QFileInfo(path).fileName() + QStringLiteral(": ") +
                localizedAppString("app.no.se.pudo.leer.el.archivo")});
    };
    std::shared_ptr<ProductionScreenPresenters> presenters = m_presenters;
    ProjectionHeaderButtons buttons;
    buttons.makeHelpButton = [presenters](QWidget* p) { return presenters->makeHelpButton(p); };
    buttons.makePreferencesButton = [presenters](QWidget* p) {
        return presenters->makePreferencesButton(p);
    };
    auto* view = new ProjectionView(inputs, std::move(services), buttons, parent);
    // The handed-in production is the store's: its media follow the store's.
    if (inputs.productionList)
        QObject::connect(&store, &AppState::mediaItemsChanged, view, [view, &store] {
            view->controller().setMediaItems(store.productionMediaItems());
        });
    return view;
}

AppScreenFactory::~AppScreenFactory() = default;

void AppScreenFactory::setSettingsEnvironment(const SettingsEnvironment& settings)
{
    m_settings = settings;
}

SettingsEnvironment AppScreenFactory::settingsFor(AppState& store)
{
    SettingsEnvironment settings;
    if (m_settings) {
        settings = *m_settings;
    } else {
        if (!m_fallbackProfile)
            m_fallbackProfile = std::make_unique<QuillmereProfileSession>(
                PersistenceManager::shared().internalStorageRootURL(), UserDefaults::standard());
        settings.profile = m_fallbackProfile.get();
        settings.catalog = &PlayLibraryMetadataCatalog::shared();
        settings.language = &QuillmereLanguageSettings::shared();
        settings.notifications = &NotificationCenter::defaultCenter();
        settings.defaults = &UserDefaults::standard();
    }
    settings.store = &store;
    return settings;
}

ModalSheet* AppScreenFactory::makePreferencesSheet(AppState& store, QWidget* parent)
{
    return new QuillmerePreferencesSheet(settingsFor(store), parent);
}

ModalSheet* AppScreenFactory::makeProfileSetupSheet(AppState& store, QWidget* parent)
{
    return new QuillmereProfileSetupSheet(settingsFor(store), parent);
}

QWidget* AppScreenFactory::makeProductionScreen(const ProductionScreenContext& context,
                                                QWidget* parent)
{
    AppState& store = *context.store;
    PersistenceManager& persistence =
        context.persistence ? *context.persistence : PersistenceManager::shared();
    UserDefaults& defaults = context.defaults ? *context.defaults : UserDefaults::standard();
    DazudadureEnvironment environment{store, persistence, defaults,
                                      PlayLibraryMetadataCatalog::shared(), *m_presenters};
    if (auto* sheets = dynamic_cast<ProductionScreenSheetPresenters*>(m_presenters.get()))
        sheets->setVideoRelinkRequest(context.onVideoNeedsRelinking);
    DazudadureCallbacks callbacks = dazudadureStoreCallbacks(store);
    callbacks.onBack = context.onBack;
    callbacks.onOpenProjection = context.onOpenProjection;
    callbacks.onWillDisappear = context.onWillDisappear;
    callbacks.onVideoNeedsRelinking = context.onVideoNeedsRelinking;
    callbacks.onOpenMissingVideosModal = context.onOpenMissingVideosModal;
    auto* view = new DazudadureView(environment, dazudadureStoreInputs(store),
                                    std::move(callbacks), parent);
    followStore(*view, store);
    return view;
}

QWidget* AppScreenFactory::makeEditorScreen(AppState& store, const EditorScreenInputs& inputs,
                                            QWidget* parent)
{
    EditorViewInputs editorInputs;
    editorInputs.project = inputs.project;
    editorInputs.mediaItems = inputs.mediaItems;
    editorInputs.productionLists = inputs.productionLists;
    editorInputs.onBack = inputs.onBack;
    editorInputs.onSave = inputs.onSave;
    // Asked when the panel opens: the preferences may have changed meanwhile.
    editorInputs.exportFolder = [&store] {
        return resolvedExportDestinationFolder(store.exportPreferences());
    };
    if (PersistenceManager* persistence = m_editorServices.persistence)
        editorInputs.loadAllAnalyses = [persistence] { return persistence->loadAllAnalyses(); };
    return new EditorScreen(std::move(editorInputs), m_editorServices, parent);
}

ModalSheet* AppScreenFactory::makeEditorSelectionModal(PersistenceManager& persistence,
                                                       std::function<void(const QString&)> onOpen,
                                                       std::function<void()> onNew,
                                                       std::function<void()> onCancel,
                                                       QWidget* parent)
{
    return new EditorSelectionModal(persistence, std::move(onOpen), std::move(onNew),
                                    std::move(onCancel), parent);
}
