#include "model/SegmentDistance.h"

#include <algorithm>
#include <cmath>

double distanceFromPointToSegment(QPointF point, QPointF segmentStart, QPointF segmentEnd)
{
    const QPointF segment = segmentEnd - segmentStart;
    const double lengthSquared = QPointF::dotProduct(segment, segment);
    if (!(lengthSquared > 0.0)) { // coinciding ends, or a length that is not a number
        const QPointF d = point - segmentStart;
        return std::hypot(d.x(), d.y());
    }
    const double t =
        std::clamp(QPointF::dotProduct(point - segmentStart, segment) / lengthSquared, 0.0, 1.0);
    const QPointF d = point - (segmentStart + t * segment);
    return std::hypot(d.x(), d.y());
}
