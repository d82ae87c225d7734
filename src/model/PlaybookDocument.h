#pragma once

#include "model/CourtEnvironmentSessionV11.h"
#include "model/Date.h"
#include "model/Json.h"
#include "model/Play.h"
#include "model/PlayDiagramTypography.h"
#include "model/PlaybookExportOutline.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

// The library playbook is the one with this name. The name is reserved: playbooks that users
// create, rename or import under it are renamed, so outside input never decides the library.
inline const QString kLibraryPlaybookName = QStringLiteral("Biblioteca");
inline const QString kPlaybookFileExtension = QStringLiteral("qmplaybook");

// The name a user's playbook gets: the requested one, or for the library's name the first
// "Biblioteca (2)", "Biblioteca (3)"... that no existing playbook has.
QString playbookNameOutsideLibrary(const QString& requested, const QList<QString>& existingNames);

// Kind of playbook; ownTeam is stored as "own". Labels: localizedAppString(titleKey(...)).
enum class PlaybookCategory { ownTeam, opponent, exercise, other };

QList<PlaybookCategory> allPlaybookCategories();
QString storedText(PlaybookCategory value);
QString titleKey(PlaybookCategory value);
std::optional<PlaybookCategory> playbookCategoryFromText(const QString& text);

// Court picture of the diagrams. Reading is lenient: any text but "lineArt" is classic.
enum class PlayDiagramCourtStyle { classic, lineArt };

QList<PlayDiagramCourtStyle> allPlayDiagramCourtStyles();
QString storedText(PlayDiagramCourtStyle value);
PlayDiagramCourtStyle playDiagramCourtStyleFromText(const QString& text);

// Ring of the ball holder: orange, or black for black-and-white printing. Strict.
enum class PlayDiagramBallStyle { orange, printMonochrome };

QList<PlayDiagramBallStyle> allPlayDiagramBallStyles();
QString storedText(PlayDiagramBallStyle value);
std::optional<PlayDiagramBallStyle> playDiagramBallStyleFromText(const QString& text);
PlayDiagramBallStyle playDiagramBallStyleFromJson(const Json& value);
Json toJson(PlayDiagramBallStyle value);

// One playbook: one ".qmplaybook" file named by its id. Only the first five keys are required
// when read; every other missing or null key takes its default.
struct PlaybookDocument {
    QUuid id;
    qint64 formatVersion = 1;
    QString name;
    Date createdAt;
    Date updatedAt;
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
    QList<Play> plays;
    PlaybookExportOutline exportOutline;

    // A new document: a new id, format 1, both dates `now`, every other field at its default.
    static PlaybookDocument create(const QString& name, Date now = playClockNow());

    static PlaybookDocument fromJson(const Json& json);
    Json toJson() const;
    // The same with an empty "plays", in the same key order, for writing the plays apart.
    Json toJsonWithoutPlays() const;

    // The file form: indented, keys in ascending order at every depth, whole-second dates.
    QByteArray encodeFile() const;
    // Throws DecodingError for bytes that are not JSON or not a document.
    static PlaybookDocument decodeFile(const QByteArray& bytes);
    // File bytes in encodeFile's form with the top-level update date replaced: what encodeFile
    // gives for the same document stamped `updatedAt`, without encoding its plays again.
    // Nothing when the bytes are not in that form.
    static std::optional<QByteArray> restampedFile(const QByteArray& bytes, Date updatedAt);
    // "<ID>.qmplaybook"
    QString fileName() const;

    bool isLibrary() const { return name == kLibraryPlaybookName; }
    PlayDiagramTypographySettings playerTypography() const;

    // --- Plays and outline -------------------------------------------------------------------

    const Play* play(const QUuid& playId) const;
    // Replaces the first play with the same id and stamps updatedAt; false when none matches.
    bool replacePlay(const Play& play, Date now = playClockNow());
    // A section the outline makes for the reference is named `newSectionName`.
    bool addPlayReference(const QUuid& playId, const QString& chapterName,
                          const QString& newSectionName, bool skipIfReferenced,
                          Date now = playClockNow());
    struct InsertionTarget {
        QUuid chapterId;
        QUuid sectionId;
    };
    InsertionTarget defaultInsertionTarget(const QString& chapterName,
                                           const QString& newSectionName,
                                           Date now = playClockNow());

    bool operator==(const PlaybookDocument&) const = default;
};

// The entry of one playbook file in the lists; never stored. Identity: id.
struct PlaybookSummary {
    QUuid id;
    QString name;
    PlaybookCategory category = PlaybookCategory::ownTeam;
    Date updatedAt;
    qint64 playCount = 0;
    QUrl fileURL;

    // playCount: the library's number of plays; for others the larger of the plays and the
    // outline's references.
    static PlaybookSummary fromDocument(const PlaybookDocument& document, Date modifiedAt,
                                        const QUrl& fileURL);

    bool operator==(const PlaybookSummary&) const = default;
};
