#pragma once

#include <QString>

#include <optional>

// Trims white space and line breaks at both ends; a text that is then empty becomes absent.
std::optional<QString> normalizedOptionalString(const std::optional<QString>& value);
