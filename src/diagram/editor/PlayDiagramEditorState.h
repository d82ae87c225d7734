#pragma once

#include "diagram/playback/PlayDiagramPlaybackController.h"
#include "diagram/playback/PlayDiagramUndoStack.h"
#include "model/Play.h"
#include "model/PlayDiagramMoveSnapshot.h"
#include "model/PlayDiagramSelection.h"
#include "model/PlayDiagramStrokeHandleAnchors.h"
#include "model/PlayDiagramTextStyle.h"
#include "model/PlayDiagramStrokeKind.h"
#include "model/PlayDiagramTool.h"
#include "model/PlayDiagramTypography.h"
#include "ui/KeyEventInfo.h"
#include "ui/UiBinding.h"

#include <QObject>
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

// The four corners of a zone dragged from origin to current (court units): at least 0.02 a
// side and inside the court; a trapezoid's top edge is inset by 0.18 of its width on each side.
QList<PlayZoneVertex> zoneDraftVertices(PlayZoneKind kind, QPointF origin, QPointF current);

// The last single click on a player or a text, for double-click detection.
struct PlayDiagramClickMemory {
    QUuid id;
    Date time;
    QPointF point;
};

// A running corner drag of a text box: the box as it was when the drag began and the last
// pointer position inside the court (court units).
struct PlayDiagramTextResizeDrag {
    QUuid textId;
    PlayTextResizeCorner corner = PlayTextResizeCorner::topLeft;
    PlayTextAnnotation baseline;
    double normX = 0.0;
    double normY = 0.0;
};

// A running vertex drag of a zone and its last pointer position inside the court.
struct PlayDiagramZoneVertexDrag {
    QUuid zoneId;
    int index = 0;
    double normX = 0.0;
    double normY = 0.0;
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
    // Zoom of the court in percent (40 to 200).
    UiBinding<double> diagramZoomPercent;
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
    // The offered end the stroke being drawn starts from: its commit continues that stroke.
    std::optional<PlayDiagramStrokeLink> lineDrawFromOfferedEnd;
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
    std::optional<PlayDiagramTextResizeDrag> textResizeDrag;
    std::optional<PlayDiagramZoneVertexDrag> zoneVertexDrag;
    bool diagramKeyboardFocused = false;
    bool playNotesFocused = false;
    // Set when an action hands the keyboard to the court; the view that hosts the editor moves
    // the focus out of its text fields and clears it.
    bool keyboardFocusRequested = false;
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
    // The same without stopping playback (the playback's own step changes).
    void showStep(int index);
    UiBinding<int> stepIndexBinding();
    void resetInteractionState();
    // Hands the keyboard to the court, unless the notes hold it.
    void resignTextFocus();
    // A choice made away from the notes (a tool button, select all) takes the keyboard from them.
    void takeKeyboardFromNotes();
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

    // Whether Shift is held in the event being handled: every gesture call brings its event's
    // modifiers, so a canvas never answers for another one's events.
    bool shiftHeld() const { return m_gestureModifiers.testFlag(Qt::ShiftModifier); }

