#pragma once

#include <QCollator>
#include <QString>

// The two name orders of the marking panels besides the file browser's (NameOrdering.h):
// the interface language's order ignoring letter case (descriptors, curation titles), and the
// plain order of the characters, where every capital goes before every small letter
// (category lanes: "Zona" before "ataque").

// A collator of the interface language that ignores letter case; make one per sort.
QCollator markingCaseInsensitiveCollator();
bool markingPlainLess(const QString& a, const QString& b);
