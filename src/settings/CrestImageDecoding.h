#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// Team crests are read by their content, whatever their name says: PNG, JPEG, WebP and TIFF
// through Qt's readers, HEIC through libheif.

// Far above any crest; a larger file is refused before it is read.
inline constexpr qint64 kCrestMaximumFileBytes = 64 * 1024 * 1024;
// The decoded picture may take at most this much memory (Qt's own default allocation limit), so
// a small file that claims a huge picture is refused instead of filling the memory.
inline constexpr int kCrestAllocationLimitMegabytes = 256;
// From this many pixels a plain PNG is decoded on two threads.
inline constexpr qint64 kCrestPipelinedMinimumPixels = 1'000'000;

// The bytes of a regular file (never a link, folder, pipe or device), at most the cap; none
// when the file is anything else, empty, larger or unreadable.
std::optional<QByteArray> readCrestFileBytes(const QString& path);

// The picture the bytes hold, or none when they hold no readable image.
std::optional<QImage> decodeCrestImage(const QByteArray& bytes);

// Whether the bytes start like a HEIF file (HEIC, AVIF and their sequences).
bool looksLikeHeif(const QByteArray& bytes);
