#pragma once

#include "model/AnalysisSnapshot.h"
#include "model/ButtonLayoutSnapshot.h"
#include "model/EditorProjectSnapshot.h"
#include "model/InstanceXMLFileType.h"
#include "model/ProductionSnapshot.h"
#include "storage/AnalysisIndexCache.h"
#include "storage/AnalysisSummaryCache.h"
#include "storage/AnalysisPayload.h"
#include "storage/IPadLoggerPayload.h"
#include "storage/PersistenceFailureAlert.h"
#include "storage/PlaybookDiskSaveQueue.h"
#include "storage/PlaybookRuntimeCache.h"
#include "storage/StoreSettingsRecords.h"
#include "storage/VideoBookmarkResolver.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

class NotificationCenter;
class OutsideTemporaryRecords;
class UserDefaults;

// A file the store could not write, thrown only where the caller asked for the error.
class StorageWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The recent-productions list, guarded by its own lock.
struct RecentProductionsCache {
    std::mutex lock;
    std::optional<QList<ProductionFileSummary>> summariesStorage;
};

// The application's one on-disk store. Files are named by absolute paths. Every operation runs
// synchronously on its caller's thread (the main thread, or the analysis, production and
// playbook disk queues for queued saves); failures become PersistenceFailureAlert notifications. A document's
// new file is created only where nothing lies yet (exclusive create), and a production's chosen
// file is reserved until its write is done, so two documents never land in one file, whichever
// threads write them. No write, rename or deletion goes through a symbolic link:
// a link where a document is expected is a taken name and is never listed. The implementation is
// split by topic over the PersistenceManager*.cpp files.
class PersistenceManager {
public:
    // Makes the data folders and runs the one-time folder and sidecar migrations.
    PersistenceManager(const QString& dataRootPath, const QString& internalRootPath,
                       UserDefaults& defaults, NotificationCenter& notifications);
    // Writes the playbooks still queued first.
    ~PersistenceManager();
    PersistenceManager(const PersistenceManager&) = delete;
    PersistenceManager& operator=(const PersistenceManager&) = delete;

    // The store of the application, over the user's Movies and data folders.
    static PersistenceManager& shared();
    static QString defaultDataRootPath();
    static QString defaultInternalRootPath();

    // --- Frame and folders ---------------------------------------------------------------
    const QString& baseURL() const { return m_dataRootPath; }
    QString internalStorageRootURL() const { return m_internalRootPath; }
    QString analysisFolder() const;
    QString productionFolder() const;
    QString buttonLayoutFolder() const;
    QString internalFolder(const QString& name) const;
    UserDefaults& userDefaults() const { return m_defaults; }

    void ensureDirectoryExists(const QString& path) const;
    void reportFailure(const QString& title, const QString& context,
                       const QString& errorDescription) const;
    // One report per unreadable file and run, not one per lookup.
    void reportUnreadableOnce(const QString& title, const QString& path,
                              const QString& errorDescription) const;
    // Before a write replaces a file that exists but does not read as its document. True when a
    // copy lies beside it now (made now or earlier).
    bool setAsideUnreadableFile(const QString& path, const QString& errorDescription) const;

    // The one rule that makes a document's file name stem of a name from outside (a video's
    // name, a name typed or sent by a peer): control characters removed, path and reserved
    // characters made "_", double spaces made one, trimmed, no leading dot; "untitled" when
    // nothing is left. Callers remove the extension first where their Part says so.
    static QString sanitizedFileName(const QString& name);
    // A whole file name under the same rule, its extension kept and the whole within the
    // longest name a folder holds.
    static QString sanitizedFileNameWithExtension(const QString& name);

    void saveOverlayStyle(const OverlayStyleSettings& settings);
    void saveExportPreferences(const ExportPreferences& preferences);

    AnalysisIndexCache& analysisIndexCache() { return m_analysisIndexCache; }
    AnalysisSummaryCache& analysisSummaryCache() { return m_analysisSummaryCache; }
    RecentProductionsCache& recentProductionsCache() { return m_recentProductionsCache; }
    PlaybookRuntimeCache& playbookRuntimeCache() { return m_playbookRuntimeCache; }

    // --- Migration of internal folders ----------------------------------------------------
    void migrateInternalFoldersToAppSupport();
    void migrateLegacyFolder(const QString& legacyPath, const QString& targetPath);

