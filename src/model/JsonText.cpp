#include "model/JsonText.h"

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

// What a byte means inside a string: most bytes are copied as they are.
enum StringByte : Byte { plain, quote, backslash, control, multiByte };

constexpr std::array<Byte, 256> stringByteClasses()
{
    std::array<Byte, 256> classes{};
    for (int c = 0; c < 256; ++c)
        classes[c] = c < 0x20 ? control : c >= 0x80 ? multiByte : plain;
    classes['"'] = quote;
    classes['\\'] = backslash;
    return classes;
}
constexpr std::array<Byte, 256> kStringByteClasses = stringByteClasses();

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
    JsonTextParser(QByteArrayView bytes, int maximumNesting)
        : m_begin(reinterpret_cast<const Byte*>(bytes.data())), m_at(m_begin),
          m_end(m_begin + bytes.size()), m_maximumNesting(maximumNesting)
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
        if (!parseValue(out))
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

    bool parseValue(Json& out)
    {
        if (m_at >= m_end)
            return false;
        switch (*m_at) {
        case '{':
            return parseObject(out);
        case '[':
            return parseArray(out);
        case '"':
            ++m_at;
            out = Json::value_t::string;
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

    bool parseObject(Json& out)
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
            // A repeated key keeps its first place and takes the later value.
            Json& value = object.emplace(std::move(key), Json()).first->second;
            if (!parseValue(value))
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

    // From after the opening quote to after the closing one.
    bool parseString(std::string& out)
    {
        const Byte* runStart = m_at;
        while (true) {
            while (m_at < m_end && kStringByteClasses[*m_at] == plain)
                ++m_at;
            if (m_at >= m_end)
                return false;
            switch (kStringByteClasses[*m_at]) {
            case quote:
                out.append(reinterpret_cast<const char*>(runStart), std::size_t(m_at - runStart));
                ++m_at;
                return true;
            case multiByte: {
                const int length = utf8SequenceLength(m_begin, m_end - m_begin, m_at - m_begin);
                if (length == 0)
                    return false;
                m_at += length;
                break;
            }
            case backslash:
                out.append(reinterpret_cast<const char*>(runStart), std::size_t(m_at - runStart));
                if (!parseEscape(out))
                    return false;
                runStart = m_at;
                break;
            default:
                return false;
            }
        }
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

    // At a backslash: appends what the escape stands for.
    bool parseEscape(std::string& out)
    {
        ++m_at;
        if (m_at >= m_end)
            return false;
        const Byte escaped = *m_at++;
        switch (escaped) {
        case '"':
        case '\\':
        case '/':
            out.push_back(char(escaped));
            return true;
        case 'b':
            out.push_back('\b');
            return true;
        case 'f':
            out.push_back('\f');
            return true;
        case 'n':
            out.push_back('\n');
            return true;
        case 'r':
            out.push_back('\r');
            return true;
        case 't':
            out.push_back('\t');
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        int codePoint = readHex4();
        if (codePoint < 0 || (codePoint >= 0xDC00 && codePoint <= 0xDFFF))
            return false;
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
            if (m_end - m_at < 2 || m_at[0] != '\\' || m_at[1] != 'u')
                return false;
            m_at += 2;
            const int low = readHex4();
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, char32_t(codePoint));
        return true;
    }

    static void appendUtf8(std::string& out, char32_t c)
    {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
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
    int m_depth = 0;
};

} // namespace

qsizetype parseJsonText(QByteArrayView bytes, Json& out, int maximumNesting)
{
    return JsonTextParser(bytes, maximumNesting).parseDocument(out);
}
