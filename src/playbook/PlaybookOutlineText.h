#pragma once

#include "platform/Localization.h"

#include <QString>

// The outline's texts, looked up by their localisation key.
inline QString L(const char* key)
{
    return localizedAppString(QString::fromUtf8(key));
}
