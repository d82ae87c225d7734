#pragma once

#include <QString>
#include <QUuid>

#include <optional>

// A UUID in its 36-character hyphenated text form, in either letter case; anything else (braces,
// missing hyphens, other lengths) is no UUID.
std::optional<QUuid> parseUuidString(QStringView text);
