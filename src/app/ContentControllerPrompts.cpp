#include "app/ContentController.h"

#include "platform/Localization.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"

void ContentController::confirmDeleteAnalysis(const QUuid& mediaId)
{
    store().deleteAnalysis(mediaId);
    setAnalysisToDelete(std::nullopt);
}

void ContentController::confirmDeleteProduction(const IdentifiedProductionDelete& record)
{
    deleteProductionAndLeave(record);
    setProductionToDelete(std::nullopt);
}

void ContentController::deleteProductionAndLeave(const IdentifiedProductionDelete& record)
{
    const bool wasOpen = store().deleteProduction(QUrl::fromLocalFile(record.url));
    if (m_currentScreen == ContentScreen::production && wasOpen)
        setCurrentScreen(ContentScreen::start);
    // The analysis left open under the home screen (after a language change) still holds the
    // deleted production's lists in the store; continued, it would write them back. It was
    // saved, so it is let go.
    const std::optional<Media> open = store().currentMedia();
    if (m_currentScreen == ContentScreen::start && open && record.mediaId == open->id)
        store().clearActiveSession();
    toggleProductionsReloadToken();
}

void ContentController::confirmRenameAnalysis(const QUuid& mediaId, const QString& newName)
{
    store().renameAnalysis(mediaId, newName);
    setAnalysisToEdit(std::nullopt);
}

void ContentController::confirmRenameProduction(const ProductionEditContext& context,
                                                const QString& newName)
{
    if (context.mediaId)
        store().renameProduction(*context.mediaId, newName);
    else
        store().renameStandaloneProduction(context.name, newName);
    setProductionToEdit(std::nullopt);
    toggleProductionsReloadToken();
}

QString ContentController::analysisDisplayName(const QUuid& mediaId) const
{
    for (const Media& media : store().mediaItems())
        if (media.id == mediaId)
            return media.videoFilename;
    if (const std::optional<AnalysisSnapshot> stored = persistence().findAnalysisForVideo(mediaId))
        return stored->media.videoFilename;
    return localizedAppString(QStringLiteral("app.analisis"));
}

QStringList ContentController::analysisRenameExistingNames() const
{
    QStringList names;
    for (const Media& media : store().mediaItems())
        names.append(media.videoFilename);
    return names;
}
