#pragma once

#include <QtGlobal>

#include <cmath>
#include <optional>

// Conversions of player seconds to the whole milliseconds of marks. A time that is not a finite
// number, or whose milliseconds do not fit comfortably in 64 bits, is no time at all.
namespace MarkingTime {

// About 3,000 years of video: far beyond any file, far below the 64-bit limit, so sums of two
// values never overflow.
inline constexpr double maximumMs = 1e14;

inline std::optional<qint64> millisecondsFromSeconds(double seconds)
{
    const double ms = seconds * 1000.0;
    if (!std::isfinite(ms) || std::fabs(ms) > maximumMs)
        return std::nullopt;
    return std::max<qint64>(qint64(std::trunc(ms)), 0);
}

// Lead seconds: negative or not-a-number values count as 0, huge ones are capped.
inline double sanitizedLeadSeconds(double seconds)
{
    if (!(seconds > 0.0))
        return 0.0;
    return std::min(seconds, maximumMs / 1000.0);
}

inline qint64 leadMilliseconds(double seconds)
{
    return qint64(std::trunc(sanitizedLeadSeconds(seconds) * 1000.0));
}

} // namespace MarkingTime
