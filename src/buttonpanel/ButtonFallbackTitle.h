#pragma once

#include "platform/Localization.h"

#include <QString>

// The title a button takes when the one asked for is blank: a new text, so in the interface's
// language.
inline QString fallbackButtonTitle()
{
    return localizedAppString(QStringLiteral("marking.boton"));
}
