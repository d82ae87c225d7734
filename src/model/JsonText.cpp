#include "model/JsonText.h"

#include "model/JsonTextStrings.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

using Byte = unsigned char;

// What the character after a backslash stands for: itself or a control character, the mark
// of a "u" escape, or 0 for an escape that JSON does not have.
constexpr Byte kUnicodeEscape = 0xFF;

constexpr std::array<Byte, 256> escapeMeanings()
{
    std::array<Byte, 256> meanings{};
    meanings['"'] = '"';
    meanings['\\'] = '\\';
    meanings['/'] = '/';
    meanings['b'] = '\b';
    meanings['f'] = '\f';
    meanings['n'] = '\n';
    meanings['r'] = '\r';
    meanings['t'] = '\t';
    meanings['u'] = kUnicodeEscape;
    return meanings;
}
constexpr std::array<Byte, 256> kEscapeMeanings = escapeMeanings();

// A string that grows past this takes room for the longest it can still become at once.
constexpr std::size_t kLongStringBytes = 1 << 20;

// A number that from_chars does not give exactly (out of range) takes the C library's reading,
// as nlohmann's does, in the C locale whatever the application's is.
double strtodInCLocale(const char* begin, const char* end)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const std::string text(begin, end);
    return strtod_l(text.c_str(), nullptr, cLocale);
}

class JsonTextParser {
public:
    JsonTextParser(QByteArrayView bytes, int maximumNesting, JsonStringCapture* capture)
        : m_begin(reinterpret_cast<const Byte*>(bytes.data())), m_at(m_begin),
          m_end(m_begin + bytes.size()), m_maximumNesting(maximumNesting), m_capture(capture)
    {
    }

