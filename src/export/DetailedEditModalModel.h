#pragma once

#include "export/DetailedEditScheduler.h"
#include "export/FreezeFrameAnnotationTool.h"
#include "export/OutputSegmentPlanner.h"
#include "model/Mark.h"
#include "model/ProductionItem.h"
#include "state/AppStatePlayer.h"
#include "storage/StoreSettingsRecords.h"

#include <QObject>
#include <QSet>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// The clip that the detailed-edit modal edits: the item as it was when the modal opened, the mark
// behind it, the video file and the clip's effective in and out (source ms).
struct DetailedEditContext {
    QUuid id;
    ProductionItem item;
    std::optional<Mark> mark;
    QUrl videoUrl;
    qint64 clipIn = 0;
    qint64 clipOut = 0;
};

enum class DetailedEditKeyCommand { stepBackward, stepForward, togglePlay, reverseSpeed,
                                    forwardSpeed, deleteSelection };

// The transport's speed: forward or reverse at an index into the speed steps, or normal.
struct ModalSpeedMode {
    enum class Kind { normal, forward, reverse };
    Kind kind = Kind::normal;
    int index = 0;
    static ModalSpeedMode normal() { return {}; }
    static ModalSpeedMode forward(int n) { return {Kind::forward, n}; }
    static ModalSpeedMode reverse(int n) { return {Kind::reverse, n}; }
    bool operator==(const ModalSpeedMode&) const = default;
};

// The effect selected in the effects line: one freeze frame by id, or the slow motion.
struct DetailedEditSelectedEffect {
    enum class Kind { freeze, slowMotion };
    Kind kind = Kind::slowMotion;
    QUuid freezeId;
    static DetailedEditSelectedEffect slowMotion() { return {}; }
    static DetailedEditSelectedEffect freeze(const QUuid& id) { return {Kind::freeze, id}; }
    bool operator==(const DetailedEditSelectedEffect& other) const
    {
        return kind == other.kind && (kind == Kind::slowMotion || freezeId == other.freezeId);
    }
};

// The text size slider (2 ... 12) and the thickness slider (1 ... 12) of the freeze-frame
// inspector, against the stored fractions of the canvas.
double freezeTextSizeFraction(double displayValue);
double freezeStrokeFractionForStep(double step);
// The step of a stored stroke width (absent: 0.0035; above 1: canvas pixels of older files).
double freezeStrokeStep(std::optional<double> strokeWidth);

struct FreezeCountdown {
    double remainingSeconds = 0;
    double elapsedFraction = 0;
};

// Everything the modal is given by its presenter. The player comes from the store's player
// factory (null: the modal edits without a preview); the scheduler defaults to QTimers; the
// capture defaults to decoding the frame from the video file; the legacy loader (optional) reads
// the store's older per-item file for an item without an embedded edit.
struct DetailedEditModalInputs {
    DetailedEditContext context;
    OverlayStyleSettings overlayStyleSettings;
    std::shared_ptr<AppStatePlayer> player;
    std::shared_ptr<DetailedEditScheduler> scheduler;
    // Encoded picture and its pixel size at a source time in seconds of the video file.
    std::function<std::optional<std::pair<QByteArray, QSize>>(const QString& videoPath,
                                                              double seconds)>
        captureFrame;
    std::function<std::optional<DetailedEditConfig>()> loadLegacyEdit;
    // Removes the item's older per-item file once the presenter stored the item (optional):
    // after a save or a clear, that file must not bring removed effects back.
    std::function<void()> removeLegacyEdit;
    std::function<void(const DetailedEditConfig&)> onSave;
    std::function<void()> onCancel;
    std::function<void()> onClearAll;
};

// The state and operations of the detailed-edit modal, without widgets: the effects being
// edited, the selection, the annotation settings and the preview engine that plays the source
// video so that it looks like the edited output. The dialog (DetailedEditModal) shows it and
// calls it; tests drive it with a fake player and a fake scheduler. Main thread only.
//
// The preview's output clock (`previewOutputMs`) counts in the main pass: with a replay before,
// times inside the clip lie after that replay, where the planner places the freeze holds.
class DetailedEditModalModel : public QObject {
    Q_OBJECT
public:
    static constexpr int speedStepCount = 7;
    static float speedStep(int index);

