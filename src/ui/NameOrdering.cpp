#include "ui/NameOrdering.h"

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

QString foldedSearchKey(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing)
            continue;
        folded.append(c);
    }
    return folded.toCaseFolded();
}

bool foldedContains(const QString& text, const QString& query)
{
    return foldedSearchKey(text).contains(foldedSearchKey(query));
}
