#include "diagram/editor/PlayDiagramEditorState.h"

#include "model/PlayStepFormation.h"

#include "model/PlayDiagramCanvasGeometry.h"
#include "model/PlayDiagramCourtCanvasText.h"
#include "model/PlayDiagramStrokeHandleAnchors.h"

#include <QLineF>

namespace {

double distanceBetween(QPointF a, QPointF b)
{
    return QLineF(a, b).length();
}

bool within(const std::optional<QPointF>& handle, QPointF point, double radius)
{
    return handle && distanceBetween(*handle, point) <= radius;
}

// Texts start from where the canvas draws them: one that was moved onto the court follows the
// pointer at once, instead of first using up the part of the move its stored corner lies past.
PlayDiagramMoveSnapshot movedFromWhatIsDrawn(PlayDiagramMoveSnapshot snapshot, const PlayStep& step,
                                             QSizeF canvasSize)
{
    const PlayDiagramCourtSquare square = PlayDiagramCourtSquare::inSpace(canvasSize);
    for (const PlayTextAnnotation& text : step.texts) {
        const auto found = snapshot.texts.find(text.id);
        if (found != snapshot.texts.end())
            *found = playDiagramTextDrawnCorner(text, square);
    }
    return snapshot;
}

} // namespace

// Holds an event's modifiers for the length of its handling.
struct PlayDiagramEditorState::GestureModifiersScope {
    PlayDiagramEditorState& state;
    GestureModifiersScope(PlayDiagramEditorState& owner, Qt::KeyboardModifiers modifiers)
        : state(owner)
    {
        state.m_gestureModifiers = modifiers;
    }
    ~GestureModifiersScope() { state.m_gestureModifiers = Qt::NoModifier; }
    GestureModifiersScope(const GestureModifiersScope&) = delete;
    GestureModifiersScope& operator=(const GestureModifiersScope&) = delete;
};

bool PlayDiagramEditorState::isCanvasDragAllowed() const
{
    return !isEditingLocked() && !strokePaletteVisible && !suppressCourtDragAfterPalette
        && !strokeHandleDragActive && !zoneVertexDrag && !textResizeDrag;
}

void PlayDiagramEditorState::handleCanvasDragChanged(QPointF location, QPointF startLocation,
                                                     QPointF translation,
                                                     Qt::KeyboardModifiers modifiers)
{
    const GestureModifiersScope held(*this, modifiers);
    if (!isCanvasDragAllowed() || !(canvasSize.width() > 0))
        return;
    const double distance = std::hypot(translation.x(), translation.y());
    switch (tool) {
    case PlayDiagramTool::select:
    case PlayDiagramTool::pass:
        handleSelectDrag(location, startLocation, distance);
        break;
    case PlayDiagramTool::pickAndRoll:
        if (switchToSelectOnStrokeHandle(startLocation)) {
            handleSelectDrag(location, startLocation, distance);
            break;
        }
        [[fallthrough]];
    case PlayDiagramTool::draw:
    case PlayDiagramTool::movement:
    case PlayDiagramTool::dribble:
        beginStrokeAt(startLocation);
        appendStrokeSample(location);
        updateStrokeDraft(location);
        break;
    case PlayDiagramTool::handoff:
        updateHandoffHoverPreview(location);
        handleHandoffDrag(location, startLocation, distance);
        break;
    case PlayDiagramTool::zone:
        updateZoneDraft(location, startLocation, distance);
        break;
    case PlayDiagramTool::addPlayer:
    case PlayDiagramTool::text:
        break;
    }
}

