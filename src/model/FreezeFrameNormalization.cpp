#include "model/FreezeFrameNormalization.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPixelsThreshold = 1.05;
constexpr double kDefaultStrokeWidthNorm = 0.0035;

bool canvasIsUsable(double canvasWidth, double canvasHeight)
{
    return canvasWidth > 1.0 && canvasHeight > 1.0;
}

bool canvasIsPositive(double canvasWidth, double canvasHeight)
{
    return canvasWidth > 0.0 && canvasHeight > 0.0 && std::isfinite(canvasWidth) &&
           std::isfinite(canvasHeight);
}

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

double unitClamped(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

std::optional<double> finiteOrAbsent(const std::optional<double>& value)
{
    return value && std::isfinite(*value) ? value : std::nullopt;
}

FreezeFrameObject convertedToFractions(FreezeFrameObject object, double canvasWidth,
                                       double canvasHeight)
{
    object.position.x /= canvasWidth;
    object.position.y /= canvasHeight;
    object.size.width /= canvasWidth;
    object.size.height /= canvasHeight;
    if (!object.strokeWidth || !std::isfinite(*object.strokeWidth)) {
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

bool freezeFrameObjectHoldsCanvasPixels(const FreezeFrameObject& object, double canvasWidth)
{
    if (object.position.x > kPixelsThreshold || object.position.y > kPixelsThreshold)
        return true;
    if (std::abs(object.size.width) > kPixelsThreshold ||
        std::abs(object.size.height) > kPixelsThreshold)
        return true;
    if (object.position.x < 0.0 && std::abs(object.position.x) > 0.05 * canvasWidth)
        return true;
    if (object.type == FreezeFrameObjectType::text && object.fontSize && *object.fontSize > 2.0)
        return true;
    return object.strokeWidth && *object.strokeWidth > 1.0;
}

bool freezeFrameObjectsNeedNormalization(const QList<FreezeFrameObject>& objects,
                                         double canvasWidth, double canvasHeight)
{
    if (!canvasIsUsable(canvasWidth, canvasHeight))
        return false;
    return std::any_of(objects.cbegin(), objects.cend(), [&](const FreezeFrameObject& object) {
        return freezeFrameObjectHoldsCanvasPixels(object, canvasWidth);
    });
}

FreezeFrameObject freezeFrameObjectClampedToCanvas(FreezeFrameObject object)
{
    const double startX = object.position.x;
    const double startY = object.position.y;
    object.position.x = unitClamped(startX);
    object.position.y = unitClamped(startY);
    if (usesLineGeometry(object.type)) {
        // The end stays where it was drawn when it lies on the canvas, so clamping a start that
        // hangs over the edge does not turn the stroke.
        const double endX = finiteOr(startX + object.size.width, object.position.x);
        const double endY = finiteOr(startY + object.size.height, object.position.y);
        object.size.width = unitClamped(endX) - object.position.x;
        object.size.height = unitClamped(endY) - object.position.y;
    } else {
        object.size.width = std::clamp(finiteOr(object.size.width, 0.0), -1.0, 1.0);
        object.size.height = std::clamp(finiteOr(object.size.height, 0.0), -1.0, 1.0);
    }
    object.strokeWidth = finiteOrAbsent(object.strokeWidth).value_or(kDefaultStrokeWidthNorm);
    object.rotation = finiteOrAbsent(object.rotation);
    object.fontSize = finiteOrAbsent(object.fontSize);
    object.opacity = finiteOrAbsent(object.opacity);
    object.textBackgroundOpacity = finiteOrAbsent(object.textBackgroundOpacity);
    if (!finiteOrAbsent(object.midNormX) || !finiteOrAbsent(object.midNormY)) {
        object.midNormX.reset();
        object.midNormY.reset();
    }
    return object;
}

QList<FreezeFrameObject> normalizedFreezeFrameObjects(const QList<FreezeFrameObject>& objects,
                                                      double canvasWidth, double canvasHeight)
{
    if (!canvasIsUsable(canvasWidth, canvasHeight) ||
        !canvasIsPositive(canvasWidth, canvasHeight))
        return objects;
    QList<FreezeFrameObject> result;
    result.reserve(objects.size());
    for (const FreezeFrameObject& object : objects) {
        result.append(freezeFrameObjectClampedToCanvas(
            freezeFrameObjectHoldsCanvasPixels(object, canvasWidth)
                ? convertedToFractions(object, canvasWidth, canvasHeight)
                : object));
    }
    return result;
}

FreezeFrameObject freezeFrameObjectConvertedToUnits(const FreezeFrameObject& object,
                                                    double canvasWidth, double canvasHeight)
{
    if (!canvasIsPositive(canvasWidth, canvasHeight))
        return freezeFrameObjectClampedToCanvas(object);
    return freezeFrameObjectClampedToCanvas(
        convertedToFractions(object, canvasWidth, canvasHeight));
}

FreezeFrameObject freezeFrameObjectConvertedToPixels(const FreezeFrameObject& object,
                                                     double canvasWidth, double canvasHeight)
{
    if (!canvasIsPositive(canvasWidth, canvasHeight))
        return object;
    FreezeFrameObject result = freezeFrameObjectClampedToCanvas(object);
    result.position.x *= canvasWidth;
    result.position.y *= canvasHeight;
    result.size.width *= canvasWidth;
    result.size.height *= canvasHeight;
    if (object.strokeWidth && std::isfinite(*object.strokeWidth))
        result.strokeWidth = *object.strokeWidth * std::min(canvasWidth, canvasHeight);
    else
        result.strokeWidth.reset();
    if (result.type == FreezeFrameObjectType::text && result.fontSize)
        result.fontSize = *result.fontSize * canvasHeight;
    return result;
}
