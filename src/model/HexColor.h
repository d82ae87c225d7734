#pragma once

#include <QColor>
#include <QString>

#include <optional>

// The one reader and writer of the hex colour texts that documents store ("#RRGGBB",
// "#AARRGGBB", "#RGB"). Every colour is sRGB.
//
// Reading: characters that are not letters, marks or digits are trimmed from both ends; a text
// of three characters has each doubled; then an optional "0x" and the leading hexadecimal digits
// are read as one number (saturating at 64 bits). Red, green and blue are its bits 16-23, 8-15
// and 0-7; only a text of exactly eight characters takes its opacity from bits 24-31, any other
// length is opaque. Lengths count user-perceived characters.

// Nothing when no hexadecimal digit can be read at the start of the text.
std::optional<QColor> colorFromHexIfReadable(const QString& hex);

// Never fails: an unreadable text reads as the number 0 (opaque black, or fully transparent
// black for a text of eight characters).
QColor colorFromHex(const QString& hex);

// "#AARRGGBB" in upper case, alpha first; each component rounded from 0...1 × 255, halves away
// from zero.
QString hexString(const QColor& color);
