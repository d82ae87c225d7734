#include "diagram/playback/PlayDiagramSpeedLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

QString playDiagramSpeedLabel(double speed)
{
    const double multiplier = speed >= 0.1875 ? std::min(speed, 0.75) * 2.6666666666666665 : 0.5;
    const QChar times(0x00D7);
    if (std::abs(multiplier - std::trunc(multiplier)) >= 0.001) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2g", multiplier);
        return QString::fromLatin1(text).replace(QLatin1Char('.'), QLatin1Char(',')) + times;
    }
    return QString::number(qint64(multiplier)) + times;
}
