#include "buttonpanel/BulkButtonTextInterpretation.h"

#include "buttonpanel/BulkTextLines.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace BulkButtonTextInterpretation {

namespace {

char32_t firstCodePoint(const QString& text)
{
    if (text.isEmpty())
        return 0;
    if (text.at(0).isHighSurrogate() && text.size() > 1)
        return QChar::surrogateToUcs4(text.at(0), text.at(1));
    return text.at(0).unicode();
}

// An upper-case letter changes when lower-cased and stays when upper-cased.
bool isUpperCaseLetter(char32_t c)
{
    return QChar::isLetter(c) && QChar::toLower(c) != c && QChar::toUpper(c) == c;
}

// First letter of each blank-separated word upper-case, the rest lower-case.
QString capitalizedWords(const QString& title)
{
    const QLocale locale;
    QString result;
    result.reserve(title.size());
    bool atWordStart = true;
    for (qsizetype i = 0; i < title.size(); ++i) {
        qsizetype length = 1;
        if (title.at(i).isHighSurrogate() && i + 1 < title.size())
            length = 2;
        const QString character = title.mid(i, length);
        if (title.at(i).isSpace()) {
            result += character;
            atWordStart = true;
        } else {
            result += atWordStart ? locale.toUpper(character) : locale.toLower(character);
            atWordStart = false;
        }
        i += length - 1;
    }
    return result;
}

// Canvas reading order: rows of tops within 2 points, each read left to right.
bool readsBefore(const ButtonDefinition& a, const ButtonDefinition& b)
{
    const double ay = a.frame.originY;
    const double by = b.frame.originY;
    if (std::abs(ay - by) > 2.0)
        return ay < by;
    return a.frame.originX < b.frame.originX;
}

} // namespace

QList<Line> lines(const QString& text)
{
    QList<Line> result;
    for (const QString& line : bulkTextLines(text)) {
        qsizetype start = 0;
        while (start < line.size() && line.at(start).isSpace())
            ++start;
        if (start == line.size())
            continue;
        const QString rest = line.mid(start);
        const QString title = rest.trimmed();
        if (title.isEmpty())
            continue;
        result.append({title, isUpperCaseLetter(firstCodePoint(rest))});
    }
    return result;
}

QString colorHex(const QString& title, bool isCategory, const QList<ButtonDefinition>& buttons)
{
    if (!isCategory)
        return QStringLiteral("#8E8E93");
    const QString folded = foldedTitle(title);
    for (const ButtonDefinition& button : buttons) {
        if (button.type == ButtonType::category && foldedTitle(button.title) == folded)
            return button.backgroundColor;
    }
    return QStringLiteral("#E74C3C");
}

QString text(const QList<ButtonDefinition>& buttons)
{
    QList<const ButtonDefinition*> kept;
    for (const ButtonDefinition& button : buttons) {
        if (button.type == ButtonType::category || button.type == ButtonType::descriptor)
            kept.append(&button);
    }
    // Insertion sort: stable, and safe with a rule that need not be transitive.
    for (qsizetype i = 1; i < kept.size(); ++i) {
        const ButtonDefinition* moving = kept[i];
        qsizetype j = i;
        while (j > 0 && readsBefore(*moving, *kept[j - 1])) {
            kept[j] = kept[j - 1];
            --j;
        }
        kept[j] = moving;
    }
    QStringList out;
    for (const ButtonDefinition* button : kept) {
        out.append(button->type == ButtonType::category ? capitalizedWords(button->title)
                                                        : QLocale().toLower(button->title));
    }
    return out.join(u'\n');
}

} // namespace BulkButtonTextInterpretation
