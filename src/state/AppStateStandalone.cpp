#include "state/AppState.h"

#include "model/JsonCoding.h"
#include "state/AppStateLog.h"
#include "state/AppStateStorage.h"

namespace {

QString nilOr(const std::optional<QString>& value)
{
    return value.value_or(QStringLiteral("nil"));
}

QString nilOr(const std::optional<qint64>& value)
{
    return value ? QString::number(*value) : QStringLiteral("nil");
}

QString nilOr(const std::optional<QUuid>& value)
{
    return value ? uuidText(*value) : QStringLiteral("nil");
}

void logDetailedLists(const QList<ProductionList>& lists, bool withMarkIds)
{
    appStateLog(QStringLiteral("      - Listas manuales: ") + QString::number(lists.size()));
    for (const ProductionList& list : lists) {
        appStateLog(QStringLiteral("        • Lista '") + list.name + QStringLiteral("' (id: ") +
                    uuidText(list.id) + QStringLiteral("): ") + QString::number(list.items.size()) +
                    QStringLiteral(" items"));
        for (qsizetype k = 0; k < std::min<qsizetype>(3, list.items.size()); ++k) {
            const ProductionItem& item = list.items[k];
            appStateLog(QStringLiteral("          Item ") + QString::number(k + 1) +
                        QStringLiteral(" (id: ") + uuidText(item.id) +
                        QStringLiteral(", position: ") + QString::number(item.position) +
                        QStringLiteral("):"));
            appStateLog(QStringLiteral("            - overrideInMs: ") + nilOr(item.overrideInMs));
            appStateLog(QStringLiteral("            - overrideOutMs: ") +
                        nilOr(item.overrideOutMs));
            appStateLog(QStringLiteral("            - displayCategoryName: ") +
                        nilOr(item.displayCategoryName));
            appStateLog(QStringLiteral("            - clipDescription: ") +
                        nilOr(item.clipDescription));
            if (withMarkIds)
                appStateLog(QStringLiteral("            - markId: ") + nilOr(item.markId));
        }
    }
}

void logShortLists(const QList<ProductionList>& lists)
{
    appStateLog(QStringLiteral("   📋 Datos DESPUÉS de rebuildProductionLists:"));
    appStateLog(QStringLiteral("      - Listas manuales: ") + QString::number(lists.size()));
    for (const ProductionList& list : lists) {
        appStateLog(QStringLiteral("        • Lista '") + list.name + QStringLiteral("': ") +
                    QString::number(list.items.size()) + QStringLiteral(" items"));
        for (qsizetype k = 0; k < std::min<qsizetype>(3, list.items.size()); ++k) {
            const ProductionItem& item = list.items[k];
            appStateLog(QStringLiteral("          Item ") + QString::number(k + 1) +
                        QStringLiteral(": overrideIn=") + nilOr(item.overrideInMs) +
                        QStringLiteral(", overrideOut=") + nilOr(item.overrideOutMs) +
                        QStringLiteral(", displayCategory=") + nilOr(item.displayCategoryName));
        }
    }
}

} // namespace

