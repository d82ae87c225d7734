#include "diagram/linked/PlayLinkedClipFileCache.h"
#include "diagram/linked/PlayLinkedClipResolver.h"

#include "state/AppState.h"

QList<SharedAnalysisSnapshot> PlayLinkedClipResolver::gatherAnalyses(AppState& store)
{
    // The store's full analyses stand for their files; every other analysis still counts, so a
    // link to a mark of a video that is not open resolves while another one is.
    QList<SharedAnalysisSnapshot> analyses;
    QSet<QUuid> held;
    for (AnalysisSnapshot& snapshot : store.hydratedAnalysisSnapshots()) {
        held.insert(snapshot.media.id);
        held.insert(snapshot.id);
        analyses.append(std::make_shared<const AnalysisSnapshot>(std::move(snapshot)));
    }
    analyses.append(PlayLinkedClipFileCache::shared().analysesOnDisk(store, held));
    return analyses;
}

QList<SharedProductionSnapshot> PlayLinkedClipResolver::loadProductionSnapshots(AppState& store)
{
    return PlayLinkedClipFileCache::shared().productions(store);
}

namespace {

template <typename Snapshot> SharedMarkLookup lookupOf(const std::shared_ptr<const Snapshot>& snapshot)
{
    if (SharedMarkLookup cached = PlayLinkedClipFileCache::shared().marksOf(snapshot.get()))
        return cached;
    return std::make_shared<const PlayLinkedClipMarkLookup>(markLookupOf(*snapshot));
}

} // namespace

PlayLinkedClipMarkIndex
PlayLinkedClipResolver::buildMarkIndex(const QList<SharedAnalysisSnapshot>& analyses,
                                       const QList<SharedProductionSnapshot>& productions,
                                       const AppState& store)
{
    PlayLinkedClipMarkIndex index;
    for (const SharedAnalysisSnapshot& analysis : analyses)
        index.addAnalysis(analysis, lookupOf(analysis));
    for (const SharedProductionSnapshot& production : productions)
        index.addProduction(production, lookupOf(production));
    QHash<QUuid, SharedAnalysisSnapshot> storeAnalyses;
    for (const Mark& mark : store.marks()) {
        auto shared = storeAnalyses.constFind(mark.mediaId);
        if (shared == storeAnalyses.constEnd()) {
            const auto entry = store.analysisStore().constFind(mark.mediaId);
            SharedAnalysisSnapshot analysis;
            if (entry != store.analysisStore().constEnd())
                analysis = std::make_shared<const AnalysisSnapshot>(*entry);
            shared = storeAnalyses.insert(mark.mediaId, analysis);
        }
        index.addStoreMark(mark, *shared);
    }
    return index;
}

PlayLinkedClipItemIndex
PlayLinkedClipResolver::buildProductionItemIndex(const QList<SharedProductionSnapshot>& productions,
                                                 const AppState& store)
{
    PlayLinkedClipItemIndex index;
    for (const SharedProductionSnapshot& production : productions) {
        for (const ProductionList& list : production->manualLists) {
            for (const ProductionItem& item : list.items)
                index.insert(item.id, ProductionItemReference{item, list.name, production});
        }
    }
    for (const ProductionList& list : store.productionLists()) {
        for (const ProductionItem& item : list.items) {
            const auto previous = index.constFind(item.id);
            SharedProductionSnapshot file =
                previous == index.constEnd() ? nullptr : previous->productionSnapshot;
            index.insert(item.id, ProductionItemReference{item, list.name, std::move(file)});
        }
    }
    return index;
}

PlayLinkedClipSources PlayLinkedClipResolver::gatherSources(AppState& store, bool withProductions)
{
    PlayLinkedClipSources sources;
    sources.analyses = gatherAnalyses(store);
    if (withProductions)
        sources.productions = loadProductionSnapshots(store);
    sources.markIndex = buildMarkIndex(sources.analyses, sources.productions, store);
    sources.itemIndex = buildProductionItemIndex(sources.productions, store);
    return sources;
}
