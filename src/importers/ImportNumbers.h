#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Number reading shared by the importers: the C locale whatever the user's, the whole text.

// A decimal floating-point number ("." as the point, an exponent allowed, an optional sign);
// "inf" and "nan" read as such. Nothing for an empty text or anything else around the number.
std::optional<double> parseCDouble(QStringView text);
// An optional sign and decimal digits only, within the signed 64-bit range.
std::optional<qint64> parseDecimalInteger(QStringView text);
// Toward zero, or rounded with halves away from zero; nothing when the value is not finite or
// the result does not fit 64 bits.
std::optional<qint64> truncatedToInt64(double value);
std::optional<qint64> roundedToInt64(double value);
