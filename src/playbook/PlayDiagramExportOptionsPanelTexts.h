#pragma once

#include "diagram/mode/PlayDiagramExportConfiguration.h"
#include "model/Play.h"

#include <QList>
#include <QString>

// The localised titles of the export choices, as the panel's cards and pickers and the sheet's
// header and button show them.

QString exportFormatTitle(PlayDiagramExportFormat format);
QString exportFormatSubtitle(PlayDiagramExportFormat format);
QString exportFormatActionTitle(PlayDiagramExportFormat format);
QString pdfPresetTitle(PlayDiagramPDFExportPreset preset);
QString pdfPageTitleModeTitle(PlayDiagramPDFPageTitleMode mode);
QString pdfPageNumberPositionTitle(PlayDiagramPDFPageNumberPosition position);
QString pdfBallStyleTitle(PlayDiagramBallStyle style);

// Whether some play has a transition to animate.
bool anyPlayHasTwoSteps(const QList<Play>& plays);
