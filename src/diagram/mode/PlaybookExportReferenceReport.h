#pragma once

#include "model/PlaybookExportResolution.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// What the outline of a playbook gives its PDF: the references each block exports (those whose
// play is found and has steps, as the writer resolves them), the references whose play is found
// nowhere, and the blocks that hold references but export none, which the PDF leaves out.
struct PlaybookExportReferenceReport {
    struct MissingReference {
        QUuid chapterId;
        QString chapterName;
        QString sectionName;
        int position = 0; // in its section, from 1
    };

    QHash<QUuid, qint64> exportedByChapter;
    qint64 exportedReferenceCount = 0;
    qint64 exportedChapterCount = 0;
    QList<MissingReference> missing;                  // in outline order
    QList<std::pair<QUuid, QString>> emptiedChapters; // id and name, in outline order

    static PlaybookExportReferenceReport of(const PlaybookDocument& document,
                                            const std::optional<PlaybookDocument>& library,
                                            const PlaybookPlaySearch& searchStore);

    qint64 exportedIn(const QUuid& chapterId) const { return exportedByChapter.value(chapterId); }
};

// The preview's note on the references of the scope that point at deleted plays and the blocks
// left out for it; empty when there is nothing to say (a single play, or every play found).
QString playbookExportMissingReferencesText(const PlaybookExportReferenceReport& report,
                                            const PlayDiagramExportScope& scope);