    // --- Analysis files ------------------------------------------------------------------
    void saveAnalysis(const AnalysisSnapshot& snapshot, std::optional<InstanceXMLFileType> xmlFileType);
    // Writes the analysis under the file of its (new) video name, then removes the other files
    // of the same media id; nothing is removed when the write fails.
    void renameAnalysisFile(const AnalysisSnapshot& snapshot,
                            std::optional<InstanceXMLFileType> xmlFileType);
    AnalysisPayload makeAnalysisPayload(const AnalysisSnapshot& snapshot) const;
    // Throws DecodingError when the bytes are neither a payload nor a bare snapshot.
    VideoBookmarkResolver::Result decodeAnalysisPayload(const QByteArray& bytes,
                                                        const QString& name) const;
    // Before `path` is replaced: sets an undecodable file aside or backs up one that is about to
    // lose many marks. False (reported) when the file may not be replaced: it cannot be read, or
    // an undecodable one could not be copied aside.
    bool backupAnalysisFile(const QString& path, const AnalysisSnapshot& newSnapshot);
    static QStringList sanitizedAnalysisFileName(const QString& videoFilename);
    std::optional<QString> existingAnalysisFileURL(const QString& videoFilename) const;

    QList<AnalysisSnapshot> loadAllAnalyses();
    std::optional<AnalysisSnapshot> loadAnalysisFile(const QString& videoFilePath);
    std::optional<AnalysisFileSummary> readAnalysisFileSummary(const QString& path);
    QList<AnalysisFileSummary> listAnalysisFiles();
    // Reads the analyses' listing and then the recent productions on a worker, so that a start
    // shows its home sooner: the first listAnalysisFiles() takes that listing (waiting for it)
    // instead of reading the folder again. Called again, it returns the same future, ready once
    // both are read.
    std::shared_future<void> beginStartupReads();
    // The listing begun by beginStartupReads(), once (none when not begun or taken already):
    // whoever takes it stands in for that first listAnalysisFiles().
    std::optional<std::future<QList<AnalysisFileSummary>>> takeStartupListing();
    // The startup listing takes the kept summaries of a folder left as it was without looking
    // at each file, which leaves out files written in place since. Once the home is on screen
    // this looks at every file (on the caller's thread) and gives the listing it made when it
    // differs; the recent productions are then read again too. None, and nothing read, when
    // the startup listing looked at every file itself; a listing at most once.
    std::optional<QList<AnalysisFileSummary>> startupListingChangedOnCheck();
    void deleteAnalysis(const QUuid& mediaId);
    std::optional<QString> cachedAnalysisURL(const QUuid& mediaId) const;

    std::optional<AnalysisSnapshot> findAnalysisForVideo(const QUuid& mediaId);
    std::optional<AnalysisFileSummary> findAnalysisFileSummary(const QUuid& mediaId);
    bool hasAnalysisFile(const QUuid& mediaId);
    bool isChalkvaneImportAnalysis(const QUuid& mediaId);
    static bool isIPadLoggerPayloadData(const QByteArray& data);
    // A new analysis of the logger's marks on a video of this machine: the chosen one, else the
    // one resolveVideoPath gives for the payload's video name (called at most once, on the main
    // thread). The video is probed off the main thread; the completion runs on the main thread
    // with the analysis, or none without a video, unless `context` was destroyed first. A file
    // that is no video, or no regular file (never opened), gives 0 ms and 30 fps.
    static void convertIPadLoggerPayload(
        const IPadLoggerPayload& payload, const std::optional<QString>& chosenVideoPath,
        const std::function<std::optional<QString>(const std::optional<QString>&)>& resolveVideoPath,
        QObject* context, std::function<void(std::optional<AnalysisSnapshot>)> completion);
    // The conversion once the video is known; `fps` and `durationMs` as probed.
    static AnalysisSnapshot iPadLoggerAnalysis(const IPadLoggerPayload& payload,
                                               const QString& videoPath, double fps,
                                               qint64 durationMs, qint64 sizeBytes);

    // --- Production package for the iPad ------------------------------------------------
    static std::optional<QByteArray>
    buildIPadProductionPackage(const ProductionSnapshot& production);

    // --- Production naming ---------------------------------------------------------------
    QString productionFileURL(const QString& name) const;
    std::optional<QString> lookupProductionFileURL(const QString& name) const;
    std::optional<QString> productionFileURLForMedia(const QUuid& mediaId);
    QString existingProductionFileURL(const QString& name,
                                      const std::optional<QString>& current) const;
    QString productionSaveURL(const std::optional<QUuid>& mediaId,
                              const std::optional<QString>& baseName,
                              const std::optional<QString>& customName,
                              const std::optional<QString>& current);
    // The production files' stems, in normalization form C (compared with names typed anywhere).
    QSet<QString> productionFileStems() const;
    // Whether a production is named after the video; stems as productionFileStems() gives them.
    static bool productionNameMatchesMedia(const Media& media, const QSet<QString>& stems);
    static QString defaultProductionName(const QDateTime& now);

