#include "diagram/mode/PlayDiagramExportConfiguration.h"

QList<PlayDiagramExportFormat> playDiagramVideoExportFormats()
{
    return {PlayDiagramExportFormat::animatedDiagram, PlayDiagramExportFormat::animatedPlusVideo,
            PlayDiagramExportFormat::linkedVideo};
}

bool isVideoFormat(PlayDiagramExportFormat format)
{
    return format != PlayDiagramExportFormat::pdf;
}

QString playDiagramExportFormatTitleKey(PlayDiagramExportFormat format)
{
    switch (format) {
    case PlayDiagramExportFormat::pdf:
        return QStringLiteral("diagram.formato.pdf");
    case PlayDiagramExportFormat::animatedDiagram:
        return QStringLiteral("diagram.formato.animacion.diagrama");
    case PlayDiagramExportFormat::animatedPlusVideo:
        return QStringLiteral("diagram.formato.diagrama.y.clips");
    case PlayDiagramExportFormat::linkedVideo:
        return QStringLiteral("diagram.formato.clips.enlazados");
    }
    return {};
}
