#include "marking/MarkingNameOrder.h"

#include "platform/Localization.h"

QCollator markingCaseInsensitiveCollator()
{
    QCollator collator{QLocale(currentLanguageCode())};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    return collator;
}
