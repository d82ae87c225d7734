#include "model/BasketballCourtCoordinates.h"

#include <algorithm>
#include <cmath>

namespace {

double unit(double value)
{
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

} // namespace

QPointF normalizedCourtPoint(double x, double y, double side)
{
    if (!(side > 0.0))
        return {0.0, 0.0};
    const double u = x / side;
    const double v = y / side;
    const double courtX = u <= 0.0 ? 1.0 : u <= 1.0 ? 1.0 - u : 0.0;
    const double courtY = v <= 0.0 ? 0.0 : v <= 1.0 ? v : 1.0;
    return {std::isnan(courtX) ? 0.0 : courtX, std::isnan(courtY) ? 0.0 : courtY};
}

QPointF courtPointInSquare(double courtNormX, double courtNormY, double side)
{
    return {side * (1.0 - unit(courtNormX)), side * unit(courtNormY)};
}
