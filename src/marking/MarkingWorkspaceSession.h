#pragma once

#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "buttonpanel/SystemDiagramDecisionPrompt.h"
#include "marking/MarkingKeyPress.h"
#include "marking/MarkingSpeedMode.h"
#include "marking/MarkingViewModel.h"
#include "marking/MarkingWindowManager.h"
#include "model/ButtonLayoutSnapshot.h"
#include "state/AppStatePlayer.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class AppState;
class ButtonPanelLayoutModel;
class MarkingKeyMonitor;
class MarkingPlaybookFiling;
class NotificationCenter;
class UserDefaults;

// A play diagram to open for an action as soon as the action is stored as a mark.
struct PendingSystemDiagramOpen {
    QUuid markMetadataId;
    QUuid playbookId;
    QUuid playId;

    bool operator==(const PendingSystemDiagramOpen&) const = default;
};

// Everything of the marking workspace that is not the stage machine of MarkingViewModel: the
// store's player as the workspace sees it (speed, mute, readiness, duration, playhead, waiting
// seeks and time captures), where the button panel is shown and whether it is edited, the
// pickers and play-diagram requests, rough-cut tagging, the court-shot playlist, the trim
// editor's player and the keyboard. One per main window, main thread only; no widgets.
//
// Observable fields emit their signal on every write. The operations are split by topic over
// the MarkingWorkspaceSession*.cpp files.
class MarkingWorkspaceSession final : public QObject {
    Q_OBJECT
public:
    static const QString viewerOverlayKey;  // "quillmere.marking.buttonPanelViewerOverlay"
    static const QString panelFailureTitle; // a key, looked up by the failure alert

    // Seek tolerances in seconds. Clicks and drag ends are exact (the player makes every finite
    // tolerance exact); seeks during a drag go to the nearest key frame, which follows the
    // pointer on long key-frame intervals.
    static constexpr double fineTolerance = 0.1;
    static const double dragTolerance;
    static constexpr double exactSeekThresholdSeconds = 0.001;
    static constexpr double endThreshold = 0.995;
    static constexpr double endMarginSeconds = 0.08;
    static constexpr int dragSeekIntervalMs = 80;
    static constexpr double tickIntervalSeconds = 0.1;

    struct PendingMarkTimeCapture {
        QPointer<MarkingViewModel> viewModel;
        std::optional<MarkingViewModel::MarkLead> markLead;
        bool refreshSummaryAfterTime = false;
    };
    struct PendingTimelineSeek {
        double seconds = 0.0;
        double toleranceSeconds = 0.0;
        std::function<void(bool finished)> completion;
    };

    MarkingWorkspaceSession(UserDefaults& defaults, NotificationCenter& notifications,
                            QObject* parent = nullptr);
    // Removes the key monitor and the player observers: a session that is gone must not keep
    // taking keys or ticks.
    ~MarkingWorkspaceSession() override;

    // Neighbours, wired by the window; without them their steps are skipped.
    void setWindowManager(MarkingWindowManager* manager) { m_windowManager = manager; }
    MarkingWindowManager* windowManager() const { return m_windowManager; }
    void setPlaybookFiling(MarkingPlaybookFiling* filing) { m_playbookFiling = filing; }
    // The button panel shown or edited; made by whoever first shows the panel.
    std::shared_ptr<ButtonPanelLayoutModel> buttonPanelLayoutModel;

