#pragma once

#include "model/Json.h"
#include "model/Play.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The table of contents a playbook carries for its exports: chapters ("blocks" in the
// interface) with direct references and sections of references. All keys are required when
// read, except a chapter's subtitle.

// The name of a chapter asked for blank, the same word in both languages. A new section's name
// is the caller's, in the interface's language: the model looks up no text.
inline const QString kPlaybookFallbackChapterName = QStringLiteral("General");

struct PlaybookExportPlayReference {
    QUuid id;     // the reference's own identity
    QUuid playId; // the play it names

    static PlaybookExportPlayReference fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const PlaybookExportPlayReference&) const = default;
};

struct PlaybookExportSection {
    QUuid id;
    QString name;
    QList<PlaybookExportPlayReference> references;

    static PlaybookExportSection fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const PlaybookExportSection&) const = default;
};

struct PlaybookExportChapter {
    QUuid id;
    QString name;
    std::optional<QString> subtitle;
    QList<PlaybookExportPlayReference> references;
    QList<PlaybookExportSection> sections;

    static PlaybookExportChapter fromJson(const Json& json);
    Json toJson() const;

    // Direct references plus those of all sections.
    qint64 totalReferenceCount() const;

    bool operator==(const PlaybookExportChapter&) const = default;
};

struct PlaybookExportOutline {
    QList<PlaybookExportChapter> chapters;

    static PlaybookExportOutline fromJson(const Json& json);
    Json toJson() const;

    // True when a section (not a chapter directly) references the play.
    bool sectionsReferencePlay(const QUuid& playId) const;
    qint64 totalReferenceCount() const;
    // Moves direct chapter references to the front of the chapter's first section, creating a
    // section named `newSectionName` where a chapter has none. Applying it twice changes nothing
    // more.
    void moveChapterReferencesIntoSections(const QString& newSectionName);

    bool operator==(const PlaybookExportOutline&) const = default;
};

// One resolved entry of an export, in export order; never stored.
struct PlaybookExportItem {
    QUuid referenceId;
    QUuid playId;
    Play play;
    std::optional<PlaybookExportChapter> chapter;
    std::optional<PlaybookExportSection> section;
    bool isFirstInChapter = false;
    bool isFirstInSection = false;

    bool operator==(const PlaybookExportItem&) const = default;
};
