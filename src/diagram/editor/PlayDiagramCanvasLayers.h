#pragma once

#include "diagram/editor/PlayDiagramEditorState.h"

#include <QList>
#include <QPointF>

// The layers of the editor's court, in their fixed list order.
enum class PlayDiagramCanvasLayerKind {
    courtCanvas,
    marquee,
    strokeHandles,
    zoneVertexHandles,
    textCornerHandles,
    chainOffer,
    strokeStartPicker,
    passTargetPicker,
    strokePalette
};

// One present layer: its stacking priority (higher lies on top) and, for the floating ones,
// where it sits in canvas points: the offered end (chain offer), the picker's centre, or the
// palette's top-left corner.
struct PlayDiagramCanvasLayer {
    PlayDiagramCanvasLayerKind kind = PlayDiagramCanvasLayerKind::courtCanvas;
    int priority = 0;
    QPointF point;
    // The zone or text the handles belong to.
    QUuid elementId;

    bool operator==(const PlayDiagramCanvasLayer&) const = default;
};

// The layers present in the editor's state, in list order. Reads only.
QList<PlayDiagramCanvasLayer> canvasLayers(const PlayDiagramEditorState& state);
// The same layers from the bottom to the top: by priority, equal priorities in list order.
QList<PlayDiagramCanvasLayer> stackedCanvasLayers(QList<PlayDiagramCanvasLayer> layers);
