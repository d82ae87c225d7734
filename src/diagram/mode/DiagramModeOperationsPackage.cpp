#include "diagram/mode/DiagramModeOperations.h"

#include "diagram/mode/PlaybookPackageService.h"
#include "platform/Localization.h"
#include "storage/PersistenceManager.h"

#include <QFileInfo>

namespace {

DiagramPackagePanels::Request packagePanel(const QString& titleKey, const QString& messageKey,
                                           const QString& confirmKey)
{
    DiagramPackagePanels::Request request;
    request.title = localizedAppString(titleKey);
    request.message = localizedAppString(messageKey);
    request.confirmTitle = localizedAppString(confirmKey);
    request.nameFilter = QStringLiteral("Playbook (*.pb)");
    request.defaultSuffix = QStringLiteral("pb");
    return request;
}

} // namespace

void DiagramModeOperations::importPlaybookPackage()
{
    const auto file = m_panels->chooseFileToOpen(packagePanel(
        QStringLiteral("diagram.importar.pb"), QStringLiteral("diagram.selecciona.archivo.pb"),
        QStringLiteral("app.importar")));
    if (!file)
        return;
    m_host.saveCurrentDocument();
    PlaybookImportOutcome outcome;
    try {
        PlaybookPackageService service(m_store);
        outcome = service.importPackage(PlaybookPackageService::readPackage(*file));
    } catch (const PlaybookPackageError& error) {
        setAlert(QStringLiteral("diagram.no.se.pudo.importar"), error.localizedDescription());
        return;
    }
    handleImportLibraryChanged();
    m_importSession = PlaybookImportSession::of(outcome);
    notifyChanged();
}

void DiagramModeOperations::handleImportLibraryChanged()
{
    const PlaybookDocument library = m_store.defaultPlaybookLibrary();
    m_host.mutate([&library](DiagramModeFields& f) {
        f.libraryDocument = library;
        f.drawDocument = library;
    });
    m_host.reloadPlaybooks();
}

void DiagramModeOperations::handleImportFinished(const std::optional<QUuid>& playbookId)
{
    m_importSession.reset();
    notifyChanged();
    openImportedPlaybook(playbookId);
}

void DiagramModeOperations::openImportedPlaybook(const std::optional<QUuid>& playbookId)
{
    handleImportLibraryChanged();
    if (!playbookId)
        return;
    const auto playbook = m_store.loadPlaybookDocument(*playbookId);
    if (!playbook || playbook->name == kLibraryPlaybookName)
        return;
    const PlaybookDocument document = *playbook;
    const QList<PlaybookSummary> summaries = m_store.userPlaybookSummaries();
    m_host.mutate([&](DiagramModeFields& f) {
        f.organizePlaybook = document;
        f.organizePlaybookSummaries = summaries;
        f.workspaceMode = DiagramWorkspaceMode::organize;
    });
}

void DiagramModeOperations::sharePlaybook()
{
    if (!fields().organizePlaybook)
        return;
    m_host.saveCurrentDocument();
    const auto open = fields().organizePlaybook;
    if (!open)
        return;
    PlaybookPackageService service(m_store);
    const auto package = service.makePlaybookPackage(*open, libraryOrStore());
    if (!package) {
        setAlert(QStringLiteral("diagram.nada.que.compartir"),
                 QStringLiteral("diagram.anade.jugadas.al.playbook.antes.de.compartirlo"));
        return;
    }
    sharePackageFile(open->name, *package);
}

QString DiagramModeOperations::proposedPackageFileName(const QString& title)
{
    QString name = title;
    // The path extension: the last dot and what follows, unless the dot starts the name.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    if (dot > 0 && dot > slash + 1)
        name.truncate(dot);
    for (const QChar c : {u':', u'/', u'\\', u'?', u'%', u'*', u'|', u'"', u'<', u'>', u'\u2013'})
        name.replace(c, QLatin1Char('_'));
    name.replace(QStringLiteral("  "), QStringLiteral(" "));
    name = name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("untitled");
    return name + QStringLiteral(".pb");
}

void DiagramModeOperations::sharePackageFile(const QString& title, const PlaybookPackage& package)
{
    DiagramPackagePanels::Request request =
        packagePanel(QStringLiteral("diagram.compartir.playbook"),
                     QStringLiteral("diagram.guarda.archivo.pb.para.enviar"),
                     QStringLiteral("app.guardar"));
    request.proposedFileName = proposedPackageFileName(title);
    const auto chosen = m_panels->chooseFileToSave(request);
    if (!chosen)
        return;
    // A package named otherwise would be refused when it is imported.
    const QString file = pathWithSaveSuffix(*chosen, request.defaultSuffix);
    try {
        PlaybookPackageService::writePackage(package, file);
    } catch (const PlaybookPackageError& error) {
        setAlert(QStringLiteral("diagram.no.se.pudo.guardar"), error.localizedDescription());
        return;
    }
    setAlert(QStringLiteral("diagram.listo.para.compartir"),
             QStringLiteral("Archivo guardado en ") + file + QLatin1Char('.'));
}
