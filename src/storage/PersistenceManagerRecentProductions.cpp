#include "storage/PersistenceManager.h"

#include "platform/LocalizedCompare.h"
#include "storage/OrderedParallelMap.h"
#include "storage/ProductionFileNames.h"
#include "storage/StorageFiles.h"

#include <algorithm>

namespace {
QString productionNameKey(const ProductionFileSummary& summary)
{
    return removingLegacySuffix(summary.displayName).trimmed().toLower();
}

Date fileDateForOrder(const ProductionFileSummary& summary)
{
    if (summary.creationDate)
        return *summary.creationDate;
    if (summary.contentModificationDate)
        return *summary.contentModificationDate;
    return Date{-63113904000.0};
}

bool comesFirstInRecentOrder(const ProductionFileSummary& a, const ProductionFileSummary& b)
{
    if (a.lastOpenedAt && b.lastOpenedAt) {
        if (*a.lastOpenedAt != *b.lastOpenedAt)
            return *a.lastOpenedAt > *b.lastOpenedAt;
    } else if (a.lastOpenedAt || b.lastOpenedAt) {
        return a.lastOpenedAt.has_value();
    } else if (fileDateForOrder(a) != fileDateForOrder(b)) {
        return fileDateForOrder(a) > fileDateForOrder(b);
    }
    // One date: by name as the lists order names, then by file, the same on every run (the
    // folder's order is not).
    if (const int byName = localizedStandardCompare(a.displayName, b.displayName); byName != 0)
        return byName < 0;
    return a.url.toString() < b.url.toString();
}
} // namespace

void PersistenceManager::sortByRecentProductionsOrder(QList<ProductionFileSummary>& summaries)
{
    std::stable_sort(summaries.begin(), summaries.end(), comesFirstInRecentOrder);
}

QList<ProductionFileSummary>
PersistenceManager::collapseRecentProductions(const QList<ProductionFileSummary>& sorted)
{
    QSet<QUuid> mediaIds;
    QSet<QString> nameKeys;
    QList<ProductionFileSummary> result;
    for (const auto& entry : sorted) {
        if (entry.mediaId) {
            if (mediaIds.contains(*entry.mediaId))
                continue;
            mediaIds.insert(*entry.mediaId);
        }
        const QString key = productionNameKey(entry);
        if (!key.isEmpty()) {
            if (nameKeys.contains(key))
                continue;
            nameKeys.insert(key);
        }
        result.append(entry);
    }
    return result;
}

bool PersistenceManager::isSameRecentProduction(const ProductionFileSummary& entry,
                                                const ProductionFileSummary& summary)
{
    if (entry.url == summary.url)
        return true;
    if (summary.mediaId && entry.mediaId == summary.mediaId)
        return true;
    const QString key = productionNameKey(summary);
    return !key.isEmpty() && key == productionNameKey(entry);
}

QList<ProductionFileSummary> PersistenceManager::loadRecentProductionsCache()
{
    if (m_analysisIndexCache.hasNoUrls())
        listAnalysisFiles();
    // Read on a few threads, taken in the folder's order (the home waits for them at start).
    const QList<std::optional<ProductionFileSummary>> read = orderedParallelMap(
        listFolderWithExtension(productionFolder(), "pr", false),
        [this](const QString& path) { return readProductionSummary(path, false); });
    QList<ProductionFileSummary> summaries;
    for (const std::optional<ProductionFileSummary>& summary : read) {
        if (summary)
            summaries.append(*summary);
    }
    if (summaries.isEmpty())
        return {};
    sortByRecentProductionsOrder(summaries);
    return collapseRecentProductions(summaries);
}

void PersistenceManager::upsertRecentProductionSummary(
    std::optional<QList<ProductionFileSummary>>& list, const ProductionFileSummary& summary)
{
    if (!list) {
        list = loadRecentProductionsCache();
        return;
    }
    QList<ProductionFileSummary> updated;
    for (const auto& entry : *list) {
        if (!isSameRecentProduction(entry, summary))
            updated.append(entry);
    }
    updated.append(summary);
    sortByRecentProductionsOrder(updated);
    list = collapseRecentProductions(updated);
}

QList<ProductionFileSummary> PersistenceManager::recentProductionSummaries(int limit)
{
    const qsizetype count = std::max(limit, 0);
    std::optional<QList<ProductionFileSummary>> copy;
    {
        std::lock_guard lock(m_recentProductionsCache.lock);
        copy = m_recentProductionsCache.summariesStorage;
    }
    if (!copy) {
        copy = loadRecentProductionsCache();
        std::lock_guard lock(m_recentProductionsCache.lock);
        m_recentProductionsCache.summariesStorage = copy;
    }
    return copy->mid(0, count);
}

QList<ProductionFileSummary> PersistenceManager::reloadRecentProductionSummaries()
{
    const QList<ProductionFileSummary> list = loadRecentProductionsCache();
    {
        std::lock_guard lock(m_recentProductionsCache.lock);
        m_recentProductionsCache.summariesStorage = list;
    }
    return list.mid(0, 100);
}

void PersistenceManager::removeRecentProductionSummary(const QString& path)
{
    const QUrl url = QUrl::fromLocalFile(path);
    std::lock_guard lock(m_recentProductionsCache.lock);
    auto& storage = m_recentProductionsCache.summariesStorage;
    if (!storage)
        return;
    storage->removeIf([&](const ProductionFileSummary& summary) { return summary.url == url; });
}

void PersistenceManager::refreshRecentProductionSummary(const QString& path)
{
    if (m_analysisIndexCache.hasNoUrls())
        listAnalysisFiles();
    const auto summary = readProductionSummary(path, false);
    std::lock_guard lock(m_recentProductionsCache.lock);
    if (summary)
        upsertRecentProductionSummary(m_recentProductionsCache.summariesStorage, *summary);
    else
        m_recentProductionsCache.summariesStorage.reset();
}
