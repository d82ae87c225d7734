#pragma once

#include "state/AppStateModel.h"
#include "state/AppStatePlayer.h"
#include "state/AppStateTypes.h"
#include "state/ProductionListEditor.h"
#include "state/ProductionListTypes.h"
#include "state/WiFiSendableProductionList.h"
#include "storage/StorageFiles.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class AppStateStorage;
class ProductionListEditor;
class MediaMetadataLoader;
class NotificationCenter;
class UserDefaults;

// A random (version 4) id for the many items the store makes.
QUuid newItemUuid();

using MediaList = QList<Media>;
using MarkList = QList<Mark>;
using CategoryList = QList<Category>;
using DescriptorList = QList<Descriptor>;
using ProductionListList = QList<ProductionList>;
using UuidSet = QSet<QUuid>;
using OptionalUuid = std::optional<QUuid>;
using OptionalText = std::optional<QString>;
using OptionalMedia = std::optional<Media>;
using OptionalFailureAlert = std::optional<PersistenceFailureAlert>;

// What the store is built on. Storage and defaults are required; without a player factory or a
// metadata loader the store loads videos without a player or with fallback metadata.
struct AppStateServices {
    AppStateStorage* storage = nullptr;
    UserDefaults* userDefaults = nullptr;
    NotificationCenter* notifications = nullptr; // the default centre when null
    AppStatePlayerFactory* playerFactory = nullptr;
    MediaMetadataLoader* metadataLoader = nullptr;
    AppStateTimings timings;
    // The clock of every date the store stamps; tests may fix it.
    std::function<QDateTime()> now;
};

struct AnalysisStoreContents;

// The single main-thread store of the open analysis and production. Published fields notify on
// every assignment, equal values included; topic files hold the operations.
class AppState : public QObject {
    Q_OBJECT
    Q_PROPERTY(MediaList mediaItems READ mediaItems WRITE setMediaItems NOTIFY mediaItemsChanged)
    Q_PROPERTY(UuidSet chalkvaneImportMediaIds READ chalkvaneImportMediaIds NOTIFY
                   chalkvaneImportMediaIdsChanged)
    Q_PROPERTY(CategoryList categories READ categories WRITE setCategories NOTIFY categoriesChanged)
    Q_PROPERTY(
        DescriptorList descriptors READ descriptors WRITE setDescriptors NOTIFY descriptorsChanged)
    Q_PROPERTY(MarkList marks READ marks WRITE setMarks NOTIFY marksChanged)
    Q_PROPERTY(qint64 marksRevision READ marksRevision NOTIFY marksRevisionChanged)
    Q_PROPERTY(OptionalMedia currentMedia READ currentMedia WRITE setCurrentMedia NOTIFY
                   currentMediaChanged)
    Q_PROPERTY(
        ProductionListList productionLists READ productionLists NOTIFY productionListsChanged)
    Q_PROPERTY(OptionalUuid activeProductionListId READ activeProductionListId WRITE
                   setActiveProductionListId NOTIFY activeProductionListIdChanged)
    Q_PROPERTY(OptionalText selectedButtonLayoutName READ selectedButtonLayoutName WRITE
                   setSelectedButtonLayoutName NOTIFY selectedButtonLayoutNameChanged)
    Q_PROPERTY(QString activeButtonLayoutName READ activeButtonLayoutName WRITE
                   setActiveButtonLayoutName NOTIFY activeButtonLayoutNameChanged)
    Q_PROPERTY(OptionalUuid missingVideosRelinkNonce READ missingVideosRelinkNonce WRITE
                   setMissingVideosRelinkNonce NOTIFY missingVideosRelinkNonceChanged)
    Q_PROPERTY(OptionalFailureAlert persistenceFailureAlert READ persistenceFailureAlert WRITE
                   setPersistenceFailureAlert NOTIFY persistenceFailureAlertChanged)
    Q_PROPERTY(MediaIdTextMap productionMediaIdToFilename READ productionMediaIdToFilename WRITE
                   setProductionMediaIdToFilename NOTIFY productionMediaIdToFilenameChanged)
    Q_PROPERTY(MediaIdTextMap productionMediaResolvedPaths READ productionMediaResolvedPaths WRITE
                   setProductionMediaResolvedPaths NOTIFY productionMediaResolvedPathsChanged)
    Q_PROPERTY(
        int productionVideoResolutionRevision READ productionVideoResolutionRevision WRITE
            setProductionVideoResolutionRevision NOTIFY productionVideoResolutionRevisionChanged)
    Q_PROPERTY(ExportPreferences exportPreferences READ exportPreferences WRITE setExportPreferences
                   NOTIFY exportPreferencesChanged)
    Q_PROPERTY(OverlayStyleSettings overlayStyleSettings READ overlayStyleSettings WRITE
                   setOverlayStyleSettings NOTIFY overlayStyleSettingsChanged)
    Q_PROPERTY(bool isQuillmerePreferencesPresented READ isQuillmerePreferencesPresented WRITE
                   setIsQuillmerePreferencesPresented NOTIFY isQuillmerePreferencesPresentedChanged)
    Q_PROPERTY(bool isProfileSetupPresented READ isProfileSetupPresented WRITE
                   setIsProfileSetupPresented NOTIFY isProfileSetupPresentedChanged)
    Q_PROPERTY(bool pendingNavigateToLanding READ pendingNavigateToLanding WRITE
                   setPendingNavigateToLanding NOTIFY pendingNavigateToLandingChanged)
    Q_PROPERTY(bool isIAROIEditingOnMainViewer READ isIAROIEditingOnMainViewer WRITE
                   setIsIAROIEditingOnMainViewer NOTIFY isIAROIEditingOnMainViewerChanged)
    Q_PROPERTY(OptionalUuid activeProductionMediaId READ activeProductionMediaId NOTIFY
                   activeProductionMediaIdChanged)
    Q_PROPERTY(OptionalText activeProductionCustomName READ activeProductionCustomName NOTIFY
                   activeProductionCustomNameChanged)
    Q_PROPERTY(
        ProductionProjectionSession productionProjectionSession READ productionProjectionSession
            WRITE setProductionProjectionSession NOTIFY productionProjectionSessionChanged)

public:
    static const QString marksExternallyMutatedNotification; // "Quillmere.marksExternallyMutated"
    static const QString
        goToProductionFromMarkingNotification; // "Quillmere.goToProductionFromMarking"
    static const QString itemsPasteboardType;  // "com.quillmere.productionItems"
    static const QString listPasteboardType;   // "com.quillmere.productionList"

