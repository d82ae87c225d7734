#include "diagram/editor/PlayDiagramEditorState.h"

#include "model/PlayDiagramCanvasGeometry.h"
#include "model/PlayDiagramCourtCanvasText.h"
#include "model/PlayStepDrawing.h"

#include <algorithm>

namespace {

// The corners of what the canvas draws of the text, where its frame is.
QPointF boxCorner(const PlayTextAnnotation& text, PlayTextResizeCorner corner, QSizeF canvasSize)
{
    const QRectF box = playDiagramTextHitBox(text, PlayDiagramCourtSquare::inSpace(canvasSize));
    switch (corner) {
    case PlayTextResizeCorner::topLeft:
        return box.topLeft();
    case PlayTextResizeCorner::topRight:
        return box.topRight();
    case PlayTextResizeCorner::bottomLeft:
        return box.bottomLeft();
    case PlayTextResizeCorner::bottomRight:
        return box.bottomRight();
    }
    return box.topLeft();
}

// The text with its box made what the canvas draws of it, so that a resize starts from the
// frame the coach sees and the font follows it without a jump.
PlayTextAnnotation fittedToDrawnBox(PlayTextAnnotation text, QSizeF canvasSize)
{
    const PlayDiagramCourtSquare square = PlayDiagramCourtSquare::inSpace(canvasSize);
    if (!(square.side > 0))
        return text;
    const QRectF box = playDiagramTextHitBox(text, square);
    text.normX = (box.left() - square.offX) / square.side;
    text.normY = (box.top() - square.offY) / square.side;
    text.widthNorm = box.width() / square.side;
    text.heightNorm = box.height() / square.side;
    return text;
}

void resizeFromBaseline(PlayStep& step, const PlayDiagramTextResizeDrag& drag)
{
    for (PlayTextAnnotation& text : step.texts) {
        if (text.id != drag.textId)
            continue;
        text.normX = drag.baseline.normX;
        text.normY = drag.baseline.normY;
        text.widthNorm = drag.baseline.widthNorm;
        text.heightNorm = drag.baseline.heightNorm;
        break;
    }
    step.resizeTextAnnotation(drag.textId, drag.corner, drag.baseline, drag.normX, drag.normY);
}

} // namespace

void PlayDiagramEditorState::strokeHandleDragBegan()
{
    strokeHandleDragActive = true;
    if (!strokeHandleMutationBegan) {
        strokeHandleMutationBegan = true;
        recordUndoOnceForGesture();
    }
}

void PlayDiagramEditorState::strokeHandleDragChanged(PlayDiagramStrokeHandleKind kind,
                                                     const PlayDiagramSelection& selection,
                                                     QPointF point)
{
    const std::optional<QPointF> p = normalizedCourtPoint(point, canvasSize);
    if (!p)
        return;
    updateCurrentStep(true, true, [&](PlayStep& step) {
        switch (kind) {
        case PlayDiagramStrokeHandleKind::start:
            step.moveStrokeStart(selection, p->x(), p->y());
            break;
        case PlayDiagramStrokeHandleKind::end:
            step.moveStrokeEnd(selection, p->x(), p->y());
            break;
        case PlayDiagramStrokeHandleKind::mid:
            step.moveStrokeMidpoint(selection, p->x(), p->y());
            break;
        case PlayDiagramStrokeHandleKind::bar:
            if (selection.kind == PlayDiagramSelectionKind::screen)
                step.setScreenBarAngle(selection.id, p->x(), p->y());
            break;
        }
    });
}

void PlayDiagramEditorState::strokeHandleDragEnded()
{
    strokeHandleDragActive = false;
    strokeHandleMutationBegan = false;
    dragMutationRecorded = false;
}

