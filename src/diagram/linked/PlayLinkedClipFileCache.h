#pragma once

#include "diagram/linked/PlayLinkedClip.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

class AppState;

// The production and analysis files that linked clips read, decoded once and kept by path until
// the file's identity (device and inode, which an atomic rewrite changes), size or modification
// time changes, so resolving again decodes only the files that changed. Files are listed and
// read through the store, so links, folders and other names never count. Main thread only.
class PlayLinkedClipFileCache {
public:
    // Production files larger than this are left out unread.
    static constexpr qint64 defaultMaximumFileBytes = 256LL * 1024 * 1024;

    static PlayLinkedClipFileCache& shared();

    // Every production file that reads and decodes, in the folder's order.
    QList<SharedProductionSnapshot> productions(AppState& store);
    // Every analysis file on disk except those of the videos named, in the store's order.
    QList<SharedAnalysisSnapshot> analysesOnDisk(AppState& store, const QSet<QUuid>& skipped);

    // The marks by id of a snapshot this cache handed out, built once per decoded file; null
    // for any other snapshot.
    SharedMarkLookup marksOf(const void* snapshot) const { return m_lookups.value(snapshot); }

    void clear();
    void setMaximumFileBytes(qint64 bytes) { m_maximumFileBytes = bytes; }
    // Files decoded (or found unreadable) since the last clear.
    int fileReadCount() const { return m_fileReads; }

private:
    struct Stamp {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    template <typename Snapshot> struct Entry {
        Stamp stamp;
        std::shared_ptr<const Snapshot> snapshot; // null: the file did not decode
        SharedMarkLookup marks;
    };
    template <typename Snapshot>
    std::shared_ptr<const Snapshot> keep(Entry<Snapshot>& entry);

    static std::optional<Stamp> stampOf(const QString& path);
    void rebuildLookups();

    QHash<QString, Entry<ProductionSnapshot>> m_productions;
    QHash<QString, Entry<AnalysisSnapshot>> m_analyses;
    QHash<const void*, SharedMarkLookup> m_lookups;
    qint64 m_maximumFileBytes = defaultMaximumFileBytes;
    int m_fileReads = 0;
};
