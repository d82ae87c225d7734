#pragma once

#include "diagram/playback/PlayDiagramPlaybackController.h"
#include "diagram/playback/PlayDiagramUndoStack.h"
#include "model/Play.h"
#include "model/PlayDiagramMoveSnapshot.h"
#include "model/PlayDiagramSelection.h"
#include "model/PlayDiagramTool.h"
#include "model/PlayDiagramTypography.h"
#include "ui/UiBinding.h"

#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QUuid>

#include <functional>
#include <optional>
#include <variant>

// The gesture running on the canvas; nothing between gestures.
namespace CanvasDrag {
struct Armed {
    QPointF start;
    std::optional<PlayDiagramSelection> hit;
};
struct Marquee {
    QPointF origin;
    QPointF current;
};
struct MovingSelection {
    QPointF anchor;
    PlayDiagramMoveSnapshot snapshot;
};
struct MovingPlayer {
    QUuid playerId;
};
struct MovingStartEndpoint {
    PlayDiagramSelection stroke;
};
struct MovingEndEndpoint {
    PlayDiagramSelection stroke;
};
struct MovingMidpoint {
    PlayDiagramSelection stroke;
};
} // namespace CanvasDrag

using CanvasDragSession =
    std::variant<CanvasDrag::Armed, CanvasDrag::Marquee, CanvasDrag::MovingSelection,
                 CanvasDrag::MovingPlayer, CanvasDrag::MovingStartEndpoint,
                 CanvasDrag::MovingEndEndpoint, CanvasDrag::MovingMidpoint>;

// The last single click on a player or a text, for double-click detection.
struct PlayDiagramClickMemory {
    QUuid id;
    Date time;
    QPointF point;
};

struct PlayDiagramEditorTypography {
    double size = 15.0;
    PlayDiagramFontWeight weight = PlayDiagramFontWeight::regular;
    PlayDiagramFontDesign design = PlayDiagramFontDesign::rounded;
};

// What the host hands the editor: bindings to values it owns, and fixed choices.
struct PlayDiagramEditorBindings {
    UiBinding<Play> play;
    UiBinding<QString> defaultPlayerColorHex;
    UiBinding<QString> defaultLineColorHex;
    UiBinding<double> playerFontSize;
    UiBinding<PlayDiagramFontWeight> playerFontWeight;
    UiBinding<PlayDiagramFontDesign> playerFontDesign;
    UiBinding<bool> showGridView;
    bool clipsReviewLayout = false;
    bool allowsMultipleBallPossession = false;
};

// The widget-free core of the play diagram editor: its state between two redraws and the one road
// by which edits reach the host's play. The editor widget owns one and paints from it. Main
// thread only.
class PlayDiagramEditorState {
public:
    explicit PlayDiagramEditorState(PlayDiagramEditorBindings bindings,
                                    std::function<Date()> clock = playClockNow);

    PlayDiagramEditorBindings bindings;
    std::function<Date()> clock;
    PlayDiagramUndoStack undoStack;
    PlayDiagramPlaybackController playback;

    // --- View state (starts from these values whenever an editor is made) ----------------------
    int stepIndex = 0;
    PlayDiagramTool tool = PlayDiagramTool::draw;
    bool reviewPlayMode = false;
    bool showPlayerPalette = false;
    bool showTypographyPopover = false;
    bool showColorPopover = false;
    QList<QPointF> lineDragSamplesNorm;
    bool strokePaletteVisible = false;
    bool suppressStrokePaletteOnNextSelection = false;
    bool suppressCourtDragAfterPalette = false;
    std::optional<QRectF> marqueeRect;
    QSet<PlayDiagramSelection> marqueeBaseSelection;
    std::optional<QPointF> lineDrawStartNorm;
    std::optional<QUuid> lineDrawStartPlayerId;
    std::optional<PlayDiagramStrokeLink> strokeChainAnchor;
    std::optional<PlayDiagramStrokeLink> pendingPickAndRollAnchor;
    std::optional<PlayDiagramStrokeLink> chainOfferAnchor;
    std::optional<QPointF> chainOfferCanvasPoint;
    std::optional<PlayPass> passDraft;
    QSet<PlayDiagramSelection> selectedElements;
    std::optional<QString> pendingPlayerLabel;
    std::optional<PlayMovement> movementDraft;
    std::optional<PlayScreen> screenDraft;
    std::optional<PlayDribble> dribbleDraft;
    QSizeF canvasSize;
    QString editingPlayerLabel;
    std::optional<QUuid> playerEditSheetId;
    std::optional<PlayDiagramClickMemory> lastPlayerClick;
    std::optional<PlayDiagramClickMemory> lastTextClick;
    std::optional<CanvasDragSession> dragSession;
    bool dragMutationRecorded = false;
    bool strokeHandleDragActive = false;
    bool strokeHandleMutationBegan = false;
    std::optional<QUuid> passComposerFromPlayerId;
    std::optional<int> renameStepIndex;
    std::optional<PlayHandoff> handoffHoverPreview;
    PlayZoneKind zoneKind = PlayZoneKind::rectangle;
    std::optional<PlayZone> zoneDraft;
    std::optional<QPointF> zoneDragStartNorm;
    std::optional<QUuid> editingTextId;
    std::optional<PlayTextAnnotation> textEditDraft;
    std::optional<PlayTextAnnotation> textEditBaseline;
    bool textEditIsNew = false;
    bool showingTextEditor = false;
    bool textResizeDragActive = false;
    bool zoneVertexDragActive = false;
    bool diagramKeyboardFocused = false;
    bool playNotesFocused = false;
    bool showingCaptionEditor = false;

