#include "storage/StorageDebugLog.h"

#include "platform/DiagnosticLog.h"

void storageDebugLog(const QString& line)
{
    diagnosticLog(line);
}
