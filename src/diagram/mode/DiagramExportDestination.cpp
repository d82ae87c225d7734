#include "diagram/mode/DiagramExportDestination.h"

#include "diagram/mode/PlayDiagramExportScopeNames.h"
#include "platform/Localization.h"

DiagramPackagePanels::Request exportDestinationRequest(
    const PlayDiagramExportConfiguration& configuration, const PlaybookDocument& document)
{
    const bool pdf = configuration.format == PlayDiagramExportFormat::pdf;
    DiagramPackagePanels::Request request;
    request.title = localizedAppString(exportSavePanelTitleKey(configuration.format));
    request.message = localizedAppString(exportSavePanelMessageKey(configuration.format));
    request.confirmTitle = localizedAppString(QStringLiteral("app.guardar"));
    request.proposedFileName =
        suggestedExportFileName(document, configuration.scope, configuration.format);
    request.nameFilter = pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("MPEG-4 (*.mp4)");
    request.defaultSuffix = pdf ? QStringLiteral("pdf") : QStringLiteral("mp4");
    return request;
}

std::variant<QString, PlayDiagramExportError>
promptExportDestinationWith(DiagramPackagePanels& panels,
                            const PlayDiagramExportConfiguration& configuration,
                            const PlaybookDocument& document)
{
    const auto path = panels.chooseFileToSave(exportDestinationRequest(configuration, document));
    if (!path || path->isEmpty())
        return PlayDiagramExportError::of(PlayDiagramExportError::Kind::exportCancelled);
    return *path;
}