    // --- Production loading, saving and deletion --------------------------------------------
    struct LoadedProduction {
        ProductionSnapshot snapshot;
        QString url;
    };
    std::optional<LoadedProduction> loadProductionForMedia(const QUuid& mediaId,
                                                           bool persist = true);
    std::optional<LoadedProduction> findProductionFile(const QString& name, bool persist = true);
    std::optional<ProductionSnapshot> deleteProductionFile(const QString& path);
    void removeRecentProductionSummary(const QString& path);
    // `keptFilePath`: the file just written under the new name of a renamed production; it is
    // never deleted, also when the old name addresses the same file.
    void deleteProduction(const QString& name, const QString& keptFilePath = {});

    std::optional<QString> writeProduction(const ProductionSnapshot& snapshot,
                                           const std::optional<QString>& baseName = {},
                                           const std::optional<QString>& customName = {},
                                           const std::optional<QString>& current = {});
    // The one write path of production files: the snapshot goes to `requestedPath`, or, when
    // another document holds that name (another video's production, a standalone production, a
    // link or a folder), to the first numbered name beside it that is free or already holds
    // this production. Sets aside an unreadable file and backs up one about to be emptied
    // before replacing it. Returns the written file.
    std::optional<QString> writeProductionFile(const ProductionSnapshot& snapshot,
                                               const QString& requestedPath);
    // The file writeProductionFile would choose now.
    QString productionWriteTarget(const std::optional<QUuid>& mediaId,
                                  const QString& requestedPath) const;
    // Chooses the file as writeProductionFile does and keeps the name for this production until
    // released, so that a queued write keeps its file.
    QString reserveProductionWriteTarget(const std::optional<QUuid>& mediaId,
                                         const QString& requestedPath);
    void releaseProductionWriteTarget(const QString& path);
    // The top-level media id of a production file, read from its first and last bytes only;
    // nullopt when the file cannot be opened.
    std::optional<std::optional<QUuid>> readProductionFileMediaId(const QString& path) const;
    bool saveProduction(ProductionSnapshot& snapshot, const QString& path, bool persist = true);
    // Before `targetPath` is replaced; false (reported) when it may not be, as for analyses.
    bool backupProductionFile(const QString& targetPath, const ProductionSnapshot& snapshot);
    void refreshRecentProductionSummary(const QString& path);
    void postProductionDidPersist(const QString& path) const;
    static QList<ProductionItem> resolveProductionItems(QList<ProductionItem> items);

    // --- Legacy clip sidecars -------------------------------------------------------------
    std::optional<DetailedEditConfig> loadLegacyDetailedEdit(const QUuid& itemId) const;
    QSet<QUuid> legacyDetailedEditIds() const;
    QList<ProductionItem> embedLegacyDetailedEdits(QList<ProductionItem> items) const;
    QList<FreezeFrameEvent> loadLegacyFreezeFrames(const QUuid& markId) const;
    std::optional<DetailedEditConfig> mergeLegacyFreezeFrames(const ProductionItem& item,
                                                              qint64 inMs, qint64 outMs) const;
    // `marks`: the marks clips stand on, which give a clip without overrides its range.
    QList<ProductionItem> embedLegacyFreezeFrames(QList<ProductionItem> items,
                                                  const QList<Mark>& marks = {}) const;
    static void sortFreezeFramesByOutputTime(QList<DetailedFreezeFrame>& frames);
    // After a production was written: its items' detailed-edit files, and the freeze-frame file
    // of each mark whose frames its item now holds.
    void removeLegacySidecars(const ProductionSnapshot& snapshot);
    // Every frame of the mark's freeze-frame file is in the item's edit (by id).
    bool holdsLegacyFreezeFrames(const ProductionItem& item) const;
    void removeLegacyFreezeFrames(const QUuid& markId) const;
    void removeLegacyDetailedEdit(const QUuid& itemId) const;
    void removeEmptySidecarFolders() const;
    void embedSidecarsIntoProductions();

