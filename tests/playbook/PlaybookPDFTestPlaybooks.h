#pragma once

// Generated playbooks for the PDF writer's tests and benchmark: plays of drawn steps (five
// players with their runs), referenced in blocks of one section each.

#include "model/PlaybookDocument.h"
#include "model/PlaybookExportOutline.h"

#include <QList>
#include <QString>
#include <QUuid>

inline Play pdfTestPlay(const QString& name, int stepCount, int players = 5)
{
    Play play;
    play.id = QUuid::createUuid();
    play.name = name;
    for (int s = 0; s < stepCount; ++s) {
        PlayStep step = PlayStep::makeEmpty();
        step.caption = PlayStepCaption{QStringLiteral("Paso %1 de %2").arg(s + 1).arg(name)};
        for (int p = 0; p < players; ++p) {
            PlayPlayer player;
            player.id = QUuid::createUuid();
            player.label = QString::number(p + 1);
            player.normX = 0.15 + 0.17 * p;
            player.normY = 0.3 + 0.08 * s;
            step.players.append(player);
            PlayMovement move;
            move.id = QUuid::createUuid();
            move.playerId = player.id;
            move.toNormX = player.normX + 0.05;
            move.toNormY = player.normY + 0.1;
            step.movements.append(move);
        }
        play.steps.append(step);
    }
    return play;
}

// A playbook holding its plays, with one block per entry of `blockSizes` referencing that many
// plays in order.
inline PlaybookDocument pdfTestPlaybook(const QString& name, const QList<int>& blockSizes,
                                        int stepsPerPlay)
{
    PlaybookDocument document = PlaybookDocument::create(name);
    int number = 0;
    for (qsizetype b = 0; b < blockSizes.size(); ++b) {
        PlaybookExportChapter chapter{
            QUuid::createUuid(), QStringLiteral("Bloque %1").arg(b + 1), std::nullopt, {}, {}};
        PlaybookExportSection section{
            QUuid::createUuid(), QStringLiteral("Sección %1").arg(b + 1), {}};
        for (int i = 0; i < blockSizes[b]; ++i) {
            Play play = pdfTestPlay(QStringLiteral("Jugada %1").arg(++number), stepsPerPlay);
            play.sortOrder = int(document.plays.size());
            section.references.append({QUuid::createUuid(), play.id});
            document.plays.append(play);
        }
        chapter.sections.append(section);
        document.exportOutline.chapters.append(chapter);
    }
    return document;
}
