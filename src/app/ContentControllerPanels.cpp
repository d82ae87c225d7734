#include "app/ContentController.h"

#include "platform/DiagnosticLog.h"
#include "platform/ErrorDescriptions.h"
#include "platform/Localization.h"
#include "platform/MainThreadHandOff.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"
#include "ui/FileChooser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {

QString withoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

QStringList analysisFileFilters()
{
    return PanelFilters::byExtensions(localizedAppString("app.filtro.analisis"),
                                      {QStringLiteral("ay"), QStringLiteral("json")});
}

} // namespace

// --- The picker's callbacks --------------------------------------------------------------------

void ContentController::pickerOpen(FileSelectionType type, const QString& path)
{
    openChosenFile(path, type);
    setFileSelectionType(std::nullopt);
}

void ContentController::pickerCancel()
{
    setFileSelectionType(std::nullopt);
}

void ContentController::pickerNewAnalysis()
{
    setFileSelectionType(std::nullopt);
    OpenPanelRequest request;
    request.nameFilters = PanelFilters::movies();
    if (const std::optional<QString> video = m_services.chooser->chooseToOpen(request))
        startNewAnalysis(*video);
}

void ContentController::pickerImportXML()
{
    setFileSelectionType(std::nullopt);
    OpenPanelRequest request;
    request.message = localizedAppString("app.selecciona.archivo.xml.de.pista");
    request.nameFilters = PanelFilters::xml();
    if (const std::optional<QString> xml = m_services.chooser->chooseToOpen(request)) {
        m_selectedXMLFile = *xml;
        startXMLImport();
    }
}

void ContentController::pickerImportCV()
{
    setFileSelectionType(std::nullopt);
    OpenPanelRequest request;
    request.message = localizedAppString("app.selecciona.analisis.exportado.desde.ipad");
    request.nameFilters = PanelFilters::byExtensions(localizedAppString("app.filtro.analisis"),
                                                     {QStringLiteral("ay"), QStringLiteral("cv")});
    if (const std::optional<QString> file = m_services.chooser->chooseToOpen(request)) {
        m_selectedCVFile = *file;
        importSelectedCVFile();
    }
}

void ContentController::pickerBrowseElsewhere(FileSelectionType type)
{
    setFileSelectionType(std::nullopt);
    OpenPanelRequest request;
    request.prompt = localizedAppString("app.abrir");
    request.startFolder = QDir::homePath();
    if (type == FileSelectionType::analysis) {
        request.title = localizedAppString("app.abrir.analisis");
        request.message = localizedAppString("app.elige.archivo.analisis.ay");
        request.nameFilters = analysisFileFilters();
        if (const std::optional<QString> file = m_services.chooser->chooseToOpen(request))
            openAnalysisFile(*file);
    } else {
        request.title = localizedAppString("app.abrir.produccion");
        request.message = localizedAppString("app.elige.archivo.produccion.pr");
        request.nameFilters = PanelFilters::byExtensions(
            localizedAppString("app.filtro.produccion"), {QStringLiteral("pr")});
        if (const std::optional<QString> file = m_services.chooser->chooseToOpen(request))
            openChosenFile(*file, FileSelectionType::production);
    }
}

void ContentController::pickerNewFromAnalysis()
{
    setFileSelectionType(std::nullopt);
    OpenPanelRequest request;
    request.title = localizedAppString("app.seleccionar.analisis");
    request.prompt = localizedAppString("app.seleccionar");
    request.startFolder = QDir(persistence().baseURL()).filePath(QStringLiteral("Analisis"));
    request.nameFilters = analysisFileFilters();
    if (const std::optional<QString> file = m_services.chooser->chooseToOpen(request))
        createProductionFromAnalysisFile(*file);
}

void ContentController::pickerNewStandalone()
{
    setFileSelectionType(std::nullopt);
    m_mergeSourceProductionURLs.reset();
    setShowingProductionNameModal(true);
}

