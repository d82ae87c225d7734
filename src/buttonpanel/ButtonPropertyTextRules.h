#pragma once

#include <QString>

#include <optional>

// How the inspectors turn typed text into stored values, and values into shown text.

// The text without its leading and trailing spaces and tabs (other blanks stay).
inline QString trimmedSpacesAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// A lead time: blanks and tabs trimmed, "," read as "."; empty, unreadable, negative or
// non-finite text ("inf", "1e999") gives 0, so a save can always write it.
double leadSecondsFromText(const QString& text);
// Empty for 0, so the placeholder shows; else formatLeadSeconds.
QString leadSecondsText(double seconds);

// Only the characters with a numeric value are kept ("12pt" gives 12, "1.5" gives 15); nothing
// when none are left or they do not form a decimal integer of 64 bits.
std::optional<qint64> wholeNumberFromText(const QString& text);
// The value rounded to a whole number, halves away from zero.
QString wholeNumberText(double value);

// A shortcut as typed: spaces and tabs trimmed, upper-cased, its first character; nothing when
// blank.
std::optional<QString> shortcutFromText(const QString& text);

// The colour a colour dialog chose, as the inspectors store it: "#AARRGGBB" of its 8-bit
// channels.
QString inspectorHexString(int alpha, int red, int green, int blue);