    // --- The current step and the edit road ----------------------------------------------------

    Play play() const { return bindings.play.value(); }
    // The step shown, or a new empty step when the index is out of range.
    PlayStep currentStep() const;
    bool hasCurrentStep() const;
    // The one writer of step content: refused in review mode and for an index out of range; one
    // write of the whole play through the binding.
    void updateCurrentStep(bool touch, bool normalize, const std::function<void(PlayStep&)>& change);
    // One user action, one undo entry (taken even when the index is out of range).
    void commitStepEdit(const std::function<void(PlayStep&)>& change);
    void recordUndoOnceForGesture();
    bool isEditingLocked() const;
    PlayDiagramEditorTypography defaultTypography() const;
    // Changing the index stops playback and starts the new step afresh; the same index does
    // nothing.
    void setStepIndex(int index);
    UiBinding<int> stepIndexBinding();
    void resetInteractionState();
    void clearDrawingPreviews();
    void closeTextEditor();
    // Silent repair of the current step's ball; writes only when it changed something.
    void normalizeCurrentStepBallPossession();
    void handleReviewModeChange(bool reviewing);
    void handleStepCountChange();
    // The selection changed: the sheet label follows it, and the stroke palette stays only for a
    // single stroke.
    void handleSelectionChange();
    void setSelection(const QSet<PlayDiagramSelection>& selection);
    // Stamps the play's modification date (refused in review mode).
    void touchPlay();

    // --- Lifecycle -----------------------------------------------------------------------------

    void appear();
    void disappear();

    // --- Step operations -----------------------------------------------------------------------

    void applyUndoSnapshot(const Play& snapshot);
    void performUndoRedo(bool redo);
    void deleteSelection();
    void placeBaseFormation();
    void addStepWithContinuity();
    void setTool(PlayDiagramTool newTool);
    // The single selected player, the one the ball action gives the ball to.
    std::optional<QUuid> ballActionTargetPlayerId() const;
    void applyBallAction();
    // Trimmed; a blank name clears the title. No undo entry.
    void renameStep(int index, const QString& name);
    void syncEditingPlayerLabel();

    // --- Canvas gestures (points in canvas coordinates) ----------------------------------------

    static constexpr double dragThreshold = 12.0;
    static constexpr double doubleClickSeconds = 0.4;
    static constexpr double endHandleRadius = 14.0;
    static constexpr double midHandleRadius = 5.0;

    // Read at each test: whether Shift is held.
    std::function<bool()> shiftHeld = [] { return false; };

    bool isCanvasDragAllowed() const;
    void handleCanvasDragChanged(QPointF location, QPointF startLocation, QPointF translation);
    void handleCanvasDragEnded(QPointF location, QPointF startLocation, QPointF translation);
    void handleSelectDrag(QPointF location, QPointF startLocation, double distance);
    void selectFromClick(const std::optional<PlayDiagramSelection>& hit, bool extend);
    void updateMarquee(QPointF origin, QPointF current);
    bool isOnSelectedStrokeHandle(const PlayDiagramSelection& hit, QPointF point) const;
    // True when the click completed a double-click (and opened the element's sheet).
    bool handlePlayerClick(const QUuid& playerId, QPointF point);
    bool handleTextClick(const QUuid& textId, QPointF point);
    // The reset that closes every gesture; stamps the play once when the gesture changed it.
    void endCanvasGesture(bool keepChainOffer);
    void openPlayerEditor(const QUuid& playerId);
    void openTextEditor(const QUuid& textId, bool isNew);
    // Adds a player with the label at the norm point, selected.
    void placeLabelledPlayer(const QString& label, QPointF norm);

private:
    bool isDoubleClick(std::optional<PlayDiagramClickMemory>& memory, const QUuid& id,
                       QPointF point);
};
