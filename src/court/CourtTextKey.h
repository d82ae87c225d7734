#pragma once

#include <QString>

// A localisation key written as a UTF-8 literal, as the lookups take it.
inline QString courtTextKey(const char* text)
{
    return QString::fromUtf8(text);
}
