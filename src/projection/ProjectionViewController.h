#pragma once

#include "export/ClipVideoLoadIssue.h"
#include "export/DetailedEditExportPlan.h"
#include "export/OutputSegmentPlanner.h"
#include "model/AnalysisSnapshot.h"
#include "model/FreezeFrameEvent.h"
#include "model/ProductionSnapshot.h"
#include "projection/ProjectionClipList.h"
#include "projection/ProjectionOutputModel.h"
#include "projection/ProjectionTypes.h"
#include "state/AppStatePlayer.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class AppState;
class NotificationCenter;
class PersistenceManager;
class ProductionListEditor;
class QWidget;
class UserDefaults;

using ProjectionClipPhase = DetailedEditClipPhase;

// What the projection is built on besides its inputs. Tests replace the probes; the defaults
// read the real files through the shared store and FFmpeg.
struct ProjectionServices {
    AppState* store = nullptr;                  // required
    UserDefaults* defaults = nullptr;           // the standard defaults when null
    PersistenceManager* persistence = nullptr;  // the shared store when null
    NotificationCenter* notifications = nullptr; // the default centre when null
    AppStatePlayerFactory* playerFactory = nullptr; // no factory: no player, nothing plays
    LegacyDetailedEditLoader legacyDetailedEdit;
    std::function<QList<FreezeFrameEvent>(const QUuid& markId)> legacyFreezeFrames;
    std::function<bool(const QString& path)> fileExists;
    // The length of a file in seconds, delivered later on the main thread; none when unreadable.
    std::function<void(const QUrl& file, QObject* context,
                       std::function<void(std::optional<double> seconds)> done)>
        loadDurationSeconds;
    // How long a freeze frame is held, from its stored duration (tests shorten it).
    std::function<int(qint64 durationMs)> freezeHoldIntervalMs;
    // How long a notice about the clips passed over stays on the screen.
    int playbackNoticeMs = 6000;
    // A picked production file that does not decode, reported once per file.
    std::function<void(const QString& path)> onUnreadableProduction;

    void fillDefaults();
};

// The projection screen's state and operations without widgets: the projected lists and their
// order, the saved session, the current item and its player, passes, freeze frames, rates, keys
// and the output model. The screen draws it and forwards input; `changed` announces every
// change. Main thread only.
class ProjectionViewController : public QObject {
    Q_OBJECT
public:
    struct LinkedDiagramContext {
        QUuid clipItemId;
        PlaybookDocument document;
        Play play;
        bool operator==(const LinkedDiagramContext&) const = default;
    };

    static const QList<double>& speedSteps(); // 1, 2, 3, 4, 5, 10, 15

    ProjectionViewController(ProjectionScreenInputs inputs, ProjectionServices services,
                             QObject* parent = nullptr);
    ~ProjectionViewController() override;

    // --- Lifecycle and session (ProjectionViewController.cpp) ----------------------------------
    void handleAppear();
    void handleDisappear();
    bool isShown() const { return m_shown; }
    void applyProjectionSession();
    void saveProjectionSession();
    const ProjectionScreenInputs& inputs() const { return m_inputs; }
    AppState& store() const { return *m_services.store; }
    NotificationCenter& notifications() const { return *m_services.notifications; }
    UserDefaults& userDefaults() const { return *m_services.defaults; }
    // The store's lists changed: the handed-in lists follow the store's copies.
    void storeListsChanged();

    // --- Lists and order (ProjectionViewLists.cpp) ---------------------------------------------
    QList<ProductionList> availableLists() const;
    const QList<ProductionItem>& filteredItems() const;
    QList<ProductionItem> visibleItems() const;
    int effectiveCurrentIndex() const;
    QString clipDisplayTitle(const ProductionItem& item) const;
    QSet<QUuid> actionClipIds() const;
    bool allActionClipsHidden() const;
    void reconcileSelectedLists();
    void refreshTableItems();
    void syncSelectionToCurrentClip();
    std::optional<QUuid> reorderableListId() const;
    std::optional<QUuid> targetListId() const;
    bool allowsClipReorder() const { return reorderableListId().has_value(); }
    const QList<Mark>& effectiveMarks() const;
    const QList<Category>& effectiveCategories() const;
    const QList<Media>& effectiveMedia() const;
    const ProjectionMarkIndex& markIndex() const;

