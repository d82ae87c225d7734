#include "diagram/mode/DiagramModeController.h"

#include "diagram/mode/DiagramModeCoreProjection.h"
#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "storage/PersistenceManager.h"

#include <QCoreApplication>

namespace {
const QString kProfileTeamNameKey = QStringLiteral("quillmere.profile.teamName");
} // namespace

DiagramModeController::Batch::Batch(DiagramModeController& controller) : m_controller(controller)
{
    ++m_controller.m_batchDepth;
}

DiagramModeController::Batch::~Batch()
{
    m_controller.runReactions();
    if (--m_controller.m_batchDepth == 0)
        emit m_controller.changed();
}

DiagramModeController::DiagramModeController(DiagramModeControllerServices services,
                                             QObject* parent)
    : QObject(parent), m_services(std::move(services))
{
    if (!m_services.makeTimer)
        m_services.makeTimer = diagramModeCoreQtTimers();
    if (!m_services.clock)
        m_services.clock = playClockNow;
    m_drawAutosave = m_services.makeTimer();
    m_organizeAutosave = m_services.makeTimer();
    m_seenSelectedPlayId = m_fields.selectedPlayId;
    m_seenVideoCollapsed = m_fields.videoCollapsed;
    m_seenWorkspaceMode = m_fields.workspaceMode;
    // Nothing waits for the screen's delayed saves at quit.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this,
                &DiagramModeController::flushPendingSaves);
    // Edits still waiting for their save reach the store before the catalogue rewrites the
    // library's plays from it.
    if (m_services.metadataCatalog)
        connect(m_services.metadataCatalog, &PlayLibraryMetadataCatalog::libraryRewriteStarting,
                this, &DiagramModeController::saveCurrentDocument, Qt::DirectConnection);
}

DiagramModeController::~DiagramModeController()
{
    m_batchDepth = 1; // no signal while going away
    flushPendingSaves();
}

// --- Fields and reactions ----------------------------------------------------------------------

void DiagramModeController::mutate(const std::function<void(DiagramModeFields&)>& change)
{
    Batch batch(*this);
    change(m_fields);
}

void DiagramModeController::observeChanges(QObject* context, std::function<void()> onChange)
{
    connect(this, &DiagramModeController::changed, context, [onChange] { onChange(); });
}

void DiagramModeController::runReactions()
{
    // Each reaction runs once for each change of its field, after the change; the changes it
    // makes run theirs in turn.
    if (m_fields.selectedPlayId != m_seenSelectedPlayId) {
        m_seenSelectedPlayId = m_fields.selectedPlayId;
        handleSelectedPlayChange();
    }
    if (m_fields.videoCollapsed != m_seenVideoCollapsed) {
        m_seenVideoCollapsed = m_fields.videoCollapsed;
        handleVideoCollapsedChange(m_seenVideoCollapsed);
    }
    if (m_fields.workspaceMode != m_seenWorkspaceMode) {
        m_seenWorkspaceMode = m_fields.workspaceMode;
        handleWorkspaceModeChange(m_seenWorkspaceMode);
    }
}

void DiagramModeController::handleSelectedPlayChange()
{
    mutate([](DiagramModeFields& f) {
        f.videoCollapsed = true;
        f.showGridView = false;
    });
}

void DiagramModeController::handleVideoCollapsedChange(bool collapsed)
{
    mutate([collapsed](DiagramModeFields& f) {
        if (collapsed) {
            f.librarySidebarCollapsed = false;
        } else {
            f.librarySidebarCollapsed = true;
            f.showGridView = false;
        }
    });
}

void DiagramModeController::handleWorkspaceModeChange(DiagramWorkspaceMode mode)
{
    Batch batch(*this);
    m_fields.videoCollapsed = true;
    if (mode == DiagramWorkspaceMode::organize || mode == DiagramWorkspaceMode::exportPlaybook) {
        m_fields.libraryDocument = readLibrary();
        reloadAndEnsureOrganizePlaybook();
    }
    if (mode == DiagramWorkspaceMode::exportPlaybook && m_operations)
        m_operations->resetExportHeaderFormat();
}

// --- Start-up and reload -------------------------------------------------------------------

QString DiagramModeController::profileTeamName() const
{
    if (!m_services.defaults)
        return {};
    return m_services.defaults->string(kProfileTeamNameKey).value_or(QString()).trimmed();
}

void DiagramModeController::handleAppear()
{
    {
        Batch batch(*this);
        const PlaybookDocument library = readLibrary();
        m_fields.libraryDocument = library;
        m_fields.drawDocument = library;
        const QString teamName = profileTeamName();
        if (!teamName.isEmpty() && m_services.metadataCatalog)
            m_services.metadataCatalog->registerValue(teamName, PlayLibraryMetadataCatalog::Kind::team);
        reloadPlaybooks();
        selectFirstEntryWhenSelectionLeftLibrary();
        ensureDocumentAndSelection();
    }
    // The migration runs after the main-thread work already queued.
    QMetaObject::invokeMethod(
        this, [this] { migrateOrphanPlaysOnAppear(); }, Qt::QueuedConnection);
}

void DiagramModeController::selectFirstEntryWhenSelectionLeftLibrary()
{
    if (!m_fields.selectedPlayId)
        return;
    const bool inLibrary =
        m_fields.libraryDocument && m_fields.libraryDocument->play(*m_fields.selectedPlayId);
    if (inLibrary)
        return;
    mutate([](DiagramModeFields& f) {
        f.selectedPlayId = f.libraryEntries.isEmpty()
                               ? std::nullopt
                               : std::optional<QUuid>(f.libraryEntries.first().playId);
    });
}

