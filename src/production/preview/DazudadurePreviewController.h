#pragma once

#include "export/ClipVideoLoadIssue.h"
#include "export/DetailedEditExportPlan.h"
#include "export/OutputSegmentPlanner.h"
#include "production/preview/PreviewPlaybackMath.h"
#include "production/preview/PreviewTypes.h"
#include "state/AppStatePlayer.h"
#include "ui/KeyEventInfo.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class AppState;
class UserDefaults;

// What the preview is built on besides its inputs. Tests replace the file and duration probes;
// the defaults read the real files through the shared store and FFmpeg.
struct DazudadurePreviewServices {
    AppState* appState = nullptr;         // required
    UserDefaults* defaults = nullptr;     // required: split and mute
    AppStatePlayerFactory* playerFactory = nullptr; // no factory: no player, nothing plays
    std::function<QList<ProductionItem>(QList<ProductionItem>)> resolveItems;
    LegacyDetailedEditLoader legacyDetailedEdit;
    std::function<void(const QUuid& itemId)> removeLegacyDetailedEdit;
    // The length of a file in seconds, delivered later on the main thread; none when unreadable.
    std::function<void(const QUrl& file, QObject* context,
                       std::function<void(std::optional<double> seconds)> done)>
        loadDurationSeconds;
    std::function<bool(const QString& path)> fileExists;
    // A monotonic clock in ms for the seek throttle.
    std::function<qint64()> monotonicMs;

    // Fills what is missing with the real store's and the platform's implementations.
    void fillDefaults();
};

// One key press as the preview's handler reads it, with what the press's window says about
// focus. Only presses of the preview's own window ever get here.
struct PreviewKeyPress {
    KeyEventInfo info;
    QString characters; // with modifiers, as typed ("ñ")
    bool textInputFocused = false;
    bool clipsTableFocused = false;
};

// The state and operations of the clip preview without widgets: selection and items, clip loading
// and the player, transport, trimming, detailed-edit playback, the edit and delete flows and the
// keys. The view draws it and forwards input; every change is announced by `changed` (and the
// player by `playerChanged`). Main thread only.
class DazudadurePreviewController : public QObject {
    Q_OBJECT
public:
    static const QString splitWidthKey;
    static const QString isMutedKey;
    static constexpr double previewVideoSplitMin = 0.5;
    static constexpr double previewVideoSplitMax = 0.78;

    DazudadurePreviewController(DazudadurePreviewInputs inputs,
                                DazudadurePreviewCallbacks callbacks,
                                DazudadurePreviewServices services, QObject* parent = nullptr);
    ~DazudadurePreviewController() override;

    // --- Screen (appearance, selection, items) -------------------------------------------------
    void appear();
    void disappear();
    const DazudadurePreviewInputs& inputs() const { return m_inputs; }
    const QSet<QUuid>& selectedItemIds() const { return m_selectedItemIds; }
    const QSet<QUuid>& checkedItemIds() const { return m_checkedItemIds; }
    void setSelectedItemIds(const QSet<QUuid>& ids);
    void setCheckedItemIds(const QSet<QUuid>& ids);
    std::optional<QUuid> firstSelectedId() const;
    QList<QUuid> actionItemIds() const;
    std::optional<ProductionItem> currentItem() const;
    QList<ProductionItem> previewItems() const;
    const QList<ProductionItem>& currentItems() const { return m_currentItems; }
    std::optional<Mark> markForItem(const ProductionItem& item) const;
    std::optional<QString> clipPositionText() const;
    QString clipLabel(const ProductionItem& item) const;
    void closePreview();
    void copySelectedItems();
    void pasteItemsAfterSelection();
    void refreshCurrentItemsFromStore();
    // The store's lists changed: follow the list, or close when it is gone.
    void storeListsChanged();
    double splitWidth() const { return m_splitWidth; }
    void setSplitWidth(double fraction);
    // The divider dragged by `translation` points on a layout `width` wide.
    void dragSplit(double width, double translation, double baseFraction);
    bool isClosed() const { return m_closed; }

    // --- Clip list ------------------------------------------------------------------------------
    void selectAdjacentItem(int offset);
    bool canSelectAdjacentItem(int offset) const;
    void loadPreviewItem(const QUuid& itemId);
    // The table's row actions, answered for the previewed list.
    void duplicateItems(const QList<QUuid>& itemIds);
    void reorderItem(const QUuid& itemId, int newIndex);
    void sortItems(const QList<QUuid>& itemIds);
    void copyItems(const QList<QUuid>& itemIds);

