#pragma once

#include "model/PlaybookDocument.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// What identifies one version of a file on disk: a replaced file (the store writes through a
// new file renamed into place) has another inode, a file changed in place another size or time.
struct PlaybookFileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;
    qint64 changedSeconds = 0;
    qint64 changedNanoseconds = 0;

    // The modification time to the millisecond, as the file system listing gives it.
    QDateTime modificationDate() const;

    bool operator==(const PlaybookFileStamp&) const = default;
};

// The stamp of the regular file at the path (links followed, as reads follow them); nothing for
// a missing file or anything but a regular file.
std::optional<PlaybookFileStamp> playbookFileStamp(const QString& path);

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
