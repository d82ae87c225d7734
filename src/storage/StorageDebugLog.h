#pragma once

#include <QString>

// Diagnostic lines of the store, printed to standard output.
void storageDebugLog(const QString& line);