    // --- Observable fields -----------------------------------------------------------------
    bool buttonPanelUsesViewerOverlay() const { return m_buttonPanelUsesViewerOverlay; }
    bool isButtonPanelEditingMode() const { return m_isButtonPanelEditingMode; }
    void setIsButtonPanelEditingMode(bool value);
    MarkingSpeedMode speedMode() const { return m_speedMode; }
    void setSpeedMode(MarkingSpeedMode value);
    bool isMuted() const { return m_isMuted; }
    void setIsMuted(bool value);
    bool showingNotesEditor() const { return m_showingNotesEditor; }
    void setShowingNotesEditor(bool value);
    bool showingTrimEditor() const { return m_showingTrimEditor; }
    void setShowingTrimEditor(bool value);
    const std::optional<ButtonPanelSystemPickerContext>& systemPickerContext() const
    {
        return m_systemPickerContext;
    }
    void setSystemPickerContext(const std::optional<ButtonPanelSystemPickerContext>& value);
    const std::optional<ButtonPanelPlayerPickerContext>& playerPickerContext() const
    {
        return m_playerPickerContext;
    }
    void setPlayerPickerContext(const std::optional<ButtonPanelPlayerPickerContext>& value);
    ButtonPanelPickerSessionMemory& pickerSessionMemory() { return *m_pickerSessionMemory; }
    const std::optional<QUuid>& playDiagramTargetMarkId() const
    {
        return m_playDiagramTargetMarkId;
    }
    void setPlayDiagramTargetMarkId(const std::optional<QUuid>& value);
    const std::optional<PlayDiagramConsultContext>& playDiagramConsultContext() const
    {
        return m_playDiagramConsultContext;
    }
    void setPlayDiagramConsultContext(const std::optional<PlayDiagramConsultContext>& value);
    const std::optional<PendingSystemDiagramOpen>& pendingSystemDiagramOpen() const
    {
        return m_pendingSystemDiagramOpen;
    }
    void setPendingSystemDiagramOpen(const std::optional<PendingSystemDiagramOpen>& value);
    const std::optional<SystemDiagramDecisionPrompt>& pendingSystemDiagramDecision() const
    {
        return m_pendingSystemDiagramDecision;
    }
    void setPendingSystemDiagramDecision(const std::optional<SystemDiagramDecisionPrompt>& value);
    bool isIAClipTaggingMode() const { return m_isIAClipTaggingMode; }
    void setIsIAClipTaggingMode(bool value);
    bool showIARoughCutNextStep() const { return m_showIARoughCutNextStep; }
    void setShowIARoughCutNextStep(bool value);
    int iaRoughCutGeneratedClipCount() const { return m_iaRoughCutGeneratedClipCount; }
    void setIaRoughCutGeneratedClipCount(int value);
    double timelineProgressValue() const { return m_timelineProgressValue; }
    void setTimelineProgressValue(double value);
    qint64 resolvedVideoDurationMs() const { return m_resolvedVideoDurationMs; }
    bool isVideoReadyForPlayback() const { return m_isVideoReadyForPlayback; }
    bool isPlayerSurfaceReady() const { return m_isPlayerSurfaceReady; }
    void setIsPlayerSurfaceReady(bool value);
    int playerSurfaceLayoutGeneration() const { return m_playerSurfaceLayoutGeneration; }
    void setPlayerSurfaceLayoutGeneration(int value);
    bool isScrubbingTimeline() const { return m_isScrubbingTimeline; }
    double videoDisplayAspectRatio() const { return m_videoDisplayAspectRatio; }
    bool courtCoordinatesEnabled() const { return m_courtCoordinatesEnabled; }
    void setCourtCoordinatesEnabled(bool value);
    const QList<QUuid>& courtShotPlaylistMarkIds() const { return m_courtShotPlaylistMarkIds; }
    void setCourtShotPlaylistMarkIds(const QList<QUuid>& value);
    std::optional<qsizetype> courtShotPlaylistCursor() const { return m_courtShotPlaylistCursor; }
    void setCourtShotPlaylistCursor(std::optional<qsizetype> value);
    // Why the video could not be opened; the viewer shows it. Empty while there is no failure.
    const QString& playerFailureText() const { return m_playerFailureText; }

