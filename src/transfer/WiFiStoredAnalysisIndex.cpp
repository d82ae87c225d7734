#include "transfer/WiFiStoredAnalysisIndex.h"

#include "storage/PersistenceManager.h"
#include "storage/StorageFiles.h"

#include <QFileInfo>

#include <algorithm>

struct WiFiStoredAnalysisIndex::Entry {
    qint64 size = -1;
    QDateTime modified;
    std::optional<AnalysisFileSummary> summary; // none for a file that does not read
    bool hidden = false;
};

WiFiStoredAnalysisIndex::WiFiStoredAnalysisIndex(PersistenceManager& store) : m_store(store) {}

WiFiStoredAnalysisIndex::~WiFiStoredAnalysisIndex()
{
    qDeleteAll(m_entries);
}

QString WiFiStoredAnalysisIndex::comparable(const QString& videoFilename)
{
    return videoFilename.normalized(QString::NormalizationForm_C).toCaseFolded();
}

void WiFiStoredAnalysisIndex::warmUp()
{
    const std::lock_guard lock(m_mutex);
    refresh();
}

void WiFiStoredAnalysisIndex::refresh()
{
    m_order = listFolderWithExtension(m_store.analysisFolder(), QStringLiteral("ay"), true);
    QHash<QString, Entry*> kept;
    for (const QString& path : std::as_const(m_order)) {
        const QFileInfo info(path);
        Entry* entry = m_entries.take(path);
        if (!entry)
            entry = new Entry;
        if (entry->size != info.size() || entry->modified != info.lastModified()) {
            entry->size = info.size();
            entry->modified = info.lastModified();
            entry->summary = m_store.readAnalysisFileSummary(path);
            entry->hidden = info.fileName().startsWith(u'.');
        }
        kept.insert(path, entry);
    }
    qDeleteAll(m_entries);
    m_entries = std::move(kept);
}

WiFiStoredAnalysisIndex::Match
WiFiStoredAnalysisIndex::lookUp(const std::optional<QUuid>& mediaId,
                                const std::optional<QString>& comparableVideoFilename)
{
    Match match;
    // The store's own index first, as its hasAnalysisFile does.
    if (mediaId && m_store.cachedAnalysisURL(*mediaId)) {
        match.sameMedia = true;
        return match;
    }
    const std::lock_guard lock(m_mutex);
    refresh();
    if (mediaId) {
        for (const Entry* entry : std::as_const(m_entries)) {
            if (entry->summary && entry->summary->mediaId == *mediaId) {
                match.sameMedia = true;
                return match;
            }
        }
    }
    if (!comparableVideoFilename)
        return match;
    // The listing's order: newest opened or created first, ties in the folder's order.
    QList<const AnalysisFileSummary*> listed;
    for (const QString& path : std::as_const(m_order)) {
        const Entry* entry = m_entries.value(path);
        if (entry && entry->summary && !entry->hidden)
            listed.append(&*entry->summary);
    }
    const auto key = [](const AnalysisFileSummary* s) {
        return s->lastOpenedAt.value_or(s->createdAt);
    };
    std::stable_sort(listed.begin(), listed.end(),
                     [&](const auto* a, const auto* b) { return key(a) > key(b); });
    for (const AnalysisFileSummary* summary : std::as_const(listed)) {
        if (comparable(summary->videoFilename) == *comparableVideoFilename) {
            match.sameVideoFilename = summary->videoFilename;
            break;
        }
    }
    return match;
}
