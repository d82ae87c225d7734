#include "model/PlayDiagramCourtCanvasColors.h"

#include "model/HexColor.h"

#include <algorithm>
#include <cmath>

QColor playDiagramColorFromHex(const QString& hex)
{
    return colorFromHex(hex);
}

QColor playDiagramColorWithOpacity(QColor color, double opacity)
{
    const double factor = std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : 1.0;
    color.setAlphaF(float(color.alphaF() * factor));
    return color;
}

QColor playDiagramAccentColor()
{
    // The default accent blue of the other platform; the model layer has no palette to ask.
    return QColor(0x00, 0x7a, 0xff);
}

const QColor& playDiagramStandardOrange()
{
    static const QColor orange(0xff, 0x95, 0x00);
    return orange;
}
