#pragma once

#include <QString>
#include <QUuid>

// The identifier 00000000-0000-0000-0000-<n>, so tests name their records by number.
inline QUuid uuid(int n)
{
    return QUuid(QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0')));
}
