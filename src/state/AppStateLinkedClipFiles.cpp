#include "state/AppState.h"

#include "state/AppStateStorage.h"
#include "storage/StorageFiles.h"

#include <QDir>

QStringList AppState::productionFilePathsOnDisk() const
{
    const QString folder = QDir(m_storage->dataRootPath()).filePath(QStringLiteral("Produccion"));
    return listFolderWithExtension(folder, QStringLiteral("pr"), true);
}

std::optional<ProductionSnapshot> AppState::readProductionFileOnDisk(const QString& path) const
{
    return readProductionFile(QUrl::fromLocalFile(path));
}

QList<AnalysisFileSummary> AppState::analysisFilesOnDisk()
{
    return m_storage->listAnalysisFiles();
}

std::optional<AnalysisSnapshot> AppState::readAnalysisOnDisk(const QUuid& mediaId)
{
    return m_storage->findAnalysisForVideo(mediaId);
}
