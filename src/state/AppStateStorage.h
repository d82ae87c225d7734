#pragma once

#include "state/AnalysisStoreContents.h"
#include "state/AppStateModel.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

// The on-disk store as the application state store uses it. Production code hands the store an
// adapter over PersistenceManager and the analysis and production save queues; every call runs
// on the main thread unless said otherwise and none of them throws: failures become failure
// alerts. Writes of analyses and productions are queued and leave the main thread at once; every
// read of those files waits for the writes queued before it, so the store always reads what it
// wrote.
class AppStateStorage {
public:
    struct FoundProduction {
        ProductionSnapshot snapshot;
        QUrl fileUrl;
    };

    virtual ~AppStateStorage() = default;

    // Folders.
    virtual QString internalStorageRootPath() const = 0;
    virtual QString dataRootPath() const = 0;
    // The panel file of a name, by the store's one panel file rule.
    virtual QUrl buttonLayoutFileUrl(const QString& layoutName) const = 0;
    // The bytes of a panel file, or nothing with the error's description.
    virtual std::optional<QByteArray> readButtonLayoutFile(const QUrl& url,
                                                           QString* error) const = 0;

    // Settings files of the "Layouts" folder.
    virtual void saveOverlayStyle(const OverlayStyleSettings& settings) = 0;
    virtual void saveExportPreferences(const ExportPreferences& preferences) = 0;

    // Posts a failure alert with the title, the context and the error's description.
    virtual void reportFailure(const QString& title, const QString& context,
                               const QString& errorDescription) = 0;
    // The alert carried by a "Quillmere.persistenceDidFail" notification, if any.
    virtual std::optional<PersistenceFailureAlert>
    alertFromNotification(const QVariantMap& userInfo) const = 0;

    // Analyses.
    virtual QList<AnalysisFileSummary> listAnalysisFiles() = 0;
    // The store's first contents, built ahead from the listing that listAnalysisFiles() would
    // give now, if a start prepared them; none otherwise (then the store lists the files).
    virtual std::optional<AnalysisStoreContents> takePreparedAnalysisStore() { return {}; }
    virtual std::optional<AnalysisSnapshot> findAnalysisForVideo(const QUuid& mediaId) = 0;
    // Reads and decodes the analysis of a video as findAnalysisForVideo does, off the main
    // thread, after the writes queued before the call. The completion runs later on the main
    // thread unless `context` is gone first; none means nothing was read ahead (the caller reads
    // it itself), which is all a storage without a worker gives.
    virtual void readAnalysisInBackground(
        const QUuid& mediaId, QObject* context,
        std::function<void(std::optional<AnalysisSnapshot>)> completion);
    // Whether an analysis file of the video lies on disk, readable or not.
    virtual bool analysisFileExists(const QUuid& mediaId) = 0;
    virtual QList<AnalysisSnapshot> loadAllAnalyses() = 0;
    // Writes now, after the analyses queued before it.
    virtual void saveAnalysis(const AnalysisSnapshot& snapshot, AnalysisFileTypeMarker marker) = 0;

    // The background save queue; didSaveOnMain runs on the main thread after each write.
    virtual void enqueueAnalysisSave(const AnalysisSnapshot& snapshot,
                                     AnalysisFileTypeMarker marker) = 0;
    virtual void saveAnalysisSynchronously(const AnalysisSnapshot& snapshot,
                                           AnalysisFileTypeMarker marker) = 0;
    virtual void setDidSaveOnMain(std::function<void()> action) = 0;

    // Returns when every queued analysis and production write is on disk or reported.
    virtual void waitForPendingWrites() = 0;

    // Production files.
    virtual QUrl productionFileUrl(const QString& name) const = 0;
    virtual QUrl existingProductionFileUrl(const QString& name,
                                           const std::optional<QUrl>& currentUrl) const = 0;
    virtual QUrl productionSaveUrl(const std::optional<QUuid>& mediaId,
                                   const std::optional<QString>& videoName,
                                   const std::optional<QString>& customName,
                                   const std::optional<QUrl>& currentUrl) const = 0;
    // The file a production of this media (none: a standalone one) is written to when `target`
    // is asked for: `target`, or a numbered name beside it when another document holds it.
    virtual QUrl productionWriteTarget(const std::optional<QUuid>& mediaId,
                                       const QUrl& target) const = 0;
    // The production save sequence (backup, write, recent list, "productionDidPersist"), run on
    // the production save queue; returns at once with the file that will hold the snapshot,
    // chosen as productionWriteTarget does. Failures are reported as alerts.
    virtual QUrl enqueueProductionWrite(const ProductionSnapshot& snapshot, const QUrl& target) = 0;
    // The production in a file, or nothing when it cannot be read or decoded.
    virtual std::optional<ProductionSnapshot> readProductionFile(const QUrl& fileUrl) = 0;
    virtual std::optional<FoundProduction> findProductionFile(const QString& name) = 0;
    virtual std::optional<FoundProduction> loadProductionForMedia(const QUuid& mediaId) = 0;
    // Folds legacy sidecar data into the items; writes when something changed and persist is set.
    virtual bool saveProduction(ProductionSnapshot& snapshot, const std::optional<QUrl>& fileUrl,
                                bool persist) = 0;
    virtual std::optional<ProductionSnapshot> deleteProductionFile(const QUrl& fileUrl) = 0;

    // Lists with their legacy per-item sidecar data embedded and resolved.
    virtual QList<ProductionList> embeddingLegacySidecars(const QList<ProductionList>& lists) = 0;

    // Renames and deletions of whole documents. Writes finish before anything is removed, and
    // the analyses still waiting in the save queue reach the disk first.
    //
    // Writes the analysis under the file of its (new) video name, then removes the media's other
    // analysis files; a failed write removes nothing and becomes a failure alert.
    virtual void renameAnalysisFile(const AnalysisSnapshot& snapshot,
                                    AnalysisFileTypeMarker marker) = 0;
    // Removes every analysis file of the media.
    virtual void deleteAnalysis(const QUuid& mediaId) = 0;
    // The one write path of production files: the snapshot goes to `target`, or to the first
    // free numbered name beside it when another document holds that one. The file written, or
    // nothing after a failure (reported as a failure alert).
    virtual std::optional<QUrl> writeProduction(const ProductionSnapshot& snapshot,
                                                const QUrl& target) = 0;
    // Removes the production files kept under the name ("<name>.pr" and its "_actions" and
    // "_players" forms) that decode and that `isSameProduction` accepts; never `keptFile`.
    virtual void
    deleteProduction(const QString& name, const QUrl& keptFile,
                     const std::function<bool(const ProductionSnapshot&)>& isSameProduction) = 0;
};
