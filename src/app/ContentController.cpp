#include "app/ContentController.h"

#include "app/ShellMarking.h"
#include "model/JsonCoding.h"
#include "platform/ErrorDescriptions.h"
#include "platform/NotificationCenter.h"
#include "platform/ProcessMemory.h"
#include "state/AppState.h"
#include "storage/EditorProjectDiskSaveQueue.h"
#include "storage/PersistenceManager.h"

#include <QFileInfo>

namespace {

// Long enough for the saves and the workers' frees that leaving sets off to be over.
constexpr int kMemoryReleaseDelayMs = 3000;

} // namespace

ContentController::ContentController(const ShellServices& services, QObject* parent)
    : QObject(parent), m_services(services), m_marking(services.makeMarking()),
      m_editorSaves(std::make_unique<EditorProjectDiskSaveQueue>(*services.persistence))
{
    m_memoryReleaseTimer.setSingleShot(true);
    m_memoryReleaseTimer.setInterval(kMemoryReleaseDelayMs);
    connect(&m_memoryReleaseTimer, &QTimer::timeout, this, [this] {
        if (m_currentScreen == ContentScreen::start)
            returnFreedMemoryInBackground();
    });
    installObservers();
    takeOverOpenAnalysis();
}

void ContentController::takeOverOpenAnalysis()
{
    // A content built while the store holds an open analysis (after a language change) starts
    // its workspace from that analysis's palette and marking state: its first marking save
    // writes them back as they were, not the empty ones of a workspace that never marked it.
    // The home screen never holds a production: one left open by a content that showed it (and
    // saved it on its way out) is closed as going home from it would, or a production made
    // from home would not be made and the old one would show in its place.
    if (store().activeProductionMediaId() || store().activeProductionCustomName()) {
        store().clearActiveSession();
        return;
    }
    const std::optional<Media> open = store().currentMedia();
    if (!open)
        return;
    if (const std::optional<AnalysisSnapshot> snapshot =
            store().analysisSnapshotForMediaId(open->id))
        m_marking->restorePickerMemory(snapshot->dynamicButtonPalette);
    syncMarkingViewModel();
}

ContentController::~ContentController()
{
    *m_alive = false;
}

void ContentController::installObservers()
{
    AppState* store = m_services.store;
    for (auto signal : {&AppState::persistenceFailureAlertChanged,
                        &AppState::isQuillmerePreferencesPresentedChanged,
                        &AppState::isProfileSetupPresentedChanged})
        connect(store, signal, this, &ContentController::presentationChanged);
    // Only a new value asks for the check again; clearing it asks for nothing.
    connect(store, &AppState::missingVideosRelinkNonceChanged, this, [this] {
        if (m_services.store->missingVideosRelinkNonce())
            runMissingVideosCheck(std::nullopt);
    });
    ShellWiFiTransfer* wifi = m_services.wifiTransfer;
    for (auto signal :
         {&ShellWiFiTransfer::pendingInvitationChanged, &ShellWiFiTransfer::pendingConflictChanged,
          &ShellWiFiTransfer::receivedAnalysisChanged})
        connect(wifi, signal, this, &ContentController::presentationChanged);
    m_services.notifications->observe(
        AppState::marksExternallyMutatedNotification, this,
        [this](const QVariantMap&) { handleMarksExternallyMutated(); });
    m_services.notifications->observe(
        AppState::goToProductionFromMarkingNotification, this,
        [this](const QVariantMap&) { handleGoToProductionRequest(); });
}

// --- Fields ------------------------------------------------------------------------------------

void ContentController::setCurrentScreen(ContentScreen screen)
{
    // Going anywhere else drops a marking screen still on its way.
    if (screen != ContentScreen::marking)
        m_markingWanted.reset();
    if (screen == m_currentScreen)
        return;
    const ContentScreen old = m_currentScreen;
    m_currentScreen = screen;
    emit currentScreenChanged(old, screen);
    handleScreenChange(old, screen);
    emit presentationChanged();
}

void ContentController::setShowingButtonLayoutModal(bool value)
{
    m_showingButtonLayoutModal = value;
    emit presentationChanged();
}

void ContentController::setButtonLayoutUsePrompt(const std::optional<ButtonLayoutUsePrompt>& value)
{
    m_buttonLayoutUsePrompt = value;
    emit presentationChanged();
}

void ContentController::setFileSelectionType(std::optional<FileSelectionType> value)
{
    m_fileSelectionType = value;
    emit presentationChanged();
}

void ContentController::setShowingProductionNameModal(bool value)
{
    m_showingProductionNameModal = value;
    emit presentationChanged();
}

void ContentController::setShowingMergeProductionsModal(bool value)
{
    m_showingMergeProductionsModal = value;
    emit presentationChanged();
}

void ContentController::setShowingEditorSelectionModal(bool value)
{
    m_showingEditorSelectionModal = value;
    emit presentationChanged();
}

void ContentController::setAnalysisToDelete(const std::optional<IdentifiedMediaId>& value)
{
    m_analysisToDelete = value;
    emit presentationChanged();
}

