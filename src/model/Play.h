#pragma once

#include "model/Date.h"
#include "model/Json.h"
#include "model/PlayStep.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The current time as a document date; the default of the operations that stamp a play.
Date playClockNow();

// What a play link points to; stored as its case name, strictly.
enum class PlayLinkKind { mark, productionItem };

QString storedText(PlayLinkKind kind);
std::optional<PlayLinkKind> playLinkKindFromText(const QString& text);

// A clip linked to a play: a mark of an analysis or an item of a production list. Its identity
// in lists is targetId.
struct PlayLink {
    PlayLinkKind kind = PlayLinkKind::mark;
    QUuid targetId;
    std::optional<QString> note;

    static PlayLink fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const PlayLink&) const = default;
};

// One drawn play of a playbook.
struct Play {
    QUuid id;
    QString name;
    QString season;
    QString team;
    QString group;
    qint64 sortOrder = 0;
    QList<QString> tags;
    std::optional<QString> notes;
    QList<PlayStep> steps;
    QList<PlayLink> links;
    Date createdAt;
    Date updatedAt;

    // Missing steps give one empty step, missing dates the reading time.
    static Play fromJson(const Json& json);
    static Play fromJson(const Json& json, Date readingTime);
    Json toJson() const;

    bool operator==(const Play&) const = default;

    // True when some step has a player, stroke, pass or hand-off; zones and texts do not count.
    bool hasDiagramContent() const;

    // Reordering the clip playlist; out-of-range or equal positions change nothing.
    void moveLink(qsizetype from, qsizetype to, Date now = playClockNow());
    void moveLinkUp(qsizetype position, Date now = playClockNow());

    // The first step takes the source's starting players (new ids), nothing else of it.
    void copyFormationToFirstStep(const Play& source, bool allowsMultipleBallPossession,
                                  Date now = playClockNow());
    // A copy with new play and step ids; element ids are kept so that stroke links hold.
    Play duplicated(const QString& newName, qint64 newSortOrder, Date now = playClockNow()) const;
};

// Plays by ascending sortOrder, equal keys keeping their order.
QList<Play> playsInSortOrder(QList<Play> plays);

// One row of the play library; never stored.
struct PlayLibraryEntry {
    QUuid playbookId;
    QUuid playId;
    QString playName;
    QString season;
    QString team;
    QString group;
    qint64 stepCount = 0;
    qint64 linkCount = 0;
    Date updatedAt;

    // "<playbook id>-<play id>", both in upper-case UUID text: 73 characters.
    QString identity() const;

    static PlayLibraryEntry fromPlay(const QUuid& playbookId, const Play& play);

    bool operator==(const PlayLibraryEntry&) const = default;
};
