#pragma once

#include "editor/EditorTimeline.h"
#include "editor/EditorVideoFile.h"
#include "model/AnalysisSnapshot.h"
#include "model/EditorProjectSnapshot.h"
#include "model/Mark.h"
#include "model/ProductionSnapshot.h"
#include "state/AppStatePlayer.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

struct KeyEventInfo;
class ExportCancellation;

// The transport's shuttle: fast forward or backward at speedSteps[level], or no shuttle speed.
struct EditorSpeedMode {
    enum class Kind { normal, forward, reverse };
    Kind kind = Kind::normal;
    int level = 0;

    static EditorSpeedMode normal() { return {}; }
    static EditorSpeedMode forward(int level) { return {Kind::forward, level}; }
    static EditorSpeedMode reverse(int level) { return {Kind::reverse, level}; }
    bool operator==(const EditorSpeedMode& other) const
    {
        return kind == other.kind && (kind == Kind::normal || level == other.level);
    }
};

struct EditorViewInputs {
    EditorProjectSnapshot project;
    QList<Media> mediaItems;
    QList<ProductionList> productionLists;
    std::function<void()> onBack;
    std::function<void(const EditorProjectSnapshot&)> onSave;
    // The store's analyses, for the marks of a production loaded into the clip library.
    std::function<QList<AnalysisSnapshot>()> loadAllAnalyses;
    // The folder the export's save panel opens at (the preferences' export folder); none: the
    // panel's own.
    std::function<QString()> exportFolder;
    // Reads what the file of a clip's video holds. It blocks: the reads made ahead (as the
    // project opens, after an edit, as a player is made) run off the main thread; a file reached
    // that none of them read as it is now is read on the main thread, at once. None:
    // editorReadVideoFile.
    std::function<EditorVideoFileRead(const QString& path)> readVideoFile;
};

// The editor screen's state and operations: the working copy of the project, the preview's
// one player, the timeline's zoom and edits, the transport and the keys. No widget: the panes
// show these fields and call these operations.
//
// Threading: main thread only. Player callbacks are queued to a later turn of the event loop.
class EditorView : public QObject {
    Q_OBJECT
public:
    EditorView(EditorViewInputs inputs, AppStatePlayerFactory* playerFactory,
               QObject* parent = nullptr);
    ~EditorView() override;

    static const QList<float>& speedSteps();
    // How long the preview rests (no seek asked, the new player landed) before the player of the
    // file shown before goes.
    static constexpr int retiredPlayerRestMs = 400;

    // --- State ---------------------------------------------------------------------------------
    const EditorProjectSnapshot& project() const { return m_inputs.project; }
    const QList<Media>& mediaItems() const { return m_inputs.mediaItems; }
    const EditorProjectSnapshot& currentProject() const { return m_currentProject; }
    bool isPlaying() const { return m_isPlaying; }
    double currentTime() const { return m_currentTime; }
    double timelineZoom() const { return m_timelineZoom; }
    AppStatePlayer* previewPlayer() const { return m_previewPlayer.get(); }
    const std::optional<QUrl>& currentMediaURL() const { return m_currentMediaURL; }
    const std::optional<EditorClip>& selectedEditorClip() const { return m_selectedEditorClip; }
    bool hasPlaybackObserver() const { return bool(m_playbackObserver); }
    bool showingProductionSelector() const { return m_showingProductionSelector; }
    void setShowingProductionSelector(bool value);
    bool showingExportDialog() const { return m_showingExportDialog; }
    void setShowingExportDialog(bool value);
    bool exportInProgress() const { return m_exportInProgress; }
    double exportProgress() const { return m_exportProgress; }
    const QString& exportStatusMessage() const { return m_exportStatusMessage; }
    QString exportFolder() const
    {
        return m_inputs.exportFolder ? m_inputs.exportFolder() : QString();
    }
    // A movie is being written (after a cancel, until its job has stopped).
    bool exportRunning() const { return bool(m_exportCancellation); }
    const QList<Media>& importedMediaItems() const { return m_importedMediaItems; }
    const EditorSpeedMode& speedMode() const { return m_speedMode; }
    bool isMuted() const { return m_isMuted; }
    const QSet<QUuid>& expandedListIds() const { return m_expandedListIds; }
    const std::optional<ProductionSnapshot>& selectedProductionFile() const
    {
        return m_selectedProductionFile;
    }
    const QList<ProductionList>& loadedProductionLists() const { return m_loadedProductionLists; }
    const QList<Mark>& loadedMarks() const { return m_loadedMarks; }
    const QHash<QUuid, Mark>& markLookup() const { return m_markLookup; }
    const QList<Category>& loadedCategories() const { return m_loadedCategories; }
    // The media the library's sections get: the screen's, then the outside videos'.
    QList<Media> libraryMediaItems() const { return m_inputs.mediaItems + m_importedMediaItems; }