void ContentController::pickerMergeProductions()
{
    setFileSelectionType(std::nullopt);
    setShowingMergeProductionsModal(true);
}

void ContentController::pickerImportNAC()
{
    setFileSelectionType(std::nullopt);
    OpenPanelRequest presentation;
    presentation.title = localizedAppString("app.importar.produccion.pre");
    presentation.prompt = localizedAppString("app.importar");
    presentation.nameFilters = PanelFilters::byExtensions(
        localizedAppString("app.filtro.presentacion"), {QStringLiteral("pre")});
    const std::optional<QString> prePath = m_services.chooser->chooseToOpen(presentation);
    if (!prePath)
        return;
    // The tool may take long over a large or odd file: the window goes on meanwhile.
    runPresentationStep(
        [path = *prePath](ShellImporters& importers) -> std::optional<ProductionSnapshot> {
            importers.checkPresentation(path);
            return std::nullopt;
        },
        [this, path = *prePath](std::optional<ProductionSnapshot>,
                                const std::optional<QString>& error) {
            if (error) {
                finishPresentationImportFailure(*error);
                return;
            }
            setNacImportInProgress(false);
            askPresentationVideosFolder(path);
        });
}

void ContentController::askPresentationVideosFolder(const QString& prePath)
{
    OpenPanelRequest folder;
    folder.title = localizedAppString("app.carpeta.de.videos");
    folder.message = localizedAppString("app.elige.carpeta.videos.nac");
    folder.prompt = localizedAppString("app.elegir.carpeta");
    folder.accepts = OpenPanelRequest::Accepts::folders;
    // Without a folder the import still runs; the videos are then looked for where the
    // presentation says they were.
    startPresentationImport(prePath, m_services.chooser->chooseToOpen(folder));
}

// --- The ".pre" import start ---------------------------------------------------------------

QString ContentController::presentationProductionName(const QString& prePath)
{
    const QString fileName = QFileInfo(prePath).fileName();
    return PersistenceManager::sanitizedFileName(withoutExtension(withoutExtension(fileName)));
}

void ContentController::startPresentationImport(const QString& prePath,
                                                const std::optional<QString>& folder)
{
    const QString name = presentationProductionName(prePath);
    runPresentationStep(
        // The folder walk may be long too: it runs there, where a cancel or quitting ends it.
        [prePath, name, folder](ShellImporters& importers) -> std::optional<ProductionSnapshot> {
            return importers.importPresentationWithVideos(prePath, name, folder);
        },
        [this, name, folder](std::optional<ProductionSnapshot> snapshot,
                             const std::optional<QString>& error) {
            runPresentationImportResult(std::move(snapshot), error.value_or(QString()), name,
                                        folder);
        });
}

void ContentController::runPresentationStep(PresentationStep step, PresentationStepDone done)
{
    setNacImportInProgress(true);
    const quint64 number = ++m_presentationStep;
    ShellImporters* importers = m_services.importers;
    QPointer<ContentController> self(this);
    handOffToThreadPool(
        [self, importers, number, step = std::move(step), done = std::move(done)]() mutable {
            std::optional<ProductionSnapshot> snapshot;
            std::optional<QString> error;
            try {
                snapshot = step(*importers);
            } catch (const ShellImportError& failure) {
                error = failure.description();
            } catch (const std::exception& failure) {
                error = localizedErrorDescription(failure);
            }
            handOffToMainThread([self, number, snapshot = std::move(snapshot), error,
                                 done = std::move(done)]() mutable {
                if (self && self->m_presentationStep == number)
                    done(std::move(snapshot), error);
            });
        });
}

void ContentController::cancelPresentationImport()
{
    if (!m_nacImportInProgress)
        return;
    ++m_presentationStep;
    m_services.importers->cancelPresentationImport();
    diagnosticLog(QStringLiteral("⚠️ Importación NAC cancelada"));
    setNacImportInProgress(false);
}
