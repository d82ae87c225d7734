#pragma once

#include <QString>

// Names are ordered as a person reads them: "Partido 2" before "Partido 10", without regard to
// letter case, in the collation of the interface language. Any thread.
int localizedStandardCompare(const QString& a, const QString& b);
bool localizedStandardLessThan(const QString& a, const QString& b);
