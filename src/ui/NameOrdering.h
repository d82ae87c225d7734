#pragma once

#include <QString>

// Names are ordered as a person reads them: "Partido 2" before "Partido 10", without regard to
// letter case, in the collation of the interface language.
int localizedStandardCompare(const QString& a, const QString& b);
bool localizedStandardLessThan(const QString& a, const QString& b);

// A key for "contains" searches that ignores letter case and accents ("Jugadá" finds "juga").
QString foldedSearchKey(const QString& text);
// Whether `text` contains `query` once both are folded; an empty query is contained everywhere.
bool foldedContains(const QString& text, const QString& query);
