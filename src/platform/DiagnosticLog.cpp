#include "platform/DiagnosticLog.h"

Q_LOGGING_CATEGORY(lcDiagnostic, "quillmere.diagnostic", QtInfoMsg)

void diagnosticLog(const QString& line)
{
    qCDebug(lcDiagnostic).noquote() << line;
}