    explicit DetailedEditModalModel(DetailedEditModalInputs inputs, QObject* parent = nullptr);
    ~DetailedEditModalModel() override;

    const DetailedEditContext& context() const { return m_inputs.context; }
    const OverlayStyleSettings& overlayStyleSettings() const
    {
        return m_inputs.overlayStyleSettings;
    }
    AppStatePlayer* player() const { return m_inputs.player.get(); }

    // --- Lifecycle ------------------------------------------------------------------------
    // Loads the clip into the player and the edit into the state (the modal's appearance).
    void preparePreview();
    // Leaves the player without item, timer, observer or pending work (the disappearance).
    void tearDownPreview();
    void loadInitialEditState();

    // --- The edit -------------------------------------------------------------------------
    DetailedEditConfig currentEditConfig() const;
    QString exportDurationLabel() const;
    bool hasSlowMotion() const { return m_hasSlowMotion; }
    double slowStartMs() const { return m_slowStartMs; }
    double slowEndMs() const { return m_slowEndMs; }
    double rampMs() const { return m_rampMs; }
    SlowMotionFactor slowFactor() const { return m_slowFactor; }
    bool repeatBefore() const { return m_repeatBefore; }
    bool repeatAfter() const { return m_repeatAfter; }
    bool showReplayBadge() const { return m_showReplayBadge; }
    const QList<DetailedFreezeFrame>& freezeFrames() const { return m_freezeFrames; }
    std::optional<DetailedFreezeFrame> freezeFrame(const QUuid& id) const;
    // The source time of the picture a freeze holds, as the plan (and so the export) holds it;
    // for a freeze the plan leaves out, the source time shown at its output time.
    qint64 freezeSourceMs(const DetailedFreezeFrame& freeze) const;

    void setHasSlowMotion(bool on);
    void setSlowRange(double startMs, double endMs);
    void setRampMs(double rampMs);
    void setSlowFactor(SlowMotionFactor factor);
    // Switching the replay before moves every freeze frame with the main pass.
    void setRepeatBefore(bool on);
    void setRepeatAfter(bool on);
    void setShowReplayBadge(bool on);
    // Replaces the freeze frame with that id (drawings, duration); others stay.
    void replaceFreezeFrame(const DetailedFreezeFrame& freeze);
    void setFreezeOutputTime(const QUuid& freezeId, qint64 outputTimeMs);
    void setFreezeDuration(const QUuid& freezeId, qint64 durationMs);
    void removeFreezeFrame(const QUuid& freezeId);

    void addFreezeFrameAtPlayhead();
    void addSlowMotionAtPlayhead();
    void deleteSelection();

    // --- Selection and annotation ---------------------------------------------------------
    const std::optional<DetailedEditSelectedEffect>& selectedEffect() const
    {
        return m_selectedEffect;
    }
    std::optional<qsizetype> selectedFreezeIndex() const;
    void selectFreezeEffect(const QUuid& freezeId);
    void selectSlowMotion();
    void clearSelectedEffect();

    const QSet<QUuid>& selectedAnnotationObjectIds() const { return m_selectedObjectIds; }
    void setSelectedAnnotationObjectIds(const QSet<QUuid>& ids);
    FreezeFrameAnnotationTool annotationTool() const { return m_annotationTool; }
    void setAnnotationTool(FreezeFrameAnnotationTool tool);
    const QString& annotationColorHex() const { return m_annotationColorHex; }
    void setAnnotationColorHex(const QString& hex);
    double annotationStrokeFraction() const { return m_annotationStrokeFraction; }
    void setAnnotationStrokeFraction(double fraction);
    int annotationDeleteSignal() const { return m_annotationDeleteSignal; }
    const std::optional<QUuid>& annotationTextEditId() const { return m_annotationTextEditId; }
    void setAnnotationTextEditId(const std::optional<QUuid>& id);

