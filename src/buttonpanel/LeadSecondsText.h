#pragma once

#include <QString>

// One lead time for a text field: whole seconds as "2", others as printf's "%g" ("1.5"). Always
// in the C locale.
QString formatLeadSeconds(double seconds);

// The badge of a category button: "−2s +1.5s"; empty when neither lead is above zero.
QString leadSecondsBadgeText(double preSeconds, double postSeconds);
