#pragma once

#include "model/PlayDiagramTypography.h"

#include <QList>
#include <QPointF>

#include <optional>

// Shapes of diagram strokes in normalised court coordinates (y grows downwards). The canvas,
// the editor, the animation and the stroke chains all follow these rules.

// Samples the callers use for animation and chain paths: 33 points per stroke.
inline constexpr int kStrokePathSampleCount = 32;

// Control point of a curved stroke without a middle point: bulges to the right of the direction
// of travel by at most 0.12.
QPointF defaultCurveControlPoint(QPointF start, QPointF end);

// Corner of an angled stroke without a middle point: across first when the stroke is at least as
// wide as it is tall, else up or down first.
QPointF defaultAngleCorner(QPointF start, QPointF end);

// The middle point of a stroke record, present only when both coordinates are.
std::optional<QPointF> strokeMiddlePoint(const std::optional<double>& midNormX,
                                         const std::optional<double>& midNormY);

// The sampled stroke from start to end. `middle` is the corner (angled) or control point
// (curved); without one the defaults above are used. Straight strokes ignore it.
QList<QPointF> strokePathPoints(PlayPathStyle style, const std::optional<QPointF>& middle,
                                int sampleCount, QPointF start, QPointF end);

// The point at `fraction` (clamped to 0...1) of the polyline's length.
QPointF pointAlongPolyline(const QList<QPointF>& points, double fraction);

struct PolylineClosestPoint {
    QPointF point;
    double distance = 0.0;
};

// The point of the polyline nearest to `point`; the first of equal candidates wins.
PolylineClosestPoint closestPointOnPolyline(const QList<QPointF>& points, QPointF point);
