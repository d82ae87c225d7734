#include "buttonpanel/ButtonOutlineShape.h"

#include <algorithm>

// The other platform blends its "continuous" corners smoothly into the sides; plain circular
// corners of the same radius stand in for them.

AnyShape AnyShape::circle()
{
    return {[](const QRectF& rect) {
        const double diameter = std::min(rect.width(), rect.height());
        QPainterPath path;
        path.addEllipse(QRectF(rect.center().x() - diameter / 2, rect.center().y() - diameter / 2,
                               diameter, diameter));
        return path;
    }};
}

AnyShape AnyShape::capsule()
{
    return {[](const QRectF& rect) {
        const double radius = std::min(rect.width(), rect.height()) / 2;
        QPainterPath path;
        path.addRoundedRect(rect, radius, radius);
        return path;
    }};
}

AnyShape AnyShape::roundedRectangle(double cornerRadius)
{
    return {[cornerRadius](const QRectF& rect) {
        // Corners never overlap: a radius above half a side is cut to it, as the platform does.
        const double radius = std::min({cornerRadius, rect.width() / 2, rect.height() / 2});
        QPainterPath path;
        path.addRoundedRect(rect, std::max(radius, 0.0), std::max(radius, 0.0));
        return path;
    }};
}

AnyShape buttonOutlineShape(ButtonShape shape)
{
    switch (shape) {
    case ButtonShape::capsule:
        return AnyShape::capsule();
    case ButtonShape::circle:
        return AnyShape::circle();
    case ButtonShape::roundedRect:
        break;
    }
    return AnyShape::roundedRectangle(14);
}
