#pragma once

#include <QLoggingCategory>
#include <QString>

// The application state's diagnostic lines ("quillmere.state"), written only when the logging
// rules ask for them (platform/DiagnosticLog.h).
Q_DECLARE_LOGGING_CATEGORY(lcState)

void appStateLog(const QString& line);