void AppState::collectStandaloneMarksFromAnalyses(const ProductionSnapshot& snapshot)
{
    appStateLog(QStringLiteral("   🔍 Snapshot no tiene marcas guardadas, buscando en análisis..."));
    QSet<QUuid> wanted;
    for (const ProductionList& list : snapshot.manualLists) {
        for (const ProductionItem& item : list.items) {
            if (item.markId)
                wanted.insert(*item.markId);
        }
    }
    appStateLog(QStringLiteral("   📌 Marcas a cargar: ") + QString::number(wanted.size()) +
                QStringLiteral(" markIds únicos"));
    const QList<AnalysisSnapshot> analyses = m_storage->loadAllAnalyses();
    appStateLog(QStringLiteral("   📚 Análisis disponibles: ") + QString::number(analyses.size()));
    MarkList marks;
    QSet<QUuid> taken;
    QSet<QUuid> categoryIds;
    QSet<QUuid> descriptorIds;
    for (const AnalysisSnapshot& analysis : analyses) {
        for (const Mark& mark : analysis.marks) {
            // A mark held by several analyses is taken once, from the first.
            if (!wanted.contains(mark.id) || taken.contains(mark.id))
                continue;
            taken.insert(mark.id);
            marks.append(mark);
            categoryIds.insert(mark.categoryId);
            for (const QUuid& id : mark.descriptorIds)
                descriptorIds.insert(id);
        }
    }
    appStateLog(QStringLiteral("   ✅ Marcas encontradas: ") + QString::number(marks.size()) +
                QStringLiteral(" de ") + QString::number(wanted.size()));
    CategoryList categories;
    DescriptorList descriptors;
    QSet<QUuid> haveCategories;
    QSet<QUuid> haveDescriptors;
    for (const AnalysisSnapshot& analysis : analyses) {
        for (const Category& category : analysis.categories) {
            if (categoryIds.contains(category.id) && !haveCategories.contains(category.id)) {
                haveCategories.insert(category.id);
                categories.append(category);
            }
        }
        for (const Descriptor& descriptor : analysis.descriptors) {
            if (descriptorIds.contains(descriptor.id) && !haveDescriptors.contains(descriptor.id)) {
                haveDescriptors.insert(descriptor.id);
                descriptors.append(descriptor);
            }
        }
    }
    setMarks(marks);
    setCategories(categories);
    setDescriptors(descriptors);
    appStateLog(QStringLiteral("   ✅ Categorías cargadas: ") +
                QString::number(m_categories.size()));
    appStateLog(QStringLiteral("   ✅ Descriptores cargados: ") +
                QString::number(m_descriptors.size()));
    appStateLog(QStringLiteral("   ✅ Marcas cargadas: ") + QString::number(m_marks.size()));
}

void AppState::openStandaloneProduction(const QString& name)
{
    m_listEditor->forgetUndoableAction();
    const std::optional<AppStateStorage::FoundProduction> found =
        m_storage->findProductionFile(name);
    if (!found) {
        appStateLog(QStringLiteral("❌ No se encontró producción con nombre: ") + name);
        return;
    }
    ProductionSnapshot snapshot = found->snapshot;
    if (!snapshot.mediaId && !snapshot.customName)
        snapshot.customName = cleanedProductionName(name);
    snapshot.lastOpenedAt = nowDate();
    const QUrl fileUrl =
        writeProductionSnapshot(snapshot, openedFileWriteTarget(snapshot, found->fileUrl));
    m_activeProductionFileURL = fileUrl;
    setActiveProductionMediaId(snapshot.mediaId);
    setActiveProductionCustomName(snapshot.customName);
    assignProductionMediaMaps(snapshot);
    setProductionProjectionSession(
        snapshot.projectionSession.value_or(ProductionProjectionSession::defaultSession()));
    if (!snapshot.mediaId) {
        appStateLog(QStringLiteral(
            "🔍 Producción independiente: cargando marcas, categorías y descriptores..."));
        adoptSnapshotLists(snapshot);
        if (!snapshot.marks.isEmpty()) {
            appStateLog(QStringLiteral("   📦 Cargando desde snapshot guardado:"));
            setMarks(snapshot.marks);
            setCategories(snapshot.categories);
            setDescriptors(snapshot.descriptors);
            appStateLog(QStringLiteral("   ✅ Marcas cargadas desde snapshot: ") +
                        QString::number(m_marks.size()));
            appStateLog(QStringLiteral("   ✅ Categorías cargadas desde snapshot: ") +
                        QString::number(m_categories.size()));
            appStateLog(QStringLiteral("   ✅ Descriptores cargados desde snapshot: ") +
                        QString::number(m_descriptors.size()));
        } else {
            collectStandaloneMarksFromAnalyses(snapshot);
        }
    } else if (const auto analysis = hydratedAnalysisSnapshot(*snapshot.mediaId);
               analysis && !isUnreadableAnalysis(*snapshot.mediaId)) {
        setCategories(analysis->categories);
        setDescriptors(analysis->descriptors);
        setMarks(analysis->marks);
    } else if (snapshot.embeddedAnalysisSnapshot) {
        // Without its analysis the production keeps the copy of the marks its file holds, as an
        // opened file does; empty marks would be saved over that copy.
        const EmbeddedAnalysisSnapshot& embedded = *snapshot.embeddedAnalysisSnapshot;
        setCategories(embedded.categories);
        setDescriptors(embedded.descriptors);
        if (m_categories.isEmpty() && m_descriptors.isEmpty())
            rebuildTaxonomyFromMarks(embedded.marks);
        setMarks(embedded.marks);
    } else {
        setCategories({});
        setDescriptors({});
        setMarks({});
    }
    appStateLog(QStringLiteral("📥 Cargando producción '") + name + QStringLiteral("':"));
    appStateLog(QStringLiteral("   📦 Datos del snapshot:"));
    logDetailedLists(snapshot.manualLists, true);
    appStateLog(QStringLiteral("   🔧 Asignando datos a manualLists:"));
    appStateLog(QStringLiteral("      - ANTES: manualLists.count = ") +
                QString::number(m_manualLists.size()));
    appStateLog(QStringLiteral("      - snapshot.manualLists.count = ") +
                QString::number(snapshot.manualLists.size()));
    if (snapshot.mediaId)
        adoptSnapshotLists(snapshot);
    appStateLog(QStringLiteral("      - DESPUÉS: manualLists.count = ") +
                QString::number(m_manualLists.size()));
    appStateLog(QStringLiteral("   📋 Datos asignados a manualLists:"));
    logDetailedLists(m_manualLists, false);
    refreshProductionLists();
    if (!m_activeProductionListId && !m_manualLists.isEmpty()) {
        setActiveProductionListId(m_manualLists.first().id);
        appStateLog(QStringLiteral("   📌 Sin lista activa en snapshot: activada primera lista '") +
                    m_manualLists.first().name + QStringLiteral("'"));
    }
    logShortLists(m_manualLists);
    appStateLog(QStringLiteral("✅ Producción cargada: ") + name);
    if (std::optional<ProductionSnapshot> reread = readProductionFile(fileUrl)) {
        m_storage->saveProduction(*reread, fileUrl, true);
        assignProductionMediaMaps(*reread);
    }
}

