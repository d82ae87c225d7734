#include "diagram/editor/PlayDiagramEditorState.h"

#include "model/PlayDiagramCanvasGeometry.h"
#include "model/PlayDiagramStrokeHandleAnchors.h"
#include "model/PlayStepDrawing.h"

#include <QLineF>
#include <QTimer>

namespace {

constexpr double handleFontSize = 15.0;

bool handleWithin(const std::optional<QPointF>& handle, QPointF point, double radius)
{
    return handle && QLineF(*handle, point).length() <= radius;
}

template <class Stroke>
Stroke makeDraft(QPointF start, QPointF end, const PlayDrawnStrokeShape& shape,
                 const std::optional<QUuid>& playerId, const QString& colorHex)
{
    Stroke draft;
    draft.id = QUuid::createUuid();
    draft.playerId = playerId;
    draft.fromNormX = start.x();
    draft.fromNormY = start.y();
    draft.toNormX = end.x();
    draft.toNormY = end.y();
    draft.pathStyle = shape.pathStyle;
    if (shape.mid) {
        draft.midNormX = shape.mid->x();
        draft.midNormY = shape.mid->y();
    }
    draft.colorHex = colorHex;
    return draft;
}

} // namespace

bool PlayDiagramEditorState::isStrokeSelection(const PlayDiagramSelection& selection)
{
    switch (selection.kind) {
    case PlayDiagramSelectionKind::movement:
    case PlayDiagramSelectionKind::pass:
    case PlayDiagramSelectionKind::screen:
    case PlayDiagramSelectionKind::dribble:
        return true;
    default:
        return false;
    }
}

void PlayDiagramEditorState::beginStrokeAt(QPointF startLocation)
{
    if (lineDrawStartNorm)
        return;
    const std::optional<QPointF> s = normalizedCourtPoint(startLocation, canvasSize);
    if (!s)
        return;
    const PlayStep step = currentStep();
    if (strokeChainAnchor) {
        if (const std::optional<QPointF> end = step.linkedStrokeEndPoint(*strokeChainAnchor)) {
            lineDrawStartNorm = *end;
            lineDrawStartPlayerId = step.playerIdOfStroke(*strokeChainAnchor);
            lineDragSamplesNorm = {*end};
            return;
        }
    }
    if (const auto offered = step.chainableStrokeEnd(startLocation, canvasSize)) {
        chainOfferAnchor = offered->link;
        chainOfferCanvasPoint = offered->endPoint;
        pendingPickAndRollAnchor.reset();
        lineDrawStartNorm = step.linkedStrokeEndPoint(offered->link).value_or(*s);
        lineDrawStartPlayerId = step.playerIdOfStroke(offered->link);
        lineDragSamplesNorm = {*lineDrawStartNorm};
        lineDrawFromOfferedEnd = offered->link;
        return;
    }
    if (tool != PlayDiagramTool::pickAndRoll) {
        if (const auto screen = step.nearestScreenPath(*s, screenContinuationRadius)) {
            pendingPickAndRollAnchor = screen->link;
            lineDrawStartNorm = screen->point;
            lineDrawStartPlayerId = step.playerIdOfStroke(screen->link);
            lineDragSamplesNorm = {screen->point};
            return;
        }
    }
    const std::optional<PlayDiagramSelection> hit = step.hitTest(startLocation, canvasSize);
    if (hit && hit->kind == PlayDiagramSelectionKind::player)
        lineDrawStartPlayerId = hit->id;
    else
        lineDrawStartPlayerId.reset();
    lineDrawStartNorm = *s;
    lineDragSamplesNorm = {*s};
}

void PlayDiagramEditorState::appendStrokeSample(QPointF location)
{
    switch (tool) {
    case PlayDiagramTool::draw:
    case PlayDiagramTool::movement:
    case PlayDiagramTool::pickAndRoll:
    case PlayDiagramTool::dribble:
        break;
    default:
        return;
    }
    const std::optional<QPointF> p = normalizedCourtPoint(location, canvasSize);
    if (!p)
        return;
    if (!lineDragSamplesNorm.isEmpty()
        && QLineF(lineDragSamplesNorm.constLast(), *p).length() <= strokeSampleSpacing)
        return;
    lineDragSamplesNorm.append(*p);
}

bool PlayDiagramEditorState::switchToSelectOnStrokeHandle(QPointF point)
{
    const PlayStep step = currentStep();
    const std::optional<PlayDiagramSelection> hit = step.hitTest(point, canvasSize);
    if (!hit || !isStrokeSelection(*hit))
        return false;
    const auto anchors = PlayDiagramStrokeHandleAnchors::forSelection(
        *hit, step, canvasSize.width(), canvasSize.height(), handleFontSize, 1.0);
    if (!handleWithin(anchors.start, point, endHandleRadius) &&
        !handleWithin(anchors.end, point, endHandleRadius) &&
        !handleWithin(strokeCurveMidpoint(*hit, step, canvasSize), point, midHandleRadius))
        return false;
    suppressStrokePaletteOnNextSelection = true;
    tool = PlayDiagramTool::select;
    setSelection({*hit});
    strokePaletteVisible = false;
    clearDrawingPreviews();
    passComposerFromPlayerId.reset();
    dragSession.reset();
    return true;
}