    SortOrder sortOrder() const { return m_sortOrder; }
    void setSortOrder(SortOrder order);
    const QSet<QUuid>& selectedLists() const { return m_selectedLists; }
    void setSelectedLists(const QSet<QUuid>& ids);
    const std::optional<ProductionList>& selectedList() const { return m_selectedList; }
    void setSelectedList(const std::optional<ProductionList>& list);
    const std::optional<ProductionSnapshot>& selectedProduction() const
    {
        return m_selectedProduction;
    }
    const QList<ProductionItem>& tableItems() const { return m_tableItems; }
    const QSet<QUuid>& selectedClipIds() const { return m_selectedClipIds; }
    void setSelectedClipIds(const QSet<QUuid>& ids);
    const QSet<QUuid>& checkedClipIds() const { return m_checkedClipIds; }
    void setCheckedClipIds(const QSet<QUuid>& ids);
    bool showFilters() const { return m_showFilters; }
    // The two disclosure sections of the filters header; they live as long as the screen.
    bool filtersExpanded() const { return m_filtersExpanded; }
    void setFiltersExpanded(bool value);
    bool listsExpanded() const { return m_listsExpanded; }
    void setListsExpanded(bool value);
    // A card of the lists panel: that list alone is projected and the production is reloaded.
    void selectListForProjection(const ProductionList& list, const ProductionSnapshot& production);
    void checkAllTableItems();
    void clearCheckedClips();
    // A click on the row that is already the only selected one.
    void repeatSelectClip(const QUuid& id);
    // Edits of the clip table: through the store for its lists, and for a production picked
    // here, also in that production's own file.
    void reorderClip(const QUuid& itemId, int newIndex);
    void sortClips(const QUuid& listId, const QList<QUuid>& itemIds);
    void setClipsRowColor(const QSet<QUuid>& ids, const std::optional<QString>& hex);
    void setShowFilters(bool value);
    bool showLinkedDiagram() const { return m_showLinkedDiagram; }
    void setShowLinkedDiagram(bool value);
    bool animateDiagramSteps() const { return m_animateDiagramSteps; }
    void setAnimateDiagramSteps(bool value);
    OutputLayoutMode outputLayoutMode() const { return m_outputLayoutMode; }
    void setOutputLayoutMode(OutputLayoutMode mode);
    void handleProductionListChange(const std::optional<ProductionList>& list);

    // --- Production data and the picker (ProjectionViewProductions.cpp) -----------------------
    void loadProductionData(const ProductionSnapshot& production);
    void loadAvailableProductions();
    void selectProductionFile(const QString& id);
    const QList<ProductionFileItem>& availableProductions() const { return m_availableProductions; }
    const QString& selectedProductionFileId() const { return m_selectedProductionFileId; }
    bool isLoadingProductions() const { return m_isLoadingProductions; }
    const QList<Mark>& loadedMarks() const { return m_loadedMarks; }
    const QList<Category>& loadedCategories() const { return m_loadedCategories; }
    const QList<Descriptor>& loadedDescriptors() const { return m_loadedDescriptors; }
    const QList<Media>& loadedMediaItems() const { return m_loadedMediaItems; }

    // --- Playback control (ProjectionViewPlayback.cpp) -----------------------------------------
    std::optional<ProductionItem> currentItem() const;
    // `backwards`: reached by Previous, so a clip that cannot be played is passed towards the
    // start of the list.
    void playClip(int index, bool backwards = false);
    void selectClip(const QUuid& id);
    void previousClip();
    void nextClip();
    void leaveHiddenClip(int index);
    // No shown item to move to: the hidden one is current, stopped, and nothing is loaded.
    void stopOnHiddenItem(int index);
    void setClipsHiddenInProjection(const QSet<QUuid>& ids, bool hidden);
    void togglePlayPause();
    void handleFrameStepNotification(const QVariantMap& userInfo);
    void stepFrame(int direction);
    void stepSpeed(bool forward);
    void setPlaybackRate(double rate);
    double effectivePlaybackRate(double rate) const;
    void syncPlayerRate();
    void stopPlayback();
    void closeOutputWindow();
    void reconcileCurrentClipWithFilter();
    void pauseForDrawing();
    // The controls bar's and the video's transport: a fraction of the current item, mute, and
    // skips of a few seconds that may leave the clip.
    void seekToRatio(double ratio);
    void toggleMute();
    void skipSeconds(double seconds);
    bool canGoPreviousClip() const;
    bool canGoNextClip() const;

