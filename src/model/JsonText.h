#pragma once

// JSON text at the level of its bytes: the pieces that the document parser and the storage's
// quick readers share, and the parser itself.

#include "model/Json.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// The value of a hexadecimal digit of either case, or -1.
inline int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The length of the well-formed UTF-8 sequence that starts at `pos` (no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0 when none starts there.
inline int utf8SequenceLength(const unsigned char* bytes, qsizetype size, qsizetype pos)
{
    const unsigned char lead = bytes[pos];
    if (lead < 0x80)
        return 1;
    const auto continuation = [&](qsizetype at, unsigned char low, unsigned char high) {
        return at < size && bytes[at] >= low && bytes[at] <= high;
    };
    // The second byte's range depends on the lead; the others are any continuation byte.
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (!continuation(pos + 1, low, high))
        return 0;
    for (int k = 2; k < length; ++k) {
        if (!continuation(pos + k, 0x80, 0xBF))
            return 0;
    }
    return length;
}

// Parses one JSON document into `out`, accepting exactly the text that nlohmann::json's strict
// parse accepts and giving the same values (same number kinds, the last of repeated keys at the
// place of the first), but without its token-by-token machinery: libraries of thousands of
// plays are read while the user waits. A document nested deeper than `maximumNesting` fails.
// Returns the offset where the document ended (the size, or the NUL byte that nlohmann also
// takes as the end of its input), or -1 on failure.
qsizetype parseJsonText(QByteArrayView bytes, Json& out, int maximumNesting);

// A string of the document read straight into UTF-16, for a caller that wants it as a QString:
// one pass over its bytes instead of a UTF-8 copy converted afterwards. The string is the one
// under the object keys `keyPath`, from the outermost object down; the document keeps an empty
// string in its place. The document decides: `text` stands for the value only where the
// document holds that (empty) string, since a repeated key's later null or number replaces it
// there; of repeated strings the last is kept. Nothing is kept when the parse fails.
struct JsonStringCapture {
    QList<QByteArray> keyPath;
    QString text;
};

// parseJsonText, with the string that `capture` names read into it when there is one.
qsizetype parseJsonText(QByteArrayView bytes, Json& out, int maximumNesting,
                        JsonStringCapture& capture);
