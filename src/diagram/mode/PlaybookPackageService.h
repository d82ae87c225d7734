#pragma once

#include "diagram/mode/PlaybookPackage.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class PersistenceManager;

// Reads, writes and imports playbook package files over the store's playbooks. Every failure
// is a PlaybookPackageError. Main thread.
class PlaybookPackageService {
public:
    // Larger files are refused before they are read.
    static constexpr qint64 maximumPackageBytes = 256LL * 1024 * 1024;

    // The time of backups and of the dates an import or a resolution sets; tests fix it.
    using Clock = std::function<QDateTime()>;

    explicit PlaybookPackageService(PersistenceManager& store, Clock clock = {});

    // A ".pb" file (any letter case) of a known version holding plays. Files that are not
    // packages, damaged ones included, give invalidFile.
    static PlaybookPackage readPackage(const QString& path);
    // Indented JSON with sorted keys, written atomically.
    static void writePackage(const PlaybookPackage& package, const QString& path);
    // The list without plays whose id came earlier; order kept.
    static QList<Play> uniquePlays(const QList<Play>& plays);
    // The plays the outline references, chapter by chapter (own references, then each
    // section's), each once.
    static QList<QUuid> referencedPlayIds(const PlaybookDocument& playbook);
    // A plays package of the given plays (repeated ids dropped).
    static PlaybookPackage makePlaysPackage(const QString& title, const QList<Play>& plays,
                                            Date now = playClockNow());

    // The plays the outline references, found in the library, the playbook or any playbook of
    // the store, with the playbook's settings; none when no play is found.
    std::optional<PlaybookPackage> makePlaybookPackage(const PlaybookDocument& playbook,
                                                       const PlaybookDocument& library);
    // Backs the library up, adds the plays it lacks, counts equal ones and reports the others as
    // conflicts; a playbook package also creates its playbook under a free name. Throws when
    // the backup or the library's save fails, and then nothing counts as imported; a created
    // playbook that is not written is named in the outcome instead.
    PlaybookImportOutcome importPackage(const PlaybookPackage& package);

    // Applies one answer to a conflict to the library read afresh. Replacing writes the
    // library's version (as the import saw it) to a backup first; nothing changes when that
    // or the save fails.
    void resolveConflict(const PlaybookImportConflict& conflict,
                         PlaybookImportResolution resolution);

    // The trimmed name ("Playbook importado" when blank), numbered " (2)", " (3)"... past the
    // user playbooks' names and the library's.
    QString importedPlaybookName(const QString& snapshotName);
    // name + " (importada)", then with " 2", " 3"... until no library play bears it.
    static QString importedCopyName(const QString& playName, const PlaybookDocument& library);
    // A new id and the given name (the play's own when none); the update date `now`.
    static Play makeImportedCopy(const Play& play, const std::optional<QString>& name,
                                 Date now = playClockNow());

    // The folder of the copies made before imports and replacements (not created here).
    QString backupsFolder() const;
    // The store's library as "biblioteca-<stamp>.qmplaybook"; the path written.
    QString backupLibrary();
    // One play as "jugada-<ID>-<stamp>.json"; the path written.
    QString backupPlay(const Play& play);
    // The UTC time to the millisecond with hyphens for colons: "2025-03-01T17-45-12.250Z".
    static QString backupStamp(const QDateTime& time);

private:
    QString writeBackup(const QString& stem, const QString& extension, const QByteArray& bytes,
                        PlaybookPackageError (*failure)(const QString&));
    QDateTime now() const;
    void save(const PlaybookDocument& document);

    PersistenceManager& m_store;
    Clock m_clock;
};
