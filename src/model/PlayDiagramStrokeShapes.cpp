#include "model/PlayDiagramStrokeShapes.h"

#include "model/PointGeometry.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double headLengthPerWidth = 68.0 / 11.0;
constexpr double headHalfWidthPerWidth = 40.0 / 11.0;
constexpr double waveAmplitudePerWidth = 2.8 / 2.75;
constexpr double waveLengthPerWidth = 14.0 / 2.75;
// A wave longer than this many samples comes only from absurd coordinates; stop there rather
// than build a path of millions of elements.
constexpr int maxWaveSamples = 20000;

} // namespace

QPainterPath appendArrowHead(QPointF tip, double angleRad, double lineWidthPts)
{
    const double length = lineWidthPts * headLengthPerWidth;
    const double halfWidth = lineWidthPts * headHalfWidthPerWidth;
    const QPointF base = tip - length * QPointF(std::cos(angleRad), std::sin(angleRad));
    const double half = std::numbers::pi / 2;
    const QPointF corner1 =
        base + halfWidth * QPointF(std::cos(angleRad + half), std::sin(angleRad + half));
    const QPointF corner2 =
        base + halfWidth * QPointF(std::cos(angleRad - half), std::sin(angleRad - half));
    QPainterPath path;
    if (!isFinitePoint(tip) || !isFinitePoint(corner1) || !isFinitePoint(corner2))
        return path;
    path.moveTo(tip);
    path.lineTo(corner1);
    path.lineTo(corner2);
    path.closeSubpath();
    return path;
}

std::optional<PolylinePointAtDistance> polylinePointAtDistance(const QList<double>& segmentLengths,
                                                               const QList<QPointF>& points,
                                                               double distance, double limit)
{
    double remaining = std::min(std::max(distance, 0.0), limit);
    if (segmentLengths.isEmpty() || points.size() < segmentLengths.size() + 1)
        return std::nullopt;
    qsizetype index = 0;
    while (remaining > segmentLengths[index] && index < segmentLengths.size() - 1) {
        remaining -= segmentLengths[index];
        ++index;
    }
    const double length = segmentLengths[index];
    const double t = length > 0.001 ? remaining / length : 0.0;
    const QPointF vector = points[index + 1] - points[index];
    return PolylinePointAtDistance{points[index] + vector * t, vector};
}

QList<double> polylineSegmentLengths(const QList<QPointF>& points)
{
    QList<double> lengths;
    for (qsizetype i = 0; i + 1 < points.size(); ++i)
        lengths.append(vectorLength(points[i + 1] - points[i]));
    return lengths;
}

QPainterPath dribbleWavePath(const QList<QPointF>& points, double lineWidthPts,
                             double endClearancePts)
{
    QPainterPath path;
    if (points.size() < 2)
        return path;
    const double amplitude = lineWidthPts * waveAmplitudePerWidth;
    const double wavelength = std::max(lineWidthPts * waveLengthPerWidth, 4 * amplitude);
    const double stepLength = std::max(wavelength / 12, 2.5);
    const QList<double> lengths = polylineSegmentLengths(points);
    double total = 0;
    for (double length : lengths)
        total += length;
    if (!(total > 0.001) || !std::isfinite(total))
        return path;
    const double waveLength = std::max(total - endClearancePts, 0.35 * wavelength);
    for (int i = 0; i <= maxWaveSamples; ++i) {
        const double t = i * stepLength;
        if (t > waveLength)
            break;
        const auto at = polylinePointAtDistance(lengths, points, t, waveLength);
        if (!at)
            break;
        const double vectorLen = vectorLength(at->segmentVector);
        if (vectorLen <= 0.001)
            break;
        const QPointF normal(-at->segmentVector.y() / vectorLen, at->segmentVector.x() / vectorLen);
        const QPointF wavePoint =
            at->point + amplitude * std::sin(2 * std::numbers::pi * t / wavelength) * normal;
        if (i == 0)
            path.moveTo(wavePoint);
        else
            path.lineTo(wavePoint);
    }
    return path;
}

QPen playDiagramStrokeViewPen(const QColor& color, double lineWidthPts)
{
    QPen pen(color, lineWidthPts, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    return pen;
}

namespace {

void paintLineAndFill(QPainter& painter, const QPainterPath& line, const QPainterPath& fill,
                      const QColor& lineColor, const QColor& fillColor, double lineWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(line, playDiagramStrokeViewPen(lineColor, lineWidth));
    if (!fill.isEmpty())
        painter.fillPath(fill, fillColor);
    painter.restore();
}

} // namespace

QPainterPath PlayDiagramDirectedArrowView::linePath() const
{
    const double angle = angleFrom(start, end);
    const double headWidth = std::max(lineWidth, 1.0);
    QPainterPath path;
    path.moveTo(start);
    path.lineTo(end - 0.95 * (headWidth * headLengthPerWidth) *
                          QPointF(std::cos(angle), std::sin(angle)));
    return path;
}

QPainterPath PlayDiagramDirectedArrowView::headPath() const
{
    return appendArrowHead(end, angleFrom(start, end), std::max(lineWidth, 1.0));
}

void PlayDiagramDirectedArrowView::paint(QPainter& painter) const
{
    paintLineAndFill(painter, linePath(), headPath(), color, fillColor.value_or(color), lineWidth);
}

QPainterPath PlayDiagramDribbleArrowView::wavePath() const
{
    QPainterPath path;
    const double dx = end.x() - start.x();
    const double dy = end.y() - start.y();
    const double length = std::hypot(dx, dy);
    if (!(length > 0.001) || !std::isfinite(length))
        return path;
    const double w = lineWidth;
    const double headWidth = std::max(w, 1.0);
    const double amplitude = w * waveAmplitudePerWidth;
    const double wavelength = std::max(w * waveLengthPerWidth, 4 * amplitude);
    const double stepLength = std::max(wavelength / 10, 1.5);
    const double waveLength =
        std::max(length - (0.35 * w + 0.95 * headWidth * headLengthPerWidth), 0.35 * wavelength);
    const QPointF unit(dx / length, dy / length);
    const QPointF normal(-unit.y(), unit.x());
    path.moveTo(start);
    for (int i = 1; i <= maxWaveSamples; ++i) {
        const double t = i * stepLength;
        if (t > waveLength)
            break;
        path.lineTo(start + unit * t +
                    normal * amplitude * std::sin(2 * std::numbers::pi * t / wavelength));
    }
    return path;
}

QPainterPath PlayDiagramDribbleArrowView::headPath() const
{
    return appendArrowHead(end, angleFrom(start, end), std::max(lineWidth, 1.0));
}

void PlayDiagramDribbleArrowView::paint(QPainter& painter) const
{
    paintLineAndFill(painter, wavePath(), headPath(), color, fillColor.value_or(color), lineWidth);
}

QPainterPath PlayDiagramScreenStrokeView::linePath() const
{
    QPainterPath path;
    path.moveTo(start);
    path.lineTo(end);
    return path;
}

QPainterPath PlayDiagramScreenStrokeView::barPath() const
{
    const double barAngle = angleFrom(start, end) + std::numbers::pi / 2;
    const QPointF offset = 4 * lineWidth * QPointF(std::cos(barAngle), std::sin(barAngle));
    QPainterPath path;
    path.moveTo(end - offset);
    path.lineTo(end + offset);
    return path;
}

void PlayDiagramScreenStrokeView::paint(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen pen = playDiagramStrokeViewPen(color, lineWidth);
    painter.strokePath(linePath(), pen);
    painter.strokePath(barPath(), pen);
    painter.restore();
}