    AppStatePlayer* player() const { return m_player.get(); }
    const std::shared_ptr<AppStatePlayer>& sharedPlayer() const { return m_player; }
    // The player the screen's surfaces show: the current one, but for a while after the previous
    // video's player was taken back (its picture is where it was left), the one left, until the
    // seek into the clip asked for has landed.
    AppStatePlayer* shownPlayer() const { return sharedShownPlayer().get(); }
    const std::shared_ptr<AppStatePlayer>& sharedShownPlayer() const
    {
        return m_stillShownPlayer ? m_stillShownPlayer : m_player;
    }
    const std::optional<QUrl>& activeProjectionVideoURL() const { return m_activeProjectionVideoURL; }
    int currentClipIndex() const { return m_currentClipIndex; }
    const std::optional<QUuid>& currentClipItemId() const { return m_currentClipItemId; }
    bool isPlayingClip() const { return m_isPlayingClip; }
    bool isSeeking() const { return m_isSeeking; }
    double currentTime() const { return m_currentTime; }
    double duration() const { return m_duration; }
    double playbackRate() const { return m_playbackRate; }
    bool isSlowMotionHalf() const { return m_isSlowMotionHalf; }
    void setIsSlowMotionHalf(bool value);
    bool isMuted() const { return m_isMuted; }
    void setIsMuted(bool value);
    ProjectionClipPhase clipPhase() const { return m_clipPhase; }
    const std::optional<ClipVideoLoadIssue>& videoLoadIssue() const { return m_videoLoadIssue; }
    int playersMade() const { return m_playersMade; }
    void setOutputWindow(QWidget* window);
    QWidget* outputWindow() const { return m_outputWindow; }

    // --- Missing videos (ProjectionViewMedia.cpp) ----------------------------------------------
    // The missing-video panel's relink: the caller relinks that video, or opens its check.
    void relinkVideo(const ClipVideoLoadIssue& issue);
    bool canRelinkVideo(const ClipVideoLoadIssue& issue) const;
    // The caller's media list as it is now; a change of its ids runs handleMediaItemsChange.
    void setMediaItems(const QList<Media>& media);
    void handleMediaItemsChange();
    void handleVideoResolutionRevisionChange();
    void retryAfterVideoRelink();
    PersistenceManager& persistence() const { return *m_services.persistence; }

    // --- The player and its video (ProjectionViewPlayer.cpp) -----------------------------------
    void configurePlayerForFilteredItems();
    std::optional<QUrl> resolveClipVideoURL(const ProductionItem& item) const;
    QString clipLabel(const ProductionItem& item) const;
    void reportVideoLoadIssue(const ProductionItem& item);
    void loadProjectionVideo(const QUrl& url);
    void resetClipPhaseState(const ProductionItem& item);

    // --- Time observation and clip end (ProjectionViewClipEnd.cpp) -----------------------------
    void handleTimeObserverTick(double seconds);
    // The player's end and its reverse start, of the window the clip's seeks set.
    void installClipEndObserver(const ProductionItem& item);
    void removeClipEndObserver();
    void handleClipEnd(const ProductionItem& item);
    void restartClip(qint64 fromMs, bool play);
    void advanceAfterClipEnd();
    // The loaded video's length in whole ms, once its player knows it.
    std::optional<qint64> loadedVideoDurationMs() const;
    // Where the current clip stops: its out point, or its video's end when that comes first.
    qint64 clipPlayEndMs(const ProductionItem& item) const;
    // What the screen says about the clips it passed over: empty when nothing is to be said.
    const QString& playbackNotice() const { return m_playbackNotice; }

    // --- Current item (ProjectionViewCurrentItem.cpp) ------------------------------------------
    std::optional<ProductionItem> currentVisibleItem() const;
    QList<Descriptor> tableDescriptors() const;
    std::optional<DetailedEditConfig> effectiveDetailedEdit(const ProductionItem& item) const;
    ProjectionOverlayDisplayMetadata overlayMetadata(const ProductionItem& item) const;
    qint64 clipStartMs(const ProductionItem& item) const;
    qint64 clipEndMs(const ProductionItem& item) const;
    // Where the controls bar ends: a clip's playable end (its video's end when that comes
    // first), a slide's length.
    qint64 itemEndMs(const ProductionItem& item) const;
    double staticSlideDurationSeconds(const ProductionItem& item) const;
    // The fraction of the bar played, up to itemEndMs.
    double clipProgress() const;
    QList<FreezeFrameEvent> currentClipFreezeFrames() const;
    bool shouldShowReplayBadge() const;
    void selectStaticSlide(int index, const QUuid& itemId);
    void tickStaticSlideClock();
    void toggleStaticSlidePlayback(const ProductionItem& item);
    void handleDiagramSlideFinished();
    void syncOutputModel();
    ProjectionOutputModel& outputModel() { return *m_outputModel; }

