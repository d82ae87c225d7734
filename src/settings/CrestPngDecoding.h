#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

// The common large crest, a PNG of 8-bit RGB or RGBA without interlacing or colour key, decoded
// with its inflating on a second thread while this one undoes the row filters behind it: a
// picture of thousands of pixels a side then shows in about half the time of a reader that does
// both in turn. Gives the pixels and format Qt's reader gives (RGB32 or ARGB32); none for any
// other PNG, for one of fewer pixels than asked, and for any fault in the file, which Qt's
// reader then judges.
std::optional<QImage> decodePlainPngPipelined(const QByteArray& bytes, qint64 minimumPixels,
                                              qint64 maximumImageBytes);
