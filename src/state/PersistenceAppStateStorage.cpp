#include "state/PersistenceAppStateStorage.h"

#include "model/JsonCoding.h"
#include "state/AppState.h"
#include "storage/AnalysisDiskSaveQueue.h"
#include "storage/PersistenceManager.h"
#include "storage/ProductionFileNames.h"
#include "storage/StorageFiles.h"

#include <QDir>

namespace {

std::optional<QString> pathOf(const std::optional<QUrl>& url)
{
    if (!url)
        return std::nullopt;
    return url->toLocalFile();
}

} // namespace

PersistenceAppStateStorage::PersistenceAppStateStorage(PersistenceManager& store,
                                                       AnalysisDiskSaveQueue& queue)
    : m_store(store), m_queue(queue)
{
}

QString PersistenceAppStateStorage::internalStorageRootPath() const
{
    return m_store.internalStorageRootURL();
}

QString PersistenceAppStateStorage::dataRootPath() const
{
    return m_store.baseURL();
}

QUrl PersistenceAppStateStorage::buttonLayoutFileUrl(const QString& layoutName) const
{
    return QUrl::fromLocalFile(QDir(m_store.buttonLayoutFolder())
                                   .filePath(AppState::cleanedProductionName(layoutName) + ".bt"));
}

void PersistenceAppStateStorage::saveOverlayStyle(const OverlayStyleSettings& settings)
{
    m_store.saveOverlayStyle(settings);
}

void PersistenceAppStateStorage::saveExportPreferences(const ExportPreferences& preferences)
{
    m_store.saveExportPreferences(preferences);
}

void PersistenceAppStateStorage::reportFailure(const QString& title, const QString& context,
                                               const QString& errorDescription)
{
    m_store.reportFailure(title, context, errorDescription);
}

std::optional<PersistenceFailureAlert>
PersistenceAppStateStorage::alertFromNotification(const QVariantMap& userInfo) const
{
    return PersistenceFailureAlert::fromUserInfo(userInfo);
}

QList<AnalysisFileSummary> PersistenceAppStateStorage::listAnalysisFiles()
{
    return m_store.listAnalysisFiles();
}

std::optional<AnalysisSnapshot>
PersistenceAppStateStorage::findAnalysisForVideo(const QUuid& mediaId)
{
    return m_store.findAnalysisForVideo(mediaId);
}

bool PersistenceAppStateStorage::analysisFileExists(const QUuid& mediaId)
{
    return m_store.hasAnalysisFile(mediaId);
}

QList<AnalysisSnapshot> PersistenceAppStateStorage::loadAllAnalyses()
{
    return m_store.loadAllAnalyses();
}

void PersistenceAppStateStorage::saveAnalysis(const AnalysisSnapshot& snapshot,
                                              AnalysisFileTypeMarker marker)
{
    m_store.saveAnalysis(snapshot, marker);
}

void PersistenceAppStateStorage::enqueueAnalysisSave(const AnalysisSnapshot& snapshot,
                                                     AnalysisFileTypeMarker marker)
{
    m_queue.enqueue(snapshot, marker);
}

void PersistenceAppStateStorage::saveAnalysisSynchronously(const AnalysisSnapshot& snapshot,
                                                           AnalysisFileTypeMarker marker)
{
    m_queue.saveSynchronously(snapshot, marker);
}

void PersistenceAppStateStorage::setDidSaveOnMain(std::function<void()> action)
{
    m_queue.didSaveOnMain = std::move(action);
}

QUrl PersistenceAppStateStorage::productionFileUrl(const QString& name) const
{
    return QUrl::fromLocalFile(m_store.productionFileURL(name));
}

QUrl PersistenceAppStateStorage::existingProductionFileUrl(
    const QString& name, const std::optional<QUrl>& currentUrl) const
{
    return QUrl::fromLocalFile(m_store.existingProductionFileURL(name, pathOf(currentUrl)));
}

QUrl PersistenceAppStateStorage::productionSaveUrl(const std::optional<QUuid>& mediaId,
                                                   const std::optional<QString>& videoName,
                                                   const std::optional<QString>& customName,
                                                   const std::optional<QUrl>& currentUrl) const
{
    return QUrl::fromLocalFile(
        m_store.productionSaveURL(mediaId, videoName, customName, pathOf(currentUrl)));
}