    // --- Linked diagram (ProjectionViewDiagram.cpp) --------------------------------------------
    // The current item unless it is hidden from the projection: what the players may see.
    std::optional<ProductionItem> shownCurrentItem() const;
    bool currentItemHasLinkedPlay() const;
    bool isLinkedDiagramDrawable() const;
    void refreshLinkedDiagram();
    void syncOutputDiagram();
    void syncOutputDisplayMode();
    void handleCurrentIndexChange();
    void handleShowLinkedDiagramChange();
    const std::optional<LinkedDiagramContext>& cachedLinkedDiagram() const
    {
        return m_cachedLinkedDiagram;
    }

    // --- Output timeline and freeze frames (ProjectionViewFreezeFrames.cpp) --------------------
    double mainPassOutputMs(qint64 sourceMs, const ProductionItem& item,
                            const DetailedEditConfig& config) const;
    double detailedOutputMs(qint64 sourceMs, const ProductionItem& item,
                            const DetailedEditConfig& config) const;
    void checkFreezeFrames(double seconds);
    const std::optional<FreezeFrameEvent>& activeFreezeFrame() const { return m_activeFreezeFrame; }

    // --- Keys and drawing (ProjectionViewKeys.cpp) ---------------------------------------------
    void toggleShortcutsHelp();
    bool showingProjectionShortcutsHelp() const { return m_showingProjectionShortcutsHelp; }
    bool isDrawModeActive() const { return m_isDrawModeActive; }
    void setIsDrawModeActive(bool value);
    void handleDrawModeChange(bool active);
    void handleDiagramPlaybackChange(bool wasPlaying, bool isPlaying);
    void clearDiagramDrawing();
    QString drawingToggleHelpKey() const;
    const ProjectionStrokes& drawingStrokes() const { return m_drawingStrokes; }
    void setDrawingStrokes(const ProjectionStrokes& strokes);
    const ProjectionStrokes& diagramDrawingStrokes() const { return m_diagramDrawingStrokes; }
    void setDiagramDrawingStrokes(const ProjectionStrokes& strokes);

signals:
    void changed();

private:
    // Lists
    ProjectionListSelection listSelection() const;
    void invalidateFilter();
    // The rows from the filtered items; checks of ids no longer listed are dropped.
    void takeFilteredRows();
    void editScreenLists(const std::function<void(ProductionList&)>& edit);
    // Makes an edit of the picked production's lists last: `storeEdit` applies it to the store
    // when the store has that production open, else the screen's copy is written to its file.
    void savePickedProductionEdit(const std::function<void(ProductionListEditor&)>& storeEdit);
    bool pickedProductionIsOpenInStore() const;
    void afterClipListEdit();
    void invalidateMarks();
    void replaceHandedInListsFromStore();
    bool listsAreHandedIn() const { return m_inputs.productionList.has_value(); }
    // Reactions to the state the screen watches: index, rows, output sync.
    void react();
    void reactToIndexAndRows();
    void reactToOutputSync();
    void filterSelectionChanged();
    void currentClipItemIdChanged();

    // Player
    void ensurePlayer(const QUrl& url);
    void dropPlayer(bool emptyItem);
    // The player taken back keeps its pictures to itself, the one left still shown, until the
    // screen's latest seek into it lands: then that frame is drawn and the surfaces show it.
    void showLeftPlayerUntilLanding(std::shared_ptr<AppStatePlayer> left);
    void revealTakenBackPlayer(bool showNow);
    void installPeriodicTimeObserver();
    void watchItemStatus();
    // Only the completion of the screen's latest seek runs: an overtaken one neither ends the
    // seeking nor moves the time.
    void seekExactly(double seconds, std::function<void(bool finished)> completion);
    void finishSeek(qint64 ms, bool finished);
    void finishClipStartSeek(qint64 startMs, quint64 command, bool finished);
    void finishSeekFromPlayerTime(bool finished);
    void finishRestartSeek(double seconds, bool play, quint64 command, bool finished);
    // Each command (a choice, play, pause, a rate, a frame step, a click on the bar, a skip, a
    // stop) and each clip end takes a new serial: what an earlier one still has on its way (the
    // play after a seek, the release of a freeze frame) runs only while its serial is the latest.
    quint64 beginCommand() { return ++m_commandSerial; }
    bool isLatestCommand(quint64 command) const { return command == m_commandSerial; }
    void playAtEffectiveRate(double rate);
    void setPlayingClip(bool playing);
    // Not playing first: a player may report the stop to its observers inside pause().
    void pausePlayback();
    void setCurrentTime(double seconds);
    double itemFrameRate(const ProductionItem& item) const;
    std::optional<Media> mediaWithId(const QUuid& id) const;
    void startStaticSlideClock(bool run);

