#pragma once

#include <QString>

// The title key of the alert for an analysis that could not be opened, posted by several of the
// controller's topic files.
inline const QString kAnalysisTitle = QStringLiteral("app.no.se.pudo.abrir.el.analisis");
