#pragma once

#include <QString>

// Diagnostic lines of the store. Silent unless QUILLMERE_STORAGE_DEBUG is set.
void storageDebugLog(const QString& line);
