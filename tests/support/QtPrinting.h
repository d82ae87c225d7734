#pragma once

// Readable GoogleTest output for Qt values.

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <ostream>

inline void PrintTo(const QString& value, std::ostream* out)
{
    *out << '"' << value.toStdString() << '"';
}

inline void PrintTo(const QByteArray& value, std::ostream* out)
{
    *out << '"' << value.toStdString() << '"';
}

inline void PrintTo(const QUuid& value, std::ostream* out)
{
    *out << value.toString(QUuid::WithoutBraces).toStdString();
}

inline void PrintTo(const QRectF& r, std::ostream* out)
{
    *out << "(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