void PlayDiagramEditorState::handleSelectDrag(QPointF location, QPointF startLocation,
                                              double distance)
{
    if (!dragSession) {
        dragSession = CanvasDragSession{
            CanvasDrag::Armed{startLocation, currentStep().hitTest(startLocation, canvasSize)}};
        return;
    }
    if (distance < dragThreshold)
        return;

    if (auto* armed = std::get_if<CanvasDrag::Armed>(&*dragSession)) {
        const QPointF start = armed->start;
        const std::optional<PlayDiagramSelection> hit = armed->hit;
        if (!hit) {
            dragSession = CanvasDragSession{CanvasDrag::Marquee{start, location}};
            marqueeBaseSelection = selectedElements;
            updateMarquee(start, location);
            return;
        }
        const PlayStep step = currentStep();
        if (selectedElements.contains(*hit)) {
            if (isOnSelectedStrokeHandle(*hit, startLocation)) {
                const auto anchors = PlayDiagramStrokeHandleAnchors::forSelection(
                    *hit, step, canvasSize.width(), canvasSize.height(),
                    defaultTypography().size, 1.0);
                if (within(strokeCurveMidpoint(*hit, step, canvasSize), startLocation,
                           midHandleRadius))
                    dragSession = CanvasDragSession{CanvasDrag::MovingMidpoint{*hit}};
                else if (within(anchors.start, startLocation, endHandleRadius))
                    dragSession = CanvasDragSession{CanvasDrag::MovingStartEndpoint{*hit}};
                else
                    dragSession = CanvasDragSession{CanvasDrag::MovingEndEndpoint{*hit}};
            } else {
                dragSession = CanvasDragSession{CanvasDrag::MovingSelection{
                    start, movedFromWhatIsDrawn(step.makeMoveSnapshot(selectedElements), step,
                                                canvasSize)}};
            }
            recordUndoOnceForGesture();
        } else if (hit->kind == PlayDiagramSelectionKind::player) {
            dragSession = CanvasDragSession{CanvasDrag::MovingPlayer{hit->id}};
            recordUndoOnceForGesture();
        } else if (hit->kind == PlayDiagramSelectionKind::handoff) {
            setSelection({*hit});
            dragSession = CanvasDragSession{
                CanvasDrag::MovingSelection{start, step.makeMoveSnapshot({*hit})}};
            recordUndoOnceForGesture();
        }
        return;
    }
    if (auto* marquee = std::get_if<CanvasDrag::Marquee>(&*dragSession)) {
        const QPointF origin = marquee->origin;
        marquee->current = location;
        updateMarquee(origin, location);
        return;
    }

    const std::optional<QPointF> point = normalizedCourtPoint(location, canvasSize);
    if (auto* moving = std::get_if<CanvasDrag::MovingSelection>(&*dragSession)) {
        recordUndoOnceForGesture();
        const std::optional<QPointF> anchor = normalizedCourtPoint(moving->anchor, canvasSize);
        if (!point || !anchor || !hasCurrentStep())
            return;
        // Written straight through: intermediate frames neither stamp nor normalise.
        Play current = play();
        current.steps[stepIndex].applyMoveSnapshot(moving->snapshot, *point - *anchor);
        bindings.play.write(std::move(current));
        return;
    }
    recordUndoOnceForGesture();
    if (!point)
        return;
    const QPointF p = *point;
    if (auto* player = std::get_if<CanvasDrag::MovingPlayer>(&*dragSession)) {
        const QUuid id = player->playerId;
        updateCurrentStep(false, false, [&](PlayStep& step) { movePlayer(step, id, p); });
    } else if (auto* start = std::get_if<CanvasDrag::MovingStartEndpoint>(&*dragSession)) {
        const PlayDiagramSelection stroke = start->stroke;
        updateCurrentStep(false, false,
                          [&](PlayStep& step) { step.moveStrokeStart(stroke, p.x(), p.y()); });
    } else if (auto* end = std::get_if<CanvasDrag::MovingEndEndpoint>(&*dragSession)) {
        const PlayDiagramSelection stroke = end->stroke;
        updateCurrentStep(false, false,
                          [&](PlayStep& step) { step.moveStrokeEnd(stroke, p.x(), p.y()); });
    } else if (auto* mid = std::get_if<CanvasDrag::MovingMidpoint>(&*dragSession)) {
        const PlayDiagramSelection stroke = mid->stroke;
        updateCurrentStep(false, false,
                          [&](PlayStep& step) { step.moveStrokeMidpoint(stroke, p.x(), p.y()); });
    }
}