    explicit AppState(const AppStateServices& services, QObject* parent = nullptr);
    ~AppState() override;

    // --- Published fields (AppState.cpp) --------------------------------------------------
    const MediaList& mediaItems() const { return m_mediaItems; }
    void setMediaItems(const MediaList& value);
    const UuidSet& chalkvaneImportMediaIds() const { return m_chalkvaneImportMediaIds; }
    const CategoryList& categories() const { return m_categories; }
    void setCategories(const CategoryList& value);
    const DescriptorList& descriptors() const { return m_descriptors; }
    void setDescriptors(const DescriptorList& value);
    const MarkList& marks() const { return m_marks; }
    void setMarks(const MarkList& value); // rebuilds the mark indexes
    qint64 marksRevision() const { return m_marksRevision; }
    // What the assignment behind the latest marks revision did.
    const MarksChange& lastMarksChange() const { return m_lastMarksChange; }
    const std::shared_ptr<AppStatePlayer>& player() const { return m_player; }
    const OptionalMedia& currentMedia() const { return m_currentMedia; }
    void setCurrentMedia(const OptionalMedia& value);
    const ProductionListList& productionLists() const { return m_productionLists; }
    const OptionalUuid& activeProductionListId() const { return m_activeProductionListId; }
    void setActiveProductionListId(const OptionalUuid& value);
    const OptionalText& selectedButtonLayoutName() const { return m_selectedButtonLayoutName; }
    void setSelectedButtonLayoutName(const OptionalText& value);
    const QString& activeButtonLayoutName() const { return m_activeButtonLayoutName; }
    void setActiveButtonLayoutName(const QString& value);
    bool useDefaultMarkingViewerPlacementOnNextWorkspaceOpen = false;
    const OptionalUuid& missingVideosRelinkNonce() const { return m_missingVideosRelinkNonce; }
    void setMissingVideosRelinkNonce(const OptionalUuid& value);
    const OptionalFailureAlert& persistenceFailureAlert() const
    {
        return m_persistenceFailureAlert;
    }
    void setPersistenceFailureAlert(const OptionalFailureAlert& value);
    const MediaIdTextMap& productionMediaIdToFilename() const
    {
        return m_productionMediaIdToFilename;
    }
    void setProductionMediaIdToFilename(const MediaIdTextMap& value);
    const MediaIdTextMap& productionMediaResolvedPaths() const
    {
        return m_productionMediaResolvedPaths;
    }
    void setProductionMediaResolvedPaths(const MediaIdTextMap& value);
    int productionVideoResolutionRevision() const { return m_productionVideoResolutionRevision; }
    void setProductionVideoResolutionRevision(int value);
    int suppressProductionPersistDepth = 0;
    const ExportPreferences& exportPreferences() const { return m_exportPreferences; }
    void setExportPreferences(const ExportPreferences& value);
    bool isQuillmerePreferencesPresented() const { return m_isQuillmerePreferencesPresented; }
    void setIsQuillmerePreferencesPresented(bool value);
    bool isProfileSetupPresented() const { return m_isProfileSetupPresented; }
    void setIsProfileSetupPresented(bool value);
    bool pendingNavigateToLanding() const { return m_pendingNavigateToLanding; }
    void setPendingNavigateToLanding(bool value);
    const OverlayStyleSettings& overlayStyleSettings() const { return m_overlayStyleSettings; }
    void setOverlayStyleSettings(const OverlayStyleSettings& value);
    bool isIAROIEditingOnMainViewer() const { return m_isIAROIEditingOnMainViewer; }
    void setIsIAROIEditingOnMainViewer(bool value);
    const OptionalUuid& activeProductionMediaId() const { return m_activeProductionMediaId; }
    const OptionalText& activeProductionCustomName() const { return m_activeProductionCustomName; }
    const std::optional<QUrl>& activeProductionFileURL() const { return m_activeProductionFileURL; }
    bool lastLoadedProductionHadMarkChanges() const { return m_lastLoadedProductionHadMarkChanges; }
    const ProductionProjectionSession& productionProjectionSession() const
    {
        return m_productionProjectionSession;
    }
    void setProductionProjectionSession(const ProductionProjectionSession& value);
    const std::optional<MarkingViewState>& latestMarkingState() const
    {
        return m_latestMarkingState;
    }
    void setLatestMarkingState(const std::optional<MarkingViewState>& value);
    // Built on first use after a rebuild was asked for: only the store's list operations look
    // at them, so a burst of taps never pays for them.
    const ProductionListList& autoLists() const;
    const ProductionListList& manualLists() const { return m_manualLists; }
    void setManualLists(const ProductionListList& value) { m_manualLists = value; }
    const QMap<QString, QString>& autoListCustomNames() const { return m_autoListCustomNames; }
    void setAutoListCustomNames(const QMap<QString, QString>& value)
    {
        m_autoListCustomNames = value;
    }
    const QSet<QString>& deletedAutoListIds() const { return m_deletedAutoListIds; }
    void setDeletedAutoListIds(const QSet<QString>& value) { m_deletedAutoListIds = value; }
    const std::optional<QUrl>& retainedSecurityScopedVideoURL() const
    {
        return m_retainedSecurityScopedVideoURL;
    }
    qint64 analysisAutoResumeSeekGeneration() const { return m_analysisAutoResumeSeekGeneration; }
    bool hasAnalysisAutoResumeSeekObservation() const { return m_resumeSeekObservation != nullptr; }
    // From the load of an analysis until its video stands at the resume point (or the seek was
    // given up): what the player shows meanwhile is not where the analyst left off.
    bool isAwaitingResumeFrame() const { return m_awaitingResumeFrame; }
    const MarkMutationSideEffects& pendingMarkMutationSideEffects() const
    {
        return m_pendingMarkMutationSideEffects;
    }
    bool hasMarkMutationSideEffectsTask() const;
    // The edits of the production's lists and items (ProductionListEditor.h).
    ProductionListEditor& listEditor() { return *m_listEditor; }
    const ProductionListEditor& listEditor() const { return *m_listEditor; }
    // Raised by one at every publication of the production lists: views that mirror lists or
    // items compare ids, positions and this number, never the items themselves.
    qint64 productionListsRevision() const { return m_productionListsRevision; }

