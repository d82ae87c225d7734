#pragma once

#include "model/PlayDiagramSelection.h"
#include "model/SegmentDistance.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

struct PlayStep;

// Geometry of the editor canvas: canvas points (origin top left, y down) against normalised
// court points inside the centred court square (PlayDiagramCourtSquare).

// The court point under a canvas point, each coordinate clamped to 0...1; none outside the court
// square (its edges belong to it), for a coordinate that is not a number and on a canvas without
// area.
std::optional<QPointF> normalizedCourtPoint(QPointF canvasPoint, QSizeF canvasSize);

// The canvas point of the bend handle of a selected movement, screen or dribble (its stored or
// default middle point); none for straight strokes, other selections and missing strokes.
std::optional<QPointF> strokeCurveMidpoint(const PlayDiagramSelection& selection,
                                           const PlayStep& step, QSizeF canvasSize);

// Rectangle tests of the canvas: containment takes the left and top edges and leaves the right
// and bottom ones out; overlap counts touching edges.
bool canvasRectContains(const QRectF& rect, QPointF point);
bool canvasRectsOverlap(const QRectF& a, const QRectF& b);
