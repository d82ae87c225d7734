#pragma once

#include "model/Date.h"

#include <QHash>

#include <optional>

// Hash of an optional date: a presence marker, then the seconds when there is a date.
inline size_t hashOptionalDate(const std::optional<Date>& date, size_t seed)
{
    seed = qHashMulti(seed, date.has_value());
    return date ? qHash(date->secondsSinceReferenceDate, seed) : seed;
}
