#include "state/AppState.h"

#include "state/AppStateStorage.h"

#include <algorithm>

namespace {

// Takes the summary's texts: the listing is dropped once the store is built.
AnalysisSnapshot summaryEntry(AnalysisFileSummary& summary)
{
    AnalysisSnapshot entry;
    entry.id = summary.mediaId;
    entry.media.id = summary.mediaId;
    entry.media.videoFilename = std::move(summary.videoFilename);
    entry.media.videoPath = std::move(summary.videoPath);
    entry.media.fps = 25.0;
    entry.media.durationMs = 0;
    entry.media.createdAt = summary.createdAt;
    entry.media.lastOpenedAt = summary.lastOpenedAt;
    entry.videoURL = std::move(summary.videoURL);
    if (summary.isChalkvaneImport)
        entry.chalkvaneImport = true;
    return entry;
}

} // namespace

void AppState::reloadAnalysisStore()
{
    QList<AnalysisFileSummary> summaries = m_storage->listAnalysisFiles();
    QHash<QUuid, AnalysisSnapshot> store;
    // Grown once: each growth moved every entry made so far.
    store.reserve(summaries.size());
    QSet<QUuid> hydrated;
    UuidSet chalkvane;
    for (AnalysisFileSummary& summary : summaries) {
        const QUuid id = summary.mediaId;
        const auto kept = m_analysisStore.constFind(id);
        if (m_hydratedAnalysisIds.contains(id) && kept != m_analysisStore.constEnd()) {
            store.insert(id, *kept);
            hydrated.insert(id);
        } else {
            store.insert(id, summaryEntry(summary));
        }
        if (summary.isChalkvaneImport)
            chalkvane.insert(id);
    }
    m_analysisStore = std::move(store);
    m_hydratedAnalysisIds = std::move(hydrated);
    setChalkvaneImportMediaIds(chalkvane);
    rebuildMediaItems();
}

std::optional<AnalysisSnapshot> AppState::hydratedAnalysisSnapshot(const QUuid& mediaId)
{
    const auto entry = m_analysisStore.constFind(mediaId);
    if (m_hydratedAnalysisIds.contains(mediaId) && entry != m_analysisStore.constEnd())
        return *entry;
    if (std::optional<AnalysisSnapshot> found = m_storage->findAnalysisForVideo(mediaId)) {
        m_analysisStore.insert(mediaId, *found);
        m_hydratedAnalysisIds.insert(mediaId);
        return found;
    }
    return analysisSnapshotForMediaId(mediaId);
}

bool AppState::isUnreadableAnalysis(const QUuid& mediaId) const
{
    // Summary entries come from files on disk; one that stays unhydrated after a read attempt
    // is a file that does not decode, and must never be saved over.
    return m_analysisStore.contains(mediaId) && !m_hydratedAnalysisIds.contains(mediaId);
}

void AppState::reportUnreadableAnalysisOnce(const QUuid& mediaId)
{
    const QString key = QStringLiteral("analysis:") + mediaId.toString(QUuid::WithoutBraces);
    if (m_reportedUnreadableFiles.contains(key))
        return;
    m_reportedUnreadableFiles.insert(key);
    const QString name = m_analysisStore.value(mediaId).media.videoFilename;
    m_storage->reportFailure(QStringLiteral("No se pudo cargar el análisis"), name,
                             QStringLiteral("el archivo de análisis no se puede leer"));
}

QList<AnalysisSnapshot> AppState::hydratedAnalysisSnapshots() const
{
    QList<AnalysisSnapshot> result;
    for (auto it = m_analysisStore.constBegin(); it != m_analysisStore.constEnd(); ++it) {
        if (m_hydratedAnalysisIds.contains(it->id))
            result.append(*it);
    }
    return result;
}

void AppState::rebuildMediaItems()
{
    const auto isHydrated = [this](const AnalysisSnapshot& entry) {
        return m_hydratedAnalysisIds.contains(entry.id) ||
               m_hydratedAnalysisIds.contains(entry.media.id);
    };
    QHash<QString, qsizetype> indexByKey;
    QList<const AnalysisSnapshot*> kept;
    for (auto it = m_analysisStore.constBegin(); it != m_analysisStore.constEnd(); ++it) {
        const QString key = it->media.videoFilename.trimmed().toLower();
        if (key.isEmpty())
            continue;
        const auto found = indexByKey.constFind(key);
        if (found == indexByKey.constEnd()) {
            indexByKey.insert(key, kept.size());
            kept.append(&*it);
            continue;
        }
        const AnalysisSnapshot& current = *kept[*found];
        const AnalysisSnapshot& candidate = *it;
        const bool currentHydrated = isHydrated(current);
        const bool candidateHydrated = isHydrated(candidate);
        bool candidateWins = false;
        if (currentHydrated != candidateHydrated) {
            candidateWins = candidateHydrated;
        } else if (candidate.marks.size() != current.marks.size()) {
            candidateWins = candidate.marks.size() > current.marks.size();
        } else {
            candidateWins = candidate.id == candidate.media.id && current.id != current.media.id;
        }
        if (candidateWins)
            kept[*found] = &candidate;
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto* a, const auto* b) {
        return analysisOpenedMoreRecently(*a, *b);
    });
    MediaList items;
    items.reserve(kept.size());
    for (const AnalysisSnapshot* entry : kept)
        items.append(entry->media);
    setMediaItems(items);
}

void AppState::upsertAnalysisSnapshot(const AnalysisSnapshot& snapshot)
{
    m_analysisStore.insert(snapshot.media.id, snapshot);
    m_hydratedAnalysisIds.insert(snapshot.media.id);
    if (snapshot.chalkvaneImport.value_or(false)) {
        UuidSet chalkvane = m_chalkvaneImportMediaIds;
        chalkvane.insert(snapshot.media.id);
        setChalkvaneImportMediaIds(chalkvane);
    }
    rebuildMediaItems();
}
