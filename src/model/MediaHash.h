#pragma once

#include <QString>

// The hash text of a video that belongs to no analysis yet: the signed decimal form of the 64-bit
// FNV-1a hash of the UTF-8 text "<file name>_<size in bytes>". The same on every run and machine;
// nothing matches videos by it.
QString mediaHashText(const QString& fileName, qint64 sizeBytes);
qint64 fnv1a64(const QByteArray& bytes);
