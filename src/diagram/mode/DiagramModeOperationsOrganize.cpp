#include "diagram/mode/DiagramModeOperations.h"

#include "diagram/mode/PlaybookExportReferenceReport.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "storage/PersistenceManager.h"

QString newUserPlaybookName(const QString& typed, PersistenceManager& store)
{
    const QString trimmed = typed.trimmed();
    // The library's name is reserved whatever its letter case.
    if (trimmed.compare(kLibraryPlaybookName, Qt::CaseInsensitive) != 0)
        return trimmed;
    QList<QString> names;
    for (const PlaybookSummary& summary : store.loadAllPlaybooks())
        names.append(summary.name);
    return playbookNameOutsideLibrary(kLibraryPlaybookName, names);
}

void DiagramModeOperations::requestNewOrganizePlaybook()
{
    m_host.mutate([](DiagramModeFields& f) { f.showingNewOrganizePlaybookSheet = true; });
}

void DiagramModeOperations::handleNewOrganizePlaybook(const QString& name,
                                                      PlaybookCategory category)
{
    createOrganizePlaybook(name, category);
    m_host.mutate([](DiagramModeFields& f) { f.showingNewOrganizePlaybookSheet = false; });
}

void DiagramModeOperations::createOrganizePlaybook(const QString& name, PlaybookCategory category)
{
    m_host.saveCurrentDocument();
    // Settled before the document is built, so the open copy and the file carry the same name.
    const QString settled = newUserPlaybookName(name, m_store);
    if (settled.isEmpty())
        return;
    PlaybookDocument document = PlaybookDocument::create(settled);
    document.category = category;
    // Not written: the store's alert says why, and nothing opens that is not on disk.
    if (!m_store.savePlaybook(document))
        return;
    m_host.reloadPlaybooks();
    m_host.mutate([&document](DiagramModeFields& f) {
        f.organizePlaybook = document;
        f.workspaceMode = DiagramWorkspaceMode::organize;
    });
}

void DiagramModeOperations::requestOrganizePlaybookDeletion(const PlaybookSummary& summary)
{
    m_host.mutate([&summary](DiagramModeFields& f) {
        f.organizePlaybookPendingDeletion = summary;
        f.showingDeleteOrganizePlaybookConfirmation = true;
    });
}

QString DiagramModeOperations::deleteOrganizePlaybookMessage(const PlaybookSummary& summary) const
{
    return localizedAppFormat(QStringLiteral("diagram.se.eliminara.playbook.disco.fmt"),
                              {summary.name});
}

void DiagramModeOperations::confirmOrganizePlaybookDeletion(const PlaybookSummary& summary)
{
    deleteOrganizePlaybook(summary);
    m_host.mutate([](DiagramModeFields& f) {
        f.organizePlaybookPendingDeletion.reset();
        f.showingDeleteOrganizePlaybookConfirmation = false;
    });
}

void DiagramModeOperations::cancelOrganizePlaybookDeletion()
{
    m_host.mutate([](DiagramModeFields& f) {
        f.organizePlaybookPendingDeletion.reset();
        f.showingDeleteOrganizePlaybookConfirmation = false;
    });
}

void DiagramModeOperations::deleteOrganizePlaybook(const PlaybookSummary& summary)
{
    m_store.deletePlaybook(summary.id);
    m_host.reloadPlaybooks();
    if (!fields().organizePlaybook || fields().organizePlaybook->id != summary.id)
        return;
    std::optional<PlaybookDocument> next;
    const QList<PlaybookSummary> summaries = fields().organizePlaybookSummaries;
    if (!summaries.isEmpty())
        next = m_store.loadPlaybookDocument(summaries.first().id);
    m_host.mutate([&next](DiagramModeFields& f) { f.organizePlaybook = next; });
}

std::optional<QString> DiagramModeOperations::organizeCategoryLabel() const
{
    const auto& open = fields().organizePlaybook;
    if (!open)
        return std::nullopt;
    for (const PlaybookSummary& summary : fields().organizePlaybookSummaries) {
        if (summary.id == open->id)
            return localizedAppString(titleKey(summary.category));
    }
    return std::nullopt;
}

std::optional<QString> DiagramModeOperations::organizeOutlineSummary() const
{
    const auto& open = fields().organizePlaybook;
    if (!open || open->exportOutline.chapters.isEmpty())
        return std::nullopt;
    const auto& library = fields().libraryDocument;
    const std::optional<Date> libraryUpdatedAt =
        library ? std::optional(library->updatedAt) : std::nullopt;
    const auto& kept = m_outlineSummary;
    const bool current = kept && kept->playbookId == open->id &&
                         kept->playbookUpdatedAt == open->updatedAt &&
                         kept->libraryUpdatedAt.has_value() == libraryUpdatedAt.has_value() &&
                         (!libraryUpdatedAt || *kept->libraryUpdatedAt == *libraryUpdatedAt) &&
                         kept->outline == open->exportOutline;
    if (!current) {
        OutlineSummary counted{open->id,
                               open->updatedAt,
                               libraryUpdatedAt,
                               open->exportOutline,
                               qint64(open->exportOutline.chapters.size()),
                               open->exportOutline.totalReferenceCount()};
        if (counted.references > 0) {
            const PlaybookExportReferenceReport report =
                PlaybookExportReferenceReport::of(*open, library, m_store.playSearch());
            counted.chapters = report.exportedChapterCount;
            counted.references = report.exportedReferenceCount;
        }
        m_outlineSummary = std::move(counted);
    }
    return localizedAppFormat(QStringLiteral("diagram.n.bloques.n.referencias.fmt"),
                              {m_outlineSummary->chapters, m_outlineSummary->references});
}

UiBinding<PlaybookDocument> DiagramModeOperations::organizePlaybookBinding()
{
    return {[this] {
                if (fields().organizePlaybook)
                    return *fields().organizePlaybook;
                PlaybookDocument empty = PlaybookDocument::create(QString());
                return empty;
            },
            [this](PlaybookDocument document) {
                m_host.mutate([&document](DiagramModeFields& f) {
                    f.organizePlaybook = std::move(document);
                });
            }};
}
