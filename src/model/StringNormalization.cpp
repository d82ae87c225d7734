#include "model/StringNormalization.h"

std::optional<QString> normalizedOptionalString(const std::optional<QString>& value)
{
    if (!value)
        return std::nullopt;
    QString trimmed = value->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}
