#pragma once

#include "state/AppStateStorage.h"

#include <QObject>
#include <QStringList>

// A small on-disk store for the store's tests: analyses are "<media id>.ay" files holding the
// snapshot's JSON in "Analisis", productions ".pr" files in "Produccion", layouts ".bt" files in
// "Botonera" (named by the real panel file rule). Queued saves are written at once and the
// completion is queued on the main loop. Production writes follow the real store's rules that
// the store relies on: a file another production holds is passed over for a numbered name, an
// unreadable file is set aside, a file about to be emptied is backed up.
class FakeAppStateStorage : public AppStateStorage {
public:
    explicit FakeAppStateStorage(const QString& rootPath);

    struct Failure {
        QString title;
        QString context;
    };
    QList<Failure> failures;
    QList<AnalysisSnapshot> savedAnalyses; // every analysis write, in order
    int queuedSaves = 0;
    // Reads of panel files, by path.
    mutable QHash<QString, int> layoutFileReads;
    int synchronousSaves = 0;
    int overlaySaves = 0;
    int exportSaves = 0;
    std::optional<OverlayStyleSettings> lastOverlay;
    QList<QUrl> persistedProductions;

    QString analysisFilePath(const QUuid& mediaId) const;
    void writeAnalysisFile(const AnalysisSnapshot& snapshot);
    void writeRawAnalysisFile(const QUuid& mediaId, const QByteArray& bytes);
    void writeProductionFile(const QString& fileName, const ProductionSnapshot& snapshot);
    void writeLayout(const QString& fileName, const ButtonLayoutSnapshot& layout);
    std::optional<ProductionSnapshot> readProduction(const QUrl& url) const;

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
    std::optional<AnalysisSnapshot> findAnalysisForVideo(const QUuid& mediaId) override;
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
    QList<QUuid> deletedAnalyses;
    QList<QUrl> writtenProductions;

private:
    void backupProductionFile(const QUrl& target, const ProductionSnapshot& snapshot);

    QString m_root;
    std::function<void()> m_didSaveOnMain;
    QObject m_context; // queued completions die with the fake
};
