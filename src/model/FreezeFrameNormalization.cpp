#include "model/FreezeFrameNormalization.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPointsThreshold = 1.05;
constexpr double kDefaultStrokeWidthNorm = 0.0035;

bool canvasIsUsable(double canvasWidth, double canvasHeight)
{
    return canvasWidth > 1.0 && canvasHeight > 1.0;
}

bool holdsCanvasPoints(const FreezeFrameObject& object, double canvasWidth)
{
    if (object.position.x > kPointsThreshold || object.position.y > kPointsThreshold)
        return true;
    if (std::abs(object.size.width) > kPointsThreshold ||
        std::abs(object.size.height) > kPointsThreshold)
        return true;
    if (object.position.x < 0.0 && std::abs(object.position.x) > 0.05 * canvasWidth)
        return true;
    if (object.type == FreezeFrameObjectType::text && object.fontSize && *object.fontSize > 2.0)
        return true;
    return object.strokeWidth && *object.strokeWidth > 1.0;
}

FreezeFrameObject convertedToFractions(FreezeFrameObject object, double canvasWidth,
                                       double canvasHeight)
{
    object.position.x /= canvasWidth;
    object.position.y /= canvasHeight;
    object.size.width /= canvasWidth;
    object.size.height /= canvasHeight;
    if (!object.strokeWidth) {
        object.strokeWidth = kDefaultStrokeWidthNorm;
    } else if (*object.strokeWidth > 0.02) {
        const double scaled = *object.strokeWidth / std::min(canvasWidth, canvasHeight);
        object.strokeWidth = std::clamp(scaled, 0.001, 0.02);
    }
    if (object.type == FreezeFrameObjectType::text && object.fontSize && *object.fontSize > 0.25)
        object.fontSize = std::clamp(*object.fontSize / canvasHeight, 0.02, 0.25);
    return object;
}

} // namespace

bool freezeFrameObjectsNeedNormalization(const QList<FreezeFrameObject>& objects,
                                         double canvasWidth, double canvasHeight)
{
    if (!canvasIsUsable(canvasWidth, canvasHeight))
        return false;
    return std::any_of(objects.cbegin(), objects.cend(), [&](const FreezeFrameObject& object) {
        return holdsCanvasPoints(object, canvasWidth);
    });
}

QList<FreezeFrameObject> normalizedFreezeFrameObjects(const QList<FreezeFrameObject>& objects,
                                                      double canvasWidth, double canvasHeight)
{
    if (!canvasIsUsable(canvasWidth, canvasHeight))
        return objects;
    QList<FreezeFrameObject> result;
    result.reserve(objects.size());
    for (const FreezeFrameObject& object : objects) {
        result.append(holdsCanvasPoints(object, canvasWidth)
                          ? convertedToFractions(object, canvasWidth, canvasHeight)
                          : object);
    }
    return result;
}