    // --- Project helpers -----------------------------------------------------------------------
    QList<EditorTrack> displayedVideoTracks() const;
    // onSave gets a copy stamped now; the working copy keeps its date.
    void saveCurrentProject();
    void saveAndGoBack();
    qint64 videoTimelineEndMs() const;
    bool canExport() const;
    void toggleListExpansion(const QUuid& listId);

    // --- Clip library --------------------------------------------------------------------------
    // Takes the production's manual lists and finds the marks its items point to: the file's
    // own, else its media's stored analysis, else every stored analysis through the items.
    void loadProductionFile(const ProductionSnapshot& snapshot);
    // Appends the item's mark as a clip at the end of the video timeline, on the first video
    // track; nothing when the item has no mark that the library knows.
    void importItemAsClip(const ProductionList& list, const ProductionItem& item);

    // --- Outside videos ------------------------------------------------------------------------
    // Probes the file off the main thread; a video with a picture becomes a media of the project
    // and one whole-file clip at the end of the video timeline, saved and previewed. Anything
    // else (no regular file, no picture, no readable duration) changes nothing.
    void importOutsideVideo(const QString& path);
    // The media and clip an import makes of a probed file; none when it cannot be used.
    struct OutsideVideo {
        Media media;
        EditorClip clip;
    };
    static std::optional<OutsideVideo> outsideVideoFromProbe(const QString& path, bool hasPicture,
                                                             double durationSeconds,
                                                             double nominalFrameRate,
                                                             qint64 sizeBytes);

    // --- Export --------------------------------------------------------------------------------
    // Closes the dialog and writes the movie of the video tracks to `path` off the main thread.
    void startExport(const QString& path);
    // The progress sheet's cancel: stops the job (nothing is written) and closes the sheet.
    void cancelExport();
    // A dismissal of the progress sheet from outside: honoured only once the export has ended.
    void requestExportDismissal();
    // How long the last text of an export stays before the sheet closes.
    static constexpr int kExportHoldMs = 1500;

    // --- Preview -------------------------------------------------------------------------------
    QList<EditorClip> timelineVideoClips() const;
    double playbackDurationMs() const;
    double playbackProgress() const;
    QString currentTimeText() const;
    QString durationText() const;
    void selectClipForPreview(const EditorClip& clip);
    void seekTimeline(qint64 timelineMs);
    void scrubToProgress(double progress);
    // A move of a drag along the scrub bar: the same clip choice as a seek, the picture shown
    // as soon as the player can; the drag's end (scrubToProgress) lands exactly.
    void scrubDuringDrag(double progress);
    void togglePlayPause();
    void pausePreview();
    void teardownPreviewPlayer();
    // What the preview says over the picture: the clips met since the user last picked a clip or
    // a time that start at or after the end of their video (playback skips them); empty when
    // none.
    QString previewNotice() const;

    // --- Timeline ------------------------------------------------------------------------------
    qint64 projectDurationMs() const;
    double timelineContentWidth() const;
    double pixelsPerSecond() const;
    void zoomIn();
    void zoomOut();
    void moveClip(const QUuid& clipId, qint64 positionMs, int trackIndex);
    void trimClipStart(const QUuid& clipId, qint64 inMs);
    void trimClipEnd(const QUuid& clipId, qint64 outMs);
    void duplicateClip(const QUuid& clipId);

