#include "diagram/mode/DiagramModeOperations.h"

#include "buttonpanel/SystemPlayLibrary.h"
#include "diagram/mode/PlaybookPackageService.h"
#include "export/ClipsExportFolderServices.h"
#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "storage/PersistenceManager.h"

#include <QHash>
#include <QSet>

DiagramModeOperations::DiagramModeOperations(DiagramModeHost& host,
                                             const DiagramModeOperationsServices& services,
                                             QObject* parent)
    : QObject(parent), m_host(host), m_store(*services.store), m_views(services.views),
      m_engine(services.exportEngine),
      m_revealer(services.revealer ? services.revealer : &defaultExportFileRevealer())
{
    Q_ASSERT(m_views && m_engine);
    if (services.panels) {
        m_panels = services.panels;
    } else {
        m_ownPanels = std::make_unique<DiagramFileDialogPanels>();
        m_panels = m_ownPanels.get();
    }
}

void DiagramModeOperations::notifyChanged()
{
    emit changed();
}

void DiagramModeOperations::setAlert(const QString& title, const QString& message)
{
    m_host.showPlaybookAlert(title, message);
}

void DiagramModeOperations::replaceScreenCopies(const PlaybookDocument& written)
{
    m_host.mutate([&written](DiagramModeFields& f) {
        if (f.drawDocument && f.drawDocument->id == written.id)
            f.drawDocument = written;
        if (f.libraryDocument && f.libraryDocument->id == written.id)
            f.libraryDocument = written;
    });
}

PlaybookDocument DiagramModeOperations::libraryOrStore()
{
    if (fields().libraryDocument)
        return *fields().libraryDocument;
    return m_store.defaultPlaybookLibrary();
}

// --- Creating, renaming, duplicating -------------------------------------------------------------

void DiagramModeOperations::setShowingNewPlaySheet(bool showing)
{
    m_host.mutate([showing](DiagramModeFields& f) { f.showingNewPlaySheet = showing; });
}

void DiagramModeOperations::createLibraryPlay(const QString& name, const QString& season,
                                              const QString& team, const QString& group)
{
    m_host.saveCurrentDocument();
    PlayLibraryMetadataCatalog& catalog = m_host.metadataCatalog();
    const std::pair<PlayLibraryMetadataCatalog::Kind, QString> values[] = {
        {PlayLibraryMetadataCatalog::Kind::season, season},
        {PlayLibraryMetadataCatalog::Kind::team, team},
        {PlayLibraryMetadataCatalog::Kind::group, group}};
    for (const auto& [kind, value] : values) {
        if (!value.isEmpty())
            catalog.registerValue(value, kind);
    }

    const std::optional<Play> play = ::createLibraryPlay(m_store, name, season, team, group);
    if (!play)
        return;
    const PlaybookDocument library = m_store.defaultPlaybookLibrary();
    m_host.reloadPlaybooks();
    m_host.mutate([&](DiagramModeFields& f) {
        f.libraryDocument = library;
        f.drawDocument = library;
        f.selectedPlayId = play->id;
        f.videoCollapsed = true;
        f.workspaceMode = DiagramWorkspaceMode::draw;
    });
}

void DiagramModeOperations::renameLibraryEntry(const PlayLibraryEntry& entry, const QString& name)
{
    m_host.saveCurrentDocument();
    if (name.isEmpty())
        return;
    auto playbook = m_store.loadPlaybookDocument(entry.playbookId);
    if (!playbook)
        return;
    for (Play& play : playbook->plays) {
        if (play.id != entry.playId)
            continue;
        const Date now = playClockNow();
        play.name = name;
        play.updatedAt = now;
        playbook->updatedAt = now;
        m_store.savePlaybook(*playbook);
        replaceScreenCopies(*playbook);
        m_host.reloadPlaybooks();
        return;
    }
}

QString DiagramModeOperations::duplicatePlayName(const QString& baseName,
                                                 const PlaybookDocument& document)
{
    QSet<QString> names;
    for (const Play& play : document.plays)
        names.insert(play.name);
    QString base = baseName.trimmed();
    if (base.isEmpty())
        base = localizedAppString(QStringLiteral("diagram.jugada"));
    const QString first = localizedAppFormat(QStringLiteral("app.nombre.copia.fmt"), {base});
    if (!names.contains(first))
        return first;
    for (int counter = 2;; ++counter) {
        const QString candidate = first + QLatin1Char(' ') + QString::number(counter);
        if (!names.contains(candidate))
            return candidate;
    }
}

void DiagramModeOperations::duplicateLibraryEntry(const PlayLibraryEntry& entry)
{
    m_host.saveCurrentDocument();
    auto playbook = m_store.loadPlaybookDocument(entry.playbookId);
    if (!playbook)
        return;
    const Play* source = playbook->play(entry.playId);
    if (!source)
        return;
    const Date now = playClockNow();
    const Play copy =
        source->duplicated(duplicatePlayName(source->name, *playbook), playbook->plays.size(), now);
    playbook->plays.append(copy);
    playbook->updatedAt = now;
    m_store.savePlaybook(*playbook);
    m_host.reloadPlaybooks();
    replaceScreenCopies(*playbook);
    m_host.selectLibraryEntry(PlayLibraryEntry::fromPlay(playbook->id, copy));
}

