#pragma once

#include <QPointF>

// Court positions of marks are relative to the half-court picture drawn stretched into a
// square: x is 1 at the picture's left edge and 0 at its right edge (mirrored against screen x),
// y is 0 at the top and 1 at the bottom, both within 0..1. The court picker writes positions
// this way; shot charts draw them with the inverse on the same picture.

// The normalised court point of a location in a square of `side` (origin at its top left).
QPointF normalizedCourtPoint(double x, double y, double side);

// Where a stored point lies in a picture of `side`.
QPointF courtPointInSquare(double courtNormX, double courtNormY, double side);
