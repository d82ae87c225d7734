#include "diagram/mode/PlaybookPackageService.h"

#include "diagram/mode/DiagramModeOperations.h"
#include "model/DecodingError.h"
#include "model/JsonCoding.h"
#include "storage/PersistenceManager.h"
#include "storage/StorageFiles.h"

#include <QDateTime>
#include <QDir>
#include <QSet>

namespace {

const QString kImportedPlaybookName = QStringLiteral("Playbook importado");

QList<QUuid> referencedPlayIds(const PlaybookExportOutline& outline)
{
    QList<QUuid> ids;
    const auto add = [&ids](const QList<PlaybookExportPlayReference>& references) {
        for (const PlaybookExportPlayReference& reference : references) {
            if (!ids.contains(reference.playId))
                ids.append(reference.playId);
        }
    };
    for (const PlaybookExportChapter& chapter : outline.chapters) {
        add(chapter.references);
        for (const PlaybookExportSection& section : chapter.sections)
            add(section.references);
    }
    return ids;
}

} // namespace

PlaybookPackage PlaybookPackageService::readPackage(const QString& path)
{
    if (pathExtension(path).toLower() != QLatin1String("pb"))
        throw PlaybookPackageError::invalidFile();
    StorageError error;
    const auto bytes = readWholeFile(path, &error, maximumPackageBytes);
    if (!bytes) {
        if (error.tooLarge)
            throw PlaybookPackageError::invalidFile();
        throw PlaybookPackageError::persistenceFailed(error.description);
    }
    PlaybookPackage package;
    try {
        package = PlaybookPackage::fromJson(parseJsonDocument(*bytes));
    } catch (const DecodingError&) {
        // Another program's file or a damaged one: the user learns it is no package.
        throw PlaybookPackageError::invalidFile();
    }
    if (package.formatVersion >= 2)
        throw PlaybookPackageError::unsupportedVersion(package.formatVersion);
    if (package.plays.isEmpty())
        throw PlaybookPackageError::emptyPackage();
    return package;
}

void PlaybookPackageService::writePackage(const PlaybookPackage& package, const QString& path)
{
    QByteArray bytes;
    try {
        bytes = dumpJsonDocument(package.toJson(), JsonOutputStyle::prettySortedKeys);
    } catch (const EncodingError& encoding) {
        throw PlaybookPackageError::persistenceFailed(QString::fromUtf8(encoding.what()));
    }
    StorageError error;
    if (!writeFileAtomically(path, bytes, &error))
        throw PlaybookPackageError::persistenceFailed(error.description);
}

QList<Play> PlaybookPackageService::uniquePlays(const QList<Play>& plays)
{
    QList<Play> unique;
    QSet<QUuid> seen;
    for (const Play& play : plays) {
        if (seen.contains(play.id))
            continue;
        seen.insert(play.id);
        unique.append(play);
    }
    return unique;
}

PlaybookPackage PlaybookPackageService::makePlaysPackage(const QString& title,
                                                         const QList<Play>& plays, Date now)
{
    PlaybookPackage package;
    package.plays = uniquePlays(plays);
    package.manifest = {PlaybookPackageKind::plays, title, now, package.plays.size()};
    return package;
}

std::optional<PlaybookPackage>
PlaybookPackageService::makePlaybookPackage(const PlaybookDocument& playbook,
                                            const PlaybookDocument& library)
{
    QList<Play> plays;
    for (const QUuid& playId : referencedPlayIds(playbook.exportOutline)) {
        if (const Play* play = library.play(playId))
            plays.append(*play);
        else if (const Play* own = playbook.play(playId))
            plays.append(*own);
        else if (const auto found = m_store.findPlaybookContainingPlay(playId))
            plays.append(found->second);
    }
    if (plays.isEmpty())
        return std::nullopt;
    PlaybookPackage package;
    package.plays = uniquePlays(plays);
    package.manifest = {PlaybookPackageKind::playbook, playbook.name, playClockNow(),
                        package.plays.size()};
    package.organizeSnapshot = PlaybookPackageOrganizeSnapshot::of(playbook);
    return package;
}

QString PlaybookPackageService::backupFolder() const
{
    return m_store.internalFolder(QStringLiteral("PlaybookBackups"));
}

void PlaybookPackageService::backUpLibrary(const PlaybookDocument& library)
{
    const QString folder = backupFolder();
    if (!ensureFolder(folder))
        throw PlaybookPackageError::backupFailed(folder);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString path = QDir(folder).filePath(QStringLiteral("%1-%2-%3.%4")
                                                   .arg(kLibraryPlaybookName, stamp,
                                                        uuidText(QUuid::createUuid()).left(8),
                                                        kPlaybookFileExtension));
    StorageError error;
    if (!writeFileAtomically(path, library.encodeFile(), &error, WriteMode::createNew))
        throw PlaybookPackageError::backupFailed(error.description);
}

void PlaybookPackageService::save(const PlaybookDocument& document)
{
    if (!m_store.savePlaybook(document))
        throw PlaybookPackageError::persistenceFailed(document.name);
}

QString PlaybookPackageService::freePlaybookName(const QString& requested)
{
    QStringList taken;
    for (const PlaybookSummary& summary : m_store.userPlaybookSummaries())
        taken.append(summary.name);
    const auto isTaken = [&taken](const QString& name) {
        return taken.contains(name) ||
               name.compare(kLibraryPlaybookName, Qt::CaseInsensitive) == 0;
    };
    const QString base = requested.trimmed().isEmpty() ? kImportedPlaybookName : requested.trimmed();
    QString name = base;
    for (int n = 2; isTaken(name); ++n)
        name = QStringLiteral("%1 (%2)").arg(base).arg(n);
    return name;
}

PlaybookImportOutcome PlaybookPackageService::importPackage(const PlaybookPackage& package)
{
    PlaybookDocument library = m_store.defaultPlaybookLibrary();
    backUpLibrary(library);

    PlaybookImportOutcome outcome;
    const Date now = playClockNow();
    for (const Play& play : uniquePlays(package.plays)) {
        const Play* local = library.play(play.id);
        if (!local) {
            library.plays.append(play);
            library.updatedAt = now;
            ++outcome.addedPlayCount;
        } else if (*local == play) {
            ++outcome.unchangedPlayCount;
        } else {
            outcome.conflicts.append({play.id, play.name, play, *local});
        }
    }
    if (outcome.addedPlayCount > 0)
        save(library);

    if (package.manifest.kind == PlaybookPackageKind::playbook && package.organizeSnapshot) {
        const QString name = freePlaybookName(package.organizeSnapshot->name);
        const PlaybookDocument created = package.organizeSnapshot->makeDocument(name, now);
        save(created);
        outcome.importedPlaybookId = created.id;
        outcome.importedPlaybookName = name;
    }
    return outcome;
}

void PlaybookPackageService::applyConflictChoice(const PlaybookImportConflict& conflict,
                                                 ConflictChoice choice)
{
    if (choice == ConflictChoice::keepMine)
        return;
    PlaybookDocument library = m_store.defaultPlaybookLibrary();
    if (choice == ConflictChoice::useImported) {
        if (!library.replacePlay(conflict.importedPlay))
            library.plays.append(conflict.importedPlay);
    } else {
        const QString name =
            DiagramModeOperations::duplicatePlayName(conflict.importedPlay.name, library);
        library.plays.append(conflict.importedPlay.duplicated(name, library.plays.size()));
    }
    library.updatedAt = playClockNow();
    save(library);
}
