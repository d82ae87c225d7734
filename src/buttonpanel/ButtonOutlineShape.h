#pragma once

#include "model/ButtonLayoutSnapshot.h"

#include <QPainterPath>
#include <QRectF>

#include <functional>

// A shape made from a stored builder: its outline for a rectangle is the builder's result and
// nothing else, so one drawing routine fills and strokes whichever outline a button has.
struct AnyShape {
    std::function<QPainterPath(const QRectF& rect)> builder;

    QPainterPath path(const QRectF& rect) const { return builder ? builder(rect) : QPainterPath(); }

    // The largest circle centred in the rectangle (its diameter is the shorter side).
    static AnyShape circle();
    // A rounded rectangle whose corner radius is half the shorter side.
    static AnyShape capsule();
    static AnyShape roundedRectangle(double cornerRadius);
};

// The outline of a button's shape: rounded rectangles have 14-point corners.
AnyShape buttonOutlineShape(ButtonShape shape);
