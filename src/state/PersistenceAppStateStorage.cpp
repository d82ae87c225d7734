#include "state/PersistenceAppStateStorage.h"

#include "model/JsonCoding.h"
#include "platform/MainThreadHandOff.h"
#include "storage/AnalysisDiskSaveQueue.h"
#include "storage/PersistenceManager.h"
#include "storage/ProductionDiskSaveQueue.h"
#include "storage/ProductionFileNames.h"
#include "storage/StorageFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

namespace {

std::optional<QString> pathOf(const std::optional<QUrl>& url)
{
    if (!url)
        return std::nullopt;
    return url->toLocalFile();
}

} // namespace

PersistenceAppStateStorage::PersistenceAppStateStorage(PersistenceManager& store,
                                                       AnalysisDiskSaveQueue& analysisQueue,
                                                       ProductionDiskSaveQueue& productionQueue)
    : m_store(store), m_analysisQueue(analysisQueue), m_productionQueue(productionQueue),
      m_readers(std::make_unique<QThreadPool>())
{
    m_readers->setMaxThreadCount(1);
}

PersistenceAppStateStorage::~PersistenceAppStateStorage()
{
    m_readers->waitForDone();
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
    return QUrl::fromLocalFile(m_store.buttonLayoutFileURL(layoutName));
}

std::optional<QByteArray> PersistenceAppStateStorage::readButtonLayoutFile(const QUrl& url,
                                                                           QString* error) const
{
    StorageError readError;
    auto bytes = readWholeFile(url.toLocalFile(), &readError);
    if (!bytes && error)
        *error = readError.description;
    return bytes;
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
    m_analysisQueue.waitUntilIdle();
    return m_store.listAnalysisFiles();
}

std::optional<AnalysisStoreContents> PersistenceAppStateStorage::takePreparedAnalysisStore()
{
    if (!hasPreparedStartupAnalysisStore(m_store))
        return std::nullopt;
    m_analysisQueue.waitUntilIdle();
    return takePreparedStartupAnalysisStore(m_store);
}

std::optional<AnalysisSnapshot>
PersistenceAppStateStorage::findAnalysisForVideo(const QUuid& mediaId)
{
    m_analysisQueue.waitUntilIdle();
    return m_store.findAnalysisForVideo(mediaId);
}

void PersistenceAppStateStorage::readAnalysisInBackground(
    const QUuid& mediaId, QObject* context,
    std::function<void(std::optional<AnalysisSnapshot>)> completion)
{
    // The file the store last found for the video; an unknown one is looked for by the caller,
    // on the main thread, as before.
    const std::optional<QString> path = m_store.cachedAnalysisURL(mediaId);
    if (!path) {
        AppStateStorage::readAnalysisInBackground(mediaId, context, std::move(completion));
        return;
    }
    QPointer<QObject> guard(context);
    handOffToThreadPool([this, guard, mediaId, path = *path,
                         completion = std::move(completion)]() mutable {
        m_analysisQueue.waitUntilIdle();
        std::optional<AnalysisSnapshot> found;
        if (const std::optional<QByteArray> bytes = readWholeFile(path)) {
            try {
                AnalysisSnapshot snapshot =
                    m_store.decodeAnalysisPayload(*bytes, QFileInfo(path).fileName()).snapshot;
                if (snapshot.media.id == mediaId || snapshot.id == mediaId)
                    found = std::move(snapshot);
            } catch (const std::exception&) {
                // Left to the caller's own read, which reports it.
            }
        }
        handOffToMainThread([guard = std::move(guard), completion = std::move(completion),
                             found = std::move(found)]() mutable {
            if (guard)
                completion(std::move(found));
        });
    }, m_readers.get());
}

bool PersistenceAppStateStorage::analysisFileExists(const QUuid& mediaId)
{
    m_analysisQueue.waitUntilIdle();
    return m_store.hasAnalysisFile(mediaId);
}

QList<AnalysisSnapshot> PersistenceAppStateStorage::loadAllAnalyses()
{
    m_analysisQueue.waitUntilIdle();
    return m_store.loadAllAnalyses();
}

void PersistenceAppStateStorage::saveAnalysis(const AnalysisSnapshot& snapshot,
                                              AnalysisFileTypeMarker marker)
{
    // Through the queue, so that it never overtakes or is overtaken by a queued snapshot.
    m_analysisQueue.saveSynchronously(snapshot, marker);
}

void PersistenceAppStateStorage::enqueueAnalysisSave(const AnalysisSnapshot& snapshot,
                                                     AnalysisFileTypeMarker marker)
{
    m_analysisQueue.enqueue(snapshot, marker);
}

