#pragma once

#include <QPointF>

// |P - (A + t (B - A))| with t clamped to 0...1: the distance from `point` to the segment from
// `segmentStart` to `segmentEnd`; to the start when both ends coincide.
double distanceFromPointToSegment(QPointF point, QPointF segmentStart, QPointF segmentEnd);