    // --- Plain fields ----------------------------------------------------------------------
    std::function<void(const QUuid& markId)> courtShotPlaylistOnMarkFocused;
    const QList<float>& speedSteps() const { return m_speedSteps; }
    int timelineSeekGeneration() const { return m_timelineSeekGeneration; }
    bool hasPendingTimelineSeek() const { return m_pendingTimelineSeek.has_value(); }
    std::optional<double> pendingTimelineSeekSeconds() const;
    const std::optional<PendingMarkTimeCapture>& pendingMarkTimeCapture() const
    {
        return m_pendingMarkTimeCapture;
    }
    std::optional<double> pendingTimelineScrubNormalized() const
    {
        return m_pendingTimelineScrubNormalized;
    }
    int playbackResumeGeneration() const { return m_playbackResumeGeneration; }
    const std::shared_ptr<AppStatePlayer>& trimEditorDedicatedPlayer() const
    {
        return m_trimEditorDedicatedPlayer;
    }
    MarkingSpeedMode trimEditorSpeedMode() const { return m_trimEditorSpeedMode; }
    bool hasKeyMonitor() const { return m_keyMonitor != nullptr; }
    bool hasPlayerObservers() const { return m_progressObserver != nullptr; }

    // --- Button-panel presentation (MarkingWorkspaceSession.cpp) -----------------------------
    void setButtonPanelUsesViewerOverlay(bool useOverlay, MarkingViewModel& viewModel,
                                         AppState& store);
    void toggleButtonPanelEditing();
    bool beginButtonPanelEditing();
    void exitButtonPanelEditing();

    // --- Player observation, seeking and capture (MarkingWorkspaceSessionPlayer.cpp) ---------
    void attachPlayerObservers(AppState& store);
    void detachPlayerObservers();
    void cancelPendingPlayerWork();
    void observeItemReady(AppState& store, const std::shared_ptr<AppStatePlayer>& player);
    void handlePlayerItemReady(AppState& store);
    void markPlayerSurfaceReady(AppState& store);
    // The main viewer has put a picture of the player it shows on screen (each one).
    void markViewerPictureShown() { emit viewerPictureShown(); }
    void performSeek(double seconds, AppState& store, double toleranceSeconds,
                     std::function<void(bool finished)> completion = {});
    // A seek of a drag: the player's scrubbing once the video and its surface are ready, else a
    // seek with the tolerance that waits for them.
    void performDragSeek(double seconds, AppState& store, double toleranceSeconds);
    void runPendingTimelineSeek(AppState& store);
    void resumePendingTimelineScrub(AppState& store);
    void resolvePendingMarkTimeCapture(AppState& store);
    std::optional<double> currentPlaybackSecondsIfReady(AppState& store) const;
    std::optional<double> videoDurationSeconds(AppState& store) const;
    double currentPlaybackProgress(AppState& store) const;
    void refreshResolvedDuration(AppState& store);
    void syncTimelineProgressFromPlayer(AppState& store);
    void updateTimelineFromPlayer(AppState& store, const std::shared_ptr<AppStatePlayer>& player);
    void handlePeriodicTimeTick(AppState& store);
    // The capture step of every tag: a time now, or a capture that waits for the video.
    void captureMarkTime(MarkingViewModel& viewModel, AppState& store,
                         const std::optional<MarkingViewModel::MarkLead>& lead, bool refresh);

    // --- Transport (MarkingWorkspaceSessionTransport.cpp) -------------------------------------
    void pausePlayback(AppState& store);
    void applySpeedMode(MarkingSpeedMode mode, AppState& store);
    void stepSpeedForward(AppState& store);
    void stepSpeedReverse(AppState& store);
    void applyTrimEditorSpeedMode(MarkingSpeedMode mode, AppStatePlayer& player);
    void stepFrameBackward(AppState& store);
    void stepFrameForward(AppState& store);
    void seekBackwardSeconds(double seconds, AppState& store);
    void seekForwardSeconds(double seconds, AppState& store);
    void seekPlayerToSeconds(double seconds, AppState& store);
    void seekToMs(qint64 milliseconds, AppState& store, bool keepCourtShotPlaylist);
    void toggleMute(AppState& store);
    void attachTrimEditorPlayer(const std::shared_ptr<AppStatePlayer>& player, AppState& store);
    void detachTrimEditorPlayer();
    void toggleActivePlayerPlayPause(AppState& store);
    void stepActivePlayerFrameBackward(AppState& store);
    void stepActivePlayerFrameForward(AppState& store);
    bool canStepCourtShotPlaylist(qsizetype delta) const;
    bool stepCourtShotPlaylist(qsizetype delta, AppState& store, const QList<Mark>& marks);
    void advanceCourtShotPlaylistIfNeeded(double currentSeconds, AppState& store,
                                          AppStatePlayer& player);
    void clearCourtShotPlaylist();

