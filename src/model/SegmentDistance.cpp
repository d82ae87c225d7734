#include "model/SegmentDistance.h"

#include <algorithm>
#include <cmath>

namespace {

// Plain root of the squares: canvas and court values are far from overflow, and std::hypot's
// care for it costs a fifth of a hit test.
double plainLength(QPointF d)
{
    return std::sqrt(d.x() * d.x() + d.y() * d.y());
}

} // namespace

double distanceFromPointToSegment(QPointF point, QPointF segmentStart, QPointF segmentEnd)
{
    const QPointF segment = segmentEnd - segmentStart;
    const double lengthSquared = QPointF::dotProduct(segment, segment);
    if (!(lengthSquared > 0.0)) { // coinciding ends, or a length that is not a number
        const QPointF d = point - segmentStart;
        return plainLength(d);
    }
    const double t =
        std::clamp(QPointF::dotProduct(point - segmentStart, segment) / lengthSquared, 0.0, 1.0);
    const QPointF d = point - (segmentStart + t * segment);
    return plainLength(d);
}