    // --- Transport -----------------------------------------------------------------------------
    bool hasPreviousClip() const;
    bool hasNextClip() const;
    void goToPreviousClip();
    void goToNextClip();
    void stepBackwardFrame();
    void stepForwardFrame();
    void stepSpeedReverse();
    void stepSpeedForward();
    void applySpeedMode(const EditorSpeedMode& mode);
    // Arrow keys: by `deltaMs` of source time from where the picture is, within the clips: past
    // the out point the next clip's first frame, before the in point the previous clip as far
    // before its out point as the jump has left to go (its in point at the first clip).
    void jumpBy(qint64 deltaMs);
    void toggleMute();
    void seekPreviewToClipStart(const EditorClip& clip);
    void applyClipPlaybackRate();
    void installPlaybackObserver();
    void handlePlaybackTick(AppStatePlayer* player, double seconds);
    // The clip after or before the clip on the timeline whose video the editor has; clips without
    // one are passed over (see hasVideo).
    std::optional<EditorClip> nextTimelineVideoClip(const EditorClip& clip) const;
    std::optional<EditorClip> previousTimelineVideoClip(const EditorClip& clip) const;
    QString reverseSpeedBadge() const;
    QString forwardSpeedBadge() const;
    // The key map; true when the key was handled (and is to be swallowed). `textInputFocused`:
    // a text field has the keyboard, so the keys are its own.
    bool handleEditorKeyDown(const KeyEventInfo& key, bool textInputFocused);

signals:
    void projectChanged();
    void zoomChanged();
    void selectionChanged();
    void previewPlayerChanged();
    void playbackChanged(); // isPlaying, currentTime, speedMode, isMuted, the player's rate
    void sheetsChanged();
    void libraryChanged(); // the loaded production, its marks, the open sections
    void exportChanged();  // exportInProgress, exportProgress, exportStatusMessage
    void outsideImportFinished(bool added);
    void previewNoticeChanged();

private:
    struct Landing {
        qint64 timelineMs = 0;
        double sourceSeconds = 0;
        bool play = false;
    };