std::optional<QPointF> PlayDiagramEditorState::strokeDraftStart() const
{
    if (strokeChainAnchor || chainOfferAnchor || pendingPickAndRollAnchor)
        return lineDrawStartNorm;
    if (!lineDrawStartNorm || !lineDrawStartPlayerId)
        return lineDrawStartNorm;
    const PlayStep step = currentStep();
    if (const PlayPlayer* player = step.player(*lineDrawStartPlayerId))
        return player->position();
    return lineDrawStartNorm;
}

void PlayDiagramEditorState::updateStrokeDraft(QPointF location)
{
    const std::optional<QPointF> start = strokeDraftStart();
    if (!start)
        return;
    const std::optional<QPointF> pointer = normalizedCourtPoint(location, canvasSize);
    if (!pointer)
        return;
    const PlayDrawnStrokeShape shape = drawnStrokeShape(*start, *pointer, lineDragSamplesNorm);
    const QPointF end =
        drawnStrokeEndClearance(currentStep(), *pointer, *start, lineDrawStartPlayerId);
    const QString color = bindings.defaultPlayerColorHex ? bindings.defaultPlayerColorHex.value()
                                                         : QString();
    switch (tool) {
    case PlayDiagramTool::draw:
    case PlayDiagramTool::movement:
        movementDraft = makeDraft<PlayMovement>(*start, end, shape, lineDrawStartPlayerId, color);
        break;
    case PlayDiagramTool::pickAndRoll:
        screenDraft = makeDraft<PlayScreen>(*start, end, shape, lineDrawStartPlayerId, color);
        break;
    case PlayDiagramTool::dribble:
        dribbleDraft = makeDraft<PlayDribble>(*start, end, shape, lineDrawStartPlayerId, color);
        break;
    default:
        break;
    }
}

std::optional<PlayDiagramStrokeLink> PlayDiagramEditorState::drawnStrokeChainAnchor() const
{
    if (strokeChainAnchor)
        return strokeChainAnchor;
    return lineDrawFromOfferedEnd;
}

void PlayDiagramEditorState::commitMovementDraft()
{
    if (!movementDraft)
        return;
    const PlayMovement draft = *movementDraft;
    const auto chain = drawnStrokeChainAnchor();
    const auto pickAndRoll = pendingPickAndRollAnchor;
    undoStack.record(play());
    updateCurrentStep(true, true, [&](PlayStep& step) {
        insertDrawnMovement(step, draft, chain, pickAndRoll);
    });
    setSelection({PlayDiagramSelection::movement(draft.id)});
    strokePaletteVisible = true;
    strokeChainAnchor.reset();
    pendingPickAndRollAnchor.reset();
    chainOfferAnchor.reset();
    chainOfferCanvasPoint.reset();
}

void PlayDiagramEditorState::commitDribbleDraft()
{
    if (!dribbleDraft)
        return;
    const PlayDribble draft = *dribbleDraft;
    const auto chain = drawnStrokeChainAnchor();
    const auto pickAndRoll = pendingPickAndRollAnchor;
    undoStack.record(play());
    updateCurrentStep(true, true, [&](PlayStep& step) {
        insertDrawnDribble(step, draft, chain, pickAndRoll);
    });
    // A new selection would close the palette; a dribble leaves it as it was.
    const bool paletteWasVisible = strokePaletteVisible;
    setSelection({PlayDiagramSelection::dribble(draft.id)});
    strokePaletteVisible = paletteWasVisible;
    strokeChainAnchor.reset();
    pendingPickAndRollAnchor.reset();
    chainOfferAnchor.reset();
    chainOfferCanvasPoint.reset();
}

void PlayDiagramEditorState::commitScreenDraft(const PlayScreen& screen,
                                               const std::optional<PlayDiagramStrokeLink>& anchor,
                                               const QUuid& id)
{
    updateCurrentStep(true, true,
                      [&](PlayStep& step) { insertDrawnScreen(step, screen, anchor); });
    setSelection({PlayDiagramSelection::screen(id)});
    strokeChainAnchor.reset();
}

bool PlayDiagramEditorState::offerChainAt(QPointF point)
{
    if (strokeChainAnchor)
        return false;
    const auto offered = currentStep().chainableStrokeEnd(point, canvasSize);
    if (!offered)
        return false;
    chainOfferAnchor = offered->link;
    chainOfferCanvasPoint = offered->endPoint;
    return true;
}