    // Before playback starts on the current clip: a clip that starts at or after its video's end
    // is passed over with a notice, in the direction that reached it, and one standing at the end
    // of a video that ended before its out point ends again. True when playback must not start.
    bool endsForWantOfVideo(const ProductionItem& item, bool forwards);
    // The current item is a clip that starts at or after the end of its loaded video.
    bool currentClipStartsPastVideoEnd() const;
    // Before forward playback starts on the current clip: one that rests on its end ends again.
    bool endsAtClipEnd(const ProductionItem& item, bool forwards);
    // Before playback of the current clip starts at the rate.
    void keepPlaybackToClip(double rate);
    // An exact seek into the clip, whose range becomes the player's playback window.
    void seekIntoClip(const ProductionItem& item, double seconds,
                      std::function<void(bool finished)> completion);
    // The clip's range as the player's window: from its in point up to where it stops.
    double clipWindowStartSeconds(const ProductionItem& item) const;
    double clipWindowEndSeconds(const ProductionItem& item) const;
    std::optional<ProductionItem> clipEndItem(const QUuid& itemId) const;
    void handlePlayedToClipEnd(const QUuid& itemId);
    void handlePlayedBackToClipStart(const QUuid& itemId);
    void showPlaybackNotice(const QString& text);

    // Freeze frames
    void checkDetailedFreezeFrames(qint64 ms, const ProductionItem& item,
                                   const DetailedEditConfig& config);
    void checkMarkFreezeFrames(double seconds, qint64 ms);
    // A detailed freeze not yet held between the last tick and the clip's end: held now, true.
    bool holdFreezeBeforeClipEnd(const ProductionItem& item);
    void activateDetailedFreezeFrame(const DetailedFreezeFrame& freeze, const ProductionItem& item,
                                     const DetailedEditConfig& config);
    void scheduleFreezeRelease(const QUuid& id, double seconds, double rate, qint64 durationMs);
    void releaseFreezeFrame(const QUuid& id, double seconds, double rate, quint64 command);
    void resumeAfterFreezeFrame(double rate, quint64 command);
    void showFreezeFrame(const FreezeFrameEvent& event);
    void hideFreezeFrame();
    const QList<OutputSegment>& segmentsFor(const ProductionItem& item,
                                            const DetailedEditConfig& config) const;

    // Keys
    void observeKeyNotifications();
    void stopObservingKeyNotifications();

    ProjectionScreenInputs m_inputs;
    ProjectionServices m_services;
    ProjectionOutputModel* m_outputModel = nullptr;
    bool m_shown = false;
    bool m_isApplyingProjectionSession = false;
    bool m_reacting = false;

