#pragma once

#include "storage/StoreSettingsRecords.h"

#include <QList>
#include <QSize>
#include <QString>

#include <optional>

// What the export options mean to the encoders: render sizes, bit rates, labels. The enumerations
// and their stored form live with the preferences record (storage/StoreSettingsRecords.h).

QList<ExportMode> allExportModes();
QList<ExportResolution> allExportResolutions();
QList<ExportBitrate> allExportBitrates();

// The case whose stored text equals the text exactly (letter case included).
std::optional<ExportMode> exportModeFromRawValue(const QString& text);
std::optional<ExportResolution> exportResolutionFromRawValue(const QString& text);
std::optional<ExportBitrate> exportBitrateFromRawValue(const QString& text);

// 2000000, 5000000 or 10000000 bits per second.
qint64 exportBitrateBitsPerSecond(ExportBitrate bitrate);
QString exportBitrateTitle(ExportBitrate bitrate); // localised
// "1920x1080" ...; original is localised.
QString exportResolutionLabel(ExportResolution resolution);
// The fixed render size; none for original, whose size is the source's upright size.
std::optional<QSize> exportFixedRenderSize(ExportResolution resolution);
// Where an output has no single source (montage join, slides): original means full HD.
QSize exportJoinSize(ExportResolution resolution);

QString exportModeTitle(ExportMode mode);  // localised
QString exportModeDetail(ExportMode mode); // localised
QString exportModeSymbolName(ExportMode mode);

// "Highest quality": the one x264 quality every rendered export uses where no bit rate is asked.
inline constexpr int kExportHighestQualityCrf = 18;
inline const char* const kExportX264Preset = "veryfast";