    // --- Start-up and lookups (AppState.cpp) ----------------------------------------------
    std::optional<ProductionList> activeProductionList() const;
    std::optional<AnalysisSnapshot> analysisSnapshotForMediaId(const QUuid& mediaId) const;
    void seedDefaultTaxonomy();
    const QHash<QUuid, AnalysisSnapshot>& analysisStore() const { return m_analysisStore; }
    const QSet<QUuid>& hydratedAnalysisIds() const { return m_hydratedAnalysisIds; }

    // --- Marks (AppStateMarks.cpp) --------------------------------------------------------
    void rebuildMarkIndexes();
    std::optional<Mark> markWithId(const QUuid& markId) const;
    // The position in `marks` of the mark `markWithId` gives.
    std::optional<qsizetype> markPosition(const QUuid& markId) const;
    // A list that a tap appends to keeps room for the taps of a match: a tap that grows a full
    // list moves every mark of the analysis.
    static constexpr qsizetype marksRoomForTaps = 1024;
    // `room` marks more can be appended to the list before it grows.
    MarkList marksForMediaId(const QUuid& mediaId, qsizetype room = 0) const;
    QSet<QUuid> descriptorIdsForMediaId(const QUuid& mediaId) const;
    void replaceMarkAtIndex(qsizetype index, const Mark& mark);
    void setMarkCourtPosition(const QUuid& markId, double x, double y);
    void updateMarkTaxonomy(const QUuid& markId, const QUuid& categoryId,
                            const QList<QUuid>& descriptorIds);
    // False when nothing was stored: unknown mark or video, or under a second once clamped.
    bool updateMarkTimes(const QUuid& markId, qint64 inMs, qint64 outMs);
    void scheduleMarkMutationSideEffects(MarkMutationSideEffects effects);
    void runPendingMarkMutationSideEffects();
    void finishMarkingSave();
    // Records a play of a playbook on a mark (a system tagged from the picker); nothing when no
    // mark has the id (AppStatePlayLinks.cpp).
    void linkPlayToMark(const QUuid& markId, const QUuid& playbookId, const QUuid& playId);

    // --- Curation of marks (AppStateMarkCuration.cpp) --------------------------------------
    // Retags a mark in place: its category and descriptors replaced, its segmentation pass
    // dropped; nothing when no mark has the id.
    void curateMark(const QUuid& markId, const QUuid& categoryId,
                    const QList<QUuid>& descriptorIds);
    // Removes a mark's link to a play, with the follow-up of linkPlayToMark; nothing when no
    // mark has the id or the mark links no play.
    void unlinkPlayFromMark(const QUuid& markId);

