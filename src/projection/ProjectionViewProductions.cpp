#include "projection/ProjectionViewController.h"

#include "platform/DiagnosticLog.h"
#include "platform/MainThreadHandOff.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"

#include <QPointer>

namespace {

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

template <typename Record> void appendNew(QList<Record>& into, const QList<Record>& from,
                                          QSet<QUuid>& seen)
{
    for (const Record& record : from)
        if (!seen.contains(record.id)) {
            seen.insert(record.id);
            into.append(record);
        }
}

} // namespace

void ProjectionViewController::loadProductionData(const ProductionSnapshot& production)
{
    diagnosticLog(QStringLiteral("🔍 ProjectionView: Cargando datos para producción: ")
                  + production.customName.value_or(QStringLiteral("sin nombre")));
    diagnosticLog(QStringLiteral("   Listas manuales: %1").arg(production.manualLists.size()));
    diagnosticLog(QStringLiteral("   Marcas en snapshot: %1").arg(production.marks.size()));
    diagnosticLog(QStringLiteral("   Categorías en snapshot: %1").arg(production.categories.size()));
    diagnosticLog(QStringLiteral("   MediaId: ")
                  + (production.mediaId ? uuidText(*production.mediaId)
                                        : QStringLiteral("ninguno")));
    QList<Mark> marks;
    QList<Category> categories;
    QList<Descriptor> descriptors;
    QList<Media> media;
    PersistenceManager& store = *m_services.persistence;
    if (!production.marks.isEmpty()) {
        diagnosticLog(QStringLiteral("   ✅ Usando marcas y categorías del snapshot"));
        marks = production.marks;
        categories = production.categories;
        descriptors = production.descriptors;
        const QList<AnalysisSnapshot> analyses = store.loadAllAnalyses();
        QSet<QUuid> mediaIds;
        for (const Mark& mark : marks)
            mediaIds.insert(mark.mediaId);
        for (const AnalysisSnapshot& analysis : analyses)
            if (mediaIds.contains(analysis.media.id))
                media.append(analysis.media);
        diagnosticLog(QStringLiteral("   Media items cargados: %1").arg(media.size()));
    } else if (production.mediaId) {
        diagnosticLog(QStringLiteral("   🔍 Buscando análisis con mediaId: ")
                      + uuidText(*production.mediaId));
        const QList<AnalysisSnapshot> analyses = store.loadAllAnalyses();
        const auto found = std::find_if(analyses.begin(), analyses.end(), [&](const auto& a) {
            return a.media.id == *production.mediaId;
        });
        if (found != analyses.end()) {
            marks = found->marks;
            categories = found->categories;
            descriptors = found->descriptors;
            media = {found->media};
            diagnosticLog(QStringLiteral("   ✅ Encontrado análisis: ") + found->media.videoFilename);
            diagnosticLog(QStringLiteral("      Marcas: %1, Categorías: %2")
                              .arg(marks.size())
                              .arg(categories.size()));
        } else {
            diagnosticLog(QStringLiteral("   ⚠️ No se encontró análisis con mediaId: ")
                          + uuidText(*production.mediaId));
        }
    } else {
        diagnosticLog(QStringLiteral(
            "   🔍 Buscando marcas en todos los análisis usando markIds de los items"));
        const QList<AnalysisSnapshot> analyses = store.loadAllAnalyses();
        // In the order of first appearance among the items.
        QList<QUuid> wanted;
        QSet<QUuid> wantedSet;
        for (const ProductionList& list : production.manualLists)
            for (const ProductionItem& item : list.items)
                if (item.markId && !wantedSet.contains(*item.markId)) {
                    wantedSet.insert(*item.markId);
                    wanted.append(*item.markId);
                }
        diagnosticLog(QStringLiteral("   MarkIds únicos encontrados en items: %1").arg(wanted.size()));
        QSet<QUuid> markIds, categoryIds, descriptorIds, mediaIds;
        for (const AnalysisSnapshot& analysis : analyses) {
            QHash<QUuid, qsizetype> positions;
            for (qsizetype i = analysis.marks.size() - 1; i >= 0; --i)
                positions.insert(analysis.marks[i].id, i);
            bool holdsAny = false;
            for (const QUuid& id : wanted) {
                const auto found = positions.constFind(id);
                if (found == positions.constEnd())
                    continue;
                holdsAny = true;
                const Mark& mark = analysis.marks[*found];
                if (!markIds.contains(mark.id)) {
                    markIds.insert(mark.id);
                    marks.append(mark);
                }
                mediaIds.insert(mark.mediaId);
            }
            if (holdsAny) {
                appendNew(categories, analysis.categories, categoryIds);
                appendNew(descriptors, analysis.descriptors, descriptorIds);
            }
        }
        for (const AnalysisSnapshot& analysis : analyses)
            if (mediaIds.contains(analysis.media.id))
                media.append(analysis.media);
        diagnosticLog(QStringLiteral("   ✅ Marcas encontradas: %1").arg(marks.size()));
        diagnosticLog(QStringLiteral("   ✅ Categorías encontradas: %1").arg(categories.size()));
        diagnosticLog(QStringLiteral("   ✅ Media items encontrados: %1").arg(media.size()));
    }
    if (descriptors.isEmpty() && production.embeddedAnalysisSnapshot)
        descriptors = production.embeddedAnalysisSnapshot->descriptors;
    m_loadedMarks = marks;
    m_loadedCategories = categories;
    m_loadedDescriptors = descriptors;
    m_loadedMediaItems = media;
    invalidateMarks();
    diagnosticLog(QStringLiteral("   📦 Datos finales cargados:"));
    diagnosticLog(QStringLiteral("      loadedMarks: %1").arg(m_loadedMarks.size()));
    diagnosticLog(QStringLiteral("      loadedCategories: %1").arg(m_loadedCategories.size()));
    diagnosticLog(QStringLiteral("      loadedMediaItems: %1").arg(m_loadedMediaItems.size()));
}