std::optional<AppStateStorage::FoundProduction>
PersistenceAppStateStorage::findProductionFile(const QString& name)
{
    auto found = m_store.findProductionFile(name);
    if (!found)
        return std::nullopt;
    return FoundProduction{found->snapshot, QUrl::fromLocalFile(found->url)};
}

std::optional<AppStateStorage::FoundProduction>
PersistenceAppStateStorage::loadProductionForMedia(const QUuid& mediaId)
{
    auto found = m_store.loadProductionForMedia(mediaId);
    if (!found)
        return std::nullopt;
    return FoundProduction{found->snapshot, QUrl::fromLocalFile(found->url)};
}

bool PersistenceAppStateStorage::saveProduction(ProductionSnapshot& snapshot,
                                                const std::optional<QUrl>& fileUrl, bool persist)
{
    return m_store.saveProduction(snapshot, fileUrl ? fileUrl->toLocalFile() : QString(), persist);
}

void PersistenceAppStateStorage::backupProductionFile(const QUrl& target,
                                                      const ProductionSnapshot& snapshot)
{
    m_store.backupProductionFile(target.toLocalFile(), snapshot);
}

void PersistenceAppStateStorage::refreshRecentProductionSummary(const QUrl& fileUrl)
{
    m_store.refreshRecentProductionSummary(fileUrl.toLocalFile());
}

void PersistenceAppStateStorage::postProductionDidPersist(const QUrl& fileUrl)
{
    m_store.postProductionDidPersist(fileUrl.toLocalFile());
}

std::optional<ProductionSnapshot>
PersistenceAppStateStorage::deleteProductionFile(const QUrl& fileUrl)
{
    return m_store.deleteProductionFile(fileUrl.toLocalFile());
}

QList<ProductionList>
PersistenceAppStateStorage::embeddingLegacySidecars(const QList<ProductionList>& lists)
{
    QList<ProductionList> result = lists;
    for (ProductionList& list : result) {
        list.items = m_store.embedLegacyDetailedEdits(list.items);
        // Without the marks at hand a clip with no range of its own keeps its frames on disk
        // rather than moving them to time 0.
        list.items = m_store.embedLegacyFreezeFrames(list.items);
        list.items = PersistenceManager::resolveProductionItems(list.items);
    }
    return result;
}

void PersistenceAppStateStorage::renameAnalysisFile(const AnalysisSnapshot& snapshot,
                                                    AnalysisFileTypeMarker marker)
{
    m_store.renameAnalysisFile(snapshot, marker);
}

void PersistenceAppStateStorage::deleteAnalysis(const QUuid& mediaId)
{
    m_store.deleteAnalysis(mediaId);
}

std::optional<QUrl> PersistenceAppStateStorage::writeProduction(const ProductionSnapshot& snapshot,
                                                                const QUrl& target)
{
    const auto written =
        m_store.writeProduction(snapshot, std::nullopt, std::nullopt, target.toLocalFile());
    if (!written)
        return std::nullopt;
    return QUrl::fromLocalFile(*written);
}

void PersistenceAppStateStorage::deleteProduction(
    const QString& name, const QUrl& keptFile,
    const std::function<bool(const ProductionSnapshot&)>& isSameProduction)
{
    const QString kept = keptFile.toLocalFile();
    const QString stem = PersistenceManager::sanitizedFileName(deletingPathExtension(name));
    for (const QString& fileName : productionCandidateFileNames(stem)) {
        const QString path = QDir(m_store.productionFolder()).filePath(fileName);
        if (!kept.isEmpty() && isSameFile(path, kept))
            continue;
        const auto bytes = readWholeFile(path);
        if (!bytes)
            continue;
        std::optional<ProductionSnapshot> snapshot;
        try {
            snapshot = ProductionSnapshot::fromJson(parseJsonDocument(*bytes));
        } catch (const std::exception&) {
            continue; // another document, or a damaged one: never removed unread
        }
        if (isSameProduction(*snapshot))
            m_store.deleteProductionFile(path);
    }
}
