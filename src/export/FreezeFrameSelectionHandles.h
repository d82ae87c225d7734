#pragma once

#include "export/FreezeFrameGeometry.h"

#include <QPalette>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <optional>
#include <variant>

class QPainter;

// A handle of the selection frame: a resize target or the rotation handle.
struct FreezeFrameRotationHandle {
    bool operator==(const FreezeFrameRotationHandle&) const = default;
};
using FreezeFrameHandleRole = std::variant<FreezeFrameResizeTarget, FreezeFrameRotationHandle>;

// The selection frame of one selected object with eight resize handles and, for a single
// selection, a rotation handle on a connector. Everything is laid out in the object's unrotated
// frame around the centre of `bounds` and turned by `rotation`; points are canvas points of the
// "freezeCanvas" space. It keeps no state: its owner rebuilds it at every change and routes the
// drags of the handle it names (handleAt) to the callbacks.
struct FreezeFrameSelectionHandlesView {
    QRectF bounds;
    double rotation = 0.0;
    bool showRotationHandle = false;
    std::function<void(const FreezeFrameResizeTarget&, QPointF)> onResize;
    std::function<void(QPointF)> onRotate;
    std::function<void()> onGestureEnd;
    double cornerVisualSize = 10;
    double cornerHitSize = 26;
    double edgeWidth = 6;
    double edgeLength = 18;
    double edgeHitSize = 24;
    double rotationOffset = 30;
    double rotationVisualSize = 22;
    double rotationHitSize = 30;

    // The centre of a handle on the canvas (turned).
    QPointF handleCentre(const FreezeFrameHandleRole& role) const;
    // The handle whose grab area holds the point, front first: the rotation handle, then the
    // edges, then the corners, the later one of a family first. None on the outline or elsewhere.
    std::optional<FreezeFrameHandleRole> handleAt(QPointF point) const;
    // Reports one step of a drag on `role` to its callback.
    void report(const FreezeFrameHandleRole& role, QPointF point) const;

    void paint(QPainter& painter, const QPalette& palette) const;
};