    // Freeze frames are named by id: a control built for one keeps naming it after the list
    // changed under it.
    void applyAnnotationText(const QUuid& freezeId, const QUuid& objectId, const QString& text);
    void setAnnotationObjectColor(const QUuid& freezeId, const QUuid& objectId, const QString& hex);
    double textSizeSliderValue(const QUuid& freezeId, const QUuid& objectId) const;
    void setFreezeObjectFontSize(const QUuid& freezeId, const QUuid& objectId, double fontSize);
    // The rows of the drawings: a click (Ctrl or Shift extends), the edit and delete buttons.
    void handleAnnotationObjectRowTap(const QUuid& freezeId, const QUuid& objectId, bool extend);
    void selectAnnotationObject(const QUuid& objectId, bool extend);
    void editAnnotationObjectFromRow(const QUuid& freezeId, const QUuid& objectId);
    void deleteAnnotationObject(const QUuid& freezeId, const QUuid& objectId);
    // Changes one drawing of one freeze frame; nothing when either is gone.
    void editAnnotationObject(const QUuid& freezeId, const QUuid& objectId,
                              const std::function<void(FreezeFrameObject&)>& edit);
    // The colour of new drawings and of the selected ones.
    void applyAnnotationColor(const QUuid& freezeId, const QString& hex);
    // The thickness of new drawings and of the selected drawings that are not texts.
    void applyStrokeToSelection(const QUuid& freezeId, double step);

    // --- Closing --------------------------------------------------------------------------
    void saveEditing();
    void cancelEditing();
    void confirmClearEffects();

    // --- Preview --------------------------------------------------------------------------
    double previewOutputMs() const { return m_previewOutputMs; }
    bool isPlayingPreview() const { return m_isPlayingPreview; }
    const std::optional<DetailedFreezeFrame>& displayingFreeze() const
    {
        return m_displayingFreeze;
    }
    DetailedEditClipPhase previewClipPhase() const { return m_phase; }
    ModalSpeedMode speedMode() const { return m_speedMode; }
    bool isMuted() const { return m_isMuted; }
    double videoFrameRate() const { return m_fps; }
    bool isPreviewReady() const { return m_timeObservation != nullptr; }
    bool isHoldPending() const { return m_freezeResumeTask != nullptr; }

    std::optional<double> playerSourceMs() const;
    bool isPreviewPlaybackActive() const;
    // The length of the clip's video once the player has read it.
    std::optional<double> videoLengthMs() const;
    // The clip's in point lies at or after the end of its video: nothing of it plays, and the
    // preview says so.
    bool clipStartsPastVideoEnd() const;
    // Where a pass of the clip ends: its out point, or its video's end before it.
    double playableClipOutMs() const;
    QString forwardSpeedLabel() const;
    QString reverseSpeedLabel() const;
    bool shouldShowReplayBadge() const;
    std::optional<FreezeCountdown> freezeCountdown() const;

