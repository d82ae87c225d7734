#pragma once

#include <QLoggingCategory>
#include <QString>

// The store's diagnostic lines ("quillmere.storage"), written only when the logging rules ask for
// them (platform/DiagnosticLog.h).
Q_DECLARE_LOGGING_CATEGORY(lcStorage)

void storageDebugLog(const QString& line);
