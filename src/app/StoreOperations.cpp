#include "app/StoreOperations.h"

#include "state/AppState.h"

namespace StoreOperations {

void clearActiveSession(AppState& store)
{
    store.setCurrentMedia(std::nullopt);
    store.closeActiveProduction();
    store.clearActiveProductionContext();
    store.setMarks({});
    store.setCategories({});
    store.setDescriptors({});
    store.cancelAnalysisAutoResumeSeek();
    store.tearDownPlayer();
    store.setLatestMarkingState(std::nullopt);
}

bool analysisHasVideoReference(const AppState& store, const QUuid& mediaId)
{
    const auto entry = store.analysisStore().constFind(mediaId);
    if (entry == store.analysisStore().constEnd())
        return false;
    return entry->videoURL.has_value() || entry->media.videoPath.has_value();
}

bool buttonLayoutRequestsCourtCoordinates(AppState&, const QString&)
{
    return false;
}

void drainPendingSaves(AppState& store)
{
    store.runPendingMarkMutationSideEffects();
}

} // namespace StoreOperations
