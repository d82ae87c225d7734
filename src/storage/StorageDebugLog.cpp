#include "storage/StorageDebugLog.h"

#include <cstdio>

void storageDebugLog(const QString& line)
{
    static const bool enabled = qEnvironmentVariableIsSet("QUILLMERE_STORAGE_DEBUG");
    if (enabled)
        std::fprintf(stdout, "%s\n", line.toUtf8().constData());
}