    // --- Loading and the player -----------------------------------------------------------------
    void loadCurrentClip();
    AppStatePlayer* player() const { return m_player.get(); }
    std::optional<QUrl> currentMediaURL() const { return m_currentMediaURL; }
    const std::optional<ClipVideoLoadIssue>& videoLoadIssue() const { return m_videoLoadIssue; }
    bool canRelinkIssue() const;
    void relinkMissingVideo();
    void retryVideoLoadIfNeeded();
    int playersMade() const { return m_playersMade; }

    // --- Trim state -----------------------------------------------------------------------------
    double currentStartMs() const { return m_currentStartMs; }
    double currentEndMs() const { return m_currentEndMs; }
    double originalStartMs() const { return m_originalStartMs; }
    double originalEndMs() const { return m_originalEndMs; }
    double timelineUpperBoundMs() const { return m_timelineUpperBoundMs; }
    // The clip shown is loaded, but its video's length is still coming: its stored range is
    // shown, and trims and the detailed editor wait.
    bool isAwaitingLength() const { return m_awaitingLength; }
    // The clip's in point lies at or after the end of its video: nothing of it plays, and the
    // video area says so (the notice; empty otherwise).
    bool clipStartsPastVideoEnd() const;
    QString pastVideoEndNotice() const;
    std::pair<double, double> zoomedBounds() const { return m_zoomedBounds; }
    std::pair<double, double> zoomClipWindow() const { return {m_zoomStartClip, m_zoomEndClip}; }
    PreviewPlaybackMode playbackMode() const { return m_playbackMode; }
    void setPlaybackMode(PreviewPlaybackMode mode);
    void handleTrimStartChanged(double ms);
    void handleTrimEndChanged(double ms);
    void handleTrimEditingChanged(bool editing);
    void handleTimelineScrub(double ms);
    void commitTrimTimes();
    bool controlsPanelVisible() const;
    QString currentTimeLabel() const;
    QString endTimeLabel() const;

    // --- Transport ------------------------------------------------------------------------------
    PreviewSpeedMode speedMode() const { return m_speedMode; }
    double currentVideoTime() const { return m_currentVideoTime; }
    bool isMuted() const { return m_isMuted; }
    bool isPlaying() const;
    void toggleMute();
    void togglePlayPause();
    void pausePlayback();
    void stopSimulatedReverse();
    bool isSimulatingReverse() const { return m_simulatedReverseTimer.isActive(); }
    void stepSpeedReverse();
    void stepSpeedForward();
    void applySpeedMode(int level, PreviewSpeedMode::Direction direction);
    void stepFrameBackward();
    void stepFrameForward();
    double clipFramesPerSecond() const;
    void skipBackward(double seconds);
    void skipForward(double seconds);
    void seekThrottled(double ms);
    bool hasPendingThrottledSeek() const { return m_seekDebounce.isActive(); }
    void restartFromClipIn(bool autoplay);
    void bringPlayheadIntoClip(bool restartIfOutside);
    void handlePeriodicTick(double seconds);
    void handleBoundaryCrossing(double startSeconds, double endSeconds);
    QString forwardCaption() const;
    QString reverseCaption() const;
    // One step of simulated reverse (the timer's work).
    void simulatedReverseTick();
    // Runs the trailing throttled seek now (the debounce timer's work).
    void runThrottledSeek();

    // --- Detailed-edit playback -------------------------------------------------------------------
    std::optional<DetailedEditConfig> currentDetailedEdit() const;
    DetailedEditClipPhase detailedEditClipPhase() const { return m_phase; }
    const std::optional<FreezeFrameEvent>& activeDetailedFreeze() const { return m_activeFreeze; }
    void resetDetailedEditPlayback();
    void resetDetailedFreezeTriggers();
    double effectivePlaybackRate(double nominal) const;
    void refreshDetailedEditRate();
    void checkDetailedFreezeTrigger(double seconds);
    // The clip played to its end: a pass of the detailed edit still to come plays from the in
    // point (true), or there is none (false).
    bool startNextDetailedEditPass();
    void endDetailedFreeze(const QUuid& freezeId, double resumeSeconds, double savedRate);
    void advanceDetailedEditPhase(bool resume);
    bool isReplayBadgeVisible() const;

    // --- Sheets ---------------------------------------------------------------------------------
    void openEditItemCategory(const std::optional<QUuid>& itemId = std::nullopt);
    void openBulkEditItemCategory(const QList<QUuid>& itemIds);
    bool showingEditItemCategory() const { return m_showingEditItemCategory; }
    bool isBulkEdit() const { return !m_previewBulkEditIds.isEmpty(); }
    const QList<QUuid>& previewBulkEditIds() const { return m_previewBulkEditIds; }
    QString editCategoryName() const { return m_editCategoryName; }
    QString editNote() const { return m_editNote; }
    bool canNavigateEditPrevious() const;
    bool canNavigateEditNext() const;
    std::optional<QString> editIndexLabel() const;
    bool hasDetailedEditForSheet() const;
    void confirmItemEdit(const QString& name, const QString& note);
    void cancelItemEdit();
    void navigateItemEdit(int offset, const QString& name, const QString& note);
    void openDetailedEditFromEditSheet(const QString& name, const QString& note);