    // --- Marking events (AppStateEvents.cpp) -----------------------------------------------
    void applyPersistenceEvent(const PersistenceEvent& event,
                               const std::optional<MarkingViewState>& viewState);
    std::optional<QUuid> markTargetMediaId() const;
    std::optional<QString> layoutColorForCategory(const QString& name);
    std::optional<QString> layoutColorForDescriptor(const QString& name);
    enum class TaxonomyListTarget { categories, descriptors };
    QUuid findOrCreateTaxonomyEntry(const QString& name,
                                    const std::optional<QString>& preferredColor,
                                    TaxonomyListTarget target);
    static QString randomTaxonomyColorHex();

    // --- Button layouts (AppStateLayouts.cpp) ----------------------------------------------
    QUrl buttonLayoutFileUrl(const QString& layoutName) const;
    bool isValidButtonLayoutName(const QString& layoutName);
    void selectButtonLayout(const QString& layoutName);
    QString loadActiveButtonLayout();
    bool descriptorRequestsCourtCoords(const QString& descriptorName);
    std::optional<QString> preferredButtonLayoutName();
    void setPreferredButtonLayoutName(const QString& layoutName);
    // A panel's file moved to a new name: the selected, active and stored preferred names that
    // named it follow, so marking keeps the panel instead of falling back to "default".
    void buttonLayoutRenamed(const QString& oldName, const QString& newName);
    // The panel file of a layout, decoded once per content; none when it was never saved or
    // cannot be read. With `report`, an unreadable file is reported once per file and run.
    std::optional<ButtonLayoutSnapshot> readButtonLayout(const QString& layoutName, bool report);

    // --- Analysis store (AppStateAnalysisStore.cpp) ----------------------------------------
    void reloadAnalysisStore();
    // From a listing just made elsewhere (on a worker), instead of listing the folder again.
    void reloadAnalysisStore(QList<AnalysisFileSummary> listing);
    std::optional<AnalysisSnapshot> hydratedAnalysisSnapshot(const QUuid& mediaId);
    QList<AnalysisSnapshot> hydratedAnalysisSnapshots() const;
    void rebuildMediaItems();
    void upsertAnalysisSnapshot(const AnalysisSnapshot& snapshot);

    // --- Files read for linked clips (AppStateLinkedClipFiles.cpp) -------------------------
    // The regular "pr" files of the productions folder (hidden ones too) in the folder's order;
    // links, folders and other extensions never count.
    QStringList productionFilePathsOnDisk() const;
    // A production file as the store reads it; none when it cannot be read or decoded.
    std::optional<ProductionSnapshot> readProductionFileOnDisk(const QString& path) const;
    // One summary per analysis file on disk, after the queued writes.
    QList<AnalysisFileSummary> analysisFilesOnDisk();
    // The analysis of a video as the store reads it from disk, or none.
    std::optional<AnalysisSnapshot> readAnalysisOnDisk(const QUuid& mediaId);

    // --- Saving the analysis (AppStateAnalysisSave.cpp) ------------------------------------
    void saveCurrentAnalysis(bool synchronously);
    void ensureAnalysisInStore(const QUuid& mediaId);
    void updateDynamicButtonPalette(const std::optional<DynamicButtonPalette>& palette);
    void setCourtCoordinatesEnabled(bool enabled);
    void setCourtEnvironment(const std::optional<CourtEnvironmentSessionV11>& environment);
    CourtEnvironmentSessionV11 currentCourtEnvironment() const;
    const std::optional<DynamicButtonPalette>& pendingDynamicButtonPalette() const
    {
        return m_pendingDynamicButtonPalette;
    }

    // --- Video and analysis loading (AppStateVideo.cpp, AppStateAnalysisLoad.cpp) -----------
    void loadVideo(const QUrl& videoUrl, std::function<void(std::optional<Media>)> completion = {});
    void updateCurrentMediaDurationFromPlayer();
    void loadAnalysis(const QUuid& mediaId, bool keepPlayer);
    // Reads and decodes the analysis of a video off the main thread. `ready` runs on the main
    // thread once it is read (or could not be; then loadAnalysis reads it as ever), unless a
    // later read-ahead replaced this one; a loadAnalysis of the video from inside `ready` takes
    // what was read instead of reading the file again.
    void readAnalysisAhead(const QUuid& mediaId, std::function<void()> ready);
    void cancelAnalysisAutoResumeSeek();
    void tearDownPlayer();
    void releaseSecurityScopedVideoAccess();
    void clearActiveProductionContext();
    void scheduleAnalysisAutoResumeSeek(double seconds,
                                        const std::shared_ptr<AppStatePlayer>& player);
    void presentProfileSetupIfNeeded();

    // --- Automatic segment marks (AppStateSegments.cpp) ------------------------------------
    struct SegmentRange {
        qint64 startMs = 0;
        qint64 endMs = 0;
        bool operator==(const SegmentRange&) const = default;
    };
    static QList<SegmentRange> iaSegmentRanges(const QList<qint64>& boundariesMs,
                                               qint64 durationMs);
    int applyIaSegmentMarks(const QList<qint64>& boundariesMs, qint64 durationMs);

