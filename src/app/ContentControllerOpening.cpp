#include "app/ContentController.h"

#include "app/ContentControllerFailureTitles.h"
#include "app/ShellMarking.h"
#include "model/JsonCoding.h"
#include "platform/ErrorDescriptions.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"
#include "storage/StorageFiles.h"

#include <QFileInfo>

namespace {

const QString kProductionTitle = QStringLiteral("app.no.se.pudo.abrir.la.produccion");

} // namespace

// The whole file, or the reason it can't be read. Documents are far smaller than the limit; a
// video or a disk image chosen by mistake is refused before it is read.
std::optional<QByteArray> readDocumentFile(const QString& path, QString* error)
{
    constexpr qint64 kLimitBytes = 256LL * 1024 * 1024;
    StorageError readError;
    std::optional<QByteArray> bytes = readWholeFile(path, &readError, kLimitBytes);
    if (!bytes)
        *error = readError.tooLarge
                     ? localizedAppString(QStringLiteral("app.archivo.demasiado.grande"))
                     : readError.description;
    return bytes;
}

void ContentController::postFailure(const QString& titleKey, const QString& context,
                                    const QString& error)
{
    PersistenceFailureAlert alert{QUuid::createUuid(), titleKey,
                                  context + QStringLiteral(": ") + error};
    m_services.notifications->post(
        PersistenceNotification::didFail,
        {{PersistenceFailureAlert::objectKey(), QVariant::fromValue(alert)}});
}

void ContentController::requestAnalysisOpen(const QUuid& mediaId, bool useDefaultPlacement)
{
    const std::optional<Media> current = store().currentMedia();
    if (m_currentScreen == ContentScreen::marking && current && current->id != mediaId &&
        !confirmLeavingActiveAnalysis())
        return;
    if (enterMarking(mediaId, false, useDefaultPlacement))
        return;
    // The analysis being marked was saved and let go for the other: it comes back as saved.
    if (m_currentScreen == ContentScreen::marking && current && !store().currentMedia())
        enterMarking(current->id, false, false);
}

void ContentController::openAnalysisFromHome(const QUuid& mediaId)
{
    std::weak_ptr<bool> alive = m_alive;
    m_marking->prepareForOpening();
    store().readAnalysisAhead(mediaId, [this, alive, mediaId] {
        if (alive.expired() || !*alive.lock())
            return;
        requestAnalysisOpen(mediaId, false);
    });
}

void ContentController::openChosenFile(const QString& path, FileSelectionType type)
{
    if (type == FileSelectionType::analysis) {
        openAnalysisFile(path);
        return;
    }
    const QString fileName = QFileInfo(path).fileName();
    QString error;
    const std::optional<QByteArray> bytes = readDocumentFile(path, &error);
    if (!bytes) {
        postFailure(kProductionTitle, fileName, error);
        return;
    }
    ProductionSnapshot snapshot;
    try {
        snapshot = ProductionSnapshot::fromJson(parseJsonDocument(*bytes));
    } catch (const std::exception& failure) {
        postFailure(kProductionTitle, fileName, localizedErrorDescription(failure));
        return;
    }
    m_productionReturnDestination = ProductionReturnDestination::home();
    const QUrl url = QUrl::fromLocalFile(path);
    if (!snapshot.mediaId)
        store().openProductionFile(url);
    else
        store().loadProductionFromOpenedPRFile(snapshot, url);
    if (!checkProductionOpened(path))
        return;
    toggleProductionsReloadToken();
    setCurrentScreen(ContentScreen::production);
}

bool ContentController::checkProductionOpened(const QString& path)
{
    // An empty production screen would pass the failure off as a production, and lists made on
    // it would never be saved.
    if (store().activeProductionMediaId() || store().activeProductionCustomName())
        return true;
    postFailure(
        kProductionTitle, QFileInfo(path).fileName(),
        localizedAppString(QStringLiteral("app.no.se.encontro.el.analisis.de.la.produccion")));
    return false;
}

void ContentController::openAnalysisFile(const QString& path)
{
    const QString fileName = QFileInfo(path).fileName();
    QString error;
    const std::optional<QByteArray> bytes = readDocumentFile(path, &error);
    if (!bytes) {
        postFailure(kAnalysisTitle, fileName, error);
        return;
    }
    importAnalysisData(*bytes, fileName, true, false);
}

void ContentController::createProductionFromAnalysisFile(const QString& path)
{
    const QString fileName = QFileInfo(path).fileName();
    QString error;
    const std::optional<QByteArray> bytes = readDocumentFile(path, &error);
    if (!bytes) {
        postFailure(kAnalysisTitle, fileName, error);
        return;
    }
    VideoBookmarkResolver::Result result;
    try {
        result = persistence().decodeAnalysisPayload(*bytes, fileName);
    } catch (const std::exception& failure) {
        postFailure(kAnalysisTitle, fileName, localizedErrorDescription(failure));
        return;
    }
    // A copy of an analysis the library holds (an export, a backup) stands for that analysis:
    // put in its place, an older copy would be written over it with the production's lists.
    const QUuid mediaId = result.snapshot.media.id;
    if (store().analysisSnapshotForMediaId(mediaId))
        store().ensureAnalysisInStore(mediaId);
    else
        store().upsertAnalysisSnapshot(result.snapshot);
    if (result.needsRelink)
        store().setMissingVideosRelinkNonce(QUuid::createUuid());
    store().createProductionFromAnalysis(mediaId);
    m_productionReturnDestination = ProductionReturnDestination::home();
    toggleProductionsReloadToken();
    setCurrentScreen(ContentScreen::production);
}

// --- The merge and name sheets ---------------------------------------------------------------

void ContentController::confirmMergeSelection(const QStringList& paths)
{
    m_mergeSourceProductionURLs = paths;
    setShowingMergeProductionsModal(false);
    setShowingProductionNameModal(true);
}

void ContentController::cancelMergeSelection()
{
    setShowingMergeProductionsModal(false);
}

void ContentController::confirmProductionName(const QString& name)
{
    if (!m_mergeSourceProductionURLs) {
        store().createStandaloneProduction(name);
    } else {
        QList<QUrl> files;
        for (const QString& path : *m_mergeSourceProductionURLs)
            files.append(QUrl::fromLocalFile(path));
        store().createMergedProduction(name, files);
        m_mergeSourceProductionURLs.reset();
        // Productions without lists, or files that no longer read, merge into nothing: an empty
        // production screen would pass that off as a production and save none of its lists.
        if (!store().activeProductionCustomName()) {
            setShowingProductionNameModal(false);
            postFailure(kProductionTitle, name,
                        localizedAppString(QStringLiteral("app.ninguna.produccion.tiene.listas")));
            return;
        }
    }
    setCurrentScreen(ContentScreen::production);
    setShowingProductionNameModal(false);
    toggleProductionsReloadToken();
}

void ContentController::cancelProductionName()
{
    m_mergeSourceProductionURLs.reset();
    setShowingProductionNameModal(false);
}

QStringList ContentController::existingProductionNames() const
{
    return persistence().allProductionNames();
}