void DiagramModeController::migrateOrphanPlaysOnAppear()
{
    ++m_migrationRuns;
    if (!m_services.persistence->migrateOrphanPlaysToLibraryIfNeeded())
        return;
    Batch batch(*this);
    const PlaybookDocument library = readLibrary();
    m_fields.libraryDocument = library;
    m_fields.drawDocument = library;
    reloadPlaybooks();
    selectFirstEntryWhenSelectionLeftLibrary();
    ensureDocumentAndSelection();
}

PlaybookDocument DiagramModeController::readLibrary()
{
    // Listing the playbooks reads each file once and keeps it; the library is taken from there
    // rather than read a second time. Without a readable one the store makes it.
    PersistenceManager& store = *m_services.persistence;
    const auto& documents = store.playbookRuntimeCache().documentsById;
    for (const PlaybookSummary& summary : store.loadAllPlaybooks()) {
        if (summary.name != kLibraryPlaybookName)
            continue;
        const auto cached = documents.constFind(summary.id);
        if (cached != documents.constEnd() && cached->isLibrary()) {
            m_libraryId = cached->id;
            return *cached;
        }
    }
    const PlaybookDocument library = store.defaultPlaybookLibrary();
    m_libraryId = library.id;
    return library;
}

PlaybookDocument DiagramModeController::storeLibrary()
{
    // The store keeps every playbook it read or wrote; the library's file is read again only
    // when the store holds no copy of it.
    const auto& documents = m_services.persistence->playbookRuntimeCache().documentsById;
    if (m_libraryId) {
        const auto cached = documents.constFind(*m_libraryId);
        if (cached != documents.constEnd() && cached->isLibrary())
            return *cached;
    }
    return readLibrary();
}

void DiagramModeController::reloadPlaybooks()
{
    Batch batch(*this);
    PersistenceManager& store = *m_services.persistence;
    // The listing first: it leaves every playbook it read in the store's keeping.
    m_fields.organizePlaybookSummaries = store.userPlaybookSummaries();
    const PlaybookDocument library = storeLibrary();
    m_fields.libraryDocument = library;
    m_fields.libraryEntries = m_libraryEntryList.update(library, m_fields.libraryEntries);
}

void DiagramModeController::ensureDocumentAndSelection()
{
    Batch batch(*this);
    if (!m_fields.drawDocument)
        m_fields.drawDocument = m_fields.libraryDocument;
    if (m_fields.selectedPlayId)
        return;
    if (!m_fields.libraryEntries.isEmpty())
        selectLibraryEntry(m_fields.libraryEntries.first());
}

void DiagramModeController::reloadAndEnsureOrganizePlaybook()
{
    Batch batch(*this);
    reloadPlaybooks();
    if (m_fields.organizePlaybook || m_fields.organizePlaybookSummaries.isEmpty())
        return;
    m_fields.organizePlaybook =
        m_services.persistence->loadPlaybookDocument(m_fields.organizePlaybookSummaries.first().id);
}

std::optional<PlaybookDocument> DiagramModeController::activeDocument() const
{
    if (m_fields.workspaceMode == DiagramWorkspaceMode::draw)
        return m_fields.drawDocument;
    return m_fields.organizePlaybook;
}

std::optional<QString> DiagramModeController::playName(const QUuid& playId) const
{
    for (const auto& document :
         {activeDocument(), m_fields.libraryDocument, m_fields.drawDocument}) {
        if (!document)
            continue;
        if (const Play* play = document->play(playId))
            return play->name;
    }
    return std::nullopt;
}

void DiagramModeController::leaveDiagramMode()
{
    saveCurrentDocument();
    if (m_services.onBack)
        m_services.onBack();
}

// --- Alert and projection ---------------------------------------------------------------------

void DiagramModeController::showPlaybookAlert(const QString& title, const QString& message)
{
    mutate([&](DiagramModeFields& f) {
        f.playbookAlertTitle = title;
        f.playbookAlertMessage = message;
        f.showingPlaybookAlert = true;
    });
}

void DiagramModeController::dismissPlaybookAlert()
{
    mutate([](DiagramModeFields& f) { f.showingPlaybookAlert = false; });
}

QString DiagramModeController::alertText(const QString& text)
{
    return isLocalizationKey(text) ? localizedAppString(text) : text;
}

void DiagramModeController::presentProjection(const PlaybookDocument& document, const Play& play)
{
    m_services.projection->present(document, play);
}

// --- Top bar ----------------------------------------------------------------------------------

void DiagramModeController::toggleLibrarySidebar()
{
    mutate([](DiagramModeFields& f) { f.librarySidebarCollapsed = !f.librarySidebarCollapsed; });
}

void DiagramModeController::setShowingNewPlaySheet(bool shown)
{
    mutate([shown](DiagramModeFields& f) { f.showingNewPlaySheet = shown; });
}

void DiagramModeController::setWorkspaceMode(DiagramWorkspaceMode mode)
{
    mutate([mode](DiagramModeFields& f) { f.workspaceMode = mode; });
}

void DiagramModeController::openVideoExportSheet()
{
    saveCurrentDocument();
    if (m_operations)
        m_operations->openVideoExportSheet();
}

void DiagramModeController::exportFromHeader()
{
    saveCurrentDocument();
    if (m_operations)
        m_operations->exportFromHeader();
}

void DiagramModeController::handleBack()
{
    if (!m_fields.videoCollapsed) {
        setVideoCollapsed(true);
        return;
    }
    leaveDiagramMode();
}

void DiagramModeController::pressBack()
{
    if (m_fields.workspaceMode == DiagramWorkspaceMode::exportPlaybook)
        leaveDiagramMode();
    else
        handleBack();
}