void ProjectionViewController::loadAvailableProductions()
{
    m_isLoadingProductions = true;
    const QList<ProductionFileSummary> summaries =
        m_services.persistence->listProductionSummaries(true);
    QPointer<ProjectionViewController> self(this);
    std::weak_ptr<bool> alive = m_alive;
    handOffToThreadPool([self, alive, summaries] {
        QList<ProductionFileItem> items;
        items.reserve(summaries.size());
        for (const ProductionFileSummary& summary : summaries)
            items.append({summary.url.toLocalFile(), summary.displayName, summary.listCount,
                          summary.url});
        sortProductionFileItemsByName(items);
        // Applied only while the screen still exists.
        if (alive.expired())
            return;
        handOffToMainThread([self, items = std::move(items)] {
            if (!self)
                return;
            self->m_availableProductions = items;
            self->m_isLoadingProductions = false;
            emit self->changed();
        });
    });
    emit changed();
}

void ProjectionViewController::selectProductionFile(const QString& id)
{
    const auto found = std::find_if(m_availableProductions.begin(), m_availableProductions.end(),
                                    [&](const ProductionFileItem& item) { return item.id == id; });
    if (found == m_availableProductions.end()) {
        m_selectedProductionFileId = id;
        emit changed();
        return;
    }
    const std::optional<ProductionSnapshot> production =
        m_services.store->readProductionFileOnDisk(found->url.toLocalFile());
    if (!production) {
        // The previous production stays projected, and so stays the picker's choice.
        const QString path = found->url.toLocalFile();
        if (!m_reportedUnreadableProductions.contains(path)) {
            m_reportedUnreadableProductions.insert(path);
            diagnosticLog(QStringLiteral("Production file does not decode: ") + path);
            if (m_services.onUnreadableProduction)
                m_services.onUnreadableProduction(path);
        }
        emit changed();
        return;
    }
    m_selectedProductionFileId = id;
    m_selectedProduction = production;
    m_pickedSession = production->projectionSession.value_or(
        ProductionProjectionSession::defaultSession());
    m_pickedProductionFile = found->url;
    m_pickedFileSession = production->projectionSession;
    m_selectedList = production->manualLists.isEmpty()
                         ? std::nullopt
                         : std::optional<ProductionList>(production->manualLists.first());
    m_selectedLists = m_selectedList ? QSet<QUuid>{m_selectedList->id} : QSet<QUuid>{};
    m_currentClipIndex = 0;
    m_currentClipItemId.reset();
    m_selectedClipIds.clear();
    m_checkedClipIds.clear();
    loadProductionData(*production);
    invalidateFilter();
    if (m_shown) {
        reconcileCurrentClipWithFilter();
        saveProjectionSession();
    }
    react();
}
