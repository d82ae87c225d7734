#pragma once

#include <QLoggingCategory>

// The transfer service's diagnostic lines (an undecodable message, a reply that could not be
// delivered, a peer's connection state). Off unless asked for, in every build:
// QT_LOGGING_RULES="quillmere.transfer.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcWiFiTransfer)
