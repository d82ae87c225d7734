#pragma once

#include "model/PlayDiagramSelection.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

struct PlayStep;

// The handles of a selected stroke, in the order they are laid over it (a later one on top).
enum class PlayDiagramStrokeHandleKind { start, end, mid, bar };

QList<PlayDiagramStrokeHandleKind> allPlayDiagramStrokeHandleKinds();
QString tooltipKey(PlayDiagramStrokeHandleKind kind); // shown through localizedAppString

// Where the handles of a selected stroke sit, in canvas points; an absent point has no handle.
// The ends are the visible ones: a stroke tied to a player starts at the edge of his token.
struct PlayDiagramStrokeHandleAnchors {
    std::optional<QPointF> start;
    std::optional<QPointF> end;
    std::optional<QPointF> mid;
    std::optional<QPointF> bar;
    std::optional<QPointF> originMenu;

    std::optional<QPointF> point(PlayDiagramStrokeHandleKind kind) const;

    // defaultFontSize is the label size of players without their own (F), strokeScale the line
    // scale (k) of the drawing the handles sit on.
    static PlayDiagramStrokeHandleAnchors forSelection(const PlayDiagramSelection& selection,
                                                       const PlayStep& step, double canvasWidth,
                                                       double canvasHeight, double defaultFontSize,
                                                       double strokeScale);

    bool operator==(const PlayDiagramStrokeHandleAnchors&) const = default;
};