    // The clip's media, with what its file said of a rate or a length the media does not record.
    std::optional<Media> mediaFor(const EditorClip& clip) const;
    // Whether the editor has the clip's video: its media is in the lists and names a file that is
    // there and opens (EditorVideoFile.h), asked as the clip is reached. A clip without one has
    // nothing to show, and no other file's picture may stand for it: the preview never selects
    // it, playback, steps, jumps and the clip buttons pass over it, and the timeline's times go
    // to the clips that can be shown (a time in such a clip counts as one between them, or before
    // the first or after the last of them). A clip shown when its file went or broke is left the
    // same way by play, steps and jumps.
    bool hasVideo(const EditorClip& clip) const;
    // The media's file is there now and opens: looked at once a turn of the event loop, and read
    // once each time it changed (see readVideoFile), or known not to open since its player
    // failed on it as it is.
    bool videoFileOpens(const Media& media) const;
    // The state of the media's file now, looked at once a turn of the event loop.
    std::optional<EditorVideoFileState> videoFileStateNow(const Media& media) const;
    EditorVideoFileRead readVideoFile(const QString& path) const;
    // The clip shown lost its video: its file went or broke since it was shown.
    bool selectedClipLacksVideo() const;
    // The timeline's video clips that have their video, in order.
    QList<EditorClip> clipsWithVideo() const;
    std::optional<EditorClip> neighbourClipWithVideo(const EditorClip& clip, int direction) const;
    // Reads off the main thread what the file of each clip's video holds, once for each state of
    // the file.
    void readClipVideos();
    void takeVideoRead(const QUrl& url, const QUuid& mediaId, const EditorVideoFileState& state,
                       const EditorVideoFileRead& contents);
    // The clip made the previewed one, as the user or playback moves there.
    // The clip in the preview, at its in point, or (`seeksToStart` false) for the caller's seek
    // into it: the picture goes there straight, not by the in point.
    void showClip(const EditorClip& clip, bool seeksToStart = true);
    // Whether the preview's player is of the media's file, as the file is now.
    bool showsVideoOf(const Media& media) const;
    // The length of the clip's video: where its picture ends in the file once that is read (its
    // sound may run on), else the player's length of the file, else the media's.
    std::optional<double> videoLengthMs(const EditorClip& clip) const;
    bool startsPastVideoEnd(const EditorClip& clip) const;
    // Adds the clip to the notice when it starts at or after the end of its video.
    void notePastVideoEnd(const EditorClip& clip);
    void clearPreviewNotice();
    // Play was asked of a player at the end of its file, or of one that could not open it, which
    // stays stopped: playback goes on with the next clip (or ends), as at an out point; reverse
    // play ends. Unless a pause, or another clip, is asked before it runs.
    void moveOnIfPlayRefused();
    // Whether the preview's player could not open its file.
    bool openFailed() const;
    // The player failed to open: it shows nothing, so it stops, and playback goes on past the
    // clip; the file as it is counts as one that does not open.
    void leaveUnopenedFile();
    // Whether the preview's time is at the selected clip's out point.
    bool atOutPoint() const;
    // Playback ended at the last clip's out point: the picture stays on its last frame, the
    // time at the out point.
    void landOnOutPoint(const EditorClip& clip);
    // Reverse play stopped on the in point's frame of the clip `clipId`.
    void stopAtInPoint(AppStatePlayer* player, const QUuid& clipId);
    // The length of the clip's video as videoLengthMs() knows it; 0 while it is not known.
    qint64 mediaDurationMsFor(const QUuid& clipId) const;
    void loadClipIntoNewPlayer(const EditorClip& clip, const QUrl& url);
    void runStepsAfterNewPlayer(std::weak_ptr<AppStatePlayer> player, EditorClip clip);
    void retirePlayer(std::shared_ptr<AppStatePlayer> player);
    void releaseRetiredPlayerAfterRest();
    // Records where a player made just now lands once its queued steps run; false when the
    // player already ran them.
    bool landNewPlayer(qint64 timelineMs, double sourceSeconds, bool play);
    void seekTimelineTo(qint64 timelineMs, bool dragging);
    void reachOutPoint(const EditorClip& clip, AppStatePlayer* player);
    // Playback going on after a change of clip or a seek, at the speed the transport shows.
    void resumePlayback();
    // The out point that playback is to stop at: the clip's, or the end of its video.
    double outPointMs(const EditorClip& clip) const;
    // The player keeps playback, seeks and steps within the selected clip, from its in point up
    // to its out point, by its own means: set before each seek that shows the clip. With
    // aSeekFollows, the seek asked next moves the picture there, not the window.
    enum class WindowChange { movesThePicture, aSeekFollows };
    void keepPlayerToSelectedClip(WindowChange change = WindowChange::movesThePicture);
    void seekExactly(double seconds);
    // A step of the follower for a time the player reported, on a later turn (it may replace
    // the player), and only while that player lives.
    enum class FollowerStep { tick, landing };
    void queueFollowerStep(std::weak_ptr<AppStatePlayer> player, double seconds, FollowerStep step);
    // The follower's step for the time a landed seek left the player at (see seekExactly).
    void followLandedSeek(AppStatePlayer* player, double seconds);
    // The time shown follows a source time of the clip, when it lies within the clip.
    void showSourceTime(const EditorClip& clip, double sourceMs);
    // The source time the picture is at, or is on its way to; none while it is not known.
    std::optional<double> previewSourceSeconds() const;
    // The latest source time whose frame lies within the clip.
    double lastFrameMs(const EditorClip& clip) const;
    // Where the clip's last frame starts (never before its in point).
    double lastFrameStartMs(const EditorClip& clip) const;
    // The frame rate a step of the clip moves by; none when its video tells none.
    std::optional<double> stepRateOf(const EditorClip& clip) const;
    // The frame a source time shows, counted at the rate.
    static qint64 frameAtMs(double sourceMs, double fps);
    // The clip after (direction 1) or before (-1) the clip that has frames to show; the ones
    // passed over, starting past their video's end, are said in the notice.
    std::optional<EditorClip> neighbourClipWithFrames(const EditorClip& clip, int direction);
    // A jump's move to a source time of the selected clip: never outside the clips, on into the
    // next or previous one across an out or in point.
    void moveAlongClips(double targetSeconds, int direction);
    // A step off the clip, or from one with no frame to show: the next clip's first frame
    // (direction 1) or the previous one's last (-1), as playback passes over it; with none
    // nothing moves.
    void stepOffClipWithoutFrames(const EditorClip& clip, int direction);
    // The clip shown at a source time, the time following it.
    void showClipAt(const EditorClip& clip, double sourceMs);
    void commit(const EditorProjectSnapshot& edited);
    void followTrim(const std::optional<EditorClip>& trimmed);
    void playImmediately(double rate);
    void endPlayback(AppStatePlayer* player);
    void setCurrentTime(double ms);
    void setPlaying(bool playing);
    void setSpeedMode(const EditorSpeedMode& mode);
    void setExportState(bool inProgress, double progress, const QString& status);
    void endExportAfterHold(int generation);
    void stepFrame(int direction);

