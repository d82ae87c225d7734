#include "diagram/playback/PlayDiagramVideoExportSettings.h"

QSize PlayDiagramVideoExportSettings::videoSize(ExportResolution resolution)
{
    switch (resolution) {
    case ExportResolution::original:
        return {1080, 1080};
    case ExportResolution::fullHD:
        return {1920, 1080};
    case ExportResolution::hd:
        return {1280, 720};
    case ExportResolution::sd:
        return {720, 576};
    }
    return {1080, 1080};
}

int64_t PlayDiagramVideoExportSettings::bitsPerSecond(ExportBitrate bitrate)
{
    switch (bitrate) {
    case ExportBitrate::baja:
        return 2'000'000;
    case ExportBitrate::media:
        return 5'000'000;
    case ExportBitrate::alta:
        return 10'000'000;
    }
    return 5'000'000;
}