    // Lists and order
    std::optional<ProductionSnapshot> m_selectedProduction;
    ProductionProjectionSession m_pickedSession; // a picked production's session, never stored
    std::optional<QUrl> m_pickedProductionFile;  // the picked production's own file
    std::optional<ProductionProjectionSession> m_pickedFileSession; // its session, as read
    std::optional<ProductionList> m_selectedList;
    QSet<QUuid> m_selectedLists;
    SortOrder m_sortOrder = SortOrder::production;
    bool m_showFilters = true;
    QSet<QString> m_reportedUnreadableProductions;
    bool m_filtersExpanded = true;
    bool m_listsExpanded = true;
    bool m_showLinkedDiagram = false;
    bool m_animateDiagramSteps = false;
    OutputLayoutMode m_outputLayoutMode = OutputLayoutMode::mirror;
    QList<ProductionItem> m_tableItems;
    QSet<QUuid> m_selectedClipIds;
    QSet<QUuid> m_checkedClipIds;
    mutable std::optional<QList<ProductionItem>> m_filteredCache;
    mutable std::optional<ProjectionMarkIndex> m_markIndexCache;
    mutable QHash<QUuid, std::optional<DetailedEditConfig>> m_effectiveEditCache;
    mutable QHash<QUuid, QList<OutputSegment>> m_segmentCache;
    mutable QHash<QUuid, double> m_slideDurationCache;
    mutable QHash<QUuid, QList<FreezeFrameEvent>> m_markFreezeFramesCache;
    // What the reactions saw last.
    struct OutputSyncState {
        const AppStatePlayer* player = nullptr;
        int currentClipIndex = 0;
        std::optional<QUuid> currentClipItemId;
        bool isPlayingClip = false;
        ProjectionStrokes drawingStrokes;
        ProjectionStrokes diagramDrawingStrokes;
        qsizetype filteredItemsCount = 0;
        std::optional<QUuid> activeFreezeFrameId;
        OverlayStyleSettings overlayStyleSettings;
        bool startsPastVideoEnd = false;
        bool operator==(const OutputSyncState&) const = default;
    };
    OutputSyncState outputSyncState() const;
    std::optional<int> m_seenIndex;
    mutable quint64 m_filteredIdsRevision = 0;
    mutable QList<QUuid> m_filteredIds;
    std::optional<quint64> m_seenFilteredIdsRevision;
    std::optional<std::optional<QUuid>> m_seenCurrentClipItemId;
    std::optional<OutputSyncState> m_seenOutputState;

    // Production data
    QList<ProductionFileItem> m_availableProductions;
    QString m_selectedProductionFileId;
    bool m_isLoadingProductions = true;
    QList<Mark> m_loadedMarks;
    QList<Category> m_loadedCategories;
    QList<Descriptor> m_loadedDescriptors;
    QList<Media> m_loadedMediaItems;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    // Player and playback
    std::shared_ptr<AppStatePlayer> m_player;
    std::unique_ptr<AppStatePlayer::Observation> m_timeObserver;
    std::unique_ptr<AppStatePlayer::Observation> m_statusObserver;
    std::optional<QUrl> m_activeProjectionVideoURL;
    std::shared_ptr<AppStatePlayer> m_sparePlayer; // the previous video's, paused
    std::optional<QUrl> m_spareVideoURL;
    std::shared_ptr<AppStatePlayer> m_stillShownPlayer; // see sharedShownPlayer()
    std::unique_ptr<AppStatePlayer::Observation> m_clipEndObserver;
    std::unique_ptr<AppStatePlayer::Observation> m_clipStartObserver;
    std::optional<QUuid> m_clipEndItemId;
    int m_currentClipIndex = 0;
    std::optional<QUuid> m_currentClipItemId;
    bool m_isPlayingClip = false;
    bool m_isSeeking = false;
    double m_currentTime = 0.0;
    double m_duration = 0.0;
    quint64 m_loadGeneration = 0;
    quint64 m_seekSerial = 0;    // the screen's latest seek
    double m_seekTargetSeconds = 0.0; // where it goes
    quint64 m_commandSerial = 0; // the latest command (beginCommand)
    quint64 m_playOnLandingCommand = 0; // the choice whose seek starts play once it lands
    double m_playbackRate = 1.0;
    bool m_isSlowMotionHalf = false;
    bool m_isMuted = true;
    bool m_isHandlingClipEnd = false;
    bool m_reachedBackwards = false; // the current clip was reached by Previous
    std::optional<ClipVideoLoadIssue> m_videoLoadIssue;
    QPointer<QWidget> m_outputWindow;
    int m_playersMade = 0;
    QTimer m_staticSlideClock;
    QString m_playbackNotice;
    QTimer m_playbackNoticeTimer;

    // Passes and freeze frames
    ProjectionClipPhase m_clipPhase = ProjectionClipPhase::main;
    QSet<QUuid> m_triggeredDetailedFreezeIds;
    std::optional<FreezeFrameEvent> m_activeFreezeFrame;
    double m_lastFreezeFrameTime = -1.0;
    double m_lastDetailedOutputMs = -1.0;

    // Linked diagram
    std::optional<LinkedDiagramContext> m_cachedLinkedDiagram;
    std::optional<QByteArray> m_cachedLinkedDiagramKey;

    // Keys and drawing
    QObject m_keyReceiver;
    bool m_showingProjectionShortcutsHelp = false;
    bool m_isDrawModeActive = false;
    ProjectionStrokes m_drawingStrokes;
    ProjectionStrokes m_diagramDrawingStrokes;
};
