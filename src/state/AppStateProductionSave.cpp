#include "state/AppState.h"

#include "model/JsonCoding.h"
#include "state/AppStateLog.h"
#include "state/AppStateStorage.h"
#include "storage/ProductionFileNames.h"

#include <QFileInfo>

#include <algorithm>

namespace {

int itemCount(const QList<ProductionList>& lists)
{
    int count = 0;
    for (const ProductionList& list : lists)
        count += int(list.items.size());
    return count;
}

} // namespace

std::optional<ProductionSnapshot> AppState::readProductionFile(const QUrl& fileUrl) const
{
    return m_storage->readProductionFile(fileUrl);
}

QUrl AppState::writeProductionSnapshot(const ProductionSnapshot& snapshot, const QUrl& target)
{
    // The file is chosen now, so the store knows at once where its production lives; encoding,
    // the backup, the write and the recent list run on the production save queue and failures
    // come back as alerts. An unreadable file at the target is set aside there before it is
    // replaced.
    appStateLog(QStringLiteral("   💾 Guardando producción: ") +
                QString::number(snapshot.manualLists.size()) + QStringLiteral(" listas, ") +
                QString::number(itemCount(snapshot.manualLists)) + QStringLiteral(" ítems"));
    return m_storage->enqueueProductionWrite(snapshot, target);
}

AppState::UsedMarks AppState::usedMarksOfManualLists() const
{
    QSet<QUuid> referenced;
    for (const ProductionList& list : m_manualLists) {
        for (const ProductionItem& item : list.items) {
            if (item.markId)
                referenced.insert(*item.markId);
        }
    }
    UsedMarks used;
    for (const Mark& mark : m_marks) {
        if (referenced.contains(mark.id))
            used.marks.append(mark);
    }
    MarkUses uses = markUses(used.marks, m_categories, m_descriptors);
    used.categories = std::move(uses.categories);
    used.descriptors = std::move(uses.descriptors);
    return used;
}

QString AppState::analysisBoundVideoName(const QUuid& mediaId) const
{
    std::optional<QString> name;
    if (m_currentMedia && m_currentMedia->id == mediaId) {
        name = m_currentMedia->videoFilename;
    } else if (const auto media = std::find_if(m_mediaItems.cbegin(), m_mediaItems.cend(),
                                               [&](const Media& m) { return m.id == mediaId; });
               media != m_mediaItems.cend()) {
        name = media->videoFilename;
    } else if (const auto entry = analysisSnapshotForMediaId(mediaId)) {
        name = entry->media.videoFilename;
    }
    // Productions of videos whose name is unknown (or blank) must not share one file.
    if (!name || name->trimmed().isEmpty())
        return uuidText(mediaId);
    return *name;
}

QUrl AppState::analysisBoundSaveTarget(const QUuid& mediaId, const QString& videoName) const
{
    // The production's own file is kept: a production opened from elsewhere is saved where it
    // came from, never over another production of the same video.
    if (m_activeProductionFileURL && isProductionPath(m_activeProductionFileURL->toLocalFile()) &&
        !isLegacyNamedPath(m_activeProductionFileURL->toLocalFile()))
        return *m_activeProductionFileURL;
    return m_storage->productionSaveUrl(mediaId, videoName, std::nullopt,
                                        m_activeProductionFileURL);
}

MediaIdTextMap
AppState::resolvedVideoPathsForSave(const std::optional<ProductionSnapshot>& existing) const
{
    if (!m_productionMediaResolvedPaths.isEmpty())
        return m_productionMediaResolvedPaths;
    if (existing && existing->mediaIdToResolvedVideoPath &&
        !existing->mediaIdToResolvedVideoPath->isEmpty())
        return *existing->mediaIdToResolvedVideoPath;
    return {};
}