    // --- Automatic lists (AppStateAutoLists.cpp) -------------------------------------------
    void rebuildAutoLists();
    void refreshProductionLists();
    void selectActiveProductionList(const QUuid& listId);
    void syncCurrentAnalysisProductionLists();

    // --- Production-list helpers (AppStateProductionLists.cpp) -----------------------------
    std::optional<Media> mediaForId(const QUuid& mediaId) const;
    std::optional<TaxonomyListKind> taxonomyListKind(const QString& listName) const;
    QList<ProductionItem> productionItemsFromMarks(const MarkList& marks) const;
    QList<ProductionList> normalizeLoadedProductionLists(const QList<ProductionList>& lists);
    static void renumberItemPositions(ProductionList& list);
    void appendDuplicatedItems(const QList<ProductionItem>& items, ProductionList& list) const;
    struct MarkChanges {
        int newCount = 0;
        int removedCount = 0;
    };
    MarkChanges detectProductionMarkChanges(const MarkList& marks,
                                            const QList<ProductionList>& lists) const;
    std::optional<MediaIdTextMap> videoFilenamesForMediaIds(const QSet<QUuid>& mediaIds);
    void syncProductionListsToAnalysisSnapshot(const QUuid& mediaId);

    // --- Seeding and synchronising lists (AppStateListSync.cpp) -----------------------------
    void seedManualListsForAllCategoriesAndDescriptors();
    bool assignMarksToCategoryLists();
    void logProductionCoverage() const;
    void seedProductionListsIfEmpty();
    void syncProductionListsWithAnalysis();

    // --- Production persistence (AppStateProductionSave.cpp) -------------------------------
    void persistCurrentProductionSnapshot();
    MediaIdTextMap
    resolvedVideoPathsForSave(const std::optional<ProductionSnapshot>& existing) const;
    bool deleteProduction(const QUrl& fileUrl);
    void closeActiveProduction();
    void removeProductionListsFromAnalysis(const QUuid& mediaId);
    bool productionNameMatchesActive(const std::optional<ProductionSnapshot>& snapshot) const;
    // The production save sequence, handed to the production save queue. Returns the file that
    // will hold the snapshot: `target`, or a numbered name beside it when another document
    // holds `target`.
    QUrl writeProductionSnapshot(const ProductionSnapshot& snapshot, const QUrl& target);

    // Runs the pending mark side effects and the debounced settings saves now and returns when
    // every queued analysis and production write is on disk: for the window's close and quit.
    void drainPendingSaves();

    // --- Opening and adopting production files (AppStateProductionOpen.cpp) ----------------
    void openProductionFile(const QUrl& fileUrl);
    void loadProductionFromOpenedPRFile(const ProductionSnapshot& snapshot,
                                        const std::optional<QUrl>& fileUrl);
    void adoptOpenedProductionWithAnalysis(const AnalysisSnapshot& analysis,
                                           const ProductionSnapshot& production);
    void adoptOpenedProductionFromEmbeddedAnalysis(const QUuid& mediaId,
                                                   const ProductionSnapshot& production,
                                                   const MarkList& marks,
                                                   const CategoryList& categories,
                                                   const DescriptorList& descriptors);
    static QString productionNameFromFile(const QUrl& fileUrl);
    static QString cleanedProductionName(const QString& name);

    // --- Taxonomy (AppStateTaxonomy.cpp) ----------------------------------------------------
    void rebuildTaxonomyFromMarks(const MarkList& marks);
    void ensureTaxonomyCoversMarks(const MarkList& marks);
    void mergeEmbeddedAnalysis(const MarkList& marks, const CategoryList& categories,
                               const DescriptorList& descriptors);

    // --- Loading productions (AppStateProductionLoad.cpp) -----------------------------------
    void loadProduction(const std::optional<QUuid>& mediaId, bool preferInMemoryAnalysis);
    void createProductionFromAnalysis(const QUuid& mediaId);

    // --- Merged and standalone productions (AppStateProductionMerge.cpp, AppStateStandalone.cpp)
    void createMergedProduction(const QString& name, const QList<QUrl>& files);
    struct MarksAndTaxonomy {
        MarkList marks;
        CategoryList categories;
        DescriptorList descriptors;
    };
    MarksAndTaxonomy productionMarksAndTaxonomy(const ProductionSnapshot& snapshot);
    static ProductionList productionListCopy(const ProductionList& list, const QString& name);
    void openStandaloneProduction(const QString& name);
    void createStandaloneProduction(const QString& name);

    // --- Analysis and production documents (AppStateFileOperations.cpp) ---------------------
    void deleteAnalysis(const QUuid& mediaId);
    void renameAnalysis(const QUuid& mediaId, const QString& newVideoName);
    void renameProduction(const QUuid& mediaId, const QString& newName);
    void renameStandaloneProduction(const std::optional<QString>& currentName,
                                    const QString& newName);
    void clearActiveSession();
    static bool analysisOpenedMoreRecently(const AnalysisSnapshot& first,
                                           const AnalysisSnapshot& second);
    bool analysisHasVideoReference(const QUuid& mediaId) const;