QPointF PlayDiagramEditorState::textResizeHandlePoint(const PlayTextAnnotation& text,
                                                      PlayTextResizeCorner corner) const
{
    if (textResizeDrag && textResizeDrag->textId == text.id && textResizeDrag->corner == corner)
        return PlayDiagramCourtSquare::inSpace(canvasSize)
            .canvasPoint(textResizeDrag->normX, textResizeDrag->normY);
    return boxCorner(text, corner, canvasSize);
}

void PlayDiagramEditorState::textResizeDragChanged(QPointF translation,
                                                   const PlayTextAnnotation& text,
                                                   PlayTextResizeCorner corner)
{
    PlayTextAnnotation baseline;
    if (textResizeDrag && textResizeDrag->textId == text.id && textResizeDrag->corner == corner) {
        baseline = textResizeDrag->baseline;
    } else {
        recordUndoOnceForGesture();
        baseline = fittedToDrawnBox(text, canvasSize);
    }
    const QPointF c = boxCorner(baseline, corner, canvasSize) + translation;
    const std::optional<QPointF> p = normalizedCourtPoint(c, canvasSize);
    if (!p)
        return;
    const PlayDiagramTextResizeDrag drag{text.id, corner, baseline, p->x(), p->y()};
    textResizeDrag = drag;
    updateCurrentStep(false, false, [&drag](PlayStep& step) { resizeFromBaseline(step, drag); });
}

void PlayDiagramEditorState::textResizeDragEnded()
{
    if (textResizeDrag) {
        const PlayDiagramTextResizeDrag drag = *textResizeDrag;
        updateCurrentStep(true, false, [&drag](PlayStep& step) { resizeFromBaseline(step, drag); });
    }
    textResizeDrag.reset();
    dragMutationRecorded = false;
}

QPointF PlayDiagramEditorState::zoneVertexDisplayPoint(const PlayZone& zone, int index) const
{
    if (zoneVertexDrag && zoneVertexDrag->zoneId == zone.id && zoneVertexDrag->index == index)
        return {std::clamp(zoneVertexDrag->normX, 0.0, 1.0),
                std::clamp(zoneVertexDrag->normY, 0.0, 1.0)};
    if (index < 0 || index >= zone.vertices.size())
        return {};
    return {zone.vertices[index].normX, zone.vertices[index].normY};
}

void PlayDiagramEditorState::zoneVertexDragChanged(QPointF location, const QUuid& zoneId,
                                                   int index)
{
    recordUndoOnceForGesture();
    const std::optional<QPointF> p = normalizedCourtPoint(location, canvasSize);
    if (!p)
        return;
    zoneVertexDrag = PlayDiagramZoneVertexDrag{zoneId, index, p->x(), p->y()};
    updateCurrentStep(false, false,
                      [&](PlayStep& step) { setZoneVertex(step, zoneId, index, *p); });
}

void PlayDiagramEditorState::zoneVertexDragEnded()
{
    if (zoneVertexDrag) {
        const PlayDiagramZoneVertexDrag drag = *zoneVertexDrag;
        updateCurrentStep(true, false, [&drag](PlayStep& step) {
            setZoneVertex(step, drag.zoneId, drag.index, QPointF(drag.normX, drag.normY));
        });
    }
    zoneVertexDrag.reset();
    dragMutationRecorded = false;
}

void PlayDiagramEditorState::anchorSelectedStroke(const PlayDiagramSelection& selection,
                                                  const QUuid& playerId)
{
    commitStepEdit(
        [&](PlayStep& step) { anchorStrokeToPlayer(step, selection, playerId); });
}

void PlayDiagramEditorState::detachSelectedStrokeStart(const PlayDiagramSelection& selection)
{
    if (reviewPlayMode)
        return;
    undoStack.record(play());
    updateCurrentStep(true, true, [&](PlayStep& step) { step.detachStrokeStart(selection); });
}

void PlayDiagramEditorState::setSelectedPassTarget(const QUuid& passId, const QUuid& playerId)
{
    commitStepEdit([&](PlayStep& step) { step.setPassTarget(passId, playerId); });
}
