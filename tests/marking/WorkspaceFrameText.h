#pragma once

#include <QRectF>
#include <QString>

#include <string>

// A window frame as "(x, y, width × height)", for failure messages.
inline std::string frameText(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3 × %4)")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}
