#include "storage/JsonTextLexing.h"

#include "model/JsonText.h"

#include <cstring>

namespace jsontext {

bool isRealQuote(View text, qsizetype pos)
{
    qsizetype backslashes = 0;
    for (qsizetype i = pos - 1; i >= 0 && text[i] == '\\'; --i)
        ++backslashes;
    return backslashes % 2 == 0;
}

// Length in bytes of the white-space character at `pos` (Unicode White_Space), or 0.
qsizetype whitespaceLength(View text, qsizetype pos)
{
    const auto byte = [&](qsizetype i) { return i < text.size() ? uchar(text[i]) : uchar(0); };
    const uchar c = byte(pos);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D))
        return 1;
    if (c == 0xC2 && (byte(pos + 1) == 0x85 || byte(pos + 1) == 0xA0))
        return 2;
    if (c == 0xE1 && byte(pos + 1) == 0x9A && byte(pos + 2) == 0x80)
        return 3;
    if (c == 0xE2 && byte(pos + 1) == 0x80) {
        const uchar third = byte(pos + 2);
        if ((third >= 0x80 && third <= 0x8A) || third == 0xA8 || third == 0xA9 || third == 0xAF)
            return 3;
    }
    if (c == 0xE2 && byte(pos + 1) == 0x81 && byte(pos + 2) == 0x9F)
        return 3;
    if (c == 0xE3 && byte(pos + 1) == 0x80 && byte(pos + 2) == 0x80)
        return 3;
    return 0;
}

qsizetype skipWhitespace(View text, qsizetype pos)
{
    while (pos < text.size()) {
        const qsizetype length = whitespaceLength(text, pos);
        if (length == 0)
            break;
        pos += length;
    }
    return pos;
}

namespace {

std::optional<char16_t> readHex4(View text, qsizetype pos)
{
    if (pos + 4 > text.size())
        return std::nullopt;
    int value = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        const int digit = hexDigitValue(text[pos + i]);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
    }
    return char16_t(value);
}

} // namespace

// The content of a JSON string (between its quotes) with every escape undone. An escape that
// JSON does not define is kept as written.
QString unescapeJsonString(View raw)
{
    QByteArray plain;
    plain.reserve(raw.size());
    QString result;
    const auto flushPlain = [&] {
        result += QString::fromUtf8(plain);
        plain.clear();
    };
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c != '\\' || i + 1 >= raw.size()) {
            plain.append(c);
            continue;
        }
        const char next = raw[i + 1];
        switch (next) {
        case '"':
            plain.append('"');
            ++i;
            continue;
        case '\\':
            plain.append('\\');
            ++i;
            continue;
        case '/':
            plain.append('/');
            ++i;
            continue;
        case 'b':
            plain.append('\b');
            ++i;
            continue;
        case 'f':
            plain.append('\f');
            ++i;
            continue;
        case 'n':
            plain.append('\n');
            ++i;
            continue;
        case 'r':
            plain.append('\r');
            ++i;
            continue;
        case 't':
            plain.append('\t');
            ++i;
            continue;
        default:
            break;
        }
        const auto unit = next == 'u' ? readHex4(raw, i + 2) : std::nullopt;
        if (!unit) {
            plain.append(c);
            continue;
        }
        flushPlain();
        i += 5;
        const bool highSurrogate = *unit >= 0xD800 && *unit <= 0xDBFF;
        if (highSurrogate && i + 6 < raw.size() && raw[i + 1] == '\\' && raw[i + 2] == 'u') {
            const auto low = readHex4(raw, i + 3);
            if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                result += QChar(*unit);
                result += QChar(*low);
                i += 6;
                continue;
            }
        }
        result += QChar(*unit);
    }
    flushPlain();
    return result;
}

// From an opening quote at `quote`: the position of the closing quote (one after an even run
// of backslashes), or -1. Found by memchr: most of a document's bytes are in its strings.
qsizetype closingQuote(View text, qsizetype quote)
{
    for (qsizetype from = quote + 1; from < text.size();) {
        const void* found = std::memchr(text.data() + from, '"', size_t(text.size() - from));
        if (!found)
            return -1;
        const qsizetype at = static_cast<const char*>(found) - text.data();
        if (isRealQuote(text, at))
            return at;
        from = at + 1;
    }
    return -1;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// -?\d+(?:\.\d+)?(?:[eE][+-]?\d+)? at `pos`: its length, or 0.
qsizetype numberLength(View text, qsizetype pos)
{
    qsizetype i = pos;
    const auto digitsFrom = [&](qsizetype from) {
        qsizetype end = from;
        while (end < text.size() && isDigit(text[end]))
            ++end;
        return end;
    };
    if (i < text.size() && text[i] == '-')
        ++i;
    qsizetype end = digitsFrom(i);
    if (end == i)
        return 0;
    i = end;
    if (i + 1 < text.size() && text[i] == '.') {
        end = digitsFrom(i + 1);
        if (end > i + 1)
            i = end;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        qsizetype exponent = i + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        end = digitsFrom(exponent);
        if (end > exponent)
            i = end;
    }
    return i - pos;
}

QByteArray quotedKey(View key)
{
    QByteArray needle;
    needle.reserve(key.size() + 2);
    needle.append('"').append(key).append('"');
    return needle;
}

TopLevelJSONValue readValueAt(View text, qsizetype pos)
{
    TopLevelJSONValue result;
    pos = skipWhitespace(text, pos);
    if (pos >= text.size())
        return result;
    if (text.sliced(pos).startsWith("null")) {
        result.kind = TopLevelJSONValue::Kind::null;
        return result;
    }
    if (text[pos] == '"') {
        const qsizetype end = closingQuote(text, pos);
        if (end < 0)
            return result;
        result.kind = TopLevelJSONValue::Kind::string;
        result.string = unescapeJsonString(text.sliced(pos + 1, end - pos - 1));
        return result;
    }
    const qsizetype length = numberLength(text, pos);
    if (length == 0)
        return result;
    bool ok = false;
    const double value = text.sliced(pos, length).toByteArray().toDouble(&ok);
    if (!ok)
        return result;
    result.kind = TopLevelJSONValue::Kind::number;
    result.number = value;
    return result;
}

// The quote that opens the string closed at `quote`, or -1.
qsizetype openingQuoteBefore(View text, qsizetype quote)
{
    for (qsizetype before = quote; before > 0;) {
        const void* found = ::memrchr(text.data(), '"', size_t(before));
        if (!found)
            return -1;
        const qsizetype at = static_cast<const char*>(found) - text.data();
        if (isRealQuote(text, at))
            return at;
        before = at;
    }
    return -1;
}

} // namespace jsontext