void PlayDiagramEditorState::updateMarquee(QPointF origin, QPointF current)
{
    const QRectF rect(QPointF(std::min(origin.x(), current.x()), std::min(origin.y(), current.y())),
                      QSizeF(std::abs(current.x() - origin.x()), std::abs(current.y() - origin.y())));
    marqueeRect = rect;
    const QSet<PlayDiagramSelection> hits = currentStep().marqueeSelection(rect, canvasSize);
    setSelection(shiftHeld() ? (marqueeBaseSelection | hits) : hits);
}

bool PlayDiagramEditorState::isOnSelectedStrokeHandle(const PlayDiagramSelection& hit,
                                                      QPointF point) const
{
    if (selectedElements.size() != 1 || *selectedElements.cbegin() != hit || !isStrokeSelection(hit))
        return false;
    const PlayStep step = currentStep();
    if (within(strokeCurveMidpoint(hit, step, canvasSize), point, midHandleRadius))
        return true;
    const auto anchors = PlayDiagramStrokeHandleAnchors::forSelection(
        hit, step, canvasSize.width(), canvasSize.height(), defaultTypography().size, 1.0);
    return within(anchors.start, point, endHandleRadius) || within(anchors.end, point, endHandleRadius);
}

void PlayDiagramEditorState::selectFromClick(const std::optional<PlayDiagramSelection>& hit,
                                             bool extend)
{
    showingCaptionEditor = false;
    if (!hit) {
        if (!extend)
            setSelection({});
        return;
    }
    resignTextFocus();
    if (!extend) {
        setSelection({*hit});
        return;
    }
    QSet<PlayDiagramSelection> toggled = selectedElements;
    if (!toggled.remove(*hit))
        toggled.insert(*hit);
    setSelection(toggled);
}

bool PlayDiagramEditorState::isDoubleClick(std::optional<PlayDiagramClickMemory>& memory,
                                           const QUuid& id, QPointF point)
{
    const Date now = clock();
    if (memory && memory->id == id
        && now.unixSeconds() - memory->time.unixSeconds() < doubleClickSeconds
        && distanceBetween(point, memory->point) < dragThreshold) {
        memory.reset();
        return true;
    }
    memory = PlayDiagramClickMemory{id, now, point};
    return false;
}

bool PlayDiagramEditorState::handlePlayerClick(const QUuid& playerId, QPointF point)
{
    if (!isDoubleClick(lastPlayerClick, playerId, point))
        return false;
    openPlayerEditor(playerId);
    return true;
}

bool PlayDiagramEditorState::handleTextClick(const QUuid& textId, QPointF point)
{
    if (!isDoubleClick(lastTextClick, textId, point))
        return false;
    openTextEditor(textId, false);
    return true;
}

void PlayDiagramEditorState::openPlayerEditor(const QUuid& playerId)
{
    const PlayStep step = currentStep();
    const PlayPlayer* player = step.player(playerId);
    if (!player)
        return;
    editingPlayerLabel = player->label;
    setSelection({PlayDiagramSelection::player(playerId)});
    playerEditSheetId = playerId;
}

void PlayDiagramEditorState::openTextEditor(const QUuid& textId, bool isNew)
{
    beginTextEditing(textId, isNew);
}

void PlayDiagramEditorState::placeLabelledPlayer(const QString& label, QPointF norm)
{
    PlayPlayer player;
    player.id = QUuid::createUuid();
    player.label = label;
    player.normX = norm.x();
    player.normY = norm.y();
    player.colorHex = bindings.defaultPlayerColorHex.value();
    updateCurrentStep(true, true, [&player](PlayStep& step) { step.players.append(player); });
    setSelection({PlayDiagramSelection::player(player.id)});
}

