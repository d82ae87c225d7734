#pragma once

#include "state/AppStateStorage.h"

#include <memory>

class AnalysisDiskSaveQueue;
class PersistenceManager;
class ProductionDiskSaveQueue;
class QThreadPool;

// The store's storage in the application: PersistenceManager and the analysis and production
// save queues. Reads of analyses and productions wait for the writes queued before them. One
// production queue serves the whole store, so that two writers never choose one file.
class PersistenceAppStateStorage : public AppStateStorage {
public:
    PersistenceAppStateStorage(PersistenceManager& store, AnalysisDiskSaveQueue& analysisQueue,
                               ProductionDiskSaveQueue& productionQueue);
    ~PersistenceAppStateStorage() override;

    QString internalStorageRootPath() const override;
    QString dataRootPath() const override;
    QUrl buttonLayoutFileUrl(const QString& layoutName) const override;
    std::optional<QByteArray> readButtonLayoutFile(const QUrl& url, QString* error) const override;
    void saveOverlayStyle(const OverlayStyleSettings& settings) override;
    void saveExportPreferences(const ExportPreferences& preferences) override;
    void reportFailure(const QString& title, const QString& context,
                       const QString& errorDescription) override;
    std::optional<PersistenceFailureAlert>
    alertFromNotification(const QVariantMap& userInfo) const override;
    QList<AnalysisFileSummary> listAnalysisFiles() override;
    std::optional<AnalysisStoreContents> takePreparedAnalysisStore() override;
    std::optional<AnalysisSnapshot> findAnalysisForVideo(const QUuid& mediaId) override;
    void readAnalysisInBackground(
        const QUuid& mediaId, QObject* context,
        std::function<void(std::optional<AnalysisSnapshot>)> completion) override;
    bool analysisFileExists(const QUuid& mediaId) override;
    QList<AnalysisSnapshot> loadAllAnalyses() override;
    void saveAnalysis(const AnalysisSnapshot& snapshot, AnalysisFileTypeMarker marker) override;
    void enqueueAnalysisSave(const AnalysisSnapshot& snapshot,
                             AnalysisFileTypeMarker marker) override;
    void saveAnalysisSynchronously(const AnalysisSnapshot& snapshot,
                                   AnalysisFileTypeMarker marker) override;
    void setDidSaveOnMain(std::function<void()> action) override;
    void waitForPendingWrites() override;
    QUrl productionFileUrl(const QString& name) const override;
    QUrl existingProductionFileUrl(const QString& name,
                                   const std::optional<QUrl>& currentUrl) const override;
    QUrl productionSaveUrl(const std::optional<QUuid>& mediaId,
                           const std::optional<QString>& videoName,
                           const std::optional<QString>& customName,
                           const std::optional<QUrl>& currentUrl) const override;
    QUrl productionWriteTarget(const std::optional<QUuid>& mediaId,
                               const QUrl& target) const override;
    QUrl enqueueProductionWrite(const ProductionSnapshot& snapshot, const QUrl& target) override;
    std::optional<ProductionSnapshot> readProductionFile(const QUrl& fileUrl) override;
    std::optional<FoundProduction> findProductionFile(const QString& name) override;
    std::optional<FoundProduction> loadProductionForMedia(const QUuid& mediaId) override;
    bool saveProduction(ProductionSnapshot& snapshot, const std::optional<QUrl>& fileUrl,
                        bool persist) override;
    std::optional<ProductionSnapshot> deleteProductionFile(const QUrl& fileUrl) override;
    QList<ProductionList> embeddingLegacySidecars(const QList<ProductionList>& lists) override;
    void renameAnalysisFile(const AnalysisSnapshot& snapshot,
                            AnalysisFileTypeMarker marker) override;
    void deleteAnalysis(const QUuid& mediaId) override;
    std::optional<QUrl> writeProduction(const ProductionSnapshot& snapshot,
                                        const QUrl& target) override;
    void deleteProduction(
        const QString& name, const QUrl& keptFile,
        const std::function<bool(const ProductionSnapshot&)>& isSameProduction) override;

private:
    PersistenceManager& m_store;
    AnalysisDiskSaveQueue& m_analysisQueue;
    ProductionDiskSaveQueue& m_productionQueue;
    // Last: its reads finish before the storage goes.
    std::unique_ptr<QThreadPool> m_readers;
};