    void handleKeyCommand(DetailedEditKeyCommand command);
    void togglePreviewPlayback();
    void stopPreviewPlayback();
    void stepModalFrame(bool forward);
    void cycleForwardSpeed();
    void cycleReverseSpeed();
    void toggleModalMute();
    void startModalPlayback(ModalSpeedMode mode);
    // Output times of the main pass; the player is paused there.
    void seekModalPlayerToOutput(double outputMs);
    void seekModalPlayerToSource(qint64 sourceMs);
    // A position on the source timeline picked by the user (scrub): pauses and shows it.
    void scrubToSource(qint64 sourceMs);
    // The output time of a source time, in the pass that the preview is in.
    double clockOutputMs(qint64 sourceMs) const;
    // The output time of a source time in the main pass, where freezes are placed. A freeze
    // being placed leaves itself out: its own hold comes after the time it is placed at.
    double mainPassOutputMs(qint64 sourceMs,
                            const std::optional<QUuid>& leavingOut = std::nullopt) const;
    float effectivePreviewRate(float base) const;

signals:
    // Any state change; views read what they show from the model.
    void changed();
    // The edit itself changed (not only the playhead).
    void editChanged();
    // A closing action ran; the dialog closes.
    void finished();

private:
    void handlePlayerItemStatus(AppStatePlayer::ItemStatus status);
    void prepareModalPlayback();
    void installModalTimeObserver();
    void removeModalTimeObserver();
    void loadModalVideoFrameRate();
    void seedDefaultSlowRange();
    void handleModalTimeTick();
    void handlePlayedToClipEnd();
    void handlePlayedBackToClipIn();
    bool beginCrossedHold(double previousMs);
    bool beginHoldAtClipEnd(double clipEndMs);
    void applyEffectivePreviewRate();
    void startSimulatedReverse(int index);
    void simulatedReverseStep(double stepSeconds);
    void stopReverseAtIn();
    void beginPreviewFreezeHold(const DetailedFreezeFrame& freeze, double startMs);
    void endPreviewFreezeHold(const DetailedFreezeFrame& freeze, double startMs, bool resume);
    void leaveDisplayedFreeze();
    void handlePreviewClipEnd(bool wasPlaying);
    void refreshDisplayedFreeze();
    void syncSelectionToPlayhead();
    void cancelReverseTimer();

    double replayOffsetMs() const;
    void shiftFreezesForOffset(double previousOffsetMs);
    void sortFreezeFrames();
    void editFreeze(const QUuid& freezeId, const std::function<bool(DetailedFreezeFrame&)>& edit);
    void notifyEdit();
    void notify() { emit changed(); }
    void finish(const std::function<void()>& callback);

    DetailedEditModalInputs m_inputs;
    qint64 clipLengthMs() const;

    // The edit.
    QList<DetailedFreezeFrame> m_freezeFrames;
    bool m_hasSlowMotion = false;
    double m_slowStartMs = 0;
    double m_slowEndMs = 1000;
    SlowMotionFactor m_slowFactor = SlowMotionFactor::half;
    double m_rampMs = 400;
    bool m_repeatBefore = false;
    bool m_repeatAfter = false;
    bool m_showReplayBadge = true;

    // Selection and annotation.
    std::optional<DetailedEditSelectedEffect> m_selectedEffect;
    FreezeFrameAnnotationTool m_annotationTool = FreezeFrameAnnotationTool::move;
    QString m_annotationColorHex = QStringLiteral("#FF0000");
    double m_annotationStrokeFraction = 0.0035;
    QSet<QUuid> m_selectedObjectIds;
    std::optional<QUuid> m_annotationTextEditId;
    int m_annotationDeleteSignal = 0;

    // The preview.
    double m_previewOutputMs = 0;
    bool m_isPlayingPreview = false;
    std::optional<DetailedFreezeFrame> m_displayingFreeze;
    double m_displayingHoldStartMs = 0;
    QSet<QUuid> m_triggeredFreezeIds;
    std::unique_ptr<DetailedEditScheduler::Task> m_freezeResumeTask;
    std::unique_ptr<DetailedEditScheduler::Task> m_prepareTask;
    std::unique_ptr<DetailedEditScheduler::Task> m_reverseTimer;
    std::unique_ptr<AppStatePlayer::Observation> m_timeObservation;
    std::unique_ptr<AppStatePlayer::Observation> m_clipEndObservation;
    std::unique_ptr<AppStatePlayer::Observation> m_clipInObservation;
    std::unique_ptr<AppStatePlayer::Observation> m_readyObservation;
    double m_lastModalOutputMs = -1;
    bool m_isMuted = true;
    ModalSpeedMode m_speedMode;
    ModalSpeedMode m_resumeSpeedMode;
    DetailedEditClipPhase m_phase = DetailedEditClipPhase::main;
    double m_fps = 25;
    bool m_finished = false;
    bool m_awaitingPassStart = false;
    bool m_inTick = false;
};