    // --- Descriptor edits of the player picker (AppStateDescriptorEdits.cpp) -----------------
    std::optional<Descriptor> findOrCreateDescriptor(const QString& name,
                                                     const std::optional<QString>& colorHex = {});
    std::optional<Descriptor> renameDescriptor(const QUuid& descriptorId, const QString& newName);
    int markCountForDescriptor(const QUuid& descriptorId) const;
    bool deleteDescriptorFromAnalysis(const QUuid& descriptorId);

    // --- Court request of a panel (AppStateCourtRequest.cpp) ---------------------------------
    bool buttonLayoutRequestsCourtCoordinates(const QString& layoutName);

    // --- Production list and item helpers (AppStateProductionHelpers.cpp) --------------------
    static ProductionItem makeClipItem(qsizetype index, const Mark& mark);
    static QHash<QUuid, MarkList> groupMarksByCategoryId(const MarkList& marks);
    static QStringList categoryListNameCandidates(const Category& category);
    bool itemSharesCategoryWithMark(const ProductionItem& item, const Mark& mark) const;
    void setDisplayCategoryNameForItems(const QUuid& listId, const QList<QUuid>& itemIds,
                                        const std::optional<QString>& name);
    void replaceProductionList(const ProductionList& list);
    // The same for several lists, published and saved once.
    void replaceProductionLists(const QList<ProductionList>& lists);

    // --- Imports of lists (AppStateProductionImports.cpp) ---------------------------------------
    // Brings the lists' marks in and adds each list with clips as a new manual list, or adds its
    // clips to a list of the same name on the same videos; the first one becomes active. The
    // ids of the lists that took clips.
    QList<QUuid> importProductionLists(const QList<ProductionList>& lists,
                                       const ProductionImportSource& source);
    // The snapshot's manual lists in file order, those of the set (all without one).
    QList<QUuid>
    importListsFromProductionSnapshot(const ProductionSnapshot& snapshot,
                                      const std::optional<QSet<QUuid>>& listIds = std::nullopt);
    QList<QUuid> importProduction(const ProductionSnapshot& snapshot);

    // --- Videos of the production (AppStateProductionVideos.cpp) --------------------------------
    // The map's value under the id's upper-case text, else its lower-case text.
    static std::optional<QString> valueForMediaIdKey(const QUuid& mediaId,
                                                     const MediaIdTextMap& map);
    // The first existing file among the resolved path, the media's and its analysis's videos.
    std::optional<QUrl> productionVideoURLForMedia(const QUuid& mediaId) const;
    // The media list with the media of the production's video and of its marks that it leaves
    // out: the list keeps one analysis per video name, and an analysis of the same video (an
    // XML import of a tagged match) may hold the name.
    MediaList productionMediaItems() const;
    QString videoDisplayNameForMedia(const QUuid& mediaId);
    // The videos of the open production that cannot be found, each once, sorted by name; a
    // focus id not in the list is added with the focus name. Reads only.
    QList<MissingProductionVideo>
    missingProductionVideos(const std::optional<QUuid>& focusId = std::nullopt,
                            const std::optional<QString>& focusFileName = std::nullopt);
    // Records the found videos in the resolved-path and file-name maps, raises the resolution
    // revision and answers the missing ones.
    QList<MissingProductionVideo>
    refreshProductionVideoResolution(const std::optional<QUuid>& focusId = std::nullopt,
                                     const std::optional<QString>& focusFileName = std::nullopt);
    // Each id is a media id, or an item id of an outside clip (every item of that file follows);
    // paths that are not existing regular files are skipped.
    void relinkMissingVideos(const QList<std::pair<QUuid, QString>>& replacements);
    // Publishes a player of the media's production video unless the current one plays it.
    void makeProductionPreviewPlayer(const QUuid& mediaId);
    // Whether the store's player has the media's production video as its item.
    bool playerPlaysProductionVideo(const QUuid& mediaId) const;
    // The length recorded for the media's video: by the open analysis when it is of that video,
    // by the analysis the store read whole, or by the listing; 0 when none records it.
    qint64 recordedVideoDurationMs(const QUuid& mediaId) const;
    // Later on the main thread: one clip per outside video file, appended to the manual list at
    // that index, with the file's length as its out point when it can be read.
    void appendExternalClips(qsizetype manualListIndex,
                             const QList<std::pair<QUrl, QString>>& files);

    // --- Production snapshot building blocks (AppStateSnapshots.cpp) -------------------------
    MarkList marksForMarkIds(const QSet<QUuid>& markIds);
    QList<ProductionList> wiFiSendableManualLists() const;

