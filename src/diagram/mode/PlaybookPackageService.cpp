#include "diagram/mode/PlaybookPackageService.h"

#include "model/DecodingError.h"
#include "model/JsonCoding.h"
#include "platform/ErrorDescriptions.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "storage/PersistenceManager.h"
#include "storage/StorageFiles.h"

#include <QSet>

#include <cerrno>
#include <cmath>

namespace {

const QString kBackupsFolderName = QStringLiteral("PlaybookImportBackups");

// Why a folder could not be made, for the alert.
QString folderFailure(const QString& folder, int code)
{
    const QString reason = fileExists(folder) ? localizedSystemErrorDescription(ENOTDIR)
                           : code != 0        ? localizedSystemErrorDescription(code)
                                              : QString();
    return reason.isEmpty() ? folder : folder + QStringLiteral(": ") + reason;
}

// The date as a package holds it: whole seconds.
Date asWritten(Date date)
{
    return Date::fromUnixSeconds(std::floor(date.unixSeconds()));
}

// Packages carry whole seconds while plays edited in this run may hold fractions, so the
// library's play is compared as it would be written: one's own package comes back unchanged.
bool sameAsWritten(Play local, const Play& imported)
{
    local.createdAt = asWritten(local.createdAt);
    local.updatedAt = asWritten(local.updatedAt);
    return local == imported;
}

} // namespace

PlaybookPackageService::PlaybookPackageService(PersistenceManager& store, Clock clock)
    : m_store(store), m_clock(std::move(clock))
{
}

QDateTime PlaybookPackageService::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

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
        throw PlaybookPackageError::persistenceFailed(localizedErrorDescription(encoding));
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

