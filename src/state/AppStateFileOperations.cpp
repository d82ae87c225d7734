#include "state/AppState.h"

#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "state/AppStateLog.h"
#include "state/AppStateStorage.h"

#include <QFileInfo>

namespace {

// Titles are keys, looked up by the alert; the reasons are shown as they are.
const QString renameAnalysisFailedTitle = QStringLiteral("app.no.se.pudo.renombrar.el.analisis");
const QString renameProductionFailedTitle =
    QStringLiteral("app.no.se.pudo.renombrar.la.produccion");
QString analysisNotFound()
{
    return localizedAppString("app.no.se.encontro.el.analisis");
}
QString productionNotFound()
{
    return localizedAppString("app.no.se.encontro.la.produccion");
}
QString analysisUnreadable()
{
    return localizedAppString("app.el.archivo.de.analisis.no.se.puede.leer");
}

// A name in the productions folder that the renamed production must not take: any entry (a
// file, a link, a folder) other than the production's own file.
bool isTakenByOther(const QUrl& target, const QUrl& ownFile)
{
    const QFileInfo info(target.toLocalFile());
    if (!info.exists() && !info.isSymLink())
        return false;
    if (info.isSymLink() || !info.isFile())
        return true;
    return info.canonicalFilePath() != QFileInfo(ownFile.toLocalFile()).canonicalFilePath();
}

} // namespace

void AppState::removeReplacedProductionFile(
    const QUrl& readFrom, const QUrl& written,
    const std::function<bool(const ProductionSnapshot&)>& isThisProduction)
{
    const QFileInfo source(readFrom.toLocalFile());
    if (!source.exists() ||
        source.canonicalFilePath() == QFileInfo(written.toLocalFile()).canonicalFilePath())
        return;
    const std::optional<ProductionSnapshot> held = m_storage->readProductionFile(readFrom);
    if (held && isThisProduction(*held))
        m_storage->deleteProductionFile(readFrom);
}

void AppState::deleteAnalysis(const QUuid& mediaId)
{
    // The analysis open in memory would be written back by the next marking save.
    if (m_currentMedia && m_currentMedia->id == mediaId)
        clearActiveSession();
    m_analysisStore.remove(mediaId);
    m_hydratedAnalysisIds.remove(mediaId);
    m_storage->deleteAnalysis(mediaId);
    UuidSet chalkvane = m_chalkvaneImportMediaIds;
    if (chalkvane.remove(mediaId))
        setChalkvaneImportMediaIds(chalkvane);
    rebuildMediaItems();
    appStateLog(QStringLiteral("🗑️ Análisis eliminado para media ") + uuidText(mediaId));
}

void AppState::renameAnalysis(const QUuid& mediaId, const QString& newVideoName)
{
    hydratedAnalysisSnapshot(mediaId);
    const auto entry = m_analysisStore.constFind(mediaId);
    if (entry == m_analysisStore.constEnd()) {
        appStateLog(QStringLiteral("❌ No se encontró snapshot para mediaId: ") + uuidText(mediaId));
        m_storage->reportFailure(renameAnalysisFailedTitle, newVideoName, analysisNotFound());
        return;
    }
    // Only the summary of a file that does not decode is held: written under the new name it
    // would be an empty analysis, and the file itself would go as the media's old file.
    if (isUnreadableAnalysis(mediaId)) {
        m_storage->reportFailure(renameAnalysisFailedTitle, entry->media.videoFilename,
                                 analysisUnreadable());
        return;
    }
    AnalysisSnapshot renamed = *entry;
    const QString oldName = renamed.media.videoFilename;
    renamed.media.videoFilename = newVideoName;
    m_analysisStore.insert(mediaId, renamed);
    m_hydratedAnalysisIds.insert(mediaId);
    m_storage->renameAnalysisFile(renamed, renamed.xmlFileType);
    // The open analysis is saved from currentMedia: it must carry the new name too.
    if (m_currentMedia && m_currentMedia->id == mediaId) {
        Media media = *m_currentMedia;
        media.videoFilename = newVideoName;
        setCurrentMedia(media);
    }
    rebuildMediaItems();
    appStateLog(QStringLiteral("✏️ Análisis renombrado: '") + oldName +
                QStringLiteral("' -> '") + newVideoName + QStringLiteral("'"));
}