void AppState::createStandaloneProduction(const QString& name)
{
    appStateLog(QStringLiteral("🚨 createStandaloneProduction llamado"));
    appStateLog(QStringLiteral("   - Nombre: ") + name);
    appStateLog(QStringLiteral("   - Estado ANTES:"));
    appStateLog(QStringLiteral("     - manualLists.count: ") +
                QString::number(m_manualLists.size()));
    appStateLog(QStringLiteral("     - activeProductionCustomName: ") +
                nilOr(m_activeProductionCustomName));
    if (m_storage->findProductionFile(name)) {
        appStateLog(QStringLiteral(
            "   ✅ Ya existe una producción con este nombre. CARGANDO en lugar de crear nueva."));
        openStandaloneProduction(name);
        return;
    }
    if (m_activeProductionCustomName) {
        appStateLog(
            QStringLiteral("   ⚠️ Ya hay una producción independiente activa. NO se puede "
                           "crear una nueva sin limpiar primero."));
        appStateLog(QStringLiteral("   📋 Estado actual:"));
        appStateLog(QStringLiteral("     - Producción activa: ") + *m_activeProductionCustomName);
        appStateLog(QStringLiteral("     - Listas manuales: ") +
                    QString::number(m_manualLists.size()));
        return;
    }
    setActiveProductionMediaId(std::nullopt);
    setActiveProductionCustomName(name);
    m_activeProductionFileURL.reset();
    setMarks({});
    m_manualLists.clear();
    clearAutoLists();
    setProductionLists({});
    setActiveProductionListId(std::nullopt);
    setCategories({});
    setDescriptors({});
    m_autoListCustomNames.clear();
    m_deletedAutoListIds.clear();
    setProductionMediaIdToFilename({});
    setProductionMediaResolvedPaths({});
    // A new production does not inherit the projection settings of the one open before.
    setProductionProjectionSession(ProductionProjectionSession::defaultSession());
    appStateLog(QStringLiteral("   - Estado DESPUÉS:"));
    appStateLog(QStringLiteral("     - manualLists.count: ") +
                QString::number(m_manualLists.size()));
    persistCurrentProductionSnapshot();
    appStateLog(QStringLiteral("✅ Producción independiente creada: ") + name);
}
