#include "diagram/linked/PlayLinkedClipFileCache.h"

#include "state/AppState.h"

#include <QFile>

#include <sys/stat.h>

PlayLinkedClipFileCache& PlayLinkedClipFileCache::shared()
{
    static PlayLinkedClipFileCache cache;
    return cache;
}

std::optional<PlayLinkedClipFileCache::Stamp> PlayLinkedClipFileCache::stampOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return Stamp{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
                 qint64(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

QList<SharedProductionSnapshot> PlayLinkedClipFileCache::productions(AppState& store)
{
    QList<SharedProductionSnapshot> result;
    QHash<QString, Entry<ProductionSnapshot>> kept;
    for (const QString& path : store.productionFilePathsOnDisk()) {
        const std::optional<Stamp> stamp = stampOf(path);
        if (!stamp || stamp->size > m_maximumFileBytes)
            continue;
        Entry<ProductionSnapshot> entry = m_productions.value(path);
        if (!(entry.stamp == *stamp) || entry.stamp.size < 0) {
            ++m_fileReads;
            entry.stamp = *stamp;
            entry.snapshot.reset();
            if (auto snapshot = store.readProductionFileOnDisk(path))
                entry.snapshot = std::make_shared<const ProductionSnapshot>(std::move(*snapshot));
            entry.marks.reset();
        }
        if (auto snapshot = keep(entry))
            result.append(std::move(snapshot));
        kept.insert(path, std::move(entry));
    }
    m_productions = std::move(kept);
    rebuildLookups();
    return result;
}

QList<SharedAnalysisSnapshot> PlayLinkedClipFileCache::analysesOnDisk(AppState& store,
                                                                    const QSet<QUuid>& skipped)
{
    QList<SharedAnalysisSnapshot> result;
    QHash<QString, Entry<AnalysisSnapshot>> kept;
    for (const AnalysisFileSummary& summary : store.analysisFilesOnDisk()) {
        if (skipped.contains(summary.mediaId))
            continue;
        const QString path = summary.url.toLocalFile();
        const std::optional<Stamp> stamp = stampOf(path);
        if (!stamp || stamp->size > m_maximumFileBytes)
            continue;
        Entry<AnalysisSnapshot> entry = m_analyses.value(path);
        if (!(entry.stamp == *stamp) || entry.stamp.size < 0) {
            ++m_fileReads;
            entry.stamp = *stamp;
            entry.snapshot.reset();
            if (auto snapshot = store.readAnalysisOnDisk(summary.mediaId))
                entry.snapshot = std::make_shared<const AnalysisSnapshot>(std::move(*snapshot));
            entry.marks.reset();
        }
        if (auto snapshot = keep(entry))
            result.append(std::move(snapshot));
        kept.insert(path, std::move(entry));
    }
    m_analyses = std::move(kept);
    rebuildLookups();
    return result;
}

template <typename Snapshot>
std::shared_ptr<const Snapshot> PlayLinkedClipFileCache::keep(Entry<Snapshot>& entry)
{
    if (entry.snapshot && !entry.marks)
        entry.marks = std::make_shared<const PlayLinkedClipMarkLookup>(markLookupOf(*entry.snapshot));
    return entry.snapshot;
}

void PlayLinkedClipFileCache::rebuildLookups()
{
    m_lookups.clear();
    for (const auto& entry : std::as_const(m_productions))
        m_lookups.insert(entry.snapshot.get(), entry.marks);
    for (const auto& entry : std::as_const(m_analyses))
        m_lookups.insert(entry.snapshot.get(), entry.marks);
    m_lookups.remove(nullptr);
}

void PlayLinkedClipFileCache::clear()
{
    m_productions.clear();
    m_analyses.clear();
    m_lookups.clear();
    m_fileReads = 0;
}
