#pragma once

#include <QString>
#include <QStringList>

// Text helpers shared by the bulk text interpretations and the panel model.

// Splits at every line break (U+000A to U+000D, U+0085, U+2028, U+2029; CR LF counts once) and
// drops the empty pieces.
QStringList bulkTextLines(const QString& text);

// Trimmed of blanks and line breaks, lower-cased and in canonical composed form, so that titles
// compare as their readers see them.
QString foldedTitle(const QString& title);

// True when every character has a numeric value in Unicode (decimal digits among them).
bool isAllNumeric(const QString& text);
