#pragma once

#include <QDateTime>
#include <QString>

#include <compare>
#include <optional>

// A point in time as documents store it: seconds since 2001-01-01T00:00:00Z, kept as the
// double that was read so that a date read from a file is written back unchanged.
struct Date {
    double secondsSinceReferenceDate = 0.0;

    static constexpr double referenceToUnixSeconds = 978307200.0;

    static Date fromUnixSeconds(double unixSeconds);
    static Date fromDateTime(const QDateTime& dateTime);
    double unixSeconds() const { return secondsSinceReferenceDate + referenceToUnixSeconds; }
    QDateTime toDateTime() const;

    // ISO 8601 in UTC with whole seconds ("2024-03-01T10:00:00Z").
    QString iso8601() const;
    // Accepts whole or fractional seconds and a "Z" or numeric offset.
    static std::optional<Date> fromIso8601(const QString& text);
    // The same but nothing for a fraction of a second, which playbook files never hold.
    static std::optional<Date> fromIso8601WholeSeconds(const QString& text);

    auto operator<=>(const Date&) const = default;
    bool operator==(const Date&) const = default;
};
