#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QUuid>

#include <optional>

// The positions of dragged elements when the drag began (PlayStep::makeMoveSnapshot); every
// change of the drag applies it afresh with the total offset (PlayStep::applyMoveSnapshot), so
// clamping at the court's edges never accumulates. Lives only for one drag.
struct PlayDiagramMoveSnapshot {
    using Point = QPointF;
    struct PassGeometry {
        Point from;
        Point to;
    };
    struct StrokeGeometry {
        Point from; // the resolved start when captured
        Point to;
        std::optional<Point> mid;
    };

    QHash<QUuid, Point> players; // the selected players and those a selected stroke is tied to
    QHash<QUuid, StrokeGeometry> movements;
    QHash<QUuid, StrokeGeometry> screens;
    QHash<QUuid, StrokeGeometry> dribbles;
    QHash<QUuid, PassGeometry> passes;
    QHash<QUuid, Point> handoffs;
    QHash<QUuid, QList<Point>> zones;
    QHash<QUuid, Point> texts;
};