void ContentController::setAnalysisToEdit(const std::optional<IdentifiedMediaId>& value)
{
    m_analysisToEdit = value;
    emit presentationChanged();
}

void ContentController::setProductionToDelete(
    const std::optional<IdentifiedProductionDelete>& value)
{
    m_productionToDelete = value;
    emit presentationChanged();
}

void ContentController::setProductionToEdit(const std::optional<ProductionEditContext>& value)
{
    m_productionToEdit = value;
    emit presentationChanged();
}

void ContentController::toggleProductionsReloadToken()
{
    m_productionsReloadToken = !m_productionsReloadToken;
    emit productionsReloadTokenChanged();
    handleReloadTokenChange();
}

void ContentController::setShowNacImportAlert(bool value)
{
    m_showNacImportAlert = value;
    emit presentationChanged();
}

void ContentController::setNacImportInProgress(bool value)
{
    m_nacImportInProgress = value;
    emit presentationChanged();
}

void ContentController::setProductionTransitionInProgress(bool value)
{
    m_productionTransitionInProgress = value;
    emit presentationChanged();
}

void ContentController::setShowMissingProductionVideosModal(bool value)
{
    m_showMissingProductionVideosModal = value;
    emit presentationChanged();
}

void ContentController::setSelectedEditorProject(
    const std::optional<EditorProjectSnapshot>& project)
{
    m_selectedEditorProject = project;
    emit selectedEditorProjectChanged();
}

void ContentController::applyHomeStatistics(int productions, int buttonLayouts, int playbooks)
{
    m_homeProductionCount = productions;
    m_homeButtonLayoutCount = buttonLayouts;
    m_homePlaybookCount = playbooks;
    emit homeStatisticsChanged();
}

// --- The screens' callbacks ------------------------------------------------------------------

void ContentController::returnFromProjection()
{
    if (m_projectionReturnToProduction) {
        m_projectionReturnToProduction = false;
        setCurrentScreen(ContentScreen::production);
    } else {
        setCurrentScreen(ContentScreen::start);
    }
}

void ContentController::leaveEditor()
{
    waitForEditorSaves();
    setCurrentScreen(ContentScreen::start);
    setSelectedEditorProject(std::nullopt);
    m_editorMarks.clear();
    m_editorProductionLists.clear();
}

// The window keeps the project at once; the store writes it on its worker.
void ContentController::saveEditorProject(const EditorProjectSnapshot& project)
{
    m_editorSaves->enqueue(project);
    setSelectedEditorProject(project);
}

void ContentController::waitForEditorSaves()
{
    m_editorSaves->waitUntilIdle();
}

void ContentController::goToProductionFromMarking()
{
    if (m_productionTransitionInProgress)
        return;
    setProductionTransitionInProgress(true);
    // The loading overlay shows before the opening's synchronous work starts.
    std::weak_ptr<bool> alive = m_alive;
    QMetaObject::invokeMethod(
        this,
        [this, alive] {
            if (alive.expired() || !*alive.lock())
                return;
            saveMarkingBeforeLeaving();
            const std::optional<Media> media = store().currentMedia();
            if (!media) {
                setProductionTransitionInProgress(false);
                return;
            }
            m_productionReturnDestination = ProductionReturnDestination::marking(media->id);
            openProductionForMedia(media->id, true);
            setProductionTransitionInProgress(false);
        },
        Qt::QueuedConnection);
}

void ContentController::returnToStartFromMarking()
{
    saveMarkingBeforeLeaving();
    store().clearActiveSession();
    m_marking->resetViewModel();
    m_marking->resetPickerMemory();
    store().reloadAnalysisStore();
    toggleProductionsReloadToken();
    setCurrentScreen(ContentScreen::start);
}

void ContentController::resumeAnalysis()
{
    const std::optional<Media> media = store().currentMedia();
    if (!media)
        return;
    saveMarkingBeforeLeaving();
    enterMarking(media->id, true, false);
}

void ContentController::openProductionFileFromHome(const QString& path)
{
    // A file that does not read as a production is reported and the window stays: an empty
    // production screen would pass the failure off as an empty production.
    QString error;
    const std::optional<QByteArray> bytes = readDocumentFile(path, &error);
    if (bytes) {
        try {
            ProductionSnapshot::fromJson(parseJsonDocument(*bytes));
        } catch (const std::exception& failure) {
            error = localizedErrorDescription(failure);
        }
    }
    if (!error.isEmpty()) {
        postFailure(QStringLiteral("app.no.se.pudo.abrir.la.produccion"),
                    QFileInfo(path).fileName(), error);
        return;
    }
    m_productionReturnDestination = ProductionReturnDestination::home();
    store().openProductionFile(QUrl::fromLocalFile(path));
    if (!checkProductionOpened(path))
        return;
    toggleProductionsReloadToken();
    setCurrentScreen(ContentScreen::production);
}

bool ContentController::canResumeAnalysis(const QUuid& mediaId) const
{
    return store().analysisHasVideoReference(mediaId);
}
