#pragma once

#include "diagram/mode/PlayDiagramExportConfiguration.h"
#include "model/PlaybookExportResolution.h"

#include <QList>
#include <QString>

#include <optional>

// What an export scope covers and what its file is called; pure, shared by the export views,
// the runner and the diagram screen.

// The export views' name for the plays of a scope: one per export item, in export order,
// repeats kept; empty when nothing can be exported.
inline QList<Play> playsForExportScope(const PlaybookDocument& document,
                                       const std::optional<PlaybookDocument>& library,
                                       const PlayDiagramExportScope& scope,
                                       const PlaybookPlaySearch& searchStore)
{
    return playsOfExportItems(document, library, scope, searchStore);
}

// Why the format cannot be exported for these plays (localised), or none.
std::optional<QString> formatUnavailableReason(PlayDiagramExportFormat format,
                                               const QList<Play>& plays);

// The step transitions an animation of the plays shows: steps - 1 per play, 0 for a stepless one.
qint64 totalTransitionCount(const QList<Play>& plays);

// One part of an export's file name: without a trailing file extension, with the characters
// that file systems and shells trip over replaced by "_", double blanks halved, trimmed;
// "untitled" when nothing is left.
QString exportFileNamePart(const QString& text);

// The name the save panel proposes: the playbook's name, then the block's or the play's (looked
// up in the document only), then the format's suffix and extension.
QString suggestedExportFileName(const PlaybookDocument& document,
                                const PlayDiagramExportScope& scope,
                                PlayDiagramExportFormat format);
