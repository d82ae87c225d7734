#pragma once

#include "model/Json.h"

#include <QString>

#include <optional>

// The two small settings records that the store writes into "Layouts". Their other uses
// (drawing overlays, starting exports) live with the features above the store.

// The style of burnt-in texts; positions are percentages of the frame where the text block starts.
struct OverlayStyleSettings {
    double textSize = 17.0;
    double horizontalPosition = 4.0;
    double verticalPosition = 4.0;
    QString fontColorHex = QStringLiteral("#FFFFFF");
    bool includeBackground = true;
    double backgroundOpacity = 0.7;
    QString backgroundColorHex = QStringLiteral("#000000");
    bool includeCategory = true;
    bool includeDescriptors = true;
    bool includeNotes = true;

    // Every key is required.
    static OverlayStyleSettings fromJson(const Json& json);
    Json toJson() const; // throws EncodingError on a non-finite number

    bool operator==(const OverlayStyleSettings&) const = default;
};

enum class ExportMode { clips, montage };
// `original` keeps a clip's own size; for diagram animations, whose frames are square, it means
// 1080 x 1080 (PlayDiagramVideoExportSettings).
enum class ExportResolution { original, fullHD, hd, sd };
enum class ExportBitrate { baja, media, alta };

QString storedText(ExportMode value);
QString storedText(ExportResolution value);
QString storedText(ExportBitrate value);

// The default options every export starts from.
struct ExportPreferences {
    ExportMode defaultMode = ExportMode::clips;
    ExportResolution defaultResolution = ExportResolution::original;
    ExportBitrate defaultBitrate = ExportBitrate::alta;
    bool defaultMute = true;
    bool defaultIncludeCategory = true;
    bool defaultIncludeDescriptors = false;
    bool defaultIncludeNotes = true;
    std::optional<QString> defaultDestinationPath;

    // Decodes whole or not at all; only the destination may be missing.
    static ExportPreferences fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const ExportPreferences&) const = default;
};