    // --- Timelines (MarkingWorkspaceSessionTimeline.cpp) -----------------------------------------
    void seekTimelineToMs(qint64 milliseconds, AppState& store);
    void beginTimelineScrub(AppState& store);
    void updateTimelineScrub(double fraction, AppState& store);
    void endTimelineScrub(double fraction, AppState& store);
    void beginPanelTimelineScrub(AppState& store);
    void updatePanelTimelineScrub(double fraction, AppState& store);
    void endPanelTimelineScrub(double fraction, AppState& store);

    // --- Pickers and rough-cut tagging (MarkingWorkspaceSessionPickers.cpp) -------------------
    void pauseForPicker(AppState& store);
    void resumeAfterPicker(bool wasPlaying, AppState& store);
    void handleSystemPicked(bool createDiagram, MarkingViewModel& viewModel, AppState& store);
    void resolvePendingSystemDiagramLink(AppState& store);
    void beginIAClipTagging(MarkingViewModel& viewModel, AppState& store);

    // --- Keyboard (MarkingWorkspaceSessionKeys.cpp) ----------------------------------------------
    void installKeyMonitor(MarkingViewModel& viewModel, AppState& store);
    void removeKeyMonitor();
    bool handleKeyEvent(const MarkingKeyPress& key, MarkingViewModel& viewModel, AppState& store);
    bool handleCourtPanelKeyDown(const MarkingKeyPress& key, MarkingViewModel& viewModel,
                                 AppState& store, const QList<QUuid>& shotIds,
                                 const QList<Mark>& marks);
    void togglePlayPause(AppState& store);
    void openNotesForLastAction(MarkingViewModel& viewModel);
    bool handleButtonShortcut(QChar key, MarkingViewModel& viewModel, AppState& store);
    void handleMasterShortcut(MarkingViewModel& viewModel, AppState& store);
    // The buttons of a panel: the live model's when it shows that panel, else the file's (read
    // again only when it changed). None when the file is missing or cannot be read; a file
    // that cannot be read is reported once per run.
    std::optional<QList<ButtonDefinition>> buttonsOfPanel(const QString& name, AppState& store);

signals:
    void buttonPanelUsesViewerOverlayChanged();
    void isButtonPanelEditingModeChanged();
    void speedModeChanged();
    void isMutedChanged();
    void showingNotesEditorChanged();
    void showingTrimEditorChanged();
    void systemPickerContextChanged();
    void playerPickerContextChanged();
    void playDiagramTargetMarkIdChanged();
    void playDiagramConsultContextChanged();
    void pendingSystemDiagramOpenChanged();
    void pendingSystemDiagramDecisionChanged();
    void isIAClipTaggingModeChanged();
    void showIARoughCutNextStepChanged();
    void iaRoughCutGeneratedClipCountChanged();
    void timelineProgressValueChanged();
    void resolvedVideoDurationMsChanged();
    void isVideoReadyForPlaybackChanged();
    void isPlayerSurfaceReadyChanged();
    void viewerPictureShown();
    void playerSurfaceLayoutGenerationChanged();
    void isScrubbingTimelineChanged();
    void videoDisplayAspectRatioChanged();
    void courtCoordinatesEnabledChanged();
    void courtShotPlaylistMarkIdsChanged();
    void courtShotPlaylistCursorChanged();
    void playerFailureTextChanged();

private:
    void setIsVideoReadyForPlayback(bool value);
    void setResolvedVideoDurationMs(qint64 value);
    void setIsScrubbingTimeline(bool value);
    void setVideoDisplayAspectRatio(double value);
    void setPlayerFailureText(const QString& value);
    void refreshVideoDisplayAspectRatio(AppState& store);
    void handlePlayerItemFailed(const QString& why);
    void handlePlaybackDidEnd(AppState& store);
    // Issues a seek on a ready item and surface, or keeps it waiting.
    void issueOrHoldSeek(PendingTimelineSeek seek, AppState& store);
    void issueSeek(AppStatePlayer& player, double seconds, double toleranceSeconds,
                   std::function<void(bool finished)> completion);
    bool isDragSeekDue() const;
    std::shared_ptr<AppStatePlayer> activePlayer(AppState& store) const;
    QString shortcutTimeText(AppState& store) const;
    void reportPanelFailure(const QString& name, const QString& error);

