#include "state/AppState.h"

#include "model/JsonCoding.h"
#include "state/AppStateLog.h"
#include "state/AppStateStorage.h"
#include "storage/ProductionFileNames.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The first free " (2)", " (3)" … name beside a file that another document already holds.
QUrl firstFreeFileUrl(const QUrl& url)
{
    const QFileInfo info(url.toLocalFile());
    if (!info.exists())
        return url;
    for (int n = 2;; ++n) {
        const QString candidate = info.dir().filePath(
            info.completeBaseName() + QStringLiteral(" (%1).").arg(n) + info.suffix());
        if (!QFileInfo::exists(candidate))
            return QUrl::fromLocalFile(candidate);
    }
}

} // namespace

QString AppState::productionNameFromFile(const QUrl& fileUrl)
{
    // "Final.mov.pr" gives "Final": the file's own extension, then one more.
    return cleanedProductionName(QFileInfo(fileUrl.toLocalFile()).completeBaseName());
}

QUrl AppState::openedFileWriteTarget(const ProductionSnapshot& snapshot,
                                     const QUrl& openedFile) const
{
    // Opening only stamps the file that was opened; it never writes into another document.
    if (isProductionPath(openedFile.toLocalFile()))
        return openedFile;
    return m_storage->productionSaveUrl(snapshot.mediaId, std::nullopt, snapshot.customName,
                                        openedFile);
}

void AppState::assignProductionMediaMaps(const ProductionSnapshot& snapshot)
{
    setProductionMediaIdToFilename(snapshot.mediaIdToVideoFilename.value_or(MediaIdTextMap{}));
    setProductionMediaResolvedPaths(snapshot.mediaIdToResolvedVideoPath.value_or(MediaIdTextMap{}));
}

void AppState::adoptSnapshotLists(const ProductionSnapshot& snapshot)
{
    m_manualLists = normalizeLoadedProductionLists(snapshot.manualLists);
    setActiveProductionListId(snapshot.activeListId);
    m_autoListCustomNames = snapshot.autoListCustomNames;
    m_deletedAutoListIds =
        QSet<QString>(snapshot.deletedAutoListIds.cbegin(), snapshot.deletedAutoListIds.cend());
}

void AppState::repairActiveList()
{
    if (m_activeProductionListId) {
        const bool present = std::any_of(
            m_manualLists.cbegin(), m_manualLists.cend(),
            [&](const ProductionList& list) { return list.id == *m_activeProductionListId; });
        if (!present)
            setActiveProductionListId(
                m_manualLists.isEmpty() ? std::nullopt : OptionalUuid(m_manualLists.first().id));
    }
    if (!m_activeProductionListId)
        setActiveProductionListId(m_productionLists.isEmpty()
                                      ? std::nullopt
                                      : OptionalUuid(m_productionLists.first().id));
}

void AppState::openProductionFile(const QUrl& fileUrl)
{
    m_listEditor->forgetUndoableAction();
    const QString fileName = QFileInfo(fileUrl.toLocalFile()).fileName();
    std::optional<ProductionSnapshot> decoded;
    if (isProductionPath(fileUrl.toLocalFile()))
        decoded = readProductionFile(fileUrl);
    if (!decoded) {
        appStateLog(QStringLiteral("❌ No se pudo decodificar producción: ") + fileName);
        return;
    }
    ProductionSnapshot snapshot = *decoded;
    m_storage->saveProduction(snapshot, fileUrl, true);
    if (!snapshot.mediaId && !snapshot.customName)
        snapshot.customName = productionNameFromFile(fileUrl);
    snapshot.lastOpenedAt = nowDate();
    // The opened file itself, unless it is no document of its own (a link).
    const QUrl written =
        writeProductionSnapshot(snapshot, openedFileWriteTarget(snapshot, fileUrl));
    if (snapshot.mediaId) {
        loadProductionFromOpenedPRFile(snapshot, written);
        return;
    }
    m_activeProductionFileURL = written;
    setActiveProductionMediaId(std::nullopt);
    setActiveProductionCustomName(snapshot.customName);
    assignProductionMediaMaps(snapshot);
    setProductionProjectionSession(
        snapshot.projectionSession.value_or(ProductionProjectionSession::defaultSession()));
    appStateLog(QStringLiteral("🔍 Producción independiente desde archivo: ") + fileName);
    adoptSnapshotLists(snapshot);
    if (snapshot.marks.isEmpty()) {
        setMarks({});
        setCategories({});
        setDescriptors({});
    } else {
        setMarks(snapshot.marks);
        setCategories(snapshot.categories);
        setDescriptors(snapshot.descriptors);
    }
    refreshProductionLists();
    if (!m_activeProductionListId && !m_manualLists.isEmpty())
        setActiveProductionListId(m_manualLists.first().id);
    appStateLog(QStringLiteral("✅ Producción cargada desde ") + fileName);
}

