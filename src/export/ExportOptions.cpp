#include "export/ExportOptions.h"

#include "platform/Localization.h"

QList<ExportMode> allExportModes()
{
    return {ExportMode::clips, ExportMode::montage};
}

QList<ExportResolution> allExportResolutions()
{
    return {ExportResolution::original, ExportResolution::fullHD, ExportResolution::hd,
            ExportResolution::sd};
}

QList<ExportBitrate> allExportBitrates()
{
    return {ExportBitrate::baja, ExportBitrate::media, ExportBitrate::alta};
}

namespace {
template <typename T>
std::optional<T> fromRawValue(const QList<T>& cases, const QString& text)
{
    for (const T value : cases) {
        if (storedText(value) == text)
            return value;
    }
    return std::nullopt;
}
} // namespace

std::optional<ExportMode> exportModeFromRawValue(const QString& text)
{
    return fromRawValue(allExportModes(), text);
}

std::optional<ExportResolution> exportResolutionFromRawValue(const QString& text)
{
    return fromRawValue(allExportResolutions(), text);
}

std::optional<ExportBitrate> exportBitrateFromRawValue(const QString& text)
{
    return fromRawValue(allExportBitrates(), text);
}

qint64 exportBitrateBitsPerSecond(ExportBitrate bitrate)
{
    switch (bitrate) {
    case ExportBitrate::baja:
        return 2000000;
    case ExportBitrate::media:
        return 5000000;
    case ExportBitrate::alta:
        break;
    }
    return 10000000;
}

QString exportBitrateTitle(ExportBitrate bitrate)
{
    switch (bitrate) {
    case ExportBitrate::baja:
        return localizedAppString(QStringLiteral("app.export.bitrate.baja"));
    case ExportBitrate::media:
        return localizedAppString(QStringLiteral("app.export.bitrate.media"));
    case ExportBitrate::alta:
        break;
    }
    return localizedAppString(QStringLiteral("app.export.bitrate.alta"));
}

std::optional<QSize> exportFixedRenderSize(ExportResolution resolution)
{
    switch (resolution) {
    case ExportResolution::original:
        return std::nullopt;
    case ExportResolution::fullHD:
        return QSize(1920, 1080);
    case ExportResolution::hd:
        return QSize(1280, 720);
    case ExportResolution::sd:
        break;
    }
    return QSize(720, 576);
}

QSize exportJoinSize(ExportResolution resolution)
{
    return exportFixedRenderSize(resolution).value_or(QSize(1920, 1080));
}

QString exportResolutionLabel(ExportResolution resolution)
{
    const std::optional<QSize> size = exportFixedRenderSize(resolution);
    if (!size)
        return localizedAppString(QStringLiteral("app.export.misma.original"));
    return QStringLiteral("%1x%2").arg(size->width()).arg(size->height());
}

QString exportModeTitle(ExportMode mode)
{
    return localizedAppString(mode == ExportMode::montage
                                  ? QStringLiteral("app.export.montaje.unico")
                                  : QStringLiteral("app.export.clips.individuales"));
}

QString exportModeDetail(ExportMode mode)
{
    return localizedAppString(mode == ExportMode::montage
                                  ? QStringLiteral("app.export.montaje.unico.detalle")
                                  : QStringLiteral("app.export.clips.individuales.detalle"));
}

QString exportModeSymbolName(ExportMode mode)
{
    return mode == ExportMode::montage ? QStringLiteral("film.stack")
                                       : QStringLiteral("square.stack.3d.up");
}
