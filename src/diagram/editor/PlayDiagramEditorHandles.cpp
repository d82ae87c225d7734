#include "diagram/editor/PlayDiagramEditorState.h"

#include "model/PlayDiagramCanvasGeometry.h"
#include "model/PlayStepDrawing.h"

#include <algorithm>

namespace {

constexpr double minimumTextBoxSide = 24.0;

struct CourtFrame {
    double side;
    double offsetX;
    double offsetY;
};

CourtFrame courtFrame(QSizeF canvasSize)
{
    const double side = std::min(canvasSize.width(), canvasSize.height());
    return {side, (canvasSize.width() - side) * 0.5, (canvasSize.height() - side) * 0.5};
}

QPointF boxCorner(const PlayTextAnnotation& text, PlayTextResizeCorner corner,
                  const CourtFrame& frame)
{
    const double x = frame.offsetX + frame.side * text.normX;
    const double y = frame.offsetY + frame.side * text.normY;
    const double w = std::max(frame.side * text.widthNorm, minimumTextBoxSide);
    const double h = std::max(frame.side * text.heightNorm, minimumTextBoxSide);
    switch (corner) {
    case PlayTextResizeCorner::topLeft:
        return {x, y};
    case PlayTextResizeCorner::topRight:
        return {x + w, y};
    case PlayTextResizeCorner::bottomLeft:
        return {x, y + h};
    case PlayTextResizeCorner::bottomRight:
        return {x + w, y + h};
    }
    return {x, y};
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
    const CourtFrame frame = courtFrame(canvasSize);
    if (textResizeDrag && textResizeDrag->textId == text.id && textResizeDrag->corner == corner)
        return {frame.offsetX + frame.side * textResizeDrag->normX,
                frame.offsetY + frame.side * textResizeDrag->normY};
    return boxCorner(text, corner, frame);
}

void PlayDiagramEditorState::textResizeDragChanged(QPointF translation,
                                                   const PlayTextAnnotation& text,
                                                   PlayTextResizeCorner corner)
{
    PlayTextAnnotation baseline = text;
    if (textResizeDrag && textResizeDrag->textId == text.id && textResizeDrag->corner == corner) {
        baseline = textResizeDrag->baseline;
    } else {
        recordUndoOnceForGesture();
    }
    const QPointF c = boxCorner(baseline, corner, courtFrame(canvasSize)) + translation;
    const std::optional<QPointF> p = normalizedCourtPoint(c, canvasSize);
    if (!p)
        return;
    textResizeDrag = PlayDiagramTextResizeDrag{text.id, corner, baseline, p->x(), p->y()};
    updateCurrentStep(false, false, [&](PlayStep& step) {
        step.resizeTextAnnotation(text.id, corner, baseline, p->x(), p->y());
    });
}

void PlayDiagramEditorState::textResizeDragEnded()
{
    if (textResizeDrag) {
        const PlayDiagramTextResizeDrag drag = *textResizeDrag;
        updateCurrentStep(true, false, [&drag](PlayStep& step) {
            step.resizeTextAnnotation(drag.textId, drag.corner, drag.baseline, drag.normX,
                                      drag.normY);
        });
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
