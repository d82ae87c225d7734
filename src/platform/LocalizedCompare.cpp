#include "platform/LocalizedCompare.h"

#include "platform/Localization.h"

#include <QCollator>
#include <QLocale>

namespace {

// One collator per language and thread; making one is far dearer than a comparison.
const QCollator& collator()
{
    thread_local QString code;
    thread_local QCollator instance;
    const QString current = currentLanguageCode();
    if (current != code) {
        code = current;
        instance = QCollator(QLocale(current));
        instance.setNumericMode(true);
        instance.setCaseSensitivity(Qt::CaseInsensitive);
    }
    return instance;
}

} // namespace

int localizedStandardCompare(const QString& a, const QString& b)
{
    return collator().compare(a, b);
}

bool localizedStandardLessThan(const QString& a, const QString& b)
{
    return localizedStandardCompare(a, b) < 0;
}
