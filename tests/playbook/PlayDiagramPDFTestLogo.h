#pragma once

#include <QImage>

// A plain blue team logo, twice as wide as high, for the pages that show one.
inline QImage blueLogo()
{
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    return image;
}
