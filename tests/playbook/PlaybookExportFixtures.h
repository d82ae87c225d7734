#pragma once

// Plays, outlines and export items for the export planning tests.

#include "model/PlaybookDocument.h"
#include "model/PlaybookExportOutline.h"

#include <QList>
#include <QString>
#include <QUuid>

// A play of `stepCount` empty steps under a name-derived id, so tables stay readable.
inline Play exportPlay(const QString& name, int stepCount)
{
    Play play;
    play.id = QUuid::createUuidV5(QUuid(), name);
    play.name = name;
    for (int i = 0; i < stepCount; ++i)
        play.steps.append(PlayStep::makeEmpty());
    return play;
}

inline QUuid exportId(const QString& name)
{
    return QUuid::createUuidV5(QUuid(), QStringLiteral("id:") + name);
}

// Items built without an outline: each the first of its own block-less run.
inline QList<PlaybookExportItem> looseExportItems(const QList<Play>& plays)
{
    QList<PlaybookExportItem> items;
    for (const Play& play : plays)
        items.append({play.id, play.id, play, std::nullopt, std::nullopt, true, false});
    return items;
}

// A block whose sections hold references to the plays, one list of plays per section.
inline PlaybookExportChapter exportChapter(const QString& name,
                                           const QList<QList<Play>>& sections)
{
    PlaybookExportChapter chapter;
    chapter.id = exportId(name);
    chapter.name = name;
    int s = 0;
    for (const QList<Play>& plays : sections) {
        PlaybookExportSection section;
        section.name = name + QStringLiteral(" S") + QString::number(++s);
        section.id = exportId(section.name);
        int r = 0;
        for (const Play& play : plays)
            section.references.append(
                {exportId(section.name + QStringLiteral(" R") + QString::number(++r)), play.id});
        chapter.sections.append(section);
    }
    return chapter;
}

// The items of the blocks as the resolver gives them (every play found, none stepless).
inline QList<PlaybookExportItem> outlineExportItems(const QList<PlaybookExportChapter>& chapters,
                                                    const QList<Play>& plays)
{
    QList<PlaybookExportItem> items;
    for (const PlaybookExportChapter& chapter : chapters) {
        bool firstInChapter = true;
        for (const PlaybookExportSection& section : chapter.sections) {
            bool firstInSection = true;
            for (const PlaybookExportPlayReference& reference : section.references) {
                for (const Play& play : plays) {
                    if (play.id == reference.playId) {
                        items.append({reference.id, play.id, play, chapter, section,
                                      firstInChapter, firstInSection});
                        firstInChapter = false;
                        break;
                    }
                }
                firstInSection = false;
            }
        }
    }
    return items;
}