// --- Deleting ----------------------------------------------------------------------------------

void DiagramModeOperations::requestLibraryEntriesDeletion(const QList<PlayLibraryEntry>& entries)
{
    QSet<QString> pending;
    for (const PlayLibraryEntry& entry : fields().libraryEntriesPendingDeletion)
        pending.insert(entry.identity());
    QList<PlayLibraryEntry> kept;
    for (const PlayLibraryEntry& entry : entries) {
        if (!pending.contains(entry.identity()))
            kept.append(entry);
    }
    if (kept.isEmpty())
        return;
    m_host.mutate([&kept](DiagramModeFields& f) {
        f.libraryEntriesPendingDeletion = kept;
        f.showingDeleteLibraryEntryConfirmation = true;
    });
}

QString DiagramModeOperations::deleteLibraryEntriesTitleKey() const
{
    return fields().libraryEntriesPendingDeletion.size() == 1
               ? QStringLiteral("diagram.eliminar.jugada.confirm")
               : QStringLiteral("diagram.eliminar.jugadas.seleccionadas.confirm");
}

QString DiagramModeOperations::deleteLibraryEntriesMessage() const
{
    const QList<PlayLibraryEntry>& pending = fields().libraryEntriesPendingDeletion;
    if (pending.size() == 1)
        return localizedAppFormat(QStringLiteral("diagram.se.eliminara.jugada.biblioteca.fmt"),
                                  {pending.first().playName});
    return localizedAppFormat(QStringLiteral("diagram.se.eliminaran.n.jugadas.biblioteca.fmt"),
                              {qint64(pending.size())});
}

void DiagramModeOperations::cancelLibraryEntriesDeletion()
{
    m_host.mutate([](DiagramModeFields& f) {
        f.libraryEntriesPendingDeletion.clear();
        f.showingDeleteLibraryEntryConfirmation = false;
    });
}

void DiagramModeOperations::deletePendingLibraryEntries()
{
    m_host.saveCurrentDocument();
    const QList<PlayLibraryEntry> entries = fields().libraryEntriesPendingDeletion;
    m_host.mutate([](DiagramModeFields& f) {
        f.libraryEntriesPendingDeletion.clear();
        f.showingDeleteLibraryEntryConfirmation = false;
    });
    if (entries.isEmpty())
        return;

    QList<QUuid> playbookOrder;
    QHash<QUuid, QList<QUuid>> playIdsByPlaybook;
    for (const PlayLibraryEntry& entry : entries) {
        if (!playIdsByPlaybook.contains(entry.playbookId))
            playbookOrder.append(entry.playbookId);
        playIdsByPlaybook[entry.playbookId].append(entry.playId);
    }

    bool removedEditedPlay = false;
    for (const QUuid& playbookId : playbookOrder) {
        auto playbook = m_store.loadPlaybookDocument(playbookId);
        if (!playbook)
            continue;
        for (const QUuid& playId : playIdsByPlaybook.value(playbookId)) {
            playbook->plays.removeIf([&playId](const Play& play) { return play.id == playId; });
            playbook->updatedAt = playClockNow();
            const DiagramModeFields& f = fields();
            if (f.drawDocument && f.drawDocument->id == playbookId && f.selectedPlayId == playId)
                removedEditedPlay = true;
        }
        m_store.savePlaybook(*playbook);
        const PlaybookDocument written = *playbook;
        m_host.mutate([&written](DiagramModeFields& f) {
            const auto replace = [&written](std::optional<PlaybookDocument>& document) {
                if (!document || document->id != written.id)
                    return;
                if (written.plays.isEmpty())
                    document.reset();
                else
                    document = written;
            };
            replace(f.drawDocument);
            replace(f.libraryDocument);
        });
    }

    m_host.reloadPlaybooks();
    if (removedEditedPlay) {
        m_host.mutate([](DiagramModeFields& f) { f.selectedPlayId.reset(); });
        m_host.ensureDocumentAndSelection();
    }
}

// --- Metadata values ---------------------------------------------------------------------------

