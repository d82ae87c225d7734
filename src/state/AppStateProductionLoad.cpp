#include "state/AppState.h"

#include "model/JsonCoding.h"
#include "state/AppStateLog.h"
#include "state/AppStateStorage.h"

#include <QFileInfo>

namespace {

int itemTotal(const QList<ProductionList>& lists)
{
    int total = 0;
    for (const ProductionList& list : lists)
        total += int(list.items.size());
    return total;
}

// A ".pr" file under a name of its own, not one of the older "_actions"/"_players" names.
bool isOwnProductionFile(const QUrl& url)
{
    const QFileInfo info(url.toLocalFile());
    const QString base = info.completeBaseName();
    return info.suffix().toLower() == QLatin1String("pr") &&
           !base.endsWith(QLatin1String("_actions")) && !base.endsWith(QLatin1String("_players"));
}

QString optionalNumber(const std::optional<qint64>& value)
{
    return value ? QString::number(*value) : QStringLiteral("nil");
}

void logListDump(const QList<ProductionList>& lists)
{
    for (qsizetype l = 0; l < std::min<qsizetype>(2, lists.size()); ++l) {
        const ProductionList& list = lists[l];
        appStateLog(QStringLiteral("     • Lista '") + list.name + QStringLiteral("': ") +
                    QString::number(list.items.size()) + QStringLiteral(" items"));
        for (qsizetype i = 0; i < std::min<qsizetype>(2, list.items.size()); ++i) {
            const ProductionItem& item = list.items[i];
            appStateLog(QStringLiteral("       - Item ") + QString::number(item.position) +
                        QStringLiteral(": overrideIn=") + optionalNumber(item.overrideInMs) +
                        QStringLiteral(", overrideOut=") + optionalNumber(item.overrideOutMs) +
                        QStringLiteral(", displayCategory=") +
                        item.displayCategoryName.value_or(QStringLiteral("nil")));
        }
    }
}

} // namespace

