#include "model/PlayDiagramCourtCanvasColors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

bool isLetterOrDigit(QChar c)
{
    return c.isLetterOrNumber();
}

QString trimmedHex(const QString& hex)
{
    qsizetype first = 0;
    qsizetype last = hex.size();
    while (first < last && !isLetterOrDigit(hex[first]))
        ++first;
    while (last > first && !isLetterOrDigit(hex[last - 1]))
        --last;
    return hex.mid(first, last - first);
}

// The leading hexadecimal digits as one number, like a scanner: "12zz" reads 0x12, "zz" 0.
std::uint64_t leadingHexValue(const QString& text)
{
    std::uint64_t value = 0;
    for (QChar c : text) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (digit < 0 || c.unicode() > 127)
            break;
        if (value > (UINT64_MAX >> 4))
            return UINT64_MAX; // overflow saturates
        value = value * 16 + std::uint64_t(digit);
    }
    return value;
}

} // namespace

QColor playDiagramColorFromHex(const QString& hex)
{
    QString text = trimmedHex(hex);
    if (text.size() == 3)
        text = QString(text[0]) + text[0] + text[1] + text[1] + text[2] + text[2];
    const std::uint64_t n = leadingHexValue(text);
    const int red = int((n >> 16) & 255);
    const int green = int((n >> 8) & 255);
    const int blue = int(n & 255);
    const int alpha = text.size() == 8 ? int((n >> 24) & 255) : 255;
    return QColor(red, green, blue, alpha);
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