void PersistenceAppStateStorage::saveAnalysisSynchronously(const AnalysisSnapshot& snapshot,
                                                           AnalysisFileTypeMarker marker)
{
    m_analysisQueue.saveSynchronously(snapshot, marker);
}

void PersistenceAppStateStorage::setDidSaveOnMain(std::function<void()> action)
{
    m_analysisQueue.setDidSaveOnMain(std::move(action));
}

void PersistenceAppStateStorage::waitForPendingWrites()
{
    m_analysisQueue.waitUntilIdle();
    m_productionQueue.waitUntilIdle();
    m_store.waitForPlaybookWrites();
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

QUrl PersistenceAppStateStorage::productionWriteTarget(const std::optional<QUuid>& mediaId,
                                                       const QUrl& target) const
{
    return QUrl::fromLocalFile(m_store.productionWriteTarget(mediaId, target.toLocalFile()));
}

QUrl PersistenceAppStateStorage::enqueueProductionWrite(const ProductionSnapshot& snapshot,
                                                        const QUrl& target)
{
    return QUrl::fromLocalFile(m_productionQueue.enqueue(snapshot, target.toLocalFile()));
}

std::optional<ProductionSnapshot>
PersistenceAppStateStorage::readProductionFile(const QUrl& fileUrl)
{
    m_productionQueue.waitUntilIdle();
    const auto bytes = readWholeFile(fileUrl.toLocalFile());
    if (!bytes)
        return std::nullopt;
    try {
        return ProductionSnapshot::fromJson(parseJsonDocument(*bytes));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<AppStateStorage::FoundProduction>
PersistenceAppStateStorage::findProductionFile(const QString& name)
{
    m_productionQueue.waitUntilIdle();
    auto found = m_store.findProductionFile(name);
    if (!found)
        return std::nullopt;
    return FoundProduction{found->snapshot, QUrl::fromLocalFile(found->url)};
}

std::optional<AppStateStorage::FoundProduction>
PersistenceAppStateStorage::loadProductionForMedia(const QUuid& mediaId)
{
    m_productionQueue.waitUntilIdle();
    auto found = m_store.loadProductionForMedia(mediaId);
    if (!found)
        return std::nullopt;
    return FoundProduction{found->snapshot, QUrl::fromLocalFile(found->url)};
}

bool PersistenceAppStateStorage::saveProduction(ProductionSnapshot& snapshot,
                                                const std::optional<QUrl>& fileUrl, bool persist)
{
    m_productionQueue.waitUntilIdle();
    return m_store.saveProduction(snapshot, fileUrl ? fileUrl->toLocalFile() : QString(), persist);
}

std::optional<ProductionSnapshot>
PersistenceAppStateStorage::deleteProductionFile(const QUrl& fileUrl)
{
    // A write still waiting must not bring the file back after its deletion.
    m_productionQueue.waitUntilIdle();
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
    // A queued save of the old name must land before the old files go, not after.
    m_analysisQueue.waitUntilIdle();
    m_store.renameAnalysisFile(snapshot, marker);
}

void PersistenceAppStateStorage::deleteAnalysis(const QUuid& mediaId)
{
    m_analysisQueue.waitUntilIdle();
    m_store.deleteAnalysis(mediaId);
}

std::optional<QUrl> PersistenceAppStateStorage::writeProduction(const ProductionSnapshot& snapshot,
                                                                const QUrl& target)
{
    // Written now, after the queued writes, so that none of them lands over it later and the
    // caller learns whether it reached the disk before it removes anything.
    m_productionQueue.waitUntilIdle();
    const auto written = m_store.writeProductionFile(snapshot, target.toLocalFile());
    if (!written)
        return std::nullopt;
    return QUrl::fromLocalFile(*written);
}

void PersistenceAppStateStorage::deleteProduction(
    const QString& name, const QUrl& keptFile,
    const std::function<bool(const ProductionSnapshot&)>& isSameProduction)
{
    m_productionQueue.waitUntilIdle();
    const QString kept = keptFile.toLocalFile();
    const QString stem = PersistenceManager::sanitizedFileName(deletingPathExtension(name));
    for (const QString& fileName : productionCandidateFileNames(stem)) {
        const QString path = QDir(m_store.productionFolder()).filePath(fileName);
        if (!kept.isEmpty() && isSameFile(path, kept))
            continue;
        // Another document, or a damaged one, is never removed unread.
        const std::optional<ProductionSnapshot> snapshot =
            readProductionFile(QUrl::fromLocalFile(path));
        if (snapshot && isSameProduction(*snapshot))
            m_store.deleteProductionFile(path);
    }
}
