#pragma once

#include "model/Date.h"
#include "model/Json.h"
#include "model/Play.h"
#include "model/PlaybookDocument.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <stdexcept>

// The content of a ".pb" file: plays shared from the library, or a playbook with its outline.

enum class PlaybookPackageKind { plays, playbook };

struct PlaybookPackageManifest {
    PlaybookPackageKind kind = PlaybookPackageKind::plays;
    QString title;
    Date exportedAt;
    qint64 playCount = 0;

    static PlaybookPackageManifest fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const PlaybookPackageManifest&) const = default;
};

// A playbook's settings and outline, without its id, dates or plays.
struct PlaybookPackageOrganizeSnapshot {
    QString name;
    PlaybookCategory category = PlaybookCategory::ownTeam;
    QList<QString> tags;
    std::optional<QString> notes;
    BasketballCourtRegulation courtRegulation = BasketballCourtRegulation::fiba;
    PlayDiagramCourtStyle courtStyle = PlayDiagramCourtStyle::classic;
    bool showAllPlayerCircles = false;
    QString defaultPlayerColorHex = QStringLiteral("#000000");
    QString defaultLineColorHex = QStringLiteral("#000000");
    double playerFontSize = 15.0;
    PlayDiagramFontWeight playerFontWeight = PlayDiagramFontWeight::bold;
    PlayDiagramFontDesign playerFontDesign = PlayDiagramFontDesign::rounded;
    PlaybookExportOutline exportOutline;

    static PlaybookPackageOrganizeSnapshot fromPlaybook(const PlaybookDocument& document);
    // A new playbook (new id, dates `now`, format 1, no plays) with these settings.
    PlaybookDocument makeDocument(const QString& documentName, Date now) const;

    static PlaybookPackageOrganizeSnapshot fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const PlaybookPackageOrganizeSnapshot&) const = default;
};

struct PlaybookPackage {
    qint64 formatVersion = 1;
    PlaybookPackageManifest manifest;
    QList<Play> plays;
    std::optional<PlaybookPackageOrganizeSnapshot> organizeSnapshot;

    static PlaybookPackage fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const PlaybookPackage&) const = default;
};

// Reading or importing a package failed; the description is shown to the user.
class PlaybookPackageError : public std::runtime_error {
public:
    enum class Kind {
        unsupportedVersion,
        backupFailed,
        playBackupFailed,
        persistenceFailed,
        invalidFile,
        emptyPackage
    };

    static PlaybookPackageError unsupportedVersion(qint64 version);
    // The library's copy before an import, or a play's before it is replaced.
    static PlaybookPackageError backupFailed(const QString& detail);
    static PlaybookPackageError playBackupFailed(const QString& detail);
    static PlaybookPackageError persistenceFailed(const QString& detail);
    static PlaybookPackageError invalidFile();
    static PlaybookPackageError emptyPackage();

    Kind kind() const { return m_kind; }
    // In the interface language.
    QString localizedDescription() const;

private:
    PlaybookPackageError(Kind kind, qint64 version, const QString& detail);

    Kind m_kind;
    qint64 m_version = 0;
    QString m_detail;
};

struct PlaybookImportConflict {
    QUuid id; // the imported play's
    QString playName;
    Play importedPlay;
    Play localPlay;

    bool operator==(const PlaybookImportConflict&) const = default;
};

// The user's answer to one conflict.
enum class PlaybookImportResolution { keepMine, useImported, saveAsCopy };

struct PlaybookImportOutcome {
    qint64 addedPlayCount = 0;
    qint64 unchangedPlayCount = 0;
    QList<PlaybookImportConflict> conflicts;
    std::optional<QUuid> importedPlaybookId;
    std::optional<QString> importedPlaybookName;
    // The playbook the package asked for when its file could not be written.
    std::optional<QString> unwrittenPlaybookName;

    // The parts that apply joined with " · ", in the interface language.
    QString summaryMessage() const;
};

// What the result sheet of an import shows. Identity: id.
struct PlaybookImportSession {
    QUuid id;
    QString summaryMessage;
    QList<PlaybookImportConflict> conflicts;
    std::optional<QUuid> importedPlaybookId;

    static PlaybookImportSession of(const PlaybookImportOutcome& outcome);
};
