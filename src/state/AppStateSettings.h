#pragma once

#include "model/Json.h"

#include <QString>

#include <optional>

// The style of burnt-in texts, kept in "overlay-style.json".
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

    static OverlayStyleSettings defaultSettings() { return {}; }
    static OverlayStyleSettings fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const OverlayStyleSettings&) const = default;
};

// The default export options, kept in "export-preferences.json". The three choices are kept as
// their stored texts ("clips", "original", "alta" by default).
struct ExportPreferences {
    QString defaultMode = QStringLiteral("clips");
    QString defaultResolution = QStringLiteral("original");
    QString defaultBitrate = QStringLiteral("alta");
    bool defaultMute = true;
    bool defaultIncludeCategory = true;
    bool defaultIncludeDescriptors = false;
    bool defaultIncludeNotes = true;
    std::optional<QString> defaultDestinationPath;

    static ExportPreferences defaultPreferences() { return {}; }
    static ExportPreferences fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const ExportPreferences&) const = default;
};