void PlayDiagramEditorState::acceptChainOffer()
{
    if (!chainOfferAnchor)
        return;
    const PlayDiagramStrokeLink link = *chainOfferAnchor;
    const PlayStep step = currentStep();
    const std::optional<QPointF> end = step.linkedStrokeEndPoint(link);
    if (!end)
        return;
    strokeChainAnchor = link;
    lineDrawStartNorm = *end;
    lineDrawStartPlayerId = step.playerIdOfStroke(link);
    lineDragSamplesNorm = {*end};
    movementDraft.reset();
    screenDraft.reset();
    dribbleDraft.reset();
    passDraft.reset();
    chainOfferAnchor.reset();
    chainOfferCanvasPoint.reset();
    resignTextFocus();
}

std::optional<QUuid> PlayDiagramEditorState::passComposerFromPlayer() const
{
    if (passComposerFromPlayerId)
        return passComposerFromPlayerId;
    if (const auto target = ballActionTargetPlayerId())
        return target;
    const PlayStep step = currentStep();
    for (const PlayPlayer& player : step.players) {
        if (player.hasBall)
            return player.id;
    }
    return std::nullopt;
}

void PlayDiagramEditorState::createPass(const QUuid& passerId, const QUuid& receiverId)
{
    if (passerId == receiverId)
        return;
    const PlayStep step = currentStep();
    const PlayPlayer* passer = step.player(passerId);
    const PlayPlayer* receiver = step.player(receiverId);
    if (!passer || !receiver || reviewPlayMode || !hasCurrentStep())
        return;
    const QPointF start = step.playerEndPoint(passerId).value_or(passer->position());
    PlayPass pass;
    pass.id = QUuid::createUuid();
    pass.fromNormX = start.x();
    pass.fromNormY = start.y();
    pass.toNormX = receiver->normX;
    pass.toNormY = receiver->normY;
    pass.fromPlayerId = passerId;
    pass.toPlayerId = receiverId;
    if (bindings.defaultLineColorHex)
        pass.colorHex = bindings.defaultLineColorHex.value();
    undoStack.record(play());
    updateCurrentStep(true, true, [&pass](PlayStep& changed) {
        const QPointF end = changed.resolvedPassEnd(pass);
        pass.toNormX = end.x();
        pass.toNormY = end.y();
        changed.passes.append(pass);
    });
    setSelection({PlayDiagramSelection::pass(pass.id)});
    tool = PlayDiagramTool::pass;
}

void PlayDiagramEditorState::handlePassClick(QPointF location)
{
    const PlayStep step = currentStep();
    const auto hit = step.hitTest(location, canvasSize);
    if (!hit || hit->kind != PlayDiagramSelectionKind::player)
        return;
    const std::optional<QUuid> from = passComposerFromPlayer();
    if (!from || *from == hit->id) {
        passComposerFromPlayerId = hit->id;
        return;
    }
    createPass(*from, hit->id);
    passComposerFromPlayerId.reset();
    const PlayStep after = currentStep();
    for (const PlayPlayer& player : after.players) {
        if (player.hasBall) {
            passComposerFromPlayerId = player.id;
            break;
        }
    }
}

std::optional<PlayDiagramSelection> PlayDiagramEditorState::selectedStrokeForHandles() const
{
    if (selectedElements.size() != 1)
        return std::nullopt;
    const PlayDiagramSelection only = *selectedElements.cbegin();
    if (!isStrokeSelection(only))
        return std::nullopt;
    return only;
}

std::optional<PlayDiagramStrokeKind> PlayDiagramEditorState::selectedStrokeKind() const
{
    const auto selection = selectedStrokeForHandles();
    if (!selection)
        return std::nullopt;
    switch (selection->kind) {
    case PlayDiagramSelectionKind::movement:
        return PlayDiagramStrokeKind::movement;
    case PlayDiagramSelectionKind::pass:
        return PlayDiagramStrokeKind::pass;
    case PlayDiagramSelectionKind::screen:
        return PlayDiagramStrokeKind::screen;
    case PlayDiagramSelectionKind::dribble:
        return PlayDiagramStrokeKind::dribble;
    default:
        return std::nullopt;
    }
}

void PlayDiagramEditorState::applyStrokeKindChoice(PlayDiagramStrokeKind kind)
{
    const auto selection = selectedStrokeForHandles();
    if (!selection)
        return;
    // Converting a stroke into its own kind would reorder it and drop its player's other
    // strokes: the current kind only closes the palette.
    if (!reviewPlayMode && selectedStrokeKind() != kind) {
        undoStack.record(play());
        std::optional<PlayDiagramSelection> converted;
        updateCurrentStep(true, true, [&](PlayStep& step) {
            converted = step.convertStroke(*selection, kind);
        });
        if (converted)
            setSelection({*converted});
    }
    dismissStrokePalette();
}

void PlayDiagramEditorState::dismissStrokePalette()
{
    strokePaletteVisible = false;
    clearDrawingPreviews();
    passComposerFromPlayerId.reset();
    suppressCourtDragAfterPalette = true;
    QTimer::singleShot(0, &m_deferralContext, [this] { suppressCourtDragAfterPalette = false; });
}