    // --- Production sent to the tablet (AppStateWiFiSnapshot.cpp) ----------------------------
    QList<WiFiSendableProductionList> wiFiSendableProductionLists() const;
    std::optional<ProductionSnapshot>
    productionSnapshotForWiFiSend(const std::optional<QList<QUuid>>& listIds);

signals:
    void mediaItemsChanged();
    void chalkvaneImportMediaIdsChanged();
    void categoriesChanged();
    void descriptorsChanged();
    void marksChanged();
    void marksRevisionChanged();
    void playerChanged();
    void currentMediaChanged();
    void productionListsChanged();
    void activeProductionListIdChanged();
    void selectedButtonLayoutNameChanged();
    void activeButtonLayoutNameChanged();
    void missingVideosRelinkNonceChanged();
    void persistenceFailureAlertChanged();
    void productionMediaIdToFilenameChanged();
    void productionMediaResolvedPathsChanged();
    void productionVideoResolutionRevisionChanged();
    void exportPreferencesChanged();
    void isQuillmerePreferencesPresentedChanged();
    void isProfileSetupPresentedChanged();
    void pendingNavigateToLandingChanged();
    void overlayStyleSettingsChanged();
    void isIAROIEditingOnMainViewerChanged();
    void activeProductionMediaIdChanged();
    void activeProductionCustomNameChanged();
    void productionProjectionSessionChanged();
    void productionListsRevisionChanged();
    void awaitingResumeFrameChanged();

private:
    void takeAnalysisStoreContents(AnalysisStoreContents contents);
    // Setters of published fields the store alone writes.
    void setChalkvaneImportMediaIds(const UuidSet& value);
    void setPlayer(const std::shared_ptr<AppStatePlayer>& value);
    void setProductionLists(const ProductionListList& value);
    void setActiveProductionMediaId(const OptionalUuid& value);
    void setActiveProductionCustomName(const OptionalText& value);
    void setMarksRevision(qint64 value);
    void marksDidChange();
    // One mark appended at the end, or one rewritten in place: the indexes take in that mark.
    void markAppended();
    void markReplaced(qsizetype index, const Mark& previous);
    // A save leaves the saved snapshot sharing the list of marks, so the next tap would copy
    // every mark to change its own list, and a list loaded or copied has no room left, so the
    // next tap would move every mark to grow it: a worker makes a copy with room now, and the
    // list takes it in unless it changed meanwhile.
    void unshareMarksInBackground();
    // The marking screen's state shares its list of action lines with the screen, so the
    // screen's next tap would copy every line: a worker makes that copy now, as for the marks.
    void unshareActionLinesInBackground();
    // Lets go of marks on a worker thread: the last holder of a large list frees every mark.
    static void releaseInBackground(MarkList marks);
    static void releaseInBackground(QList<QString> lines);
    static void releaseInBackground(std::optional<AnalysisSnapshot> snapshot);

    void readSettingsFiles();
    void clearAutoLists();
    void buildAutoLists() const;
    void installSubscriptions();
    QDateTime nowDateTime() const;
    Date nowDate() const;
    void postNotification(const QString& name);

    // Helpers of the topic files.
    std::optional<QString> layoutButtonColor(const QString& name, int buttonType);
    bool isUnreadableAnalysis(const QUuid& mediaId) const;
    void writeAnalysisNow(const AnalysisSnapshot& snapshot);
    // Applies a change to the current video's analysis and writes it at once.
    void updateCurrentAnalysisNow(const std::function<void(AnalysisSnapshot&)>& change);
    AnalysisSnapshot analysisSnapshotFromMarkingFields(const Media& media) const;
    void applyMarkingSideEffects(MarkMutationSideEffects effects);
    void performAnalysisAutoResumeSeek(qint64 generation, std::weak_ptr<AppStatePlayer> player,
                                       double targetSeconds);
    void publishLoadedVideoMedia(const Media& media,
                                 std::function<void(std::optional<Media>)> completion);
    void assignProductionMediaMaps(const ProductionSnapshot& snapshot);
    void adoptSnapshotLists(const ProductionSnapshot& snapshot);
    void repairActiveList();
    void collectStandaloneMarksFromAnalyses(const ProductionSnapshot& snapshot);
    std::optional<ProductionSnapshot> readProductionFile(const QUrl& fileUrl) const;
    QUrl openedFileWriteTarget(const ProductionSnapshot& snapshot, const QUrl& openedFile) const;
    QString analysisBoundVideoName(const QUuid& mediaId) const;
    QUrl analysisBoundSaveTarget(const QUuid& mediaId, const QString& videoName) const;
    void reportUnreadableAnalysisOnce(const QUuid& mediaId);

    // Helpers of the production-list operations.
    qsizetype manualListIndex(const QUuid& listId) const;
    QList<MissingProductionVideo> missingVideosNow();
    void readExternalClipDurations(const QUuid& listId, QList<ProductionItem> items,
                                   qsizetype index);
    void appendExternalClipItems(const QUuid& listId, const QList<ProductionItem>& items);
    // Marks of the open analysis's own: loaded with it or made on its video; never those that
    // came in with the lists of another video.
    MarkList marksOwnedByAnalysis(const Media& media) const;

    struct UsedMarks {
        MarkList marks;
        CategoryList categories;
        DescriptorList descriptors;
    };
    UsedMarks usedMarksOfManualLists() const;