    // --- Production summaries and the recent list --------------------------------------------
    std::optional<ProductionFileSummary> readProductionSummary(const QString& path,
                                                               bool includeCounts);
    QList<ProductionFileSummary> listProductionSummaries(bool includeCounts);
    QStringList allProductionNames();
    bool isChalkvaneImportProduction(const std::optional<QUuid>& mediaId, QByteArrayView text);

    QList<ProductionFileSummary> recentProductionSummaries(int limit);
    QList<ProductionFileSummary> loadRecentProductionsCache();
    QList<ProductionFileSummary> reloadRecentProductionSummaries();
    // Call with the cache's lock held.
    void upsertRecentProductionSummary(std::optional<QList<ProductionFileSummary>>& list,
                                       const ProductionFileSummary& summary);
    static QList<ProductionFileSummary>
    collapseRecentProductions(const QList<ProductionFileSummary>& sorted);
    static bool isSameRecentProduction(const ProductionFileSummary& entry,
                                       const ProductionFileSummary& summary);
    // Last opened first (those never opened after), else the newest file first; summaries of one
    // date by name, then by file.
    static void sortByRecentProductionsOrder(QList<ProductionFileSummary>& summaries);

    // --- Button panels ---------------------------------------------------------------------
    // The one file rule of panels, used by the store and the panel model: the name's path
    // extension removed, sanitised, ".bt" appended ("Zona." and "Zona" give "Zona.bt").
    static QString buttonLayoutFileName(const QString& name);
    QString buttonLayoutFileURL(const QString& name) const;
    QStringList listButtonLayouts();
    // `keptFilePath`: the file just written under the new name of a renamed panel; never deleted.
    void deleteButtonLayout(const QString& name, const QString& keptFilePath = {});
    // `localizedTitle` turns the title keys of the master and picker buttons into text.
    void installDefaultButtonLayoutTemplate(
        const std::function<QString(const QString& key)>& localizedTitle);
    static QString defaultButtonLayoutTemplateName();

    // --- Editor projects -------------------------------------------------------------------
    void saveEditorProject(const EditorProjectSnapshot& project);
    QList<EditorProjectSnapshot> loadEditorProjects();
    // The file that holds the project: its name's file, or the numbered file it was given when
    // another project held that name.
    QString editorProjectFileURL(const EditorProjectSnapshot& project) const;

    // --- Playbooks and the play library (main thread) ------------------------------------------
    QString playbookFolder() const;
    QList<PlaybookSummary> loadAllPlaybooks();
    QList<PlaybookSummary> userPlaybookSummaries();
    std::optional<PlaybookDocument> loadPlaybookDocument(const QUuid& playbookId);
    std::optional<std::pair<PlaybookDocument, Play>>
    findPlaybookContainingPlay(const QUuid& playId);
    // The same lookup as a play search (PlaybookPlaySearch) for resolving references.
    std::function<std::optional<Play>(const QUuid& playId)> playSearch()
    {
        return [this](const QUuid& playId) -> std::optional<Play> {
            if (auto found = findPlaybookContainingPlay(playId))
                return found->second;
            return std::nullopt;
        };
    }
    std::optional<std::pair<PlaybookDocument, Play>> loadPlay(const QUuid& playbookId,
                                                              const QUuid& playId);
    // A playbook other than the library that is saved under the library's name is renamed
    // "Biblioteca (2)", "Biblioteca (3)"... False when the file was not written (the failure
    // alert tells why).
    bool savePlaybook(const PlaybookDocument& document);
    // savePlaybook for saves nobody waits for: the store's copy takes the document at once and
    // answers every read with it; the encoding and the write run in order on a worker thread,
    // where a later document of the same playbook replaces one still waiting. A failure is
    // reported like savePlaybook's (the previous file stays) and the store's copy is dropped,
    // so that the next read takes the file as it is.
    void enqueuePlaybookSave(const PlaybookDocument& document);
    // Returns when every queued playbook write has finished; before quitting.
    void waitForPlaybookWrites();
    void deletePlaybook(const QUuid& playbookId);
    // Never absent: made and saved when no readable library exists.
    PlaybookDocument defaultPlaybookLibrary();
    // The bytes of a playbook's file while it is the file of the document the store last read
    // or wrote, after queued writes have landed; nothing once the file changed on disk since.
    std::optional<QByteArray> knownPlaybookFileBytes(const QUuid& playbookId);
    // The first readable file named "Biblioteca"; an unreadable one is reported and passed over.
    std::optional<PlaybookDocument> loadLibraryPlaybookFile();
    QList<PlayLibraryEntry> playLibraryEntries();
    // Throws EncodingError or StorageWriteError.
    void writePlaybookDocument(const PlaybookDocument& document, const QString& path);

