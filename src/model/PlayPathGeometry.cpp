#include "model/PlayPathGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

QPointF lerp(QPointF a, QPointF b, double t)
{
    return QPointF(a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t);
}

double length(QPointF a, QPointF b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

// segments + 1 points from a to b.
void appendSegmentSamples(QList<QPointF>& points, QPointF a, QPointF b, int segments,
                          bool skipFirst)
{
    for (int i = skipFirst ? 1 : 0; i <= segments; ++i) {
        const double t = std::clamp(double(i) / double(segments), 0.0, 1.0);
        points.append(lerp(a, b, t));
    }
}

QList<QPointF> straightPoints(int sampleCount, QPointF start, QPointF end)
{
    if (sampleCount < 1)
        return {start, end};
    QList<QPointF> points;
    points.reserve(sampleCount + 1);
    appendSegmentSamples(points, start, end, sampleCount, false);
    return points;
}

QList<QPointF> curvedPoints(QPointF control, int sampleCount, QPointF start, QPointF end)
{
    const int n = sampleCount > 4 ? sampleCount : 4;
    QList<QPointF> points;
    points.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = double(i) / double(n);
        const double a = (1 - t) * (1 - t);
        const double b = 2 * t * (1 - t);
        const double c = t * t;
        points.append(QPointF(a * start.x() + b * control.x() + c * end.x(),
                              a * start.y() + b * control.y() + c * end.y()));
    }
    return points;
}

QList<QPointF> angledPoints(QPointF corner, int sampleCount, QPointF start, QPointF end)
{
    const int legSegments = sampleCount < 10 ? 4 : sampleCount / 2;
    QList<QPointF> points;
    points.reserve(2 * legSegments + 1);
    appendSegmentSamples(points, start, corner, legSegments, false);
    appendSegmentSamples(points, corner, end, legSegments, true);
    return points;
}

} // namespace

QPointF defaultCurveControlPoint(QPointF start, QPointF end)
{
    const QPointF middle((start.x() + end.x()) / 2, (start.y() + end.y()) / 2);
    const double dx = end.x() - start.x();
    const double dy = end.y() - start.y();
    const double d = std::hypot(dx, dy);
    if (!(d > 0.0001))
        return middle;
    const double offset = std::min(0.35 * d, 0.12);
    return QPointF(middle.x() - dy / d * offset, middle.y() + dx / d * offset);
}

QPointF defaultAngleCorner(QPointF start, QPointF end)
{
    if (std::abs(end.y() - start.y()) <= std::abs(end.x() - start.x()))
        return QPointF(end.x(), start.y());
    return QPointF(start.x(), end.y());
}

std::optional<QPointF> strokeMiddlePoint(const std::optional<double>& midNormX,
                                         const std::optional<double>& midNormY)
{
    if (midNormX && midNormY)
        return QPointF(*midNormX, *midNormY);
    return std::nullopt;
}

QList<QPointF> strokePathPoints(PlayPathStyle style, const std::optional<QPointF>& middle,
                                int sampleCount, QPointF start, QPointF end)
{
    switch (style) {
    case PlayPathStyle::straight:
        return straightPoints(sampleCount, start, end);
    case PlayPathStyle::curved:
        return curvedPoints(middle.value_or(defaultCurveControlPoint(start, end)), sampleCount,
                            start, end);
    case PlayPathStyle::angled:
        return angledPoints(middle.value_or(defaultAngleCorner(start, end)), sampleCount, start,
                            end);
    }
    return straightPoints(sampleCount, start, end);
}

QPointF pointAlongPolyline(const QList<QPointF>& points, double fraction)
{
    if (points.isEmpty())
        return QPointF(0, 0);
    if (points.size() == 1)
        return points.first();
    double total = 0;
    for (qsizetype i = 0; i + 1 < points.size(); ++i)
        total += length(points[i], points[i + 1]);
    if (!(total > 0.0001))
        return points.last();
    // A NaN fraction counts as 0 rather than poisoning the walk.
    const double clamped = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    double target = clamped * total;
    const qsizetype lastSegment = points.size() - 2;
    for (qsizetype i = 0; i <= lastSegment; ++i) {
        const double segmentLength = length(points[i], points[i + 1]);
        if (segmentLength >= target || i == lastSegment) {
            const double u = segmentLength > 0.0001 ? target / segmentLength : 0.0;
            return lerp(points[i], points[i + 1], u);
        }
        target -= segmentLength;
    }
    return points.last();
}

PolylineClosestPoint closestPointOnPolyline(const QList<QPointF>& points, QPointF point)
{
    if (points.isEmpty())
        return {point, 0.0};
    if (points.size() == 1)
        return {points.first(), length(points.first(), point)};
    PolylineClosestPoint best;
    bool found = false;
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        const QPointF a = points[i];
        const QPointF b = points[i + 1];
        const double dx = b.x() - a.x();
        const double dy = b.y() - a.y();
        QPointF candidate = a;
        if (!(std::abs(dx) < 1e-7 && std::abs(dy) < 1e-7)) {
            const double t =
                ((point.x() - a.x()) * dx + (point.y() - a.y()) * dy) / (dx * dx + dy * dy);
            candidate = lerp(a, b, std::clamp(t, 0.0, 1.0));
        }
        const double distance = length(candidate, point);
        if (!found || distance < best.distance) {
            best = {candidate, distance};
            found = true;
        }
    }
    return best;
}
