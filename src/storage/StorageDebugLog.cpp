#include "storage/StorageDebugLog.h"

Q_LOGGING_CATEGORY(lcStorage, "quillmere.storage", QtInfoMsg)

void storageDebugLog(const QString& line)
{
    qCDebug(lcStorage).noquote() << line;
}
