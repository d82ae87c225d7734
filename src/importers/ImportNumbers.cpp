#include "importers/ImportNumbers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// 2^63: the first double above the 64-bit range.
constexpr double kInt64Limit = 9223372036854775808.0;

std::optional<qint64> inInt64Range(double value)
{
    if (!std::isfinite(value) || value < -kInt64Limit || value >= kInt64Limit)
        return std::nullopt;
    return qint64(value);
}

} // namespace

std::optional<double> parseCDouble(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Any non-ASCII character makes it no number; the rest is read as Latin-1 bytes.
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
        bytes.append(char(c.unicode()));
    }
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    if (*begin == '+')
        ++begin;
    if (begin == end)
        return std::nullopt;
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value, std::chars_format::general);
    if (stop != end)
        return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Too large reads as infinity and too small as zero, as the C library does.
        const bool negative = *begin == '-';
        const bool tiny = std::strchr(begin, 'e') && std::strstr(begin, "e-");
        return tiny ? (negative ? -0.0 : 0.0)
                    : (negative ? -HUGE_VAL : HUGE_VAL);
    }
    if (error != std::errc())
        return std::nullopt;
    return value;
}

std::optional<qint64> parseDecimalInteger(QStringView text)
{
    qsizetype index = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        index = 1;
    }
    if (index == text.size())
        return std::nullopt;
    // Accumulated negatively, so that the smallest value fits.
    qint64 value = 0;
    for (; index < text.size(); ++index) {
        const char16_t c = text[index].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == std::numeric_limits<qint64>::min())
            return std::nullopt;
        value = -value;
    }
    return value;
}

std::optional<qint64> truncatedToInt64(double value)
{
    return inInt64Range(std::trunc(value));
}

std::optional<qint64> roundedToInt64(double value)
{
    return inInt64Range(std::round(value));
}
