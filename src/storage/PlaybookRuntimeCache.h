#pragma once

#include "model/PlaybookDocument.h"
#include "storage/StorageFiles.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

using PlaybookFileStamp = FileStamp;

inline std::optional<PlaybookFileStamp> playbookFileStamp(const QString& path)
{
    return fileStamp(path);
}

// One file of the playbook folder as the store last read or wrote it. It stands for the file
// while the file keeps its stamp, or while the store's own queued write of it has not finished.
struct PlaybookFileRecord {
    std::optional<PlaybookFileStamp> stamp;
    // The queued write that will make the file; nothing once the file is on disk.
    std::optional<quint64> pendingWrite;
    // Whether the document was decoded (or failed to). A file looked at only for the library's
    // name is not decoded unless it is the library.
    bool decoded = false;
    std::optional<PlaybookDocument> document;
    // The file's top-level "name" text, also when the document does not decode; left out for a
    // file that was seen not to be the library without being parsed.
    std::optional<QString> topLevelName;
    // Why a decoded file has no document.
    QString problem;
};

// Playbook summaries and documents kept between calls. Main thread only.
struct PlaybookRuntimeCache {
    std::optional<QList<PlaybookSummary>> summaries;
    QHash<QUuid, PlaybookDocument> documentsById;
    // Play names of diagram items by "<playbook id>|<play id>"; emptied after every playbook
    // save and deletion so that titles are read again.
    QHash<QString, QString> diagramItemPlayNameCache;
    // By file name within the playbook folder.
    QHash<QString, PlaybookFileRecord> files;
};
