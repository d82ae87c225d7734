#pragma once

#include <QLoggingCategory>
#include <QString>

// The application's diagnostic lines go through Qt's logging, one category per area
// ("quillmere.<area>"). Every such category is made with QtInfoMsg as its lowest level and every
// line is written at debug level, so nothing is written unless the logging rules ask for it:
// QT_LOGGING_RULES="quillmere.*=true" writes them all to standard error, one whole line each.
Q_DECLARE_LOGGING_CATEGORY(lcDiagnostic)

// The lines of the screens, the importers and the application's own start ("quillmere.diagnostic").
void diagnosticLog(const QString& line);