    // The production file at activeProductionFileURL, brought up to date, when it is one.
    std::optional<ProductionSnapshot> productionAtActiveFile();
    // After a rename wrote the production to another file: removes the file it was read from
    // when that still holds this production.
    void removeReplacedProductionFile(
        const QUrl& readFrom, const QUrl& written,
        const std::function<bool(const ProductionSnapshot&)>& isThisProduction);

    friend class ProductionListEditor;
    std::unique_ptr<ProductionListEditor> m_listEditor;

    AppStateServices m_services;
    AppStateStorage* m_storage = nullptr;
    UserDefaults* m_defaults = nullptr;
    NotificationCenter* m_notifications = nullptr;

    // Published.
    MediaList m_mediaItems;
    UuidSet m_chalkvaneImportMediaIds;
    CategoryList m_categories;
    DescriptorList m_descriptors;
    MarkList m_marks;
    qint64 m_marksRevision = 0;
    MarksChange m_lastMarksChange;
    std::shared_ptr<AppStatePlayer> m_player;
    OptionalMedia m_currentMedia;
    ProductionListList m_productionLists;
    OptionalUuid m_activeProductionListId;
    OptionalText m_selectedButtonLayoutName;
    QString m_activeButtonLayoutName = QStringLiteral("default");
    OptionalUuid m_missingVideosRelinkNonce;
    OptionalFailureAlert m_persistenceFailureAlert;
    MediaIdTextMap m_productionMediaIdToFilename;
    MediaIdTextMap m_productionMediaResolvedPaths;
    int m_productionVideoResolutionRevision = 0;
    ExportPreferences m_exportPreferences;
    bool m_isQuillmerePreferencesPresented = false;
    bool m_isProfileSetupPresented = false;
    bool m_pendingNavigateToLanding = false;
    OverlayStyleSettings m_overlayStyleSettings;
    bool m_isIAROIEditingOnMainViewer = false;
    OptionalUuid m_activeProductionMediaId;
    OptionalText m_activeProductionCustomName;
    ProductionProjectionSession m_productionProjectionSession;

    // Plain.
    // Positions in m_marks: the indexes hold no copies, so a rebuild stays cheap.
    QHash<QUuid, qsizetype> m_markById;
    QHash<QUuid, QList<qsizetype>> m_marksByMediaId;
    QHash<QUuid, AnalysisSnapshot> m_analysisStore;
    QSet<QUuid> m_hydratedAnalysisIds;
    std::optional<DynamicButtonPalette> m_pendingDynamicButtonPalette;
    std::optional<QUrl> m_activeProductionFileURL;
    bool m_lastLoadedProductionHadMarkChanges = false;
    std::optional<QUrl> m_retainedSecurityScopedVideoURL;
    std::optional<MarkingViewState> m_latestMarkingState;
    // Derived on demand from the marks (see autoLists()); stale while m_autoListsStale.
    mutable ProductionListList m_autoLists;
    mutable bool m_autoListsStale = false;
    Date m_autoListsRebuiltAt;
    // The standalone production file whose video maps the maps above already hold.
    std::optional<QUrl> m_mergedProductionFileURL;
    // The name a video's production carries in its file (given by a rename), written back with
    // it while the store holds no name of its own for it.
    OptionalText m_loadedProductionCustomName;
    ProductionListList m_manualLists;
    QMap<QString, QString> m_autoListCustomNames;
    QSet<QString> m_deletedAutoListIds;
    qint64 m_productionListsRevision = 0;
    // Stable keys ("category:<UUID>") of the automatic lists of the last build, by list id.
    mutable QHash<QUuid, QString> m_autoListStableKeys;
    qint64 m_analysisAutoResumeSeekGeneration = 0;
    std::unique_ptr<AppStatePlayer::Observation> m_resumeSeekObservation;
    bool m_awaitingResumeFrame = false;
    void setAwaitingResumeFrame(bool awaiting);
    struct ReadAhead {
        QUuid mediaId;
        AnalysisSnapshot snapshot;
    };
    std::optional<ReadAhead> m_readAhead; // only while a read-ahead's `ready` runs
    quint64 m_readAheadTicket = 0;
    // The player of the video whose analysis is read ahead, made as the read starts so that the
    // video opens while the analysis decodes; the loadAnalysis of that video takes it.
    struct PlayerAhead {
        QUuid mediaId;
        QUrl videoUrl;
        std::shared_ptr<AppStatePlayer> player;
    };
    std::optional<PlayerAhead> m_playerAhead;
    void makePlayerAhead(const QUuid& mediaId);
    std::shared_ptr<AppStatePlayer> takePlayerAhead(const QUuid& mediaId, const QUrl& videoUrl);
    MarkMutationSideEffects m_pendingMarkMutationSideEffects;
    QTimer m_markSideEffectsTimer;
    QTimer m_overlayStyleSaveTimer;
    QTimer m_exportPreferencesSaveTimer;
    // Unreadable files are reported once per run.
    QSet<QString> m_reportedUnreadableFiles;
    // Decoded layouts by file path, with the stamp of the file they were read from.
    struct CachedLayout {
        std::optional<FileStamp> stamp;
        std::optional<ButtonLayoutSnapshot> layout;
    };
    QHash<QString, CachedLayout> m_layoutCache;
};
