#include "app/ShellImporters.h"

void ShellImporters::checkPresentation(const QString&) {}

void ShellImporters::cancelPresentationImport() {}

ProductionSnapshot ShellImporters::importPresentationWithVideos(const QString& prePath,
                                                                const QString& name,
                                                                const std::optional<QString>& folder)
{
    ProductionSnapshot snapshot = importPresentation(prePath, name);
    if (!folder || !snapshot.mediaIdToVideoFilename || snapshot.mediaIdToVideoFilename->isEmpty())
        return snapshot;
    const QMap<QString, QString> found = indexVideoFiles(*snapshot.mediaIdToVideoFilename, *folder);
    if (found.isEmpty())
        snapshot.mediaIdToResolvedVideoPath.reset();
    else
        snapshot.mediaIdToResolvedVideoPath = found;
    return snapshot;
}
