#pragma once

#include "model/AnalysisSnapshot.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>

class PersistenceManager;

// The store's analyses as a listing gives them: an entry per listed media id, the ids read whole
// and those imported from the sibling drawing product. Plain values, so that they can be made on
// any thread.
struct AnalysisStoreContents {
    QHash<QUuid, AnalysisSnapshot> store;
    QSet<QUuid> hydrated;
    QSet<QUuid> imported;
    // One per video name, most recently opened first (the home's list).
    QList<Media> mediaItems;
};

// Entries of `kept` read whole before (`keptHydrated`) stay as they are; every other listed file
// becomes a summary entry. The listing's texts are taken.
AnalysisStoreContents analysisStoreFromListing(QList<AnalysisFileSummary> summaries,
                                               const QHash<QUuid, AnalysisSnapshot>& kept,
                                               const QSet<QUuid>& keptHydrated);

// The media of the store, one per video name (trimmed, case folded): an entry read whole wins
// over a summary, then the one with more marks, then the one whose id is its media's.
QList<Media> mediaItemsOfAnalysisStore(const QHash<QUuid, AnalysisSnapshot>& store,
                                       const QSet<QUuid>& hydrated);

// At launch, once `persistence` has begun its startup reads: the store's first contents are built
// from its startup listing on a worker, while the application object starts.
void beginPreparingStartupAnalysisStore(PersistenceManager& persistence);
// Whether contents were begun for `persistence` and not taken yet.
bool hasPreparedStartupAnalysisStore(const PersistenceManager& persistence);
// The contents begun for `persistence` (waiting for them), once; what the listing threw is
// thrown here.
std::optional<AnalysisStoreContents> takePreparedStartupAnalysisStore(
    const PersistenceManager& persistence);
