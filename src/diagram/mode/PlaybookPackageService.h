#pragma once

#include "diagram/mode/PlaybookPackage.h"

#include <QList>
#include <QString>

#include <optional>

class PersistenceManager;

// Reads, writes and imports playbook package files over the store's playbooks. Every failure
// is a PlaybookPackageError. Main thread.
class PlaybookPackageService {
public:
    // Larger files are refused before they are read.
    static constexpr qint64 maximumPackageBytes = 256LL * 1024 * 1024;

    explicit PlaybookPackageService(PersistenceManager& store) : m_store(store) {}

    // A ".pb" file (any letter case) of a known version holding plays. Files that are not
    // packages, damaged ones included, give invalidFile.
    static PlaybookPackage readPackage(const QString& path);
    // Indented JSON with sorted keys, written atomically.
    static void writePackage(const PlaybookPackage& package, const QString& path);
    // The list without plays whose id came earlier; order kept.
    static QList<Play> uniquePlays(const QList<Play>& plays);
    // A plays package of the given plays (repeated ids dropped).
    static PlaybookPackage makePlaysPackage(const QString& title, const QList<Play>& plays,
                                            Date now = playClockNow());

    // The plays the outline references, found in the library, the playbook or any playbook of
    // the store, with the playbook's settings; none when no play is found.
    std::optional<PlaybookPackage> makePlaybookPackage(const PlaybookDocument& playbook,
                                                       const PlaybookDocument& library);
    // Backs the library up, adds the plays it lacks, counts equal ones and reports the others as
    // conflicts; a playbook package also creates its playbook under a free name.
    PlaybookImportOutcome importPackage(const PlaybookPackage& package);

    enum class ConflictChoice { keepMine, useImported, saveAsCopy };
    // Applies one answer of the result sheet to the library.
    void applyConflictChoice(const PlaybookImportConflict& conflict, ConflictChoice choice);

    // The folder of the library's dated copies made before imports.
    QString backupFolder() const;

private:
    void backUpLibrary(const PlaybookDocument& library);
    QString freePlaybookName(const QString& requested);
    void save(const PlaybookDocument& document);

    PersistenceManager& m_store;
};
