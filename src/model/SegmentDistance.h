#pragma once

#include <QPointF>

// The distance from `point` to the segment from `segmentStart` to `segmentEnd`; to the start when
// both ends coincide.
double distanceFromPointToSegment(QPointF point, QPointF segmentStart, QPointF segmentEnd);
