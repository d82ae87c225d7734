#pragma once

#include "storage/StoreSettingsRecords.h"

#include <QSize>

#include <cstdint>

// The video options of the diagram exports.
struct PlayDiagramVideoExportSettings {
    ExportResolution resolution = ExportResolution::original;
    ExportBitrate bitrate = ExportBitrate::media;
    bool mute = true;

    // original 1080 x 1080 (diagram videos are square), fullHD 1920 x 1080, hd 1280 x 720,
    // sd 720 x 576.
    static QSize videoSize(ExportResolution resolution);
    // baja 2, media 5, alta 10 Mbit/s.
    static int64_t bitsPerSecond(ExportBitrate bitrate);

    QSize videoSize() const { return videoSize(resolution); }
    int64_t bitsPerSecond() const { return bitsPerSecond(bitrate); }

    bool operator==(const PlayDiagramVideoExportSettings&) const = default;
};
