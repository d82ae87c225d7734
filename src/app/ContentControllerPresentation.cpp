#include "app/ContentController.h"

#include "state/AppState.h"

void ContentController::runMissingVideosCheck(const std::optional<MissingVideoPair>& focus)
{
    if (!m_services.refreshProductionVideoResolution)
        return;
    const QList<MissingVideoPair> missing = m_services.refreshProductionVideoResolution(focus);
    if (missing.isEmpty())
        return;
    m_missingProductionVideosPairs = missing;
    m_missingVideosOverlaySession = QUuid::createUuid();
    setShowMissingProductionVideosModal(true);
}

void ContentController::applyMissingVideoReplacements(
    const QList<std::pair<QUuid, QString>>& replacements)
{
    if (m_services.relinkMissingVideos)
        m_services.relinkMissingVideos(replacements);
}

void ContentController::dismissPersistenceFailureAlert()
{
    store().setPersistenceFailureAlert(std::nullopt);
}
