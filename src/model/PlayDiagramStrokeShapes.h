#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPointF>

#include <optional>

class QPainter;

// Shapes shared by the court canvas and the freeze-frame annotations. Lengths are in points of
// the drawing, angles in radians with y downwards (0 points right, pi/2 points down).

// The filled arrow head for a line of width `lineWidthPts`: a closed triangle of length
// 68/11 x width and base half-width 40/11 x width, tip first. The caller fills it.
QPainterPath appendArrowHead(QPointF tip, double angleRad, double lineWidthPts);

struct PolylinePointAtDistance {
    QPointF point;
    QPointF segmentVector; // the segment's full vector, not normalised
};

// Walks `points` (one more than `segmentLengths`) to the distance `distance`, clamped to
// 0...`limit`. On the last segment the point may lie beyond the polyline's end, on its line.
std::optional<PolylinePointAtDistance> polylinePointAtDistance(const QList<double>& segmentLengths,
                                                               const QList<QPointF>& points,
                                                               double distance, double limit);

// A sine wave that follows the polyline and stops `endClearancePts` before its end.
QPainterPath dribbleWavePath(const QList<QPointF>& points, double lineWidthPts,
                             double endClearancePts);

// Lengths of the polyline's segments, in order.
QList<double> polylineSegmentLengths(const QList<QPointF>& points);

// Line style of the stand-alone stroke views: round caps and joins, miter limit 10, no dash.
QPen playDiagramStrokeViewPen(const QColor& color, double lineWidthPts);

// A line ending in an arrow head; its line stops inside the head.
struct PlayDiagramDirectedArrowView {
    QPointF start;
    QPointF end;
    QColor color;
    std::optional<QColor> fillColor; // fill of the head; the line colour when absent
    double lineWidth = 1.0;

    QPainterPath linePath() const;
    QPainterPath headPath() const;
    void paint(QPainter& painter) const;
};

// A straight sine wave ending in an arrow head.
struct PlayDiagramDribbleArrowView {
    QPointF start;
    QPointF end;
    QColor color;
    std::optional<QColor> fillColor;
    double lineWidth = 1.0;

    QPainterPath wavePath() const;
    QPainterPath headPath() const;
    void paint(QPainter& painter) const;
};

// A line ending in a perpendicular bar of 8 line widths centred on the end.
struct PlayDiagramScreenStrokeView {
    QPointF start;
    QPointF end;
    QColor color;
    double lineWidth = 1.0;

    QPainterPath linePath() const;
    QPainterPath barPath() const;
    void paint(QPainter& painter) const;
};
