#pragma once

#include <QLoggingCategory>

// The peer layer's diagnostic lines ("quillmere.peer"), written only when the logging rules ask
// for them (platform/DiagnosticLog.h). A failure to advertise or to connect reaches the transfer
// service as its own signal.
Q_DECLARE_LOGGING_CATEGORY(lcPeer)