void AppState::renameProduction(const QUuid& mediaId, const QString& newName)
{
    const std::optional<AppStateStorage::FoundProduction> found =
        m_storage->loadProductionForMedia(mediaId);
    if (!found) {
        appStateLog(QStringLiteral("❌ No se encontró producción para mediaId: ") +
                    uuidText(mediaId));
        m_storage->reportFailure(renameProductionFailedTitle, newName, productionNotFound());
        return;
    }
    ProductionSnapshot snapshot = found->snapshot;
    const std::optional<QString> oldName = snapshot.customName;
    snapshot.customName = newName;
    // The analysis names the production's file; its file is read when the store lacks it.
    hydratedAnalysisSnapshot(mediaId);
    const auto analysis = m_analysisStore.constFind(mediaId);
    if (analysis == m_analysisStore.constEnd()) {
        appStateLog(QStringLiteral("❌ No se encontró análisis para mediaId: ") + uuidText(mediaId));
        m_storage->reportFailure(renameProductionFailedTitle, newName, analysisNotFound());
        return;
    }
    const QUrl target = m_storage->productionSaveUrl(mediaId, analysis->media.videoFilename,
                                                     std::nullopt, std::nullopt);
    const std::optional<QUrl> written = m_storage->writeProduction(snapshot, target);
    const auto isThisProduction = [mediaId](const ProductionSnapshot& file) {
        return file.mediaId == mediaId;
    };
    if (written) {
        // The file it was read from, when the new one is another file.
        removeReplacedProductionFile(found->fileUrl, *written, isThisProduction);
        // A file of the old name is often another production (another video's, or an
        // independent one of that name): only a copy of this one goes.
        if (oldName && *oldName != newName)
            m_storage->deleteProduction(*oldName, *written, isThisProduction);
    }
    // The open production keeps saving under its new name and file.
    if (written && m_activeProductionMediaId == mediaId) {
        setActiveProductionCustomName(newName);
        m_activeProductionFileURL = *written;
    }
    appStateLog(QStringLiteral("✏️ Producción renombrada: '") +
                oldName.value_or(QStringLiteral("sin nombre")) + QStringLiteral("' -> '") +
                newName + QStringLiteral("'"));
}

void AppState::renameStandaloneProduction(const std::optional<QString>& currentName,
                                          const QString& newName)
{
    if (!currentName)
        return;
    const std::optional<AppStateStorage::FoundProduction> found =
        m_storage->findProductionFile(*currentName);
    // The file of the name can hold a video's production: that one is not this production and
    // is never copied under the new name.
    if (!found || found->snapshot.mediaId) {
        appStateLog(QStringLiteral("❌ No se encontró producción con nombre: ") + *currentName);
        m_storage->reportFailure(renameProductionFailedTitle, *currentName, productionNotFound());
        return;
    }
    // An independent production is known by its name: another one kept under the new name
    // keeps its file, and this one takes the first free numbered name.
    QString name = newName;
    QUrl target = m_storage->productionSaveUrl(std::nullopt, std::nullopt, name, std::nullopt);
    for (int number = 2; isTakenByOther(target, found->fileUrl) && number < 10000; ++number) {
        name = newName + QStringLiteral(" (%1)").arg(number);
        target = m_storage->productionSaveUrl(std::nullopt, std::nullopt, name, std::nullopt);
    }
    ProductionSnapshot snapshot = found->snapshot;
    const std::optional<QString> foundName = snapshot.customName;
    snapshot.customName = name;
    const std::optional<QUrl> written = m_storage->writeProduction(snapshot, target);
    const QString oldName = *currentName;
    const auto isThisProduction = [&](const ProductionSnapshot& file) {
        return !file.mediaId &&
               (!file.customName || file.customName == oldName || file.customName == foundName);
    };
    if (written) {
        removeReplacedProductionFile(found->fileUrl, *written, isThisProduction);
        if (oldName != newName)
            m_storage->deleteProduction(oldName, *written, isThisProduction);
    }
    if (written && !m_activeProductionMediaId && m_activeProductionCustomName == currentName) {
        setActiveProductionCustomName(name);
        m_activeProductionFileURL = *written;
    }
    appStateLog(QStringLiteral("✏️ Producción independiente renombrada: '") + *currentName +
                QStringLiteral("' -> '") + name + QStringLiteral("'"));
}

void AppState::clearActiveSession()
{
    setCurrentMedia(std::nullopt);
    setActiveProductionMediaId(std::nullopt);
    setActiveProductionCustomName(std::nullopt);
    m_activeProductionFileURL.reset();
    setProductionMediaIdToFilename({});
    setProductionMediaResolvedPaths({});
    setMarks({});
    setCategories({});
    setDescriptors({});
    clearAutoLists();
    m_manualLists.clear();
    setProductionLists({});
    setActiveProductionListId(std::nullopt);
    cancelAnalysisAutoResumeSeek();
    if (m_player)
        m_player->pause();
    setPlayer(nullptr);
    m_latestMarkingState.reset();
    appStateLog(QStringLiteral("🧹 Sesión activa limpiada (marcaje/producción en memoria)"));
}

bool AppState::analysisOpenedMoreRecently(const AnalysisSnapshot& first,
                                          const AnalysisSnapshot& second)
{
    const Date firstDate = first.media.lastOpenedAt.value_or(first.media.createdAt);
    const Date secondDate = second.media.lastOpenedAt.value_or(second.media.createdAt);
    return firstDate > secondDate;
}

bool AppState::analysisHasVideoReference(const QUuid& mediaId) const
{
    const auto entry = m_analysisStore.constFind(mediaId);
    if (entry == m_analysisStore.constEnd())
        return false;
    return entry->videoURL.has_value() || entry->media.videoPath.has_value();
}
