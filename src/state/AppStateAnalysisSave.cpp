#include "state/AppState.h"

#include "state/AppStateStorage.h"

AnalysisSnapshot AppState::analysisSnapshotFromMarkingFields(const Media& media) const
{
    AnalysisSnapshot snapshot;
    snapshot.id = media.id;
    snapshot.media = media;
    snapshot.marks = marksOwnedByAnalysis(media);
    snapshot.manualLists = m_manualLists;
    snapshot.activeProductionListId = m_activeProductionListId;
    snapshot.videoURL = media.videoPath;
    snapshot.markingState = m_latestMarkingState;
    snapshot.categories = m_categories;
    snapshot.descriptors = m_descriptors;
    snapshot.buttonLayoutName = m_activeButtonLayoutName;
    return snapshot;
}

void AppState::writeAnalysisNow(const AnalysisSnapshot& snapshot)
{
    // Through the save queue, in order with every other write of the analysis; encoding and
    // writing a large analysis never stall the window. Reads wait for it.
    m_storage->enqueueAnalysisSave(snapshot, snapshot.xmlFileType);
}

void AppState::saveCurrentAnalysis(bool synchronously)
{
    if (!m_currentMedia)
        return;
    const QUuid mediaId = m_currentMedia->id;
    std::optional<AnalysisSnapshot> stored = analysisSnapshotForMediaId(mediaId);
    AnalysisSnapshot snapshot = analysisSnapshotFromMarkingFields(*m_currentMedia);
    if (stored) {
        snapshot.xmlFileType = stored->xmlFileType;
        snapshot.courtCoordinatesEnabled = stored->courtCoordinatesEnabled;
        snapshot.courtEnvironmentV11 = stored->courtEnvironmentV11;
        // Carry-over of the segmentation passes and the palette.
        snapshot.iaSupersededMarkPasses = stored->iaSupersededMarkPasses;
        snapshot.activeIaSegmentationPassId = stored->activeIaSegmentationPassId;
        snapshot.dynamicButtonPalette = stored->dynamicButtonPalette;
    }
    if (!snapshot.dynamicButtonPalette)
        snapshot.dynamicButtonPalette = m_pendingDynamicButtonPalette;
    m_pendingDynamicButtonPalette.reset();
    // The snapshot replaced may hold the last copy of the marks before the latest taps.
    if (const auto replaced = m_analysisStore.find(mediaId); replaced != m_analysisStore.end())
        releaseInBackground(std::exchange(replaced->marks, {}));
    m_analysisStore.insert(mediaId, snapshot);
    m_hydratedAnalysisIds.insert(mediaId);
    const AnalysisFileTypeMarker marker = stored ? stored->xmlFileType : std::nullopt;
    if (synchronously)
        m_storage->saveAnalysisSynchronously(snapshot, marker);
    else
        m_storage->enqueueAnalysisSave(snapshot, marker);
    releaseInBackground(std::move(stored));
}

void AppState::ensureAnalysisInStore(const QUuid& mediaId)
{
    if (m_analysisStore.contains(mediaId)) {
        // A summary entry is read whole first: marking it hydrated unread would let a later
        // save write an empty analysis over a file that did not decode.
        if (!m_hydratedAnalysisIds.contains(mediaId)) {
            hydratedAnalysisSnapshot(mediaId);
            if (isUnreadableAnalysis(mediaId))
                reportUnreadableAnalysisOnce(mediaId);
        }
        return;
    }
    if (m_currentMedia && m_currentMedia->id == mediaId) {
        saveCurrentAnalysis(true);
        m_hydratedAnalysisIds.insert(mediaId);
        return;
    }
    if (std::optional<AnalysisSnapshot> found = m_storage->findAnalysisForVideo(mediaId)) {
        m_analysisStore.insert(mediaId, *found);
        m_hydratedAnalysisIds.insert(mediaId);
        return;
    }
    hydratedAnalysisSnapshot(mediaId);
}

void AppState::updateDynamicButtonPalette(const std::optional<DynamicButtonPalette>& palette)
{
    if (m_currentMedia && m_analysisStore.contains(m_currentMedia->id)) {
        m_analysisStore[m_currentMedia->id].dynamicButtonPalette = palette;
        return;
    }
    m_pendingDynamicButtonPalette = palette;
}

void AppState::setCourtCoordinatesEnabled(bool enabled)
{
    updateCurrentAnalysisNow(
        [enabled](AnalysisSnapshot& snapshot) { snapshot.courtCoordinatesEnabled = enabled; });
}

void AppState::setCourtEnvironment(const std::optional<CourtEnvironmentSessionV11>& environment)
{
    updateCurrentAnalysisNow(
        [&environment](AnalysisSnapshot& snapshot) { snapshot.courtEnvironmentV11 = environment; });
}

void AppState::updateCurrentAnalysisNow(const std::function<void(AnalysisSnapshot&)>& change)
{
    if (!m_currentMedia)
        return;
    const QUuid mediaId = m_currentMedia->id;
    hydratedAnalysisSnapshot(mediaId);
    // An unreadable file is never replaced by a snapshot built from the session alone.
    if (isUnreadableAnalysis(mediaId)) {
        reportUnreadableAnalysisOnce(mediaId);
        return;
    }
    auto stored = analysisSnapshotForMediaId(mediaId);
    AnalysisSnapshot snapshot =
        stored ? std::move(*stored) : analysisSnapshotFromMarkingFields(*m_currentMedia);
    change(snapshot);
    m_analysisStore.insert(mediaId, snapshot);
    m_hydratedAnalysisIds.insert(mediaId);
    writeAnalysisNow(snapshot);
    rebuildMediaItems();
}

CourtEnvironmentSessionV11 AppState::currentCourtEnvironment() const
{
    CourtEnvironmentSessionV11 environment;
    if (m_currentMedia) {
        if (auto stored = analysisSnapshotForMediaId(m_currentMedia->id);
            stored && stored->courtEnvironmentV11)
            environment = *stored->courtEnvironmentV11;
    }
    if (!environment.possession)
        environment.possession = CourtPossessionMappingV11{};
    return environment;
}
