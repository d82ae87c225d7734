#pragma once

#include <QString>

// Texts handed to the shared views may be localisation keys or finished texts: a key is shown
// in the interface language, anything else unchanged.
QString localizedIfKey(const QString& text);
