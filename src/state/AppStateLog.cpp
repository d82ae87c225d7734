#include "state/AppStateLog.h"

Q_LOGGING_CATEGORY(lcState, "quillmere.state", QtInfoMsg)

void appStateLog(const QString& line)
{
    qCDebug(lcState).noquote() << line;
}
