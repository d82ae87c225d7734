#pragma once

#include "model/PlaybookDocument.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// Playbook summaries and documents kept between calls. Main thread only.
struct PlaybookRuntimeCache {
    std::optional<QList<PlaybookSummary>> summaries;
    QHash<QUuid, PlaybookDocument> documentsById;
    // Play names of diagram items by "<playbook id>|<play id>"; emptied after every playbook
    // save and deletion so that titles are read again.
    QHash<QString, QString> diagramItemPlayNameCache;
};