void AppState::loadProductionFromOpenedPRFile(const ProductionSnapshot& snapshot,
                                              const std::optional<QUrl>& fileUrl)
{
    if (!snapshot.mediaId) {
        appStateLog(
            QStringLiteral("loadProductionFromOpenedPRFile: hace falta mediaId en el snapshot"));
        return;
    }
    m_listEditor->forgetUndoableAction();
    reloadAnalysisStore();
    const QUuid mediaId = *snapshot.mediaId;
    const std::optional<AnalysisSnapshot> analysis = hydratedAnalysisSnapshot(mediaId);
    if (analysis && !isUnreadableAnalysis(mediaId)) {
        m_activeProductionFileURL = fileUrl;
        adoptOpenedProductionWithAnalysis(*analysis, snapshot);
        return;
    }
    if (snapshot.embeddedAnalysisSnapshot) {
        appStateLog(QStringLiteral("loadProductionFromOpenedPRFile: sin .ay en disco para ") +
                    uuidText(mediaId) +
                    QStringLiteral("; usando embeddedAnalysisSnapshot del .pr"));
        m_activeProductionFileURL = fileUrl;
        const EmbeddedAnalysisSnapshot& embedded = *snapshot.embeddedAnalysisSnapshot;
        adoptOpenedProductionFromEmbeddedAnalysis(mediaId, snapshot, embedded.marks,
                                                  embedded.categories, embedded.descriptors);
        return;
    }
    appStateLog(QStringLiteral(
                    "loadProductionFromOpenedPRFile: no hay análisis en disco ni datos embebidos "
                    "para mediaId ") +
                uuidText(mediaId));
}

void AppState::adoptOpenedProductionWithAnalysis(const AnalysisSnapshot& analysis,
                                                 const ProductionSnapshot& production)
{
    if (!production.mediaId)
        return;
    setActiveProductionMediaId(production.mediaId);
    setActiveProductionCustomName(std::nullopt);
    m_loadedProductionCustomName = production.customName;
    assignProductionMediaMaps(production);
    // The opened production brings its own projection settings, never the previous ones.
    setProductionProjectionSession(
        production.projectionSession.value_or(ProductionProjectionSession::defaultSession()));
    if (!analysis.categories.isEmpty())
        setCategories(analysis.categories);
    if (!analysis.descriptors.isEmpty())
        setDescriptors(analysis.descriptors);
    if (m_categories.isEmpty() && m_descriptors.isEmpty())
        rebuildTaxonomyFromMarks(analysis.marks);
    setMarks(analysis.marks);
    adoptSnapshotLists(production);
    if (production.embeddedAnalysisSnapshot) {
        const EmbeddedAnalysisSnapshot& embedded = *production.embeddedAnalysisSnapshot;
        mergeEmbeddedAnalysis(embedded.marks, embedded.categories, embedded.descriptors);
    }
    // An opened ".pr" file stays the production's file, so that saving never replaces another
    // production of the same video; a legacy-named file moves to a free name beside it.
    if (!m_activeProductionFileURL || !isProductionPath(m_activeProductionFileURL->toLocalFile()) ||
        isLegacyNamedPath(m_activeProductionFileURL->toLocalFile())) {
        const QUrl existing = m_storage->existingProductionFileUrl(analysis.media.videoFilename,
                                                                   m_activeProductionFileURL);
        const bool sameFile =
            m_activeProductionFileURL && QFileInfo(existing.toLocalFile()) ==
                                             QFileInfo(m_activeProductionFileURL->toLocalFile());
        m_activeProductionFileURL = sameFile ? existing : firstFreeFileUrl(existing);
    }
    rebuildAutoLists();
    repairActiveList();
    m_latestMarkingState = analysis.markingState;
    persistCurrentProductionSnapshot();
}

void AppState::adoptOpenedProductionFromEmbeddedAnalysis(const QUuid& mediaId,
                                                         const ProductionSnapshot& production,
                                                         const MarkList& marks,
                                                         const CategoryList& categories,
                                                         const DescriptorList& descriptors)
{
    setActiveProductionMediaId(mediaId);
    setActiveProductionCustomName(std::nullopt);
    m_loadedProductionCustomName = production.customName;
    assignProductionMediaMaps(production);
    setProductionProjectionSession(
        production.projectionSession.value_or(ProductionProjectionSession::defaultSession()));
    setMarks(marks);
    setCategories(categories);
    setDescriptors(descriptors);
    if (m_categories.isEmpty() && m_descriptors.isEmpty())
        rebuildTaxonomyFromMarks(marks);
    adoptSnapshotLists(production);
    rebuildAutoLists();
    repairActiveList();
    m_latestMarkingState.reset();
    persistCurrentProductionSnapshot();
}
