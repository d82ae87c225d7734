#include "ui/TimelineGeometry.h"

#include <algorithm>
#include <cmath>

double timelineUsableWidth(double width)
{
    return width <= 1 || !std::isfinite(width) ? 1.0 : width;
}

double timelineClamp(double value, double low, double high)
{
    if (std::isnan(value))
        return low;
    return std::min(std::max(value, low), high);
}

double timelineBarX(double fraction, double w)
{
    return w * timelineClamp(fraction, 0, 1);
}

double timelineBarFraction(double x, double w)
{
    const double cx = timelineClamp(x, 0, w);
    return w > 0 ? cx / w : 0;
}

TimelineRangeGeometry TimelineRangeGeometry::compute(double width, double startMs, double endMs,
                                                     double zoomedLower, double zoomedUpper,
                                                     double minimumGapMs)
{
    TimelineRangeGeometry g;
    g.w = timelineUsableWidth(width);
    g.lower = zoomedLower;
    g.span = std::max(zoomedUpper - zoomedLower, minimumGapMs);
    if (!(g.span > 0))
        g.span = 1; // the owner keeps the span positive; never divide by nothing
    g.scale = g.w / g.span;
    g.startX = timelineClamp((startMs - zoomedLower) * g.scale, 0, g.w);
    g.endX = timelineClamp((endMs - zoomedLower) * g.scale, 0, g.w);
    g.gapPx = minimumGapMs * g.scale;
    g.close = std::fabs(g.endX - g.startX) < 60;
    return g;
}

double TimelineRangeGeometry::proposedStartMs(double x) const
{
    const double limited = std::min(std::max(x, 0.0), endX - gapPx);
    // The out point may lie less than the gap after 0; an in point never goes before it.
    return std::max(0.0, lower + span * limited / w);
}

double TimelineRangeGeometry::proposedEndMs(double x) const
{
    const double limited = std::min(std::max(x, startX + gapPx), w);
    return lower + span * limited / w;
}

double TimelineRangeGeometry::scrubMs(double x) const
{
    return lower + timelineClamp(x, 0, w) / w * span;
}

double TimelineRangeGeometry::selectionWidth() const
{
    return std::max(endX - startX, gapPx);
}
