#include "transfer/TransferLog.h"

// Debug lines are below the category's default level, so nothing is written unless the rules
// ask for them.
Q_LOGGING_CATEGORY(lcWiFiTransfer, "quillmere.transfer", QtInfoMsg)
