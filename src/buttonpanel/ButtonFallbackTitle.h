#pragma once

#include <QString>

// The title a button takes when the one asked for is blank.
inline const QString kFallbackButtonTitle = QStringLiteral("Botón");
