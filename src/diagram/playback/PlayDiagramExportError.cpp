#include "diagram/playback/PlayDiagramExportError.h"

#include "platform/Localization.h"

std::optional<QString> PlayDiagramExportError::localizedDescription() const
{
    switch (kind) {
    case Kind::exportFailed:
        return localizedAppString(message);
    case Kind::noPlaysToExport:
        return localizedAppString(QStringLiteral("diagram.no.hay.jugadas.para.exportar"));
    case Kind::noStepsToExport:
        return localizedAppString(QStringLiteral("diagram.la.jugada.no.tiene.cuadros.para.animar"));
    case Kind::noLinkedClips:
        return localizedAppString(
            QStringLiteral("diagram.esta.jugada.no.tiene.clips.enlazados.reproducibl"));
    case Kind::cannotCreateVideo:
        return localizedAppString(QStringLiteral("diagram.no.se.pudo.crear.el.archivo.de.video"));
    case Kind::writeFailed:
        return localizedAppString(QStringLiteral("diagram.no.se.pudo.guardar.el.archivo"));
    case Kind::exportCancelled:
        return std::nullopt;
    }
    return std::nullopt;
}
