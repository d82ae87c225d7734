#include "diagram/editor/PlayDiagramCanvasLayers.h"

#include "model/PlayDiagramCanvasGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double paletteFontSize = 15.0;

bool isRunningStroke(PlayDiagramSelectionKind kind)
{
    return kind == PlayDiagramSelectionKind::movement || kind == PlayDiagramSelectionKind::screen
        || kind == PlayDiagramSelectionKind::dribble;
}

} // namespace

QList<PlayDiagramCanvasLayer> canvasLayers(const PlayDiagramEditorState& state)
{
    using Kind = PlayDiagramCanvasLayerKind;
    QList<PlayDiagramCanvasLayer> layers{{Kind::courtCanvas, 0, {}, {}}};
    if (state.marqueeRect && state.marqueeRect->width() > 1 && state.marqueeRect->height() > 1)
        layers.append({Kind::marquee, 0, state.marqueeRect->topLeft(), {}});

    const QSizeF size = state.canvasSize;
    if (!(size.width() > 1))
        return layers;
    const bool locked = state.isEditingLocked();
    const PlayStep step = state.currentStep();
    const std::optional<PlayDiagramSelection> stroke = state.selectedStrokeForHandles();
    const std::optional<PlayDiagramSelection> only =
        state.selectedElements.size() == 1 ? std::optional(*state.selectedElements.cbegin())
                                           : std::nullopt;
    PlayDiagramStrokeHandleAnchors anchors;
    if (stroke) {
        anchors = PlayDiagramStrokeHandleAnchors::forSelection(
            *stroke, step, size.width(), size.height(), state.defaultTypography().size, 1.0);
        layers.append({Kind::strokeHandles, 1, {}, stroke->id});
    }
    if (!locked && only && only->kind == PlayDiagramSelectionKind::zone) {
        const bool exists = std::any_of(step.zones.cbegin(), step.zones.cend(),
                                        [&](const PlayZone& zone) { return zone.id == only->id; });
        if (exists)
            layers.append({Kind::zoneVertexHandles, 4, {}, only->id});
    }
    if (!locked && !state.showingTextEditor && only
        && only->kind == PlayDiagramSelectionKind::text) {
        const bool exists =
            std::any_of(step.texts.cbegin(), step.texts.cend(),
                        [&](const PlayTextAnnotation& text) { return text.id == only->id; });
        if (exists)
            layers.append({Kind::textCornerHandles, 5, {}, only->id});
    }
    const bool chainTool = state.tool == PlayDiagramTool::draw
        || state.tool == PlayDiagramTool::movement || state.tool == PlayDiagramTool::dribble;
    if (state.chainOfferAnchor && !state.strokeChainAnchor && chainTool && !locked
        && state.chainOfferCanvasPoint)
        layers.append({Kind::chainOffer, 10, *state.chainOfferCanvasPoint, {}});
    if (stroke && isRunningStroke(stroke->kind) && anchors.originMenu)
        layers.append({Kind::strokeStartPicker, 2, *anchors.originMenu, stroke->id});
    if (stroke && stroke->kind == PlayDiagramSelectionKind::pass && anchors.end) {
        const bool exists = std::any_of(step.passes.cbegin(), step.passes.cend(),
                                        [&](const PlayPass& pass) { return pass.id == stroke->id; });
        if (exists) {
            const QPointF e = *anchors.end;
            QPointF p(e.x() + 22, e.y() - 22);
            if (anchors.start) {
                const QPointF d = e - *anchors.start;
                const double length = std::hypot(d.x(), d.y());
                if (length > 2)
                    p = QPointF(e.x() + 22 * d.y() / length, e.y() - 22 * d.x() / length);
            }
            layers.append({Kind::passTargetPicker, 2, p, stroke->id});
        }
    }
    if (state.strokePaletteVisible && stroke) {
        const auto fixed = PlayDiagramStrokeHandleAnchors::forSelection(
            *stroke, step, size.width(), size.height(), paletteFontSize, 1.0);
        if (fixed.start && fixed.end) {
            const QPointF m = strokeCurveMidpoint(*stroke, step, size)
                                  .value_or((*fixed.start + *fixed.end) * 0.5);
            layers.append({Kind::strokePalette, 3, QPointF(m.x() - 15, std::max(m.y() - 58, 4.0)),
                           stroke->id});
        }
    }
    return layers;
}

QList<PlayDiagramCanvasLayer> stackedCanvasLayers(QList<PlayDiagramCanvasLayer> layers)
{
    std::stable_sort(layers.begin(), layers.end(),
                     [](const PlayDiagramCanvasLayer& a, const PlayDiagramCanvasLayer& b) {
                         return a.priority < b.priority;
                     });
    return layers;
}