    qsizetype parseDocument(Json& out)
    {
        // A byte order mark is skipped; a broken one fails.
        if (m_at < m_end && *m_at == 0xEF) {
            if (m_end - m_at < 3 || m_at[1] != 0xBB || m_at[2] != 0xBF)
                return -1;
            m_at += 3;
        }
        skipWhitespace();
        if (!parseValue(out, m_capture ? 0 : kOffPath))
            return -1;
        skipWhitespace();
        if (m_at < m_end && *m_at != 0)
            return -1;
        return m_at - m_begin;
    }

private:
    void skipWhitespace()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }

    // How many keys of the capture's path lead to a value; kOffPath when it is off the path.
    static constexpr int kOffPath = -1;

    bool parseValue(Json& out, int pathLevel = kOffPath)
    {
        if (m_at >= m_end)
            return false;
        switch (*m_at) {
        case '{':
            return parseObject(out, pathLevel);
        case '[':
            return parseArray(out);
        case '"':
            ++m_at;
            out = Json::value_t::string;
            if (pathLevel >= 0 && pathLevel == m_capture->keyPath.size())
                return parseStringUtf16(m_capture->text);
            return parseString(out.get_ref<std::string&>());
        case 't':
            out = true;
            return literal("true");
        case 'f':
            out = false;
            return literal("false");
        case 'n':
            out = nullptr;
            return literal("null");
        default:
            return parseNumber(out);
        }
    }

    template <std::size_t N> bool literal(const char (&text)[N])
    {
        constexpr std::size_t length = N - 1;
        if (std::size_t(m_end - m_at) < length
            || std::char_traits<char>::compare(reinterpret_cast<const char*>(m_at), text, length))
            return false;
        m_at += length;
        return true;
    }

    bool enterContainer()
    {
        ++m_at;
        return ++m_depth <= m_maximumNesting;
    }

    // At the closing bracket of the container being read: leaves it.
    bool closes(Byte bracket)
    {
        if (m_at >= m_end || *m_at != bracket)
            return false;
        ++m_at;
        --m_depth;
        return true;
    }

    enum class Next { element, closed, fault };

    // After an element of a container: a comma and another element, its closing bracket, or
    // anything else.
    Next afterElement(Byte bracket)
    {
        skipWhitespace();
        if (m_at < m_end && *m_at == ',') {
            ++m_at;
            skipWhitespace();
            return Next::element;
        }
        return closes(bracket) ? Next::closed : Next::fault;
    }

    // The path level of the value under `key` in an object at `objectLevel`.
    int pathLevelUnder(int objectLevel, const std::string& key) const
    {
        if (objectLevel < 0 || objectLevel >= m_capture->keyPath.size())
            return kOffPath;
        const QByteArray& wanted = m_capture->keyPath[objectLevel];
        return key.size() == std::size_t(wanted.size()) &&
                       std::char_traits<char>::compare(key.data(), wanted.data(), key.size()) == 0
                   ? objectLevel + 1
                   : kOffPath;
    }

    bool parseObject(Json& out, int pathLevel)
    {
        if (!enterContainer())
            return false;
        out = Json::value_t::object;
        auto& object = out.get_ref<Json::object_t&>();
        skipWhitespace();
        if (closes('}'))
            return true;
        while (true) {
            if (m_at >= m_end || *m_at != '"')
                return false;
            ++m_at;
            std::string key;
            if (!parseString(key))
                return false;
            skipWhitespace();
            if (m_at >= m_end || *m_at != ':')
                return false;
            ++m_at;
            skipWhitespace();
            const int valueLevel = pathLevelUnder(pathLevel, key);
            // A repeated key keeps its first place and takes the later value.
            Json& value = object.emplace(std::move(key), Json()).first->second;
            if (!parseValue(value, valueLevel))
                return false;
            const Next next = afterElement('}');
            if (next != Next::element)
                return next == Next::closed;
        }
    }

    bool parseArray(Json& out)
    {
        if (!enterContainer())
            return false;
        out = Json::value_t::array;
        auto& array = out.get_ref<Json::array_t&>();
        skipWhitespace();
        if (closes(']'))
            return true;
        while (true) {
            array.emplace_back();
            if (!parseValue(array.back()))
                return false;
            const Next next = afterElement(']');
            if (next != Next::element)
                return next == Next::closed;
        }
    }

    // From after the opening quote to after the closing one. Multi-byte sequences stay in the
    // run that is copied; each is checked where it stands.
    bool parseString(std::string& out)
    {
        const Byte* runStart = m_at;
        while (true) {
            m_at = skipPlainStringBytes(m_at, m_end);
            if (m_at >= m_end)
                return false;
            const Byte byte = *m_at;
            if (byte == '"') {
                appendToString(out, runStart, m_at);
                ++m_at;
                endString(out);
                return true;
            }
            if (byte == '\\') {
                appendToString(out, runStart, m_at);
                if (!parseEscapes(out))
                    return false;
                runStart = m_at;
            } else if (byte < 0x20) {
                return false;
            } else {
                const int length = utf8SequenceLength(m_begin, m_end - m_begin, m_at - m_begin);
                if (length == 0)
                    return false;
                m_at += length;
            }
        }
    }

    // Appends to a string being read. One that grows long takes room at once for the longest
    // it can still become (it has no more bytes than are left), instead of being copied again
    // each time it doubles.
    void appendToString(std::string& out, const void* from, const void* to)
    {
        const auto size = std::size_t(static_cast<const char*>(to) - static_cast<const char*>(from));
        if (out.capacity() - out.size() < size && out.size() + size >= kLongStringBytes)
            out.reserve(out.size() + size + std::size_t(m_end - m_at));
        out.append(static_cast<const char*>(from), size);
    }

    // A string that took more room than it needed gives the rest back.
    static void endString(std::string& out)
    {
        if (out.capacity() - out.size() > out.size() + kLongStringBytes)
            out.shrink_to_fit();
    }

    // At a backslash: appends what it and the escapes right after it stand for, gathered in a
    // small buffer (quotes in a document sent as a string are escaped one after another).
    bool parseEscapes(std::string& out)
    {
        char decoded[256];
        int size = 0;
        const bool read = parseEscapeRun([&](char32_t c) {
            size += encodeUtf8(decoded + size, c);
            if (size > int(sizeof decoded) - 4) {
                appendToString(out, decoded, decoded + size);
                size = 0;
            }
        });
        appendToString(out, decoded, decoded + size);
        return read;
    }

    // The captured string from after its opening quote, straight into UTF-16 code units.
    bool parseStringUtf16(QString& text)
    {
        // No string has more code units than bytes.
        text = QString(qsizetype(m_end - m_at), Qt::Uninitialized);
        char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
        char16_t* out = begin;
        while (true) {
            m_at = widenPlainStringBytes(m_at, m_end, out);
            if (m_at >= m_end)
                return false;
            const Byte byte = *m_at;
            if (byte == '"') {
                ++m_at;
                break;
            }
            if (byte == '\\') {
                if (!parseEscapesUtf16(out))
                    return false;
            } else if (byte < 0x20) {
                return false;
            } else {
                const int length = utf8SequenceLength(m_begin, m_end - m_begin, m_at - m_begin);
                if (length == 0)
                    return false;
                out = appendUtf16(out, decodeUtf8(m_at, length));
                m_at += length;
            }
        }
        text.resize(out - begin);
        if (text.capacity() - text.size() > text.size() + qsizetype(kLongStringBytes))
            text.squeeze();
        return true;
    }

    // At a backslash: the escapes from here on into UTF-16, whole blocks of simple ones at once.
    bool parseEscapesUtf16(char16_t*& out)
    {
        const auto take = [&](char32_t c) { out = appendUtf16(out, c); };
        do {
            m_at = widenSimpleEscapes(m_at, m_end, out);
            if (m_at < m_end && *m_at == '\\' && !parseEscape(take))
                return false;
        } while (m_at < m_end && *m_at == '\\');
        return true;
    }

    // At a backslash: passes the code point of it and of each escape right after it to `take`.
    template <class Take> bool parseEscapeRun(Take&& take)
    {
        do {
            if (!parseEscape(take))
                return false;
        } while (m_at < m_end && *m_at == '\\');
        return true;
    }

    // At a backslash: passes the code point of its escape to `take`.
    template <class Take> bool parseEscape(Take&& take)
    {
        if (m_end - m_at < 2)
            return false;
        const Byte meaning = kEscapeMeanings[m_at[1]];
        m_at += 2;
        if (meaning == kUnicodeEscape) {
            const int codePoint = readUnicodeEscape();
            if (codePoint < 0)
                return false;
            take(char32_t(codePoint));
            return true;
        }
        if (meaning == 0)
            return false;
        take(char32_t(meaning));
        return true;
    }

    int readHex4()
    {
        if (m_end - m_at < 4)
            return -1;
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigitValue(char(m_at[i]));
            if (digit < 0)
                return -1;
            value = value * 16 + digit;
        }
        m_at += 4;
        return value;
    }

    // After a "u" escape: its code point, joined with the low half that must follow a high
    // one; -1 for bad digits or a half alone.
    int readUnicodeEscape()
    {
        int codePoint = readHex4();
        if (codePoint < 0 || (codePoint >= 0xDC00 && codePoint <= 0xDFFF))
            return -1;
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
            if (m_end - m_at < 2 || m_at[0] != '\\' || m_at[1] != 'u')
                return -1;
            m_at += 2;
            const int low = readHex4();
            if (low < 0xDC00 || low > 0xDFFF)
                return -1;
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
        }
        return codePoint;
    }

    static bool isDigit(const Byte* at, const Byte* end) { return at < end && *at >= '0' && *at <= '9'; }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)? as an unsigned or signed integer when it has
    // neither fraction nor exponent and fits, as a double otherwise.
    bool parseNumber(Json& out)
    {
        const Byte* start = m_at;
        const bool negative = *m_at == '-';
        if (negative)
            ++m_at;
        if (!isDigit(m_at, m_end))
            return false;
        if (*m_at++ != '0') {
            while (isDigit(m_at, m_end))
                ++m_at;
        }
        bool integral = true;
        if (m_at < m_end && *m_at == '.') {
            ++m_at;
            if (!isDigit(m_at, m_end))
                return false;
            while (isDigit(m_at, m_end))
                ++m_at;
            integral = false;
        }
        if (m_at < m_end && (*m_at == 'e' || *m_at == 'E')) {
            ++m_at;
            if (m_at < m_end && (*m_at == '+' || *m_at == '-'))
                ++m_at;
            if (!isDigit(m_at, m_end))
                return false;
            while (isDigit(m_at, m_end))
                ++m_at;
            integral = false;
        }
        const auto* first = reinterpret_cast<const char*>(start);
        const auto* last = reinterpret_cast<const char*>(m_at);
        if (integral && !negative) {
            std::uint64_t value = 0;
            if (std::from_chars(first, last, value).ec == std::errc()) {
                out = Json::number_unsigned_t(value);
                return true;
            }
        } else if (integral) {
            std::int64_t value = 0;
            if (std::from_chars(first, last, value).ec == std::errc()) {
                out = Json::number_integer_t(value);
                return true;
            }
        }
        double value = 0.0;
        if (std::from_chars(first, last, value).ec != std::errc())
            value = strtodInCLocale(first, last);
        // nlohmann refuses a number too large for a double.
        if (!std::isfinite(value))
            return false;
        out = Json::number_float_t(value);
        return true;
    }

    const Byte* const m_begin;
    const Byte* m_at;
    const Byte* const m_end;
    const int m_maximumNesting;
    JsonStringCapture* const m_capture;
    int m_depth = 0;
};

} // namespace

qsizetype parseJsonText(QByteArrayView bytes, Json& out, int maximumNesting)
{
    return JsonTextParser(bytes, maximumNesting, nullptr).parseDocument(out);
}

qsizetype parseJsonText(QByteArrayView bytes, Json& out, int maximumNesting,
                        JsonStringCapture& capture)
{
    const qsizetype end = JsonTextParser(bytes, maximumNesting, &capture).parseDocument(out);
    if (end < 0)
        capture.text.clear();
    return end;
}