void PlayDiagramEditorState::handleCanvasDragEnded(QPointF location, QPointF /*startLocation*/,
                                                   QPointF translation,
                                                   Qt::KeyboardModifiers modifiers)
{
    const GestureModifiersScope held(*this, modifiers);
    const std::optional<CanvasDragSession> released = dragSession;
    bool keepChainOffer = false;
    [&] {
        if (!isCanvasDragAllowed() || !(canvasSize.width() > 0))
            return;
        const double distance = std::hypot(translation.x(), translation.y());
        if (released && std::holds_alternative<CanvasDrag::Marquee>(*released))
            return;
        const bool isClick = distance < dragThreshold;
        if (pendingPlayerLabel && isClick) {
            const auto hit = currentStep().hitTest(location, canvasSize);
            if (hit && hit->kind == PlayDiagramSelectionKind::player) {
                selectFromClick(hit, shiftHeld());
                pendingPlayerLabel.reset();
                return;
            }
            const std::optional<QPointF> point = normalizedCourtPoint(location, canvasSize);
            if (!point)
                return;
            if (reviewPlayMode)
                return;
            undoStack.record(play());
            placeLabelledPlayer(*pendingPlayerLabel, *point);
            pendingPlayerLabel.reset();
            return;
        }
        switch (tool) {
        case PlayDiagramTool::select:
            if (isClick)
                handleSelectClick(location);
            break;
        case PlayDiagramTool::pass:
            if (isClick)
                handlePassClick(location);
            break;
        case PlayDiagramTool::draw:
        case PlayDiagramTool::movement:
        case PlayDiagramTool::dribble:
            keepChainOffer = handleStrokeRelease(location, isClick);
            break;
        case PlayDiagramTool::pickAndRoll:
            if (!isClick && screenDraft) {
                const PlayScreen draft = *screenDraft;
                undoStack.record(play());
                commitScreenDraft(draft, drawnStrokeChainAnchor(), draft.id);
            }
            break;
        case PlayDiagramTool::handoff:
            handleHandoffRelease(location, isClick, released);
            break;
        case PlayDiagramTool::zone:
            if (!isClick)
                commitZoneDraft();
            break;
        case PlayDiagramTool::text:
            if (isClick)
                handleTextToolClick(location);
            break;
        case PlayDiagramTool::addPlayer:
            break;
        }
    }();
    endCanvasGesture(keepChainOffer);
}

void PlayDiagramEditorState::handleSelectClick(QPointF location)
{
    const auto hit = currentStep().hitTest(location, canvasSize);
    if (hit && hit->kind == PlayDiagramSelectionKind::player) {
        if (handlePlayerClick(hit->id, location))
            return;
        lastTextClick.reset();
        selectFromClick(hit, shiftHeld());
    } else if (hit && hit->kind == PlayDiagramSelectionKind::text) {
        if (handleTextClick(hit->id, location))
            return;
        selectFromClick(hit, shiftHeld());
    } else {
        lastTextClick.reset();
        selectFromClick(hit, shiftHeld());
    }
}

bool PlayDiagramEditorState::handleStrokeRelease(QPointF location, bool isClick)
{
    if (isClick) {
        if (strokeChainAnchor)
            return false;
        if (offerChainAt(location))
            return true;
        if (tool != PlayDiagramTool::dribble && switchToSelectOnStrokeHandle(location))
            return false;
        chainOfferAnchor.reset();
        chainOfferCanvasPoint.reset();
        return false;
    }
    if (tool == PlayDiagramTool::dribble ? dribbleDraft.has_value() : movementDraft.has_value()) {
        if (tool == PlayDiagramTool::dribble)
            commitDribbleDraft();
        else
            commitMovementDraft();
        return false;
    }
    return chainOfferAnchor.has_value();
}

void PlayDiagramEditorState::endCanvasGesture(bool keepChainOffer)
{
    if (dragMutationRecorded)
        touchPlay();
    dragSession.reset();
    dragMutationRecorded = false;
    zoneVertexDrag.reset();
    movementDraft.reset();
    screenDraft.reset();
    dribbleDraft.reset();
    passDraft.reset();
    lineDrawStartNorm.reset();
    lineDrawStartPlayerId.reset();
    lineDrawFromOfferedEnd.reset();
    lineDragSamplesNorm.clear();
    if (!keepChainOffer) {
        chainOfferAnchor.reset();
        chainOfferCanvasPoint.reset();
    }
    pendingPickAndRollAnchor.reset();
    handoffHoverPreview.reset();
    zoneDraft.reset();
    zoneDragStartNorm.reset();
    marqueeRect.reset();
    marqueeBaseSelection.clear();
}
