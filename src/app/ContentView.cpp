#include "app/ContentView.h"

#include "app/ShellMarking.h"
#include "app/StartScreen.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"

#include <QVBoxLayout>

ContentView::ContentView(const ShellServices& services, QWidget* parent, KeptSheets kept)
    : QWidget(parent), m_services(services),
      m_controller(std::make_unique<ContentController>(services)),
      m_screenLayout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("contentView"));
    setMinimumSize(800, 500);
    m_screenLayout->setContentsMargins(0, 0, 0, 0);
    m_screenLayout->setSpacing(0);
    m_heldHomeRefresh.setSingleShot(true);
    m_heldHomeRefresh.setInterval(0);
    connect(&m_heldHomeRefresh, &QTimer::timeout, this, [this] {
        if (!m_tornDown)
            refreshStartScreen();
    });

    ContentController* controller = m_controller.get();
    connect(controller, &ContentController::presentationChanged, this,
            &ContentView::syncPresentation);
    connect(controller, &ContentController::currentScreenChanged, this,
            [this] { rebuildScreen(); });
    connect(controller, &ContentController::selectedEditorProjectChanged, this, [this] {
        if (m_controller->currentScreen() != ContentScreen::editor)
            return;
        const auto& project = m_controller->selectedEditorProject();
        const std::optional<QUuid> id = project ? std::optional<QUuid>(project->id) : std::nullopt;
        if (m_screenBuilt && m_builtScreen == ContentScreen::editor && m_screen &&
            id == m_builtEditorProjectId)
            return;
        rebuildScreen();
    });
    connect(controller, &ContentController::homeStatisticsChanged, this,
            &ContentView::refreshStartScreen);
    connect(controller, &ContentController::productionsReloadTokenChanged, this,
            &ContentView::refreshStartScreen);
    AppState* store = services.store;
    for (auto signal : {&AppState::mediaItemsChanged, &AppState::currentMediaChanged,
                        &AppState::chalkvaneImportMediaIdsChanged})
        connect(store, signal, this, &ContentView::refreshStartScreen);
    rebuildScreen();
    adoptKeptSheets(kept);
    syncPresentation();
}

ContentView::~ContentView()
{
    tearDown();
    // The screen's hide hooks call into the controller, which dies before QWidget's destructor
    // would hide the children: they run now, while it lives.
    if (m_screen) {
        m_screen->hide();
        delete m_screen.data();
    }
    for (auto& [piece, slot] : m_dialogs) {
        if (slot.dialog) {
            slot.dialog->disconnect(this);
            delete slot.dialog;
        }
    }
}

void ContentView::tearDown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    m_controller->tearDown();
}

void ContentView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_controller->handleAppear();
    // Shown, the content and its screen are laid out at the window's size.
    openWaitingDialogs();
}

StartScreen* ContentView::startScreen() const
{
    return qobject_cast<StartScreen*>(m_screen.data());
}

// --- Screens -----------------------------------------------------------------------------------

void ContentView::rebuildScreen()
{
    const ContentScreen screen = m_controller->currentScreen();
    // The marking screen stays while the analysis on it changes; every other arrival builds its
    // screen anew from the store.
    if (m_screenBuilt && m_screen && screen == m_builtScreen && screen == ContentScreen::marking)
        return;
    if (m_screen) {
        m_screenLayout->removeWidget(m_screen);
        m_screen->hide();
        m_screen->deleteLater();
    }
    m_builtScreen = screen;
    m_screenBuilt = true;
    m_builtEditorProjectId.reset();
    if (screen == ContentScreen::editor && m_controller->selectedEditorProject())
        m_builtEditorProjectId = m_controller->selectedEditorProject()->id;
    m_screen = makeScreen();
    followFirstRunSheet();
    if (screen != ContentScreen::marking) {
        m_screenLayout->addWidget(m_screen);
        m_screen->show();
        layoutOverlays();
        return;
    }
    // The marking screen shows (and opens its workspace windows) a turn after it is built, so
    // the window answers in between; a screen replaced or a content torn down meanwhile never
    // shows.
    m_screen->hide();
    m_screenLayout->addWidget(m_screen);
    QPointer<QWidget> built = m_screen;
    QMetaObject::invokeMethod(
        this,
        [this, built] {
            if (!built || built != m_screen || m_tornDown ||
                m_controller->currentScreen() != ContentScreen::marking)
                return;
            built->show();
            layoutOverlays();
        },
        Qt::QueuedConnection);
}

