#include "model/MediaHash.h"

#include <QByteArray>

qint64 fnv1a64(const QByteArray& bytes)
{
    quint64 hash = 14695981039346656037ULL;
    for (const char byte : bytes) {
        hash ^= quint64(quint8(byte));
        hash *= 1099511628211ULL;
    }
    return qint64(hash);
}

QString mediaHashText(const QString& fileName, qint64 sizeBytes)
{
    return QString::number(fnv1a64((fileName + u'_' + QString::number(sizeBytes)).toUtf8()));
}