void AppState::persistCurrentProductionSnapshot()
{
    if (suppressProductionPersistDepth != 0) {
        appStateLog(QStringLiteral("💾 persistCurrentProductionSnapshot omitido (batch de carga)"));
        return;
    }
    if (!m_activeProductionMediaId && !m_activeProductionCustomName)
        return;
    appStateLog(QStringLiteral("💾 persistCurrentProductionSnapshot llamado desde: unknown"));
    ProductionSnapshot snapshot;
    snapshot.mediaId = m_activeProductionMediaId;
    snapshot.customName = m_activeProductionCustomName;
    snapshot.manualLists = m_manualLists;
    snapshot.activeListId = m_activeProductionListId;
    snapshot.autoListCustomNames = m_autoListCustomNames;
    snapshot.deletedAutoListIds =
        QList<QString>(m_deletedAutoListIds.cbegin(), m_deletedAutoListIds.cend());
    snapshot.projectionSession = m_productionProjectionSession;
    snapshot.lastOpenedAt = nowDate();
    appStateLog(QStringLiteral("💾 Guardando producción: ") + QString::number(m_manualLists.size()) +
                QStringLiteral(" listas manuales"));
    const UsedMarks used = usedMarksOfManualLists();
    QSet<QUuid> mediaIds;
    for (const Mark& mark : used.marks)
        mediaIds.insert(mark.mediaId);

    if (!m_activeProductionMediaId) {
        snapshot.marks = used.marks;
        snapshot.categories = used.categories;
        snapshot.descriptors = used.descriptors;
        std::optional<ProductionSnapshot> existing;
        if (!m_activeProductionFileURL) {
            if (auto found = m_storage->findProductionFile(*m_activeProductionCustomName))
                existing = found->snapshot;
        } else if (isProductionPath(m_activeProductionFileURL->toLocalFile()) &&
                   m_mergedProductionFileURL != m_activeProductionFileURL) {
            // Read once per file: what it adds is kept in the maps below from then on, and
            // reading a large production on every save would stall the window.
            existing = readProductionFile(*m_activeProductionFileURL);
            if (existing)
                m_storage->saveProduction(*existing, m_activeProductionFileURL, true);
        }
        MediaIdTextMap names = videoFilenamesForMediaIds(mediaIds).value_or(MediaIdTextMap{});
        for (auto it = m_productionMediaIdToFilename.cbegin();
             it != m_productionMediaIdToFilename.cend(); ++it) {
            if (!names.contains(it.key()))
                names.insert(it.key(), it.value());
        }
        if (existing && existing->mediaIdToVideoFilename) {
            for (auto it = existing->mediaIdToVideoFilename->cbegin();
                 it != existing->mediaIdToVideoFilename->cend(); ++it) {
                if (!names.contains(it.key()))
                    names.insert(it.key(), it.value());
            }
        }
        if (!names.isEmpty())
            snapshot.mediaIdToVideoFilename = names;
        setProductionMediaIdToFilename(names);
        const MediaIdTextMap paths = resolvedVideoPathsForSave(existing);
        if (!paths.isEmpty())
            snapshot.mediaIdToResolvedVideoPath = paths;
        setProductionMediaResolvedPaths(paths);
        appStateLog(QStringLiteral("💾 Guardando producción independiente: ") +
                    *m_activeProductionCustomName);
        appStateLog(QStringLiteral("   📊 Marcas guardadas: ") + QString::number(used.marks.size()));
        appStateLog(QStringLiteral("   📊 Categorías guardadas: ") +
                    QString::number(used.categories.size()));
        appStateLog(QStringLiteral("   📊 Descriptores guardados: ") +
                    QString::number(used.descriptors.size()));
        const QUrl target = m_storage->productionSaveUrl(
            std::nullopt, std::nullopt, m_activeProductionCustomName, m_activeProductionFileURL);
        m_activeProductionFileURL = writeProductionSnapshot(snapshot, target);
        m_mergedProductionFileURL = m_activeProductionFileURL;
        return;
    }

    const QUuid mediaId = *m_activeProductionMediaId;
    const QString videoName = analysisBoundVideoName(mediaId);
    if (!snapshot.customName)
        snapshot.customName = m_loadedProductionCustomName;
    if (!used.marks.isEmpty()) {
        snapshot.embeddedAnalysisSnapshot =
            EmbeddedAnalysisSnapshot{used.marks, used.categories, used.descriptors};
        appStateLog(QStringLiteral("💾 Embebido análisis: ") + QString::number(used.marks.size()) +
                    QStringLiteral(" marcas (incl. importadas), ") +
                    QString::number(used.categories.size()) + QStringLiteral(" categorías"));
    }
    mediaIds.insert(mediaId);
    snapshot.mediaIdToVideoFilename = videoFilenamesForMediaIds(mediaIds);
    const MediaIdTextMap paths = resolvedVideoPathsForSave(std::nullopt);
    if (!paths.isEmpty())
        snapshot.mediaIdToResolvedVideoPath = paths;
    setProductionMediaResolvedPaths(paths);
    appStateLog(QStringLiteral("💾 Guardando producción para media ") + uuidText(mediaId) +
                QStringLiteral(": ") + videoName);
    m_activeProductionFileURL =
        writeProductionSnapshot(snapshot, analysisBoundSaveTarget(mediaId, videoName));
    syncProductionListsToAnalysisSnapshot(mediaId);
}

