#include "model/PlayDiagramCourtCanvas.h"

#include "model/PlayDiagramCourtCanvasText.h"

// The canvas's own stroke handles: a dashed one on the bend point of the single selected stroke
// and a filled one on its end. The editor draws its own handles and keeps these off.

namespace {

// Editor sizes of the anchors: label size 15 and size factor 1, whatever the canvas uses.
constexpr double anchorLabelSize = 15.0;
constexpr double anchorSizeFactor = 1.0;

const PlayDiagramDirectedStroke* selectedStroke(const PlayDiagramSelection& selection,
                                                const PlayStep& step)
{
    switch (selection.kind) {
    case PlayDiagramSelectionKind::movement:
        return step.linkedStroke(PlayDiagramStrokeLink::movement(selection.id));
    case PlayDiagramSelectionKind::screen:
        return step.linkedStroke(PlayDiagramStrokeLink::screen(selection.id));
    case PlayDiagramSelectionKind::dribble:
        return step.linkedStroke(PlayDiagramStrokeLink::dribble(selection.id));
    default:
        return nullptr;
    }
}

const PlayPass* selectedPass(const PlayDiagramSelection& selection, const PlayStep& step)
{
    if (selection.kind != PlayDiagramSelectionKind::pass)
        return nullptr;
    for (const PlayPass& pass : step.passes) {
        if (pass.id == selection.id)
            return &pass;
    }
    return nullptr;
}

// The bend point of an angled or curved stroke, in points of the court square.
std::optional<QPointF> strokeBendHandle(const PlayDiagramSelection& selection, const PlayStep& step,
                                        const PlayDiagramCourtSquare& square)
{
    const PlayDiagramDirectedStroke* stroke = selectedStroke(selection, step);
    if (!stroke)
        return std::nullopt;
    const auto bend = playDiagramStrokeBendPoint(*stroke, step.resolvedStrokeStart(*stroke));
    if (!bend)
        return std::nullopt;
    return square.canvasPoint(*bend);
}

// The stored end of a stroke, or the end of a pass's drawn line.
std::optional<QPointF> strokeEndHandle(const PlayDiagramSelection& selection, const PlayStep& step,
                                       const PlayDiagramCourtSquare& square)
{
    if (const PlayDiagramDirectedStroke* stroke = selectedStroke(selection, step))
        return square.canvasPoint(stroke->storedEnd());
    if (const PlayPass* pass = selectedPass(selection, step)) {
        const auto metrics = PlayDiagramCourtLineStyle::strokeMetrics(anchorSizeFactor, 1);
        const PlayDiagramTokenSizing sizing{square.side, metrics.lineWidth, anchorLabelSize,
                                            anchorSizeFactor};
        return square.canvasPoint(playDiagramPassDrawEndpoints(step, *pass, sizing).to);
    }
    return std::nullopt;
}

bool isStrokeKind(PlayDiagramSelectionKind kind)
{
    return kind == PlayDiagramSelectionKind::movement || kind == PlayDiagramSelectionKind::pass ||
           kind == PlayDiagramSelectionKind::screen || kind == PlayDiagramSelectionKind::dribble;
}

} // namespace

bool PlayDiagramCourtCanvas::isSelected(const PlayDiagramSelection& selection) const
{
    return selectedElements.contains(selection);
}

std::optional<PlayDiagramSelection> PlayDiagramCourtCanvas::singleSelectedStroke() const
{
    if (selectedElements.size() != 1)
        return std::nullopt;
    const PlayDiagramSelection only = *selectedElements.constBegin();
    if (!isStrokeKind(only.kind))
        return std::nullopt;
    return only;
}

void PlayDiagramCourtCanvas::drawHandles(QPainter& painter,
                                         const PlayDiagramCourtSquare& square) const
{
    if (!showHandles || animationFrame)
        return;
    const auto selection = singleSelectedStroke();
    if (!selection)
        return;
    if (const auto bend = strokeBendHandle(*selection, step, square))
        paintPlayDiagramHandle(painter, *bend, PlayDiagramHandleLook::dashed, compactScale);
    if (const auto end = strokeEndHandle(*selection, step, square))
        paintPlayDiagramHandle(painter, *end, PlayDiagramHandleLook::filled, compactScale);
}
