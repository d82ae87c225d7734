#include "diagram/mode/DiagramModeOperations.h"

#include "export/ClipsExportFolderServices.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

#include <QPointer>
#include <QTimer>

namespace {

const QString kExportFinishedText = QStringLiteral("Exportación finalizada.");

} // namespace

void DiagramModeOperations::setRun(const std::function<void(DiagramExportRunFields&)>& change)
{
    change(m_run);
    notifyChanged();
}

void DiagramModeOperations::openVideoExportSheet()
{
    m_host.saveCurrentDocument();
    m_exportSheetRequest = DiagramExportSheetRequest{
        QUuid::createUuid(), PlayDiagramExportFormat::animatedDiagram,
        playDiagramVideoExportFormats()};
    notifyChanged();
}

void DiagramModeOperations::exportFromHeader()
{
    m_host.saveCurrentDocument();
    startExport(m_exportHeaderConfiguration);
}

void DiagramModeOperations::resetExportHeaderFormat()
{
    m_exportHeaderConfiguration.format = PlayDiagramExportFormat::pdf;
    notifyChanged();
}

void DiagramModeOperations::setExportHeaderConfiguration(
    const PlayDiagramExportConfiguration& configuration)
{
    if (m_exportHeaderConfiguration == configuration)
        return;
    m_exportHeaderConfiguration = configuration;
    notifyChanged();
}

void DiagramModeOperations::setExportHeaderDisabled(bool disabled)
{
    if (m_exportHeaderDisabled == disabled)
        return;
    m_exportHeaderDisabled = disabled;
    notifyChanged();
}

void DiagramModeOperations::cancelExportSheet()
{
    m_exportSheetRequest.reset();
    notifyChanged();
}

void DiagramModeOperations::confirmExportSheet(const PlayDiagramExportConfiguration& configuration)
{
    m_exportSheetRequest.reset();
    notifyChanged();
    startExport(configuration);
}

void DiagramModeOperations::startExport(const PlayDiagramExportConfiguration& configuration)
{
    const auto document = m_host.activeDocument();
    if (!document)
        return;
    QTimer::singleShot(0, this, [this, configuration, document = *document] {
        runExport(configuration, document);
    });
}

QString DiagramModeOperations::exportStartCaption(PlayDiagramExportFormat format)
{
    switch (format) {
    case PlayDiagramExportFormat::pdf:
        return localizedAppString(QStringLiteral("diagram.generando.pdf"));
    case PlayDiagramExportFormat::animatedDiagram:
        return localizedAppString(QStringLiteral("diagram.generando.animacion.diagrama"));
    case PlayDiagramExportFormat::animatedPlusVideo:
        return localizedAppString(QStringLiteral("diagram.generando.diagrama.y.clips"));
    case PlayDiagramExportFormat::linkedVideo:
        return localizedAppString(QStringLiteral("diagram.exportando.clips.enlazados"));
    }
    return {};
}

void DiagramModeOperations::runExport(const PlayDiagramExportConfiguration& configuration,
                                      const PlaybookDocument& document)
{
    const auto destination = m_engine->promptExportDestination(configuration, document);
    if (const auto* error = std::get_if<PlayDiagramExportError>(&destination)) {
        if (error->kind == PlayDiagramExportError::Kind::exportCancelled)
            return;
        setAlert(QStringLiteral("diagram.no.se.pudo.exportar"),
                 error->localizedDescription().value_or(QString()));
        return;
    }
    const QString path = std::get<QString>(destination);
    std::optional<QString> playName;
    if (configuration.scope.kind == PlayDiagramExportScope::Kind::play)
        playName = m_host.playName(configuration.scope.id);
    setRun([&](DiagramExportRunFields& run) {
        run.exportProgressVisible = true;
        run.exportInProgress = true;
        run.exportStatusMessage.reset();
        run.activeExportFormat = configuration.format;
        run.activeExportPlayName = playName;
        run.exportProgressCaption = exportStartCaption(configuration.format);
        run.exportProgress.reset();
        run.exportCompletionPath.reset();
        run.exportOutcome.reset();
    });

    QPointer<DiagramModeOperations> self(this);
    m_engine->startPlayDiagramExport(
        configuration, document, fields().libraryDocument, m_host.appState(), path,
        [self](QString caption, std::optional<double> fraction) {
            if (self)
                self->applyExportProgress(caption, fraction);
        },
        [self, path](DiagramExportRunResult result) {
            if (self)
                self->finishExport(path, result);
        });
}

