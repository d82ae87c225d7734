#pragma once

#include <QPointF>

#include <cmath>

// Distances, lengths and angles of points, shared by the step operations and the canvas.

inline double pointDistance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

inline double vectorLength(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

inline bool isFinitePoint(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

inline double angleFrom(QPointF from, QPointF to)
{
    return std::atan2(to.y() - from.y(), to.x() - from.x());
}