    bool migrateOrphanPlaysToLibraryIfNeeded();
    bool migrateOrphanPlaysToLibrary();

private:
    // The names of the panel files, sorted, "layout" left out.
    QStringList listedButtonLayoutNames() const;
    // The files of the playbook folder, in its order, with those whose first write is queued.
    QStringList playbookFileNames();
    // A file of the playbook folder, read and decoded only when the store does not know it as
    // it is now; with `decode` false only the library's file needs to be decoded.
    PlaybookFileRecord playbookFileRecord(const QString& fileName, bool decode = true);
    // The document of one file of the playbook folder; a failure is reported once and gives
    // nothing.
    std::optional<PlaybookDocument> readPlaybookFile(const QString& fileName);
    // The copy that a save writes: stamped now, renamed when it would take the library's name.
    PlaybookDocument documentToSave(const PlaybookDocument& document);
    void forgetPlaybookListings();
    // On the playbook queue's worker.
    PlaybookDiskSaveQueue::Outcome
    writeQueuedPlaybookFile(const PlaybookDocument& copy, const QString& path,
                            const std::optional<PlaybookFileStamp>& known) const;
    // Takes the queue's finished writes into the store's copies.
    void absorbFinishedPlaybookWrites();

    bool writePlaybookFile(const PlaybookDocument& document);
    QString uniqueAnalysisFilePath(const QString& stem, const AnalysisSnapshot& snapshot) const;
    std::optional<QString> findAnalysisFileForSave(const AnalysisSnapshot& snapshot) const;
    // `chooseTarget` picks the file; it is asked again when another writer created the chosen
    // name meanwhile.
    std::optional<QString> writeAnalysisFile(const AnalysisSnapshot& snapshot,
                                             std::optional<InstanceXMLFileType> xmlFileType,
                                             const std::function<QString()>& chooseTarget);
    bool productionFileHeldByOther(const QString& path, const std::optional<QUuid>& mediaId) const;
    void writeSettingsFile(const QString& fileName, const QByteArray& bytes, const QString& title,
                           const QString& context);
    enum class ListingTrust {
        // Each file's stamp is looked at; a kept summary is taken for a file still as it was.
        checkEachFile,
        // While the folder's stamp is the one kept with the summaries, they are taken as they
        // are for the files they were kept for.
        keptWhileFolderUnchanged,
    };
    // `tookKept`, when given, is told whether summaries were taken without looking at their
    // files.
    QList<AnalysisFileSummary> readAnalysisListing(ListingTrust trust = ListingTrust::checkEachFile,
                                                   bool* tookKept = nullptr);

    // Context of queued calls to the main thread; they are dropped when the store goes.
    std::unique_ptr<QObject> m_mainThreadContext;
    QString m_dataRootPath;
    QString m_internalRootPath;
    UserDefaults& m_defaults;
    NotificationCenter& m_notifications;
    PlaybookRuntimeCache m_playbookRuntimeCache;
    AnalysisIndexCache m_analysisIndexCache;
    AnalysisSummaryCache m_analysisSummaryCache;
    RecentProductionsCache m_recentProductionsCache;
    // Held while a production's file is chosen and reserved; never during a write.
    mutable std::recursive_mutex m_namingMutex;
    struct ProductionReservation {
        std::optional<QUuid> mediaId;
        int count = 0;
    };
    QHash<QString, ProductionReservation> m_productionReservations;
    std::mutex m_startupReadsMutex;
    std::shared_future<void> m_startupReads;
    std::optional<std::future<QList<AnalysisFileSummary>>> m_startupListing;
    // The startup listing, kept for its check when it took summaries without looking.
    std::optional<QList<AnalysisFileSummary>> m_uncheckedStartupListing;
    mutable std::mutex m_reportedMutex;
    mutable QSet<QString> m_reportedUnreadable;
    // Mark ids whose freeze-frame sidecars the running migration removes at its end.
    std::optional<QSet<QUuid>> m_deferredFreezeFrameRemovals;
    quint64 m_playbookWriteGeneration = 0;
    // Records what writes put outside the store's folders, for the next start to clear.
    std::unique_ptr<OutsideTemporaryRecords> m_outsideTemporaries;
    // Made at the first queued playbook write. Last member: it finishes its writes while
    // everything they use is still here.
    std::unique_ptr<PlaybookDiskSaveQueue> m_playbookSaveQueue;
};
