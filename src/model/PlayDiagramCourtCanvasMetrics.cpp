#include "model/PlayDiagramCourtCanvasMetrics.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

double playDiagramFiniteScale(double value)
{
    return std::isfinite(value) ? value : 1.0;
}

PlayDiagramCourtSquare PlayDiagramCourtSquare::inSpace(QSizeF space)
{
    const double width = std::isfinite(space.width()) ? std::max(space.width(), 0.0) : 0.0;
    const double height = std::isfinite(space.height()) ? std::max(space.height(), 0.0) : 0.0;
    const double side = std::min(width, height);
    return {side, (width - side) / 2, (height - side) / 2};
}

QPointF PlayDiagramCourtSquare::canvasPoint(double normX, double normY) const
{
    return {offX + normX * side, offY + normY * side};
}

QPointF PlayDiagramCourtSquare::canvasPoint(QPointF norm) const
{
    return canvasPoint(norm.x(), norm.y());
}

std::optional<QPointF> PlayDiagramCourtSquare::normalizedPoint(QPointF canvasPoint) const
{
    if (!(side > 0))
        return std::nullopt;
    const double lx = canvasPoint.x() - offX;
    const double ly = canvasPoint.y() - offY;
    // Written so that a coordinate that is not a number fails every test.
    if (!(lx >= 0 && lx <= side) || !(ly >= 0 && ly <= side))
        return std::nullopt;
    return QPointF(std::clamp(lx / side, 0.0, 1.0), std::clamp(ly / side, 0.0, 1.0));
}

PlayDiagramCourtLineStyle::StrokeMetrics
PlayDiagramCourtLineStyle::strokeMetrics(double compactScale, double strokeExportScale)
{
    const double s = std::max(playDiagramFiniteScale(strokeExportScale), 1.0) *
                     std::max(playDiagramFiniteScale(compactScale), 0.35);
    StrokeMetrics metrics;
    metrics.lineWidth = 2.75 * s;
    metrics.arrowHeadLen = 17 * s;
    metrics.arrowHeadWidth = 10 * s;
    metrics.screenBarHalf = 11 * s;
    metrics.zigzagAmplitude = 2.8 * s;
    metrics.zigzagWavelength = 14 * s;
    metrics.dashPattern = {5 * s, 4 * s};
    return metrics;
}

double PlayDiagramTokenSizes::labelFontSize(double side, double fontSize, double compactScale)
{
    const double size = side / 220 * fontSize * compactScale;
    return std::isfinite(size) ? std::max(8.0, size) : 8.0;
}

double PlayDiagramTokenSizes::tokenRadius(double labelFontSize, const QString& label,
                                          double compactScale)
{
    const double k = visibleCharacterCount(label) <= 2 ? 0.58 : 0.52;
    const double radius = std::max(8 * playDiagramFiniteScale(compactScale), labelFontSize * k);
    return std::isfinite(radius) ? radius : 8.0;
}

double PlayDiagramTokenSizes::tokenClearance(double tokenRadius, double lineWidth, double side)
{
    if (!(side > 0))
        return 0.0;
    return 0.75 * lineWidth / side + tokenRadius / side;
}

int PlayDiagramTokenSizes::visibleCharacterCount(const QString& label)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, label);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}
