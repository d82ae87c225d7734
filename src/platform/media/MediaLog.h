#pragma once

#include <QLoggingCategory>

// The players' and renderers' diagnostic lines ("quillmere.media"), written only when the
// logging rules ask for them (platform/DiagnosticLog.h). A failure the user must see reaches the
// screens through the player's status and error text.
Q_DECLARE_LOGGING_CATEGORY(lcMedia)
