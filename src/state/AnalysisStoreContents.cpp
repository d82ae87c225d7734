#include "state/AnalysisStoreContents.h"

#include "state/AppState.h"
#include "storage/PersistenceManager.h"

#include <algorithm>
#include <future>
#include <mutex>

namespace {

// Takes the summary's texts: the listing is dropped once the store is built. The listing does
// not say the video's rate or length: both stay 0, unknown, until the analysis is read whole,
// and whoever needs them learns them from the video itself (its player or its file).
AnalysisSnapshot summaryEntry(AnalysisFileSummary& summary)
{
    AnalysisSnapshot entry;
    entry.id = summary.mediaId;
    entry.media.id = summary.mediaId;
    entry.media.videoFilename = std::move(summary.videoFilename);
    entry.media.videoPath = std::move(summary.videoPath);
    entry.media.fps = 0.0;
    entry.media.durationMs = 0;
    entry.media.createdAt = summary.createdAt;
    entry.media.lastOpenedAt = summary.lastOpenedAt;
    entry.videoURL = std::move(summary.videoURL);
    if (summary.isChalkvaneImport)
        entry.chalkvaneImport = true;
    return entry;
}

struct PreparedStore {
    const PersistenceManager* persistence = nullptr;
    std::future<AnalysisStoreContents> contents;
};

std::mutex g_preparedMutex;
PreparedStore g_prepared;

} // namespace

AnalysisStoreContents analysisStoreFromListing(QList<AnalysisFileSummary> summaries,
                                               const QHash<QUuid, AnalysisSnapshot>& kept,
                                               const QSet<QUuid>& keptHydrated)
{
    AnalysisStoreContents contents;
    // Grown once: each growth moved every entry made so far.
    contents.store.reserve(summaries.size());
    for (AnalysisFileSummary& summary : summaries) {
        const QUuid id = summary.mediaId;
        const auto found = kept.constFind(id);
        if (keptHydrated.contains(id) && found != kept.constEnd()) {
            contents.store.insert(id, *found);
            contents.hydrated.insert(id);
        } else {
            contents.store.insert(id, summaryEntry(summary));
        }
        if (summary.isChalkvaneImport)
            contents.imported.insert(id);
    }
    contents.mediaItems = mediaItemsOfAnalysisStore(contents.store, contents.hydrated);
    return contents;
}

QList<Media> mediaItemsOfAnalysisStore(const QHash<QUuid, AnalysisSnapshot>& store,
                                       const QSet<QUuid>& hydrated)
{
    const auto isHydrated = [&hydrated](const AnalysisSnapshot& entry) {
        return hydrated.contains(entry.id) || hydrated.contains(entry.media.id);
    };
    QHash<QString, qsizetype> indexByKey;
    QList<const AnalysisSnapshot*> kept;
    for (auto it = store.constBegin(); it != store.constEnd(); ++it) {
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
        return AppState::analysisOpenedMoreRecently(*a, *b);
    });
    QList<Media> items;
    items.reserve(kept.size());
    for (const AnalysisSnapshot* entry : kept)
        items.append(entry->media);
    return items;
}

void beginPreparingStartupAnalysisStore(PersistenceManager& persistence)
{
    std::lock_guard lock(g_preparedMutex);
    if (g_prepared.contents.valid())
        return;
    std::optional<std::future<QList<AnalysisFileSummary>>> listing =
        persistence.takeStartupListing();
    if (!listing)
        return;
    g_prepared.persistence = &persistence;
    g_prepared.contents = std::async(std::launch::async, [listing = std::move(*listing)]() mutable {
        return analysisStoreFromListing(listing.get(), {}, {});
    });
}

bool hasPreparedStartupAnalysisStore(const PersistenceManager& persistence)
{
    std::lock_guard lock(g_preparedMutex);
    return g_prepared.contents.valid() && g_prepared.persistence == &persistence;
}

std::optional<AnalysisStoreContents> takePreparedStartupAnalysisStore(
    const PersistenceManager& persistence)
{
    std::future<AnalysisStoreContents> contents;
    {
        std::lock_guard lock(g_preparedMutex);
        if (!g_prepared.contents.valid() || g_prepared.persistence != &persistence)
            return std::nullopt;
        contents = std::move(g_prepared.contents);
        g_prepared.persistence = nullptr;
    }
    return contents.get();
}