void DiagramModeOperations::createMetadataValueForPlay(const QString& value,
                                                       PlayLibraryMetadataCatalog::Kind kind,
                                                       const QUuid& playId)
{
    const auto registered = m_host.metadataCatalog().registerValue(value, kind);
    if (!registered)
        return;
    if (!fields().drawDocument)
        return;
    PlaybookDocument document = *fields().drawDocument;
    auto play = std::find_if(document.plays.begin(), document.plays.end(),
                             [&playId](const Play& candidate) { return candidate.id == playId; });
    if (play == document.plays.end())
        return;
    switch (kind) {
    case PlayLibraryMetadataCatalog::Kind::season:
        play->season = *registered;
        break;
    case PlayLibraryMetadataCatalog::Kind::team:
        play->team = *registered;
        break;
    case PlayLibraryMetadataCatalog::Kind::group:
        play->group = *registered;
        break;
    }
    const Date now = playClockNow();
    play->updatedAt = now;
    document.updatedAt = now;
    m_host.mutate([&document](DiagramModeFields& f) {
        f.drawDocument = document;
        if (f.libraryDocument && f.libraryDocument->id == document.id)
            f.libraryDocument = document;
    });
    m_host.scheduleAutosave(DiagramAutosaveDocument::draw);
    m_host.reloadPlaybooks();
}

// --- Sending to a playbook ---------------------------------------------------------------------

void DiagramModeOperations::requestSendLibraryEntriesToPlaybook(
    const QList<PlayLibraryEntry>& entries)
{
    // References are appended in the table's order, each play once.
    QSet<QString> seen;
    QList<PlayLibraryEntry> kept;
    for (const PlayLibraryEntry& entry : entries) {
        if (seen.contains(entry.identity()))
            continue;
        seen.insert(entry.identity());
        kept.append(entry);
    }
    if (kept.isEmpty())
        return;
    // The sheet writes the chosen playbook itself: pending edits reach the store first, so that
    // nothing written afterwards from memory can cover the new references.
    m_host.saveCurrentDocument();
    m_sendRequest = LibrarySendToPlaybookRequest{QUuid::createUuid(), kept};
    notifyChanged();
}

void DiagramModeOperations::cancelSendToPlaybook()
{
    m_sendRequest.reset();
    notifyChanged();
}

void DiagramModeOperations::handleLibraryPlaysSent(const QUuid& playbookId, qint64 addedCount,
                                                   qint64 skippedCount)
{
    // The sheet has written the playbook: the screen re-reads its copies instead of writing them.
    m_host.reloadPlaybooks();
    if (auto written = m_store.loadPlaybookDocument(playbookId)) {
        const PlaybookDocument document = *written;
        m_host.mutate([&document](DiagramModeFields& f) {
            if (f.organizePlaybook && f.organizePlaybook->id == document.id)
                f.organizePlaybook = document;
            if (f.drawDocument && f.drawDocument->id == document.id)
                f.drawDocument = document;
        });
    }
    openOrganizePlaybook(playbookId);
    m_host.mutate([](DiagramModeFields& f) { f.workspaceMode = DiagramWorkspaceMode::organize; });

    QString title;
    QString message;
    if (addedCount != 0) {
        title = QStringLiteral("diagram.referencias.anadidas");
        message = localizedAppFormat("diagram.se.anadieron.n.referencias.fmt", {addedCount});
        if (skippedCount > 0)
            message +=
                u' ' + localizedAppFormat("diagram.n.jugadas.se.omitieron.fmt", {skippedCount});
    } else {
        title = QStringLiteral("diagram.no.se.anadieron.referencias");
        message = skippedCount < 1
                      ? QStringLiteral("diagram.no.habia.jugadas.listas.para.anadir")
                      : QStringLiteral("diagram.ninguna.jugada.tenia.cuadros.o.destino");
    }
    setAlert(title, message);
}

void DiagramModeOperations::openOrganizePlaybook(const QUuid& playbookId)
{
    m_host.saveCurrentDocument();
    const auto playbook = m_store.loadPlaybookDocument(playbookId);
    if (!playbook || playbook->name == kLibraryPlaybookName)
        return;
    const PlaybookDocument document = *playbook;
    m_host.mutate([&document](DiagramModeFields& f) { f.organizePlaybook = document; });
}

// --- Projecting and sharing --------------------------------------------------------------------

void DiagramModeOperations::projectLibraryEntry(const PlayLibraryEntry& entry)
{
    m_host.saveCurrentDocument();
    const auto playbook = m_store.loadPlaybookDocument(entry.playbookId);
    if (!playbook)
        return;
    if (const Play* play = playbook->play(entry.playId))
        m_host.presentProjection(*playbook, *play);
}

void DiagramModeOperations::shareLibraryEntries(const QList<PlayLibraryEntry>& entries)
{
    const PlaybookDocument source = libraryOrStore();
    QList<Play> plays;
    for (const PlayLibraryEntry& entry : entries) {
        if (const Play* play = source.play(entry.playId))
            plays.append(*play);
    }
    if (plays.isEmpty()) {
        setAlert(QStringLiteral("diagram.nada.que.compartir"),
                 QStringLiteral("diagram.no.se.encontraron.jugadas.para.exportar"));
        return;
    }
    const QString title =
        plays.size() == 1
            ? plays.first().name
            : localizedAppFormat(QStringLiteral("diagram.n.jugadas.fmt"), {plays.size()});
    sharePackageFile(title, PlaybookPackageService::makePlaysPackage(title, plays));
}
