#include "buttonpanel/LeadSecondsText.h"

#include <QStringList>

#include <cmath>
#include <cstdio>

QString formatLeadSeconds(double seconds)
{
    // snprintf would follow the user's LC_NUMERIC and write "1,5".
    if (seconds - std::floor(seconds) < 0.001)
        return QString::number(seconds, 'f', 0);
    return QString::number(seconds, 'g', 6);
}

QString leadSecondsBadgeText(double preSeconds, double postSeconds)
{
    QStringList parts;
    if (preSeconds > 0)
        parts << QChar(0x2212) + formatLeadSeconds(preSeconds) + u's';
    if (postSeconds > 0)
        parts << u'+' + formatLeadSeconds(postSeconds) + u's';
    return parts.join(u' ');
}
