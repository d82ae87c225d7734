#pragma once

#include <QString>

// The application's diagnostic lines go to standard output as they are written, one per line,
// whole even when several threads log at once.
void diagnosticLog(const QString& line);
