// The library pane's side of the diagram screen: which play is drawn, the filters, the table's
// commands that stay on the screen, and the library views that organize mode offers.

#include "diagram/mode/DiagramModeController.h"

#include "model/JsonCoding.h"
#include "storage/PersistenceManager.h"

#include <QCollator>

#include <algorithm>

void DiagramModeController::selectLibraryEntry(const PlayLibraryEntry& requested)
{
    // A copy: the entry may be one of the fields' own, which the saves below read again.
    const PlayLibraryEntry entry = requested;
    Batch batch(*this);
    // Pending edits of the current play are written before the play changes.
    saveCurrentDocument();
    if (m_fields.drawDocument && m_fields.drawDocument->id == entry.playbookId) {
        m_fields.selectedPlayId = entry.playId;
        m_fields.videoCollapsed = true;
        return;
    }
    const auto document = m_services.persistence->loadPlaybookDocument(entry.playbookId);
    if (!document)
        return;
    m_fields.drawDocument = document;
    m_fields.selectedPlayId = entry.playId;
    m_fields.videoCollapsed = true;
}

std::optional<QString> DiagramModeController::selectedLibraryEntryId() const
{
    if (!m_fields.drawDocument || !m_fields.selectedPlayId)
        return std::nullopt;
    return uuidText(m_fields.drawDocument->id) + QLatin1Char('-') +
           uuidText(*m_fields.selectedPlayId);
}

void DiagramModeController::setLibraryFilter(PlayLibraryMetadataCatalog::Kind kind,
                                             const QString& value)
{
    mutate([&](DiagramModeFields& f) {
        switch (kind) {
        case PlayLibraryMetadataCatalog::Kind::season:
            f.seasonFilter = value;
            break;
        case PlayLibraryMetadataCatalog::Kind::team:
            f.teamFilter = value;
            break;
        case PlayLibraryMetadataCatalog::Kind::group:
            f.groupFilter = value;
            break;
        }
    });
}

void DiagramModeController::setNameFilter(const QString& value)
{
    mutate([&](DiagramModeFields& f) { f.nameFilter = value; });
}

void DiagramModeController::requestLibraryEntryRename(const PlayLibraryEntry& requested)
{
    const PlayLibraryEntry entry = requested;
    Batch batch(*this);
    selectLibraryEntry(entry);
    m_fields.libraryEntryPendingRename = entry;
}

void DiagramModeController::openLibraryEntryVideoExport(const PlayLibraryEntry& requested)
{
    const PlayLibraryEntry entry = requested;
    selectLibraryEntry(entry);
    openVideoExportSheet();
}

void DiagramModeController::openLibraryEntryInExport(const PlayLibraryEntry& requested)
{
    const PlayLibraryEntry entry = requested;
    Batch batch(*this);
    selectLibraryEntry(entry);
    m_fields.workspaceMode = DiagramWorkspaceMode::exportPlaybook;
}

void DiagramModeController::organizeLibraryEntry(const PlayLibraryEntry& requested)
{
    const PlayLibraryEntry entry = requested;
    Batch batch(*this);
    selectLibraryEntry(entry);
    reloadAndEnsureOrganizePlaybook();
    m_fields.workspaceMode = DiagramWorkspaceMode::organize;
}

void DiagramModeController::handleMetadataCatalogChange()
{
    Batch batch(*this);
    // The catalogue asked for the pending edits before it rewrote the library
    // (libraryRewriteStarting); writing the copy held here now would bring the old values back.
    const PlaybookDocument library = readLibrary();
    m_fields.libraryDocument = library;
    if (m_fields.drawDocument && m_fields.drawDocument->id == library.id)
        m_fields.drawDocument = library;
    reloadPlaybooks();
    resetStaleLibraryFilters();
}

void DiagramModeController::resetStaleLibraryFilters()
{
    Batch batch(*this);
    const auto reset = [this](QString& filter, QString PlayLibraryEntry::*field) {
        if (filter == diagramFilterAll)
            return;
        const bool used = std::any_of(
            m_fields.libraryEntries.cbegin(), m_fields.libraryEntries.cend(),
            [&](const PlayLibraryEntry& entry) { return entry.*field == filter; });
        if (!used)
            filter = diagramFilterAll;
    };
    reset(m_fields.seasonFilter, &PlayLibraryEntry::season);
    reset(m_fields.teamFilter, &PlayLibraryEntry::team);
    reset(m_fields.groupFilter, &PlayLibraryEntry::group);
}

QList<Play> DiagramModeController::organizeLibraryPlays() const
{
    QList<Play> plays = m_fields.libraryDocument
                            ? m_fields.libraryDocument->plays
                            : m_services.persistence->defaultPlaybookLibrary().plays;
    if (m_fields.organizePlaybook &&
        m_fields.organizePlaybook->category == PlaybookCategory::opponent)
        plays.removeIf([](const Play& play) { return play.group == QStringLiteral("Jugadores"); });
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(plays.begin(), plays.end(), [&](const Play& a, const Play& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return plays;
}

PlaybookDocument DiagramModeController::organizeLibraryDocument() const
{
    if (m_fields.organizePlaybook)
        return *m_fields.organizePlaybook;
    if (m_fields.libraryDocument)
        return *m_fields.libraryDocument;
    return m_services.persistence->defaultPlaybookLibrary();
}
