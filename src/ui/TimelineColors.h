#pragma once

#include <QColor>

// White at an opacity, as both timeline widgets paint their tracks, borders and time texts.
inline QColor white(double opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}
