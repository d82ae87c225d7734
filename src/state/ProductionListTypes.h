#pragma once

#include "model/AnalysisSnapshot.h"
#include "model/Mark.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <utility>

// Values that the production-list operations of the store take and give.

// The play linked to a production item: its playbook and the play in it.
struct LinkedPlayReference {
    QUuid playbookId;
    QUuid playId;

    bool operator==(const LinkedPlayReference&) const = default;
};

// A mark names a play only when both of its link ids are set.
inline std::optional<LinkedPlayReference> linkedPlayReference(const Mark& mark)
{
    if (mark.linkedPlaybookId && mark.linkedPlayId)
        return LinkedPlayReference{*mark.linkedPlaybookId, *mark.linkedPlayId};
    return std::nullopt;
}

// A video of the open production that cannot be found: the media id of an analysis video, or,
// for a clip of an outside video file (which has no media id), the id of the first item that
// plays that file; and the file name the user looks for.
using MissingProductionVideo = std::pair<QUuid, QString>;

// Where imported lists come from: the marks and taxonomy their clips refer to and the media maps
// of their production.
struct ProductionImportSource {
    QList<Mark> marks;
    QList<Category> categories;
    QList<Descriptor> descriptors;
    QMap<QString, QString> mediaIdToVideoFilename;
    QMap<QString, QString> mediaIdToResolvedVideoPath;
};

// What marks use: of the given categories and descriptors those the marks name, in their own
// order, and the marks' videos.
struct MarkUses {
    QList<Category> categories;
    QList<Descriptor> descriptors;
    QSet<QUuid> mediaIds;
};
MarkUses markUses(const QList<Mark>& marks, const QList<Category>& categories,
                  const QList<Descriptor>& descriptors);