QString DiagramModeOperations::exportResultMessage(const DiagramExportRunResult& result)
{
    switch (result.outcome) {
    case ExportRunOutcome::completed:
        if (result.skippedPlayCount > 0)
            return localizedAppFormat(QStringLiteral("diagram.animacion.jugadas.omitidas.fmt"),
                                      {result.skippedPlayCount});
        return kExportFinishedText;
    case ExportRunOutcome::partial:
        return localizedAppFormat(QStringLiteral("diagram.exportacion.parcial.clips.omitidos.fmt"),
                                  {result.droppedClipCount});
    case ExportRunOutcome::cancelled:
    case ExportRunOutcome::failed:
    case ExportRunOutcome::nothingExported:
        break;
    }
    // A cancel is reported in words the progress sheet reads as one.
    const auto error = result.error.value_or(PlayDiagramExportError::of(
        PlayDiagramExportError::Kind::exportCancelled));
    const QString description = error.localizedDescription().value_or(
        localizedAppString(QStringLiteral("production.exportacion.cancelada")));
    return QStringLiteral("Error: ") + description;
}

void DiagramModeOperations::finishExport(const QString& path, const DiagramExportRunResult& result)
{
    setRun([&](DiagramExportRunFields& run) {
        const bool written = result.outcome == ExportRunOutcome::completed ||
                             result.outcome == ExportRunOutcome::partial;
        if (written) {
            run.exportCompletionPath = path;
            run.exportProgress = 1.0;
        } else {
            run.exportProgress.reset();
        }
        run.exportStatusMessage = exportResultMessage(result);
        run.exportOutcome = result.outcome;
        run.exportInProgress = false;
    });
}

void DiagramModeOperations::cancelExport()
{
    if (!m_run.exportInProgress)
        return;
    m_engine->cancelPlayDiagramExport();
    finishExport(QString(), DiagramExportRunResult::ended(PlayDiagramExportError::of(
                                PlayDiagramExportError::Kind::exportCancelled)));
}

void DiagramModeOperations::applyExportProgress(const QString& caption,
                                                std::optional<double> fraction)
{
    setRun([&](DiagramExportRunFields& run) {
        run.exportProgressCaption = caption;
        run.exportProgress = fraction;
    });
}

QString DiagramModeOperations::exportProgressListName() const
{
    if (m_run.activeExportPlayName)
        return *m_run.activeExportPlayName;
    if (const auto document = m_host.activeDocument())
        return document->name;
    return localizedAppString(QStringLiteral("diagram.diagrama"));
}

QString DiagramModeOperations::exportProgressModeTitle() const
{
    if (!m_run.activeExportFormat)
        return localizedAppString(QStringLiteral("diagram.exportando"));
    return localizedAppString(*m_run.activeExportFormat == PlayDiagramExportFormat::pdf
                                  ? QStringLiteral("diagram.exportando.pdf")
                                  : QStringLiteral("diagram.exportando.video"));
}

QString DiagramModeOperations::exportPreparingStatus() const
{
    if (!m_run.activeExportFormat)
        return localizedAppString(QStringLiteral("diagram.preparando.exportacion"));
    switch (*m_run.activeExportFormat) {
    case PlayDiagramExportFormat::pdf:
        return localizedAppString(QStringLiteral("diagram.preparando.pdf"));
    case PlayDiagramExportFormat::animatedDiagram:
        return localizedAppString(QStringLiteral("diagram.preparando.animacion.diagrama"));
    case PlayDiagramExportFormat::animatedPlusVideo:
        return localizedAppString(QStringLiteral("diagram.preparando.diagrama.y.clips"));
    case PlayDiagramExportFormat::linkedVideo:
        return localizedAppString(QStringLiteral("diagram.preparando.clips.enlazados"));
    }
    return {};
}

ExportProgressFields DiagramModeOperations::exportProgressModalFields()
{
    ExportProgressFields modal;
    modal.listName = exportProgressListName();
    modal.modeTitle = exportProgressModeTitle();
    modal.caption = m_run.exportProgressCaption;
    modal.statusMessage = m_run.exportStatusMessage.value_or(exportPreparingStatus());
    modal.inProgress = m_run.exportInProgress;
    modal.progress = m_run.exportProgress;
    modal.outcome = m_run.exportOutcome;
    modal.canCancel = false;
    QPointer<DiagramModeOperations> self(this);
    modal.onDismiss = [self] {
        if (self)
            self->dismissExportProgress();
    };
    modal.onReveal = [self] {
        if (self)
            self->revealExportedFile();
    };
    modal.onCancel = [] {};
    return modal;
}

void DiagramModeOperations::dismissExportProgress()
{
    setRun([](DiagramExportRunFields& run) {
        run.exportProgressVisible = false;
        run.exportCompletionPath.reset();
        run.exportProgress.reset();
        run.exportProgressCaption.clear();
        run.exportStatusMessage.reset();
        run.exportOutcome.reset();
        run.activeExportFormat.reset();
        run.activeExportPlayName.reset();
    });
}

void DiagramModeOperations::revealExportedFile()
{
    if (m_run.exportCompletionPath)
        m_revealer->reveal(*m_run.exportCompletionPath);
    dismissExportProgress();
}