QWidget* ContentView::makeScreen()
{
    ContentController& controller = *m_controller;
    ShellScreenFactory& screens = *m_services.screens;
    AppState& store = *m_services.store;
    switch (controller.currentScreen()) {
    case ContentScreen::start:
        return new StartScreen(*m_services.persistence, *m_services.notifications,
                               startScreenInputs(), this);
    case ContentScreen::diagram:
        return screens.makeDiagramScreen(
            store, [&controller] { controller.setCurrentScreen(ContentScreen::start); }, this);
    case ContentScreen::projection: {
        ProjectionScreenInputs inputs;
        if (controller.projectionReturnToProduction()) {
            inputs.productionList = store.activeProductionList();
            inputs.productionLists = store.productionLists();
            inputs.marks = store.marks();
            inputs.categories = store.categories();
            inputs.mediaItems = store.productionMediaItems();
        }
        inputs.onBack = [&controller] { controller.returnFromProjection(); };
        inputs.onVideoNeedsRelinking = [&controller](const QUuid& mediaId, const QString& name,
                                                     const std::optional<QString>&) {
            controller.runMissingVideosCheck(MissingVideoPair{mediaId, name});
        };
        inputs.onOpenMissingVideosModal = [&controller] {
            controller.runMissingVideosCheck(std::nullopt);
        };
        return screens.makeProjectionScreen(store, inputs, this);
    }
    case ContentScreen::production:
        return screens.makeProductionScreen(controller.productionScreenContext(), this);
    case ContentScreen::editor:
        if (const std::optional<EditorProjectSnapshot>& project =
                controller.selectedEditorProject()) {
            EditorScreenInputs inputs;
            inputs.project = *project;
            inputs.mediaItems = controller.editorMediaItems();
            inputs.marks = controller.editorMarks();
            inputs.productionLists = controller.editorProductionLists();
            inputs.onBack = [&controller] { controller.leaveEditor(); };
            inputs.onSave = [&controller](const EditorProjectSnapshot& edited) {
                controller.saveEditorProject(edited);
            };
            return screens.makeEditorScreen(store, inputs, this);
        }
        break;
    case ContentScreen::marking:
        break;
    }
    return controller.marking().makeMarkingScreen(
        [&controller] { controller.goToProductionFromMarking(); },
        [&controller] { controller.returnToStartFromMarking(); }, this);
}

StartScreenInputs ContentView::startScreenInputs()
{
    ContentController* controller = m_controller.get();
    AppState& store = *m_services.store;
    StartScreenInputs inputs;
    inputs.mediaItems = store.mediaItems();
    inputs.analysisCount = int(store.mediaItems().size());
    inputs.buttonLayoutCount = controller->homeButtonLayoutCount();
    inputs.productionCount = controller->homeProductionCount();
    inputs.currentMedia = store.currentMedia();
    inputs.onNewAnalysis = [controller] {
        controller->setFileSelectionType(FileSelectionType::analysis);
    };
    inputs.onResumeAnalysis = [controller] { controller->resumeAnalysis(); };
    inputs.onOpenProduction = [controller] {
        controller->setFileSelectionType(FileSelectionType::production);
    };
    inputs.onOpenProductionFile = [controller](const QString& path) {
        controller->openProductionFileFromHome(path);
    };
    inputs.onOpenAnalysis = [controller](const QUuid& id) {
        controller->openAnalysisFromHome(id);
    };
    inputs.onDeleteAnalysis = [controller](const QUuid& id) {
        controller->setAnalysisToDelete(IdentifiedMediaId{id});
    };
    inputs.onEditAnalysis = [controller](const QUuid& id) {
        controller->setAnalysisToEdit(IdentifiedMediaId{id});
    };
    inputs.onEditProduction = [controller](const QString& name,
                                           const std::optional<QUuid>& mediaId) {
        controller->setProductionToEdit(ProductionEditContext{name, mediaId});
    };
    inputs.onDeleteProduction = [controller](const QString& path,
                                             const std::optional<QUuid>& mediaId,
                                             const QString& displayName) {
        controller->setProductionToDelete(
            IdentifiedProductionDelete{QUuid::createUuid(), path, mediaId, displayName});
    };
    inputs.productionsReloadToken = controller->productionsReloadToken();
    inputs.canResumeAnalysis = [controller](const QUuid& id) {
        return controller->canResumeAnalysis(id);
    };
    inputs.chalkvaneImportMediaIds = store.chalkvaneImportMediaIds();
    inputs.onOpenButtonLayout = [controller] { controller->setShowingButtonLayoutModal(true); };
    inputs.onOpenDiagramMode = [controller] {
        controller->setCurrentScreen(ContentScreen::diagram);
    };
    inputs.onOpenEditor = [controller] { controller->setShowingEditorSelectionModal(true); };
    inputs.playbookCount = controller->homePlaybookCount();
    AppState* storePointer = &store;
    inputs.onOpenPreferences = [storePointer] {
        storePointer->setIsQuillmerePreferencesPresented(true);
    };
    return inputs;
}

void ContentView::refreshStartScreen()
{
    // What loading an analysis for marking changes is not rebuilt on a home screen that the
    // marking screen replaces a turn later; asked again each turn until the opening is over.
    if (m_controller->holdsHomeRefresh()) {
        m_heldHomeRefresh.start();
        return;
    }
    if (StartScreen* home = startScreen())
        home->setInputs(startScreenInputs());
}
