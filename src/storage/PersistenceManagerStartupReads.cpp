#include "storage/PersistenceManager.h"

#include <QThreadPool>

#include <utility>

std::shared_future<void> PersistenceManager::beginStartupReads()
{
    std::lock_guard lock(m_startupReadsMutex);
    if (m_startupReads.valid())
        return m_startupReads;
    // The listing's helpers come from the global pool: made by the caller if no one did, not by
    // the worker, which ends.
    QThreadPool::globalInstance();
    std::promise<QList<AnalysisFileSummary>> listing;
    m_startupListing = listing.get_future();
    m_startupReads = std::async(std::launch::async, [this, listing = std::move(listing)]() mutable {
                         try {
                             bool tookKept = false;
                             QList<AnalysisFileSummary> listed = readAnalysisListing(
                                 ListingTrust::keptWhileFolderUnchanged, &tookKept);
                             if (tookKept) {
                                 std::lock_guard lock(m_startupReadsMutex);
                                 m_uncheckedStartupListing = listed;
                             }
                             listing.set_value(std::move(listed));
                         } catch (...) {
                             listing.set_exception(std::current_exception());
                         }
                         // Their summaries look up the analyses just listed.
                         recentProductionSummaries(0);
                     }).share();
    return m_startupReads;
}

std::optional<std::future<QList<AnalysisFileSummary>>> PersistenceManager::takeStartupListing()
{
    std::lock_guard lock(m_startupReadsMutex);
    std::optional<std::future<QList<AnalysisFileSummary>>> taken = std::move(m_startupListing);
    m_startupListing.reset();
    return taken;
}

std::optional<QList<AnalysisFileSummary>> PersistenceManager::startupListingChangedOnCheck()
{
    std::optional<QList<AnalysisFileSummary>> unchecked;
    {
        std::lock_guard lock(m_startupReadsMutex);
        unchecked = std::exchange(m_uncheckedStartupListing, std::nullopt);
    }
    if (!unchecked)
        return std::nullopt;
    QList<AnalysisFileSummary> checked = readAnalysisListing();
    if (checked == *unchecked)
        return std::nullopt;
    // Their summaries name the analyses just listed.
    reloadRecentProductionSummaries();
    return checked;
}
