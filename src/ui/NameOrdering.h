#pragma once

#include "platform/LocalizedCompare.h"

#include <QString>

// A key for "contains" searches that ignores letter case and accents ("Jugadá" finds "juga").
QString foldedSearchKey(const QString& text);
// Whether `text` contains `query` once both are folded; an empty query is contained everywhere.
bool foldedContains(const QString& text, const QString& query);
