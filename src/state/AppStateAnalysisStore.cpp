#include "state/AppState.h"

#include "platform/Localization.h"
#include "state/AnalysisStoreContents.h"
#include "state/AppStateStorage.h"

void AppState::reloadAnalysisStore()
{
    // The first store of a start may have been built from the startup listing on a worker.
    std::optional<AnalysisStoreContents> contents;
    if (m_analysisStore.isEmpty())
        contents = m_storage->takePreparedAnalysisStore();
    if (!contents) {
        reloadAnalysisStore(m_storage->listAnalysisFiles());
        return;
    }
    takeAnalysisStoreContents(std::move(*contents));
}

void AppState::reloadAnalysisStore(QList<AnalysisFileSummary> listing)
{
    takeAnalysisStoreContents(
        analysisStoreFromListing(std::move(listing), m_analysisStore, m_hydratedAnalysisIds));
}

void AppState::takeAnalysisStoreContents(AnalysisStoreContents contents)
{
    m_analysisStore = std::move(contents.store);
    m_hydratedAnalysisIds = std::move(contents.hydrated);
    setChalkvaneImportMediaIds(contents.imported);
    setMediaItems(contents.mediaItems);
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
    m_storage->reportFailure(QStringLiteral("app.no.se.pudo.cargar.el.analisis"), name,
                             localizedAppString("app.el.archivo.de.analisis.no.se.puede.leer"));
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
    setMediaItems(mediaItemsOfAnalysisStore(m_analysisStore, m_hydratedAnalysisIds));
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
