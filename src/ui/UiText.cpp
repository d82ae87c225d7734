#include "ui/UiText.h"

#include "platform/Localization.h"

QString localizedIfKey(const QString& text)
{
    return isLocalizationKey(text) ? localizedAppString(text) : text;
}