void AppState::loadProduction(const std::optional<QUuid>& mediaIdArgument,
                              bool preferInMemoryAnalysis)
{
    m_listEditor->forgetUndoableAction();
    if (!mediaIdArgument) {
        setActiveProductionMediaId(std::nullopt);
        setActiveProductionCustomName(std::nullopt);
        m_activeProductionFileURL.reset();
        appStateLog(QStringLiteral("🚨 CLEARING manualLists en resetToStartScreen (línea ~216)"));
        setMarks({});
        m_manualLists.clear();
        clearAutoLists();
        setProductionLists({});
        setActiveProductionListId(std::nullopt);
        setCategories({});
        setDescriptors({});
        appStateLog(QStringLiteral("✅ Producción independiente inicializada (vacía)"));
        return;
    }
    const QUuid mediaId = *mediaIdArgument;
    ensureAnalysisInStore(mediaId);
    const bool sameVideo = m_currentMedia && m_currentMedia->id == mediaId;
    if (!(preferInMemoryAnalysis && sameVideo && m_hydratedAnalysisIds.contains(mediaId))) {
        if (std::optional<AnalysisSnapshot> found = m_storage->findAnalysisForVideo(mediaId)) {
            m_analysisStore.insert(mediaId, *found);
            m_hydratedAnalysisIds.insert(mediaId);
        } else {
            hydratedAnalysisSnapshot(mediaId);
        }
    }
    if (!m_analysisStore.contains(mediaId)) {
        appStateLog(QStringLiteral("❌ No se encontró snapshot para mediaId: ") + uuidText(mediaId) +
                    QStringLiteral(" en loadProduction"));
        return;
    }
    const AnalysisSnapshot analysis = m_analysisStore.value(mediaId);
    setActiveProductionMediaId(mediaId);
    setActiveProductionCustomName(std::nullopt);
    setProductionMediaIdToFilename({});
    setProductionMediaResolvedPaths({});

    MarkList marks;
    if (!sameVideo) {
        if (!analysis.categories.isEmpty()) {
            setCategories(analysis.categories);
            appStateLog(QStringLiteral("📋 Cargadas ") + QString::number(m_categories.size()) +
                        QStringLiteral(" categorías desde snapshot"));
        }
        if (!analysis.descriptors.isEmpty()) {
            setDescriptors(analysis.descriptors);
            appStateLog(QStringLiteral("📋 Cargados ") + QString::number(m_descriptors.size()) +
                        QStringLiteral(" descriptores desde snapshot"));
        }
        ensureTaxonomyCoversMarks(analysis.marks);
        marks = analysis.marks;
    } else {
        ensureTaxonomyCoversMarks(m_marks);
        marks = m_marks;
    }

    QList<ProductionList> lists = analysis.manualLists;
    std::optional<QUuid> activeListId = analysis.activeProductionListId;
    std::optional<EmbeddedAnalysisSnapshot> embedded;
    const std::optional<AppStateStorage::FoundProduction> found =
        m_storage->loadProductionForMedia(mediaId);
    // The file the production will be written to: a name another document holds is passed
    // over, so the production never writes into another video's file.
    if (!found) {
        m_activeProductionFileURL = m_storage->productionWriteTarget(
            mediaId, m_storage->productionFileUrl(analysis.media.videoFilename));
        appStateLog(
            QStringLiteral(
                "📦 No se encontró ProductionSnapshot, usando listas del AnalysisSnapshot: ") +
            QString::number(analysis.manualLists.size()));
        // A production without a file starts with its own settings, not the previous ones.
        m_autoListCustomNames.clear();
        m_deletedAutoListIds.clear();
        setProductionProjectionSession(ProductionProjectionSession::defaultSession());
    } else {
        const ProductionSnapshot& production = found->snapshot;
        const QUrl byVideoName =
            m_storage->existingProductionFileUrl(analysis.media.videoFilename, found->fileUrl);
        m_activeProductionFileURL = m_storage->productionWriteTarget(mediaId, byVideoName);
        // The file of the video's name belongs to another document (the video was renamed to
        // another video's name): the production keeps the file it was read from rather than
        // leaving it behind as a stale copy beside a new numbered file.
        if (*m_activeProductionFileURL != byVideoName && isOwnProductionFile(found->fileUrl))
            m_activeProductionFileURL = m_storage->productionWriteTarget(mediaId, found->fileUrl);
        const bool analysisHoldsClips = itemTotal(analysis.manualLists) > 0;
        const bool fileHoldsClips = itemTotal(production.manualLists) > 0;
        if (!(analysisHoldsClips && !fileHoldsClips)) {
            lists = production.manualLists;
            activeListId = production.activeListId;
        }
        m_autoListCustomNames = production.autoListCustomNames;
        m_deletedAutoListIds = QSet<QString>(production.deletedAutoListIds.cbegin(),
                                             production.deletedAutoListIds.cend());
        setProductionProjectionSession(
            production.projectionSession.value_or(ProductionProjectionSession::defaultSession()));
        assignProductionMediaMaps(production);
        m_loadedProductionCustomName = production.customName;
        embedded = production.embeddedAnalysisSnapshot;
        appStateLog(QStringLiteral("📦 Cargadas ") + QString::number(lists.size()) +
                    QStringLiteral(" listas manuales desde ") +
                    QFileInfo(found->fileUrl.toLocalFile()).fileName());
        appStateLog(QStringLiteral("📦 Cargados ") + QString::number(m_autoListCustomNames.size()) +
                    QStringLiteral(" nombres personalizados para listas automáticas"));
        appStateLog(QStringLiteral("📦 Cargados ") + QString::number(m_deletedAutoListIds.size()) +
                    QStringLiteral(" IDs de listas automáticas borradas"));
        logListDump(lists);
    }

    const MarkChanges changes = detectProductionMarkChanges(marks, lists);
    m_lastLoadedProductionHadMarkChanges = changes.newCount > 0 || changes.removedCount > 0;
    setMarks(marks);
    m_manualLists = normalizeLoadedProductionLists(lists);
    setActiveProductionListId(activeListId);
    if (embedded)
        mergeEmbeddedAnalysis(embedded->marks, embedded->categories, embedded->descriptors);
    rebuildAutoLists();
    appStateLog(QStringLiteral("📊 Total de listas de producción: ") +
                QString::number(m_productionLists.size()));
    appStateLog(QStringLiteral("  • Listas automáticas: ") +
                QString::number(m_productionLists.size() - m_manualLists.size()));
    appStateLog(QStringLiteral("  • Listas manuales: ") + QString::number(m_manualLists.size()));
    if (!m_activeProductionListId && !m_productionLists.isEmpty())
        setActiveProductionListId(m_productionLists.first().id);
    m_latestMarkingState = analysis.markingState;
    if (m_lastLoadedProductionHadMarkChanges)
        appStateLog(
            QStringLiteral("⚠️ Detectados cambios en marcas desde la última producción: +") +
            QString::number(changes.newCount) + QStringLiteral(" / ") + QChar(0x2212) +
            QString::number(changes.removedCount));
}

void AppState::createProductionFromAnalysis(const QUuid& mediaId)
{
    if (m_storage->loadProductionForMedia(mediaId)) {
        loadProduction(mediaId, false);
        persistCurrentProductionSnapshot();
        appStateLog(QStringLiteral("✅ Producción existente abierta para mediaId ") +
                    uuidText(mediaId));
        return;
    }
    if (!m_analysisStore.contains(mediaId)) {
        appStateLog(QStringLiteral("❌ No se encontró snapshot para mediaId: ") + uuidText(mediaId));
        return;
    }
    const AnalysisSnapshot analysis = m_analysisStore.value(mediaId);
    setActiveProductionMediaId(mediaId);
    setActiveProductionCustomName(std::nullopt);
    m_activeProductionFileURL.reset();
    setCategories(analysis.categories);
    setDescriptors(analysis.descriptors);
    setMarks(analysis.marks);
    appStateLog(
        QStringLiteral("🚨 CLEARING manualLists en createProductionFromAnalysis (línea ~343)"));
    m_manualLists.clear();
    clearAutoLists();
    setProductionLists({});
    setActiveProductionListId(std::nullopt);
    m_autoListCustomNames.clear();
    m_deletedAutoListIds.clear();
    // A new production does not inherit the projection settings of the one open before.
    setProductionProjectionSession(ProductionProjectionSession::defaultSession());
    refreshProductionLists();
    persistCurrentProductionSnapshot();
    seedProductionListsIfEmpty();
    syncProductionListsWithAnalysis();
    appStateLog(QStringLiteral("✅ Producción creada desde análisis: ") +
                analysis.media.videoFilename);
}