    EditorViewInputs m_inputs;
    AppStatePlayerFactory* m_playerFactory = nullptr;

    EditorProjectSnapshot m_currentProject;
    bool m_isPlaying = false;
    double m_currentTime = 0;
    double m_timelineZoom = 1.0;
    QSet<QUuid> m_expandedListIds;
    QHash<QUuid, Mark> m_markLookup;
    std::optional<ProductionSnapshot> m_selectedProductionFile;
    QList<ProductionList> m_loadedProductionLists;
    QList<Mark> m_loadedMarks;
    QList<Category> m_loadedCategories;
    std::shared_ptr<AppStatePlayer> m_previewPlayer;
    std::optional<QUrl> m_currentMediaURL;
    std::optional<EditorClip> m_selectedEditorClip;
    std::unique_ptr<AppStatePlayer::Observation> m_playbackObserver;
    std::unique_ptr<AppStatePlayer::Observation> m_endObserver;
    std::unique_ptr<AppStatePlayer::Observation> m_startObserver;  // reverse play's stop
    std::unique_ptr<AppStatePlayer::Observation> m_statusObserver; // the player's readiness
    // The clips the preview's notice names.
    QStringList m_pastVideoEnd;
    // The clip the previous-clip button moved to while playing: when it cannot be played, the
    // clips before it are tried.
    std::optional<QUuid> m_reachedBackwardsClipId;
    bool m_showingProductionSelector = false;
    bool m_showingExportDialog = false;
    bool m_exportInProgress = false;
    double m_exportProgress = 0;
    QString m_exportStatusMessage;
    std::shared_ptr<ExportCancellation> m_exportCancellation;
    int m_exportGeneration = 0;
    QList<Media> m_importedMediaItems;
    // What the files of the clips' videos said, by media id; an entry is made as its read
    // starts, and made again once the file changed. The rate and the length stand in for a media
    // that records none.
    struct ReadVideo {
        EditorVideoFileState readAt;
        double fps = 0;
        qint64 durationMs = 0;
        double videoEndMs = 0; // where the picture ends, 0 while not known
    };
    QHash<QUuid, ReadVideo> m_readVideos;
    // The state of each clip's file, by URL, as asked during this turn of the event loop (none:
    // not there): a drag's move or a redraw of the bar asks of every clip, each file is looked
    // at once.
    mutable QHash<QUrl, std::optional<EditorVideoFileState>> m_videoFileStates;
    // Whether each file opens, as it was when that was learnt.
    struct OpensVerdict {
        EditorVideoFileState state;
        bool opens = false;
    };
    mutable QHash<QUrl, OpensVerdict> m_videoFileOpens;
    // The state of the file the preview's player opened, as it was made.
    std::optional<EditorVideoFileState> m_previewFileState;
    EditorSpeedMode m_speedMode;
    bool m_isMuted = false;
    // Pauses asked (K, Space, a step, a drag along the bar): a play or an end heard before one is
    // not played on after it. The player's ticks, which follow its rate, cannot tell.
    int m_pausesAsked = 0;

    // Where the preview lands once a player made for a scrub is ready for its queued steps.
    std::optional<Landing> m_pendingLanding;
    AppStatePlayer* m_stepsPendingFor = nullptr; // the new player whose queued steps wait
    // Seeks asked of the player and not yet done: the follower waits for them, so a tick of the
    // time before a seek never counts as reaching the new clip's out point.
    int m_seeksInFlight = 0;
    // Where the last seek asked of the preview's player goes.
    std::optional<double> m_seekTargetSeconds;
    // The player of the file shown before, kept until the preview rests (see retirePlayer).
    std::shared_ptr<AppStatePlayer> m_retiredPlayer;
    QTimer* m_retiredPlayerTimer = nullptr; // a child, made with the first retired player
    int m_retiredPlayerWaits = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
