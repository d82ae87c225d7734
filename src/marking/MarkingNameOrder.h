#pragma once

#include <QCollator>

// The order of the interface language that ignores letter case (the curation titles); the file
// browser's order is NameOrdering.h's. Make one collator per sort: it reads the language setting.
QCollator markingCaseInsensitiveCollator();