    UserDefaults& m_defaults;
    NotificationCenter& m_notifications;
    MarkingWindowManager* m_windowManager = nullptr;
    MarkingPlaybookFiling* m_playbookFiling = nullptr;

    // Observable.
    bool m_buttonPanelUsesViewerOverlay = false;
    bool m_isButtonPanelEditingMode = false;
    MarkingSpeedMode m_speedMode;
    bool m_isMuted = true;
    bool m_showingNotesEditor = false;
    bool m_showingTrimEditor = false;
    std::optional<ButtonPanelSystemPickerContext> m_systemPickerContext;
    std::optional<ButtonPanelPlayerPickerContext> m_playerPickerContext;
    ButtonPanelPickerSessionMemory* m_pickerSessionMemory = nullptr; // child
    std::optional<QUuid> m_playDiagramTargetMarkId;
    std::optional<PlayDiagramConsultContext> m_playDiagramConsultContext;
    std::optional<PendingSystemDiagramOpen> m_pendingSystemDiagramOpen;
    std::optional<SystemDiagramDecisionPrompt> m_pendingSystemDiagramDecision;
    bool m_isIAClipTaggingMode = false;
    bool m_showIARoughCutNextStep = false;
    int m_iaRoughCutGeneratedClipCount = 0;
    double m_timelineProgressValue = 0.0;
    qint64 m_resolvedVideoDurationMs = 0;
    bool m_isVideoReadyForPlayback = false;
    bool m_isPlayerSurfaceReady = false;
    int m_playerSurfaceLayoutGeneration = 0;
    bool m_isScrubbingTimeline = false;
    double m_videoDisplayAspectRatio = 16.0 / 9.0;
    bool m_courtCoordinatesEnabled = false;
    QList<QUuid> m_courtShotPlaylistMarkIds;
    std::optional<qsizetype> m_courtShotPlaylistCursor;
    QString m_playerFailureText;

    // Plain.
    QList<float> m_speedSteps{1, 2, 3, 4, 5, 10, 15};
    MarkingKeyMonitor* m_keyMonitor = nullptr; // child
    std::unique_ptr<AppStatePlayer::Observation> m_progressObserver;
    std::shared_ptr<AppStatePlayer> m_progressObserverPlayer;
    std::unique_ptr<AppStatePlayer::Observation> m_playbackEndObserver;
    std::unique_ptr<AppStatePlayer::Observation> m_playerFailureObservation;
    QDateTime m_lastTimelineScrubSeekDate;
    int m_timelineSeekGeneration = 0;
    std::optional<PendingTimelineSeek> m_pendingTimelineSeek;
    std::unique_ptr<AppStatePlayer::Observation> m_playerItemReadyObservation;
    std::shared_ptr<AppStatePlayer> m_playerItemReadyObservationPlayer;
    std::optional<PendingMarkTimeCapture> m_pendingMarkTimeCapture;
    std::optional<double> m_pendingTimelineScrubNormalized;
    int m_playbackResumeGeneration = 0;
    std::shared_ptr<AppStatePlayer> m_trimEditorDedicatedPlayer;
    MarkingSpeedMode m_trimEditorSpeedMode;
    std::optional<MarkingSpeedMode> m_trimEditorSavedMainSpeedMode;
};