bool AppState::deleteProduction(const QUrl& fileUrl)
{
    const std::optional<ProductionSnapshot> deleted = m_storage->deleteProductionFile(fileUrl);
    if (deleted && deleted->mediaId)
        removeProductionListsFromAnalysis(*deleted->mediaId);
    const bool wasOpenFile = m_activeProductionFileURL && *m_activeProductionFileURL == fileUrl;
    const bool sameVideo =
        deleted && deleted->mediaId && m_activeProductionMediaId == deleted->mediaId;
    const bool sameName = productionNameMatchesActive(deleted);
    if (wasOpenFile || sameVideo || sameName) {
        closeActiveProduction();
        return true;
    }
    // The analysis left open without a production holds the deleted production's lists: they
    // go with it, or its next save would write them back.
    const bool noProductionOpen = !m_activeProductionMediaId && !m_activeProductionCustomName;
    if (deleted && deleted->mediaId && noProductionOpen && m_currentMedia &&
        m_currentMedia->id == *deleted->mediaId) {
        m_manualLists.clear();
        m_listEditor->forgetUndoableAction();
        refreshProductionLists();
        setActiveProductionListId(std::nullopt);
    }
    return false;
}

void AppState::removeProductionListsFromAnalysis(const QUuid& mediaId)
{
    std::optional<AnalysisSnapshot> analysis = hydratedAnalysisSnapshot(mediaId);
    if (!analysis)
        return;
    if (analysis->manualLists.isEmpty() && !analysis->activeProductionListId)
        return;
    analysis->manualLists.clear();
    analysis->activeProductionListId.reset();
    m_analysisStore.insert(mediaId, *analysis);
    writeAnalysisNow(*analysis);
    appStateLog(QStringLiteral("🗑️ Listas de producción eliminadas del análisis ") +
                uuidText(mediaId).left(8));
}

bool AppState::productionNameMatchesActive(const std::optional<ProductionSnapshot>& snapshot) const
{
    if (!snapshot || !snapshot->customName || !m_activeProductionCustomName)
        return false;
    const QString name = snapshot->customName->trimmed();
    const QString active = m_activeProductionCustomName->trimmed();
    if (name.isEmpty() || active.isEmpty())
        return false;
    return name.compare(active, Qt::CaseInsensitive) == 0;
}

void AppState::closeActiveProduction()
{
    setActiveProductionMediaId(std::nullopt);
    setActiveProductionCustomName(std::nullopt);
    m_activeProductionFileURL.reset();
    m_manualLists.clear();
    clearAutoLists();
    setProductionLists({});
    setActiveProductionListId(std::nullopt);
    m_autoListCustomNames.clear();
    m_deletedAutoListIds.clear();
    setProductionProjectionSession(ProductionProjectionSession::defaultSession());
}
