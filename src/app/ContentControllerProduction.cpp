#include "app/ContentController.h"

#include "platform/DiagnosticLog.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"

#include <QFileInfo>

// --- The production screen -------------------------------------------------------------------

ProductionScreenContext ContentController::productionScreenContext()
{
    ProductionScreenContext context;
    context.store = m_services.store;
    context.persistence = m_services.persistence;
    context.defaults = m_services.defaults;
    context.wifiTransfer = m_services.wifiTransfer;
    context.onBack = [this] { leaveProductionScreen(); };
    context.onOpenProjection = [this] { openProjectionFromProduction(); };
    context.onWillDisappear = [this] { store().persistCurrentProductionSnapshot(); };
    context.onVideoNeedsRelinking = [this](const QUuid& mediaId, const QString& videoFilename,
                                           const std::optional<QString>&) {
        runMissingVideosCheck(MissingVideoPair{mediaId, videoFilename});
    };
    context.onOpenMissingVideosModal = [this] { runMissingVideosCheck(std::nullopt); };
    return context;
}

void ContentController::leaveProductionScreen()
{
    store().persistCurrentProductionSnapshot();
    toggleProductionsReloadToken();
    // Back to the analysis it came from; one that no longer loads sends the window home.
    if (const std::optional<QUuid> mediaId = m_productionReturnDestination.markingMediaId)
        if (enterMarking(*mediaId, true, false))
            return;
    store().clearActiveSession();
    store().reloadAnalysisStore();
    setCurrentScreen(ContentScreen::start);
}

void ContentController::openProjectionFromProduction()
{
    store().persistCurrentProductionSnapshot();
    m_projectionReturnToProduction = true;
    setCurrentScreen(ContentScreen::projection);
}

// --- Opening the production of a media -----------------------------------------------------

void ContentController::openProductionForMedia(const QUuid& mediaId, bool fromMarking)
{
    AppState& state = store();
    ++state.suppressProductionPersistDepth;
    state.ensureAnalysisInStore(mediaId);
    state.loadProduction(mediaId, fromMarking);
    const bool hadManualLists = !state.manualLists().isEmpty();
    state.seedProductionListsIfEmpty();
    if (hadManualLists && state.lastLoadedProductionHadMarkChanges())
        state.syncProductionListsWithAnalysis();
    state.suppressProductionPersistDepth = std::max(0, state.suppressProductionPersistDepth - 1);
    state.persistCurrentProductionSnapshot();
    setCurrentScreen(ContentScreen::production);
}

// --- The presentation import -------------------------------------------------------------------

void ContentController::runPresentationImportResult(std::optional<ProductionSnapshot> snapshot,
                                                    const QString& error, const QString& name,
                                                    const std::optional<QString>&)
{
    if (!snapshot) {
        finishPresentationImportFailure(error);
        return;
    }
    saveImportedProduction(std::move(*snapshot), name);
}

void ContentController::finishPresentationImportFailure(const QString& error)
{
    setNacImportInProgress(false);
    diagnosticLog(QStringLiteral("⚠️ Error importando NAC: ") + error);
    m_nacImportAlertText = error;
    setShowNacImportAlert(true);
}

void ContentController::saveImportedProduction(ProductionSnapshot snapshot, const QString& name)
{
    setNacImportInProgress(false);
    const QString productionName = snapshot.customName.value_or(name);
    // The import is a new document: a production already filed under that name keeps its file
    // and the import takes the first free numbered name.
    const QString freeName = freeProductionName(productionName);
    if (freeName != productionName)
        snapshot.customName = freeName;
    const std::optional<QString> written =
        persistence().writeProduction(snapshot, std::nullopt, freeName, std::nullopt);
    if (!written)
        return; // reported by the store; an older production of that name is not the import
    store().openStandaloneProduction(freeName);
    setCurrentScreen(ContentScreen::production);
    toggleProductionsReloadToken();
    runMissingVideosCheck(std::nullopt);
}

QString ContentController::freeProductionName(const QString& name) const
{
    const auto taken = [this](const QString& candidate) {
        const QFileInfo file(
            persistence().productionSaveURL(std::nullopt, std::nullopt, candidate, std::nullopt));
        return file.exists() || file.isSymLink();
    };
    QString candidate = name;
    for (int number = 2; taken(candidate); ++number)
        candidate = name + QStringLiteral(" (%1)").arg(number);
    return candidate;
}