    void requestDeleteItems(const QList<QUuid>& ids);
    bool showingDeleteClipConfirmation() const { return m_showingDeleteConfirmation; }
    const QList<QUuid>& itemIdsToDelete() const { return m_itemIdsToDelete; }
    QString deleteConfirmationTitle() const;
    QString deleteConfirmationMessage() const;
    void confirmDeleteItems();
    void cancelDeleteItems();

    void openDetailedEdit();
    const std::optional<PreviewDetailedEditContext>& detailedEditContext() const
    {
        return m_detailedEditContext;
    }
    void commitDetailedEdit(const DetailedEditConfig& config, const QUuid& itemId);
    void clearDetailedEdit(const QUuid& itemId);
    void detailedEditDismissed();
    std::optional<PreviewDetailedEditKeyCommand> takeDetailedEditKeyCommand();

    // The freeze-frame editor on the frame at the playhead (or on the freeze frame on screen).
    bool canOpenFreezeFrameEditor() const;
    void openFreezeFrameEditor();
    const std::optional<PreviewFreezeFrameEditorRequest>& freezeFrameEditorRequest() const
    {
        return m_freezeFrameEditorRequest;
    }
    // The editor's saved event becomes a freeze frame of the clip's detailed edit.
    void saveFreezeFrameFromEditor(const FreezeFrameEvent& event);
    void cancelFreezeFrameEditor();

    bool showingPreviewExport() const { return m_showingPreviewExport; }
    void setShowingPreviewExport(bool showing);
    std::optional<ProductionList> exportListForSelection() const;
    bool showingShortcutsHelp() const { return m_showingShortcutsHelp; }
    void setShowingShortcutsHelp(bool showing);
    // Other modal surfaces the view shows (diagram and freeze-frame editors).
    void setOtherModalPresented(bool presented);
    bool isModalPresented() const;
    int tableFocusNonce() const { return m_tableFocusNonce; }

    // --- Keys -----------------------------------------------------------------------------------
    bool handlePreviewKeyDown(const PreviewKeyPress& press);
    void setInPointAtPlayhead();
    void setOutPointAtPlayhead();
    void moveSelectionByArrow(int delta);

signals:
    void changed();
    void playerChanged();
    void editSheetRequested();
    void deleteConfirmationRequested();
    void detailedEditRequested();
    void exportRequested();
    void detailedEditKeyCommandReady();
    void freezeFrameEditorRequested();
    void closed();

private:
    // Loading (PreviewLoading.cpp).
    void handleSelectionChange();
    void applyPendingClipAction();
    void loadMarkVideo(const Mark& mark);
    std::optional<QUrl> resolveMarkVideoURL(const Mark& mark) const;
    void usePlayerFor(const QUrl& url);
    void publishVideoLoadIssue(const ProductionItem& item, const QString& filename,
                               const std::optional<QUuid>& mediaId,
                               const std::optional<QString>& originalPath);
    void dropPlayer();
    void releasePlayer(bool emptyItem);
    void clearPreviewPlayer();
    void loadVideoDurationMs(std::function<void(std::optional<double> durationMs)> done);
    // How a change of the playback window meets the picture: moved into the window by the player,
    // or left to the seek that the preview asks for right after.
    enum class WindowChange { movesThePicture, aSeekFollows };
    void applyLoadedRange(double inMs, double outMs, double durationMs, WindowChange change);
    void showStoredRange(double inMs, double outMs, bool outKnown);
    void finishAwaitingLength();
    void installPeriodicTimeObserver();
    void removePeriodicTimeObserver();
    void installBoundaryTimeObserver();
    void removeBoundaryTimeObserver();
    // The player's playback window (PreviewPlaybackWindow.cpp): in clip mode the clip's out
    // point, while it lies ahead of the playhead, ends forward playback by the player's own
    // means. A seek of the preview holds it when its target lies before it (past it, where the
    // user took the playhead, playback is free); play from within the clip holds it again.
    void holdPlaybackWindowAround(double seconds,
                                  WindowChange change = WindowChange::movesThePicture);
    void narrowPlaybackWindowTo(double seconds);
    void applyPlaybackWindow(WindowChange change = WindowChange::movesThePicture);
    bool playbackWindowEndsAtOutPoint() const;
    bool stoppedAtPlaybackWindowEnd() const;
    // The time of the end label (PreviewTrim.cpp): the clip's out point in clip mode, the
    // video's length in full mode; none while that length is unknown.
    std::optional<double> endLabelMs() const;
    // Transport (PreviewTransport.cpp).
    double playbackPositionSeconds() const;
    // Where the clip stops playing: its out point, or its video's end before it.
    double playableEndMs() const;
    void handlePlayedToEnd();
    void handlePlayedBackToStart();
    // Where a frame step counts from: the picture shown, also at the window's end.
    double frameStepBaseSeconds() const;
    void playAtNormalRate();
    // One press of j (reverse) or l (forward).
    void stepSpeed(PreviewSpeedMode::Direction direction);
    void startSimulatedReverse(int level);
    void seekExactly(double seconds, std::function<void(bool)> completion = {});
    void showThrottledTime(double seconds);
    // Detailed edit (PreviewDetailedPlayback.cpp).
    void beginDetailedFreeze(const DetailedFreezeFrame& freeze, const ProductionItem& item);
    // Edits (PreviewEdits.cpp).
    std::optional<ProductionItem> latestItem(const QUuid& itemId) const;
    std::pair<QString, QString> itemEditValues(const ProductionItem& item) const;
    void commitItemEdit(const QString& name, const QString& note);
    void sendItemEdit(const ProductionItem& item, const QString& name, const QString& note);
    void resetEditSheet();
    bool routeDetailedEditKey(const PreviewKeyPress& press);
    void bump() { emit changed(); }

