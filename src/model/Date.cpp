#include "model/Date.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

Date Date::fromUnixSeconds(double unixSeconds)
{
    return Date{unixSeconds - referenceToUnixSeconds};
}

Date Date::fromDateTime(const QDateTime& dateTime)
{
    return fromUnixSeconds(double(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

QDateTime Date::toDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(unixSeconds() * 1000.0)),
                                          QTimeZone::utc());
}

QString Date::iso8601() const
{
    const qint64 wholeSeconds = qint64(std::floor(unixSeconds()));
    return QDateTime::fromSecsSinceEpoch(wholeSeconds, QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
}

namespace {
std::optional<Date> parseIso8601(const QString& text, bool fractionAllowed)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d+))?(Z|[+-]\d{2}:?\d{2})$)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch() || (!fractionAllowed && match.hasCaptured(7)))
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(),
                     match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    double fraction = 0.0;
    if (match.hasCaptured(7) && !match.captured(7).isEmpty())
        fraction = (QStringLiteral("0.") + match.captured(7)).toDouble();
    int offsetSeconds = 0;
    const QString zone = match.captured(8);
    if (zone != QStringLiteral("Z")) {
        QString digits = zone.mid(1);
        digits.remove(u':');
        offsetSeconds = digits.left(2).toInt() * 3600 + digits.mid(2, 2).toInt() * 60;
        if (zone.startsWith(u'-'))
            offsetSeconds = -offsetSeconds;
    }
    const QDateTime utc(date, time, QTimeZone::utc());
    return Date::fromUnixSeconds(double(utc.toSecsSinceEpoch() - offsetSeconds) + fraction);
}
} // namespace

std::optional<Date> Date::fromIso8601(const QString& text)
{
    return parseIso8601(text, true);
}

std::optional<Date> Date::fromIso8601WholeSeconds(const QString& text)
{
    return parseIso8601(text, false);
}