QList<QUuid> PlaybookPackageService::referencedPlayIds(const PlaybookDocument& playbook)
{
    QList<QUuid> ids;
    QSet<QUuid> seen;
    const auto add = [&](const QList<PlaybookExportPlayReference>& references) {
        for (const PlaybookExportPlayReference& reference : references) {
            if (!seen.contains(reference.playId)) {
                seen.insert(reference.playId);
                ids.append(reference.playId);
            }
        }
    };
    for (const PlaybookExportChapter& chapter : playbook.exportOutline.chapters) {
        add(chapter.references);
        for (const PlaybookExportSection& section : chapter.sections)
            add(section.references);
    }
    return ids;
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
    for (const QUuid& playId : referencedPlayIds(playbook)) {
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
    package.organizeSnapshot = PlaybookPackageOrganizeSnapshot::fromPlaybook(playbook);
    return package;
}

QString PlaybookPackageService::backupsFolder() const
{
    return m_store.internalFolder(kBackupsFolderName);
}

QString PlaybookPackageService::backupStamp(const QDateTime& time)
{
    return time.toUTC()
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"))
        .replace(QLatin1Char(':'), QLatin1Char('-'));
}

QString PlaybookPackageService::writeBackup(const QString& stem, const QString& extension,
                                            const QByteArray& bytes,
                                            PlaybookPackageError (*failure)(const QString&))
{
    const QString folder = backupsFolder();
    errno = 0;
    if (!ensureFolder(folder))
        throw failure(folderFailure(folder, errno));
    // Two backups in one millisecond: the later one takes the next free name.
    for (;;) {
        const QString path =
            firstFreeNumberedPath(folder, stem, extension,
                                  [](const QString& candidate) { return !entryExists(candidate); });
        if (path.isEmpty())
            throw failure(folder);
        StorageError error;
        if (writeFileAtomically(path, bytes, &error, WriteMode::createNew))
            return path;
        if (!error.targetExists)
            throw failure(path + QStringLiteral(": ") + error.description);
    }
}

QString PlaybookPackageService::backupLibrary()
{
    PlaybookDocument library = m_store.defaultPlaybookLibrary();
    const QDateTime time = now();
    library.updatedAt = Date::fromDateTime(time);
    // The file as it lies, restamped, is the library before the import without encoding it.
    std::optional<QByteArray> bytes;
    if (const auto onDisk = m_store.knownPlaybookFileBytes(library.id))
        bytes = PlaybookDocument::restampedFile(*onDisk, library.updatedAt);
    if (!bytes) {
        try {
            bytes = library.encodeFile();
        } catch (const EncodingError& encoding) {
            throw PlaybookPackageError::backupFailed(localizedErrorDescription(encoding));
        }
    }
    return writeBackup(QStringLiteral("biblioteca-") + backupStamp(time), kPlaybookFileExtension,
                       *bytes, &PlaybookPackageError::backupFailed);
}

QString PlaybookPackageService::backupPlay(const Play& play)
{
    QByteArray bytes;
    try {
        bytes = dumpJsonDocument(play.toJson(), JsonOutputStyle::prettySortedKeys);
    } catch (const EncodingError& encoding) {
        throw PlaybookPackageError::playBackupFailed(localizedErrorDescription(encoding));
    }
    return writeBackup(QStringLiteral("jugada-%1-%2").arg(uuidText(play.id), backupStamp(now())),
                       QStringLiteral("json"), bytes, &PlaybookPackageError::playBackupFailed);
}

void PlaybookPackageService::save(const PlaybookDocument& document)
{
    // The store's failure alert tells why.
    if (!m_store.savePlaybook(document))
        throw PlaybookPackageError::persistenceFailed(
            localizedAppFormat(QStringLiteral("diagram.error.pb.guardar.fmt"), {document.name}));
}

QString PlaybookPackageService::importedPlaybookName(const QString& snapshotName)
{
    QStringList taken;
    for (const PlaybookSummary& summary : m_store.userPlaybookSummaries())
        taken.append(summary.name);
    const auto isTaken = [&taken](const QString& name) {
        return taken.contains(name) || name.compare(kLibraryPlaybookName, Qt::CaseInsensitive) == 0;
    };
    const QString trimmed = snapshotName.trimmed();
    const QString base = trimmed.isEmpty()
                             ? localizedAppString(QStringLiteral("diagram.playbook.importado"))
                             : trimmed;
    QString name = base;
    for (int n = 2; isTaken(name); ++n)
        name = QStringLiteral("%1 (%2)").arg(base).arg(n);
    return name;
}

QString PlaybookPackageService::importedCopyName(const QString& playName,
                                                 const PlaybookDocument& library)
{
    QSet<QString> taken;
    for (const Play& play : library.plays)
        taken.insert(play.name);
    const QString candidate =
        localizedAppFormat(QStringLiteral("diagram.jugada.importada.fmt"), {playName});
    QString name = candidate;
    for (int n = 2; taken.contains(name); ++n)
        name = candidate + QLatin1Char(' ') + QString::number(n);
    return name;
}

Play PlaybookPackageService::makeImportedCopy(const Play& play, const std::optional<QString>& name,
                                              Date now)
{
    Play copy = play;
    copy.id = QUuid::createUuid();
    if (name)
        copy.name = *name;
    copy.updatedAt = now;
    return copy;
}

PlaybookImportOutcome PlaybookPackageService::importPackage(const PlaybookPackage& package)
{
    backupLibrary();
    PlaybookDocument library = m_store.defaultPlaybookLibrary();

    PlaybookImportOutcome outcome;
    const Date stamp = Date::fromDateTime(now());
    for (const Play& play : uniquePlays(package.plays)) {
        const Play* local = library.play(play.id);
        if (!local) {
            library.plays.append(play);
            library.updatedAt = stamp;
            ++outcome.addedPlayCount;
        } else if (sameAsWritten(*local, play)) {
            ++outcome.unchangedPlayCount;
        } else {
            outcome.conflicts.append({play.id, play.name, play, *local});
        }
    }
    if (outcome.addedPlayCount > 0)
        save(library);

    if (package.manifest.kind == PlaybookPackageKind::playbook && package.organizeSnapshot) {
        const QString name = importedPlaybookName(package.organizeSnapshot->name);
        const PlaybookDocument created = package.organizeSnapshot->makeDocument(name, stamp);
        // The library holds the added plays whatever happens here, so the outcome says both.
        if (m_store.savePlaybook(created)) {
            outcome.importedPlaybookId = created.id;
            outcome.importedPlaybookName = name;
        } else {
            outcome.unwrittenPlaybookName = name;
        }
    }
    return outcome;
}

void PlaybookPackageService::resolveConflict(const PlaybookImportConflict& conflict,
                                             PlaybookImportResolution resolution)
{
    if (resolution == PlaybookImportResolution::keepMine)
        return;
    PlaybookDocument library = m_store.defaultPlaybookLibrary();
    const Date stamp = Date::fromDateTime(now());
    if (resolution == PlaybookImportResolution::useImported) {
        backupPlay(conflict.localPlay);
        Play imported = conflict.importedPlay;
        imported.updatedAt = stamp;
        // A play the library lost since the import stays lost.
        library.replacePlay(imported, stamp);
    } else {
        const QString name = importedCopyName(conflict.importedPlay.name, library);
        library.plays.append(makeImportedCopy(conflict.importedPlay, name, stamp));
        library.updatedAt = stamp;
    }
    save(library);
}