    DazudadurePreviewInputs m_inputs;
    DazudadurePreviewCallbacks m_callbacks;
    DazudadurePreviewServices m_services;

    QSet<QUuid> m_selectedItemIds;
    QSet<QUuid> m_checkedItemIds;
    QList<ProductionItem> m_currentItems;
    qint64 m_seenListsRevision = -1;
    double m_splitWidth = 0.65;
    bool m_isMuted = true;
    bool m_closed = false;
    bool m_appeared = false;
    DazudadurePreviewClipAction m_pendingClipAction = DazudadurePreviewClipAction::none;

    std::shared_ptr<AppStatePlayer> m_player;
    std::optional<QUrl> m_currentMediaURL;
    std::optional<ClipVideoLoadIssue> m_videoLoadIssue;
    std::unique_ptr<AppStatePlayer::Observation> m_timeObserver;
    std::unique_ptr<AppStatePlayer::Observation> m_boundaryObserver;
    std::unique_ptr<AppStatePlayer::Observation> m_endOfFileObserver;
    std::unique_ptr<AppStatePlayer::Observation> m_backToStartObserver;
    bool m_windowHoldsOut = false;
    std::optional<double> m_playbackWindowEnd; // as last given to the player
    std::optional<double> m_videoLengthMs;     // of the clip loaded, once read
    quint64 m_loadGeneration = 0;
    bool m_awaitingLength = false;
    std::optional<QUuid> m_detailedEditAwaitingItem;
    int m_playersMade = 0;

    double m_currentStartMs = 0;
    double m_currentEndMs = 0;
    double m_originalStartMs = 0;
    double m_originalEndMs = 0;
    double m_timelineUpperBoundMs = 0;
    std::pair<double, double> m_zoomedBounds{0, 1000};
    double m_zoomStartClip = 0;
    double m_zoomEndClip = 1000;
    PreviewPlaybackMode m_playbackMode = PreviewPlaybackMode::clip;

    PreviewSpeedMode m_speedMode;
    double m_currentVideoTime = 0;
    qint64 m_lastSeekMs = 0;
    bool m_trimDragging = false;
    QTimer m_seekDebounce;
    double m_pendingSeekMs = 0;
    QTimer m_simulatedReverseTimer;
    double m_reverseStepSeconds = 0;

    DetailedEditClipPhase m_phase = DetailedEditClipPhase::main;
    std::optional<FreezeFrameEvent> m_activeFreeze;
    QSet<QUuid> m_triggeredFreezeIds;

    bool m_showingEditItemCategory = false;
    QString m_editCategoryName;
    QString m_editNote;
    QList<QUuid> m_previewBulkEditIds;
    bool m_showingDeleteConfirmation = false;
    QList<QUuid> m_itemIdsToDelete;
    std::optional<PreviewDetailedEditContext> m_detailedEditContext;
    bool m_editSheetUnderDetailedEdit = false;
    std::optional<PreviewDetailedEditKeyCommand> m_detailedEditKeyCommand;
    std::optional<PreviewFreezeFrameEditorRequest> m_freezeFrameEditorRequest;
    bool m_showingPreviewExport = false;
    bool m_showingShortcutsHelp = false;
    bool m_otherModalPresented = false;
    int m_tableFocusNonce = 0;
};
