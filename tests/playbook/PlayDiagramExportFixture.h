#pragma once

#include "diagram/linked/LinkedClipStoreFixture.h"
#include "model/PlaybookDocument.h"

#include <QList>

#include <gtest/gtest.h>

// A playbook of plays with real linked clips: marks of an analysis written to the store in a
// temporary folder, over a stand-in video file, and links that point nowhere.
class PlayDiagramExportFixture : public ::testing::Test {
protected:
    static Play makePlay(const QString& name, int steps, const QList<PlayLink>& links = {})
    {
        Play play;
        play.id = QUuid::createUuid();
        play.name = name;
        for (int i = 0; i < steps; ++i)
            play.steps.append(PlayStep::makeEmpty());
        play.links = links;
        return play;
    }

    // `count` links to marks of a stored analysis whose video exists.
    QList<PlayLink> playableLinks(int count)
    {
        const QString video = clips.videoFile(QStringLiteral("Partido %1.mp4").arg(++m_videos));
        const QUuid media = QUuid::createUuid();
        QList<Mark> marks;
        QList<PlayLink> links;
        for (int i = 0; i < count; ++i) {
            marks.append(LinkedClipStoreFixture::mark(media, 1000 * i, 1000 * i + 800));
            links.append(PlayLink{PlayLinkKind::mark, marks.last().id, std::nullopt});
        }
        clips.writeAnalysis(LinkedClipStoreFixture::analysis(video, marks));
        return links;
    }

    // A link to a mark that no analysis holds: resolved, but not playable.
    static PlayLink missingLink()
    {
        return PlayLink{PlayLinkKind::mark, QUuid::createUuid(), std::nullopt};
    }

    static PlaybookExportChapter chapter(const QString& name, const QList<QUuid>& direct,
                                         const QList<QUuid>& inSection = {})
    {
        PlaybookExportChapter result;
        result.id = QUuid::createUuid();
        result.name = name;
        for (const QUuid& id : direct)
            result.references.append({QUuid::createUuid(), id});
        if (!inSection.isEmpty()) {
            PlaybookExportSection section;
            section.id = QUuid::createUuid();
            section.name = QStringLiteral("Sección 1");
            for (const QUuid& id : inSection)
                section.references.append({QUuid::createUuid(), id});
            result.sections.append(section);
        }
        return result;
    }

    static PlaybookDocument playbook(const QList<Play>& plays,
                                     const QList<PlaybookExportChapter>& chapters = {})
    {
        PlaybookDocument document = PlaybookDocument::create(QStringLiteral("Ataque"), Date{1000});
        document.plays = plays;
        document.exportOutline.chapters = chapters;
        return document;
    }

    LinkedClipStoreFixture clips;

private:
    int m_videos = 0;
};
