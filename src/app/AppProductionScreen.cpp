#include "app/AppProductionScreen.h"

#include "app/FileChooser.h"
#include "app/HelpViews.h"
#include "editor/EditorSelectionModal.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "production/DazudadureStoreWiring.h"
#include "production/DazudadureView.h"
#include "production/ProductionScreenStandIns.h"
#include "state/AppState.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "storage/PersistenceManager.h"
#include "ui/FullscreenWorkspace.h"
#include "ui/UiStyle.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>

namespace {

QWidget* makeAppHelpButton(QWidget* parent)
{
    auto* button = new QuillmereHelpButton(true, false, uiSystemFont(18), parent);
    button->setObjectName(QStringLiteral("helpButton"));
    return button;
}

// The stand-ins with the application's own help button in the header.
class StandInAppProductionScreenPresenters : public StandInProductionScreenPresenters {
public:
    QWidget* makeHelpButton(QWidget* parent) override { return makeAppHelpButton(parent); }
};

QString text(const char* key)
{
    return localizedAppString(QString::fromLatin1(key));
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

QWidget* AppProductionScreenPresenters::makeHelpButton(QWidget* parent)
{
    return makeAppHelpButton(parent);
}

// The same preferences as from home (the window presents them when the store asks), in the
// bordered look of the production header's other buttons.
QWidget* AppProductionScreenPresenters::makePreferencesButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("preferencesButton"));
    button->setFixedSize(40, 32);
    auto* centre = new QHBoxLayout(button);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QuillmereWorkspaceHeaderIconLabel(QStringLiteral("gearshape"), button);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    centre->addWidget(icon, 0, Qt::AlignCenter);
    button->setToolTip(text("preferences.open.help"));
    button->setAccessibleName(button->toolTip());
    AppState* store = &m_appStore;
    QObject::connect(button, &QToolButton::clicked, button,
                     [store] { store->setIsQuillmerePreferencesPresented(true); });
    return button;
}

// The panels are modal; the screen gets the answer on a later turn, after the panel has gone.
void AppProductionScreenPresenters::chooseProductionFile(
    const QString& startFolder, std::function<void(std::optional<QString>)> completion)
{
    OpenPanelRequest request;
    request.title = text("production.selecciona.archivo.produccion");
    request.startFolder = startFolder;
    request.nameFilters =
        PanelFilters::byExtensions(text("production.produccion"), {QStringLiteral("pr")});
    const std::optional<QString> path = m_chooser.chooseToOpen(request);
    QTimer::singleShot(0, [completion, path] {
        if (completion)
            completion(path);
    });
}

void AppProductionScreenPresenters::chooseVideoFiles(std::function<void(QStringList)> completion)
{
    OpenPanelRequest request;
    request.title = text("production.selecciona.videos.importar");
    request.nameFilters = PanelFilters::movies();
    const QStringList paths = m_chooser.chooseFilesToOpen(request);
    QTimer::singleShot(0, [completion, paths] {
        if (completion)
            completion(paths);
    });
}

AppScreenFactory::AppScreenFactory(std::shared_ptr<ProductionScreenPresenters> presenters)
    : m_presenters(presenters ? std::move(presenters)
                              : std::make_shared<StandInAppProductionScreenPresenters>())
{
}

AppScreenFactory::~AppScreenFactory() = default;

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

QWidget* AppScreenFactory::makeEditorScreen(AppState&, const EditorScreenInputs& inputs,
                                            QWidget* parent)
{
    EditorViewInputs editorInputs;
    editorInputs.project = inputs.project;
    editorInputs.mediaItems = inputs.mediaItems;
    editorInputs.productionLists = inputs.productionLists;
    editorInputs.onBack = inputs.onBack;
    editorInputs.onSave = inputs.onSave;
    if (PersistenceManager* persistence = m_editorServices.persistence)
        editorInputs.loadAllAnalyses = [persistence] { return persistence->loadAllAnalyses(); };
    return new EditorScreen(std::move(editorInputs), m_editorServices, parent);
}

ModalSheet* AppScreenFactory::makeEditorSelectionModal(std::function<void(const QString&)> onOpen,
                                                       std::function<void()> onNew,
                                                       std::function<void()> onCancel,
                                                       QWidget* parent)
{
    if (!m_editorServices.persistence)
        return StandInScreenFactory::makeEditorSelectionModal(std::move(onOpen), std::move(onNew),
                                                              std::move(onCancel), parent);
    return new EditorSelectionModal(*m_editorServices.persistence, std::move(onOpen),
                                    std::move(onNew), std::move(onCancel), parent);
}