    bool isCanvasDragAllowed() const;
    void handleCanvasDragChanged(QPointF location, QPointF startLocation, QPointF translation,
                                 Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void handleCanvasDragEnded(QPointF location, QPointF startLocation, QPointF translation,
                               Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void handleSelectDrag(QPointF location, QPointF startLocation, double distance);
    void selectFromClick(const std::optional<PlayDiagramSelection>& hit, bool extend);
    void updateMarquee(QPointF origin, QPointF current);
    bool isOnSelectedStrokeHandle(const PlayDiagramSelection& hit, QPointF point) const;
    // True when the click completed a double-click (and opened the element's sheet).
    bool handlePlayerClick(const QUuid& playerId, QPointF point);
    bool handleTextClick(const QUuid& textId, QPointF point);
    // The reset that closes every gesture; stamps the play once when the gesture changed it.
    void endCanvasGesture(bool keepChainOffer);
    void handleSelectClick(QPointF location);
    // The release of the draw, movement and dribble tools; true keeps the chain offer.
    bool handleStrokeRelease(QPointF location, bool isClick);
    void openPlayerEditor(const QUuid& playerId);
    void openTextEditor(const QUuid& textId, bool isNew);
    // Adds a player with the label at the norm point, selected.
    void placeLabelledPlayer(const QString& label, QPointF norm);

    // --- Stroke tools (draw, movement, pick-and-roll, dribble) -----------------------------------

    static constexpr double strokeSampleSpacing = 0.008;
    static constexpr double screenContinuationRadius = 0.05;

    void beginStrokeAt(QPointF startLocation);
    void appendStrokeSample(QPointF location);
    // A press or click of a stroke tool on a handle of a stroke selects it with the select tool.
    bool switchToSelectOnStrokeHandle(QPointF point);
    std::optional<QPointF> strokeDraftStart() const;
    void updateStrokeDraft(QPointF location);
    void commitMovementDraft();
    void commitDribbleDraft();
    void commitScreenDraft(const PlayScreen& screen,
                           const std::optional<PlayDiagramStrokeLink>& chainAnchor,
                           const QUuid& id);
    // The anchor a drawn stroke continues: the accepted chain, else the offered end it was drawn
    // from.
    std::optional<PlayDiagramStrokeLink> drawnStrokeChainAnchor() const;

    // --- Chain offer -----------------------------------------------------------------------------

    bool offerChainAt(QPointF point);
    void acceptChainOffer();

    // --- Pass tool -------------------------------------------------------------------------------

    std::optional<QUuid> passComposerFromPlayer() const;
    // A pass from the passer to the receiver, selected; the pass tool stays on.
    void createPass(const QUuid& passerId, const QUuid& receiverId);
    void handlePassClick(QPointF location);

    // --- Stroke kind palette ---------------------------------------------------------------------

    static bool isStrokeSelection(const PlayDiagramSelection& selection);
    // The single selected movement, pass, screen or dribble.
    std::optional<PlayDiagramSelection> selectedStrokeForHandles() const;
    std::optional<PlayDiagramStrokeKind> selectedStrokeKind() const;
    void applyStrokeKindChoice(PlayDiagramStrokeKind kind);
    // Closes the palette; the court takes no drag until the current event has been handled.
    void dismissStrokePalette();

    // --- Zone and hand-off tools, texts ---------------------------------------------------------

    void updateZoneDraft(QPointF location, QPointF startLocation, double distance);
    void commitZoneDraft();
    // The hand-off the tool offers at a court point: between the suggested pair, at their middle.
    std::optional<PlayHandoff> handoffAt(QPointF norm) const;
    void updateHandoffHoverPreview(QPointF location);
    void handleHandoffDrag(QPointF location, QPointF startLocation, double distance);
    void handleHandoffRelease(QPointF location, bool isClick,
                              const std::optional<CanvasDragSession>& released);
    void placeHandoff(QPointF norm);
    void handleTextToolClick(QPointF location);
    PlayTextAnnotation newTextAnnotation(QPointF norm) const;
    void placeTextAnnotation(QPointF norm);

    // --- Handle drags (stroke handles, text corners, zone vertices) -----------------------------

    void strokeHandleDragBegan();
    void strokeHandleDragChanged(PlayDiagramStrokeHandleKind kind,
                                 const PlayDiagramSelection& selection, QPointF point);
    // Also closes the gesture's undo flag, so each handle drag is one undo step.
    void strokeHandleDragEnded();
    // Where a corner handle of the text box sits (canvas points): under the pointer while it is
    // dragged, else at the corner of the box (at least 24 points a side).
    QPointF textResizeHandlePoint(const PlayTextAnnotation& text, PlayTextResizeCorner corner) const;
    void textResizeDragChanged(QPointF translation, const PlayTextAnnotation& text,
                               PlayTextResizeCorner corner);
    void textResizeDragEnded();
    QPointF zoneVertexDisplayPoint(const PlayZone& zone, int index) const;
    void zoneVertexDragChanged(QPointF location, const QUuid& zoneId, int index);
    void zoneVertexDragEnded();

    // --- Pickers on the court --------------------------------------------------------------------

    // Anchors the selected stroke's start to the player (one undo entry), removing the player's
    // other strokes of that kind.
    void anchorSelectedStroke(const PlayDiagramSelection& selection, const QUuid& playerId);
    void detachSelectedStrokeStart(const PlayDiagramSelection& selection);
    void setSelectedPassTarget(const QUuid& passId, const QUuid& playerId);

    // --- Keyboard -------------------------------------------------------------------------------

    // One key press through the editor's shortcuts; true when the editor took it. The caller
    // tells whether the press belongs to the editor's own window and whether a text field of
    // that window has the keyboard.
    bool handleKeyDown(const KeyEventInfo& key, bool editorWindowEvent, bool textFieldFocused);
    static bool isDeleteKey(const KeyEventInfo& key);
    // The notes field, an open sheet, or a focused text field has the keyboard.
    bool isTypingInTextField(bool textFieldFocused) const;
    bool isAnySheetShown() const;

    // --- Sheets ----------------------------------------------------------------------------------

    // --- Text annotation editing (the text sheet works on textEditDraft) -------------------------

    void beginTextEditing(const QUuid& textId, bool isNew);
    // The sheet's OK with the words it holds: trimmed words are written with the draft's style;
    // blank words delete the box.
    void commitTextEdit(const QString& text);
    // The sheet's cancel: a text made just before the editing is removed again.
    void cancelTextEdit();
    void deleteEditedText(const PlayTextAnnotation& copy);

    void cancelPlayerEdit();
    // Writes the trimmed label (nothing for a blank one, with no undo entry) and closes the sheet.
    void savePlayerEdit(const QUuid& playerId);
    void commitPlayerLabel(const QUuid& playerId);

private:
    QObject m_deferralContext;
    // The modifiers of the gesture event being handled; none between events.
    Qt::KeyboardModifiers m_gestureModifiers = Qt::NoModifier;
    struct GestureModifiersScope;
    bool isDoubleClick(std::optional<PlayDiagramClickMemory>& memory, const QUuid& id,
                       QPointF point);
};
