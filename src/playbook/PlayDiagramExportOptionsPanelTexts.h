#pragma once

#include "diagram/mode/PlayDiagramExportConfiguration.h"
#include "model/Play.h"
#include "model/PlaybookExportResolution.h"

#include <QList>
#include <QString>

#include <optional>

// What the export options read from the export configuration and the scope rules: the localised
// titles of the choices, the preset bundle, the settings' summary and what a scope holds. One
// place, so that the panel and the sheet word and count alike.

QString exportFormatTitle(PlayDiagramExportFormat format);
QString exportFormatSubtitle(PlayDiagramExportFormat format);
QString exportFormatActionTitle(PlayDiagramExportFormat format);
QString pdfPresetTitle(PlayDiagramPDFExportPreset preset);
QString pdfPageTitleModeTitle(PlayDiagramPDFPageTitleMode mode);
QString pdfPageNumberPositionTitle(PlayDiagramPDFPageNumberPosition position);
QString pdfBallStyleTitle(PlayDiagramBallStyle style);

// The settings with the preset's values written over them.
PlayDiagramPDFExportSettings pdfSettingsWithPreset(PlayDiagramPDFExportSettings settings,
                                                   PlayDiagramPDFExportPreset preset);
QString pdfSettingsSummary(const PlayDiagramPDFExportSettings& settings);

// The plays of a scope in export order (repeats kept; every play has a step).
QList<Play> exportScopePlays(const PlaybookDocument& document,
                             const std::optional<PlaybookDocument>& library,
                             const PlayDiagramExportScope& scope,
                             const PlaybookPlaySearch& searchStore);
// Why the format cannot be exported for these plays (localised), or none.
std::optional<QString> exportFormatUnavailableReason(PlayDiagramExportFormat format,
                                                     const QList<Play>& plays);
// Steps minus one of every play, summed.
qint64 exportTransitionCount(const QList<Play>& plays);
bool anyPlayHasTwoSteps(const QList<Play>& plays);
