#include "state/AppState.h"

#include "state/AppStateLog.h"
#include "state/AppStateStorage.h"

#include <QFileInfo>

namespace {

template <class Entry>
void addNewById(QList<Entry>& merged, QSet<QUuid>& ids, const QList<Entry>& incoming)
{
    for (const Entry& entry : incoming) {
        if (ids.contains(entry.id))
            continue;
        ids.insert(entry.id);
        merged.append(entry);
    }
}

void mergeMissingKeys(MediaIdTextMap& merged, const std::optional<MediaIdTextMap>& incoming)
{
    if (!incoming)
        return;
    for (auto it = incoming->cbegin(); it != incoming->cend(); ++it) {
        if (!merged.contains(it.key()))
            merged.insert(it.key(), it.value());
    }
}

} // namespace

ProductionList AppState::productionListCopy(const ProductionList& list, const QString& name)
{
    ProductionList copy;
    copy.id = QUuid::createUuid();
    copy.name = name;
    copy.createdAt = list.createdAt;
    copy.tintColorHex = list.tintColorHex;
    copy.curationRowColorHex = list.curationRowColorHex;
    for (qsizetype i = 0; i < list.items.size(); ++i)
        copy.items.append(list.items[i].duplicated(QUuid::createUuid(), i + 1));
    return copy;
}

AppState::MarksAndTaxonomy AppState::productionMarksAndTaxonomy(const ProductionSnapshot& snapshot)
{
    if (!snapshot.marks.isEmpty())
        return {snapshot.marks, snapshot.categories, snapshot.descriptors};
    if (snapshot.embeddedAnalysisSnapshot) {
        const EmbeddedAnalysisSnapshot& embedded = *snapshot.embeddedAnalysisSnapshot;
        return {embedded.marks, embedded.categories, embedded.descriptors};
    }
    if (!snapshot.mediaId)
        return {};
    if (const auto analysis = hydratedAnalysisSnapshot(*snapshot.mediaId))
        return {analysis->marks, analysis->categories, analysis->descriptors};
    return {};
}

void AppState::createMergedProduction(const QString& name, const QList<QUrl>& files)
{
    m_listEditor->forgetUndoableAction();
    // Files are taken once each, in the order the user selected them.
    QList<QUrl> distinct;
    QSet<QString> seen;
    for (const QUrl& file : files) {
        const QString path = QFileInfo(file.toLocalFile()).absoluteFilePath();
        if (seen.contains(path))
            continue;
        seen.insert(path);
        distinct.append(file);
    }
    if (distinct.size() < 2) {
        appStateLog(
            QStringLiteral("❌ createMergedProduction: se necesitan al menos 2 archivos .pr"));
        return;
    }
    if (m_storage->findProductionFile(name)) {
        appStateLog(QStringLiteral("   ✅ Ya existe una producción con este nombre. CARGANDO en "
                                   "lugar de fusionar de nuevo."));
        openStandaloneProduction(name);
        return;
    }
    if (m_activeProductionCustomName) {
        appStateLog(QStringLiteral(
            "   ⚠️ Ya hay una producción independiente activa. Abortando fusión."));
        return;
    }
    reloadAnalysisStore();

    MarkList marks;
    CategoryList categories;
    DescriptorList descriptors;
    QSet<QUuid> markIds, categoryIds, descriptorIds;
    QHash<QString, ProductionList> listsByName;
    QList<QString> nameOrder;
    QMap<QString, QString> customNames;
    QSet<QString> deletedIds;
    MediaIdTextMap filenames;
    MediaIdTextMap paths;
    for (const QUrl& file : distinct) {
        const std::optional<ProductionSnapshot> snapshot = readProductionFile(file);
        if (!snapshot) {
            appStateLog(QStringLiteral("⚠️ createMergedProduction: no se pudo leer ") +
                        QFileInfo(file.toLocalFile()).fileName());
            continue;
        }
        const MarksAndTaxonomy taken = productionMarksAndTaxonomy(*snapshot);
        addNewById(marks, markIds, taken.marks);
        addNewById(categories, categoryIds, taken.categories);
        addNewById(descriptors, descriptorIds, taken.descriptors);
        for (const ProductionList& list : snapshot->manualLists) {
            if (!listsByName.contains(list.name)) {
                listsByName.insert(list.name, productionListCopy(list, list.name));
                nameOrder.append(list.name);
            } else {
                appendDuplicatedItems(list.items, listsByName[list.name]);
            }
        }
        for (auto it = snapshot->autoListCustomNames.cbegin();
             it != snapshot->autoListCustomNames.cend(); ++it) {
            if (!customNames.contains(it.key()))
                customNames.insert(it.key(), it.value());
        }
        for (const QString& id : snapshot->deletedAutoListIds)
            deletedIds.insert(id);
        mergeMissingKeys(filenames, snapshot->mediaIdToVideoFilename);
        mergeMissingKeys(paths, snapshot->mediaIdToResolvedVideoPath);
    }
    ProductionListList merged;
    for (const QString& listName : nameOrder)
        merged.append(listsByName.value(listName));
    if (merged.isEmpty()) {
        appStateLog(QStringLiteral("❌ createMergedProduction: ninguna lista manual encontrada en "
                                   "los archivos seleccionados"));
        return;
    }
    setActiveProductionMediaId(std::nullopt);
    setActiveProductionCustomName(name);
    m_activeProductionFileURL.reset();
    setMarks(marks);
    setCategories(categories);
    setDescriptors(descriptors);
    m_manualLists = normalizeLoadedProductionLists(merged);
    clearAutoLists();
    m_autoListCustomNames = customNames;
    m_deletedAutoListIds = deletedIds;
    setProductionMediaIdToFilename(filenames);
    setProductionMediaResolvedPaths(paths);
    setActiveProductionListId(m_manualLists.first().id);
    // The merged production starts with its own projection settings.
    setProductionProjectionSession(ProductionProjectionSession::defaultSession());
    refreshProductionLists();
    persistCurrentProductionSnapshot();
    appStateLog(QStringLiteral("✅ Producción fusionada creada: ") + name + QStringLiteral(" — ") +
                QString::number(merged.size()) + QStringLiteral(" listas, ") +
                QString::number(m_marks.size()) + QStringLiteral(" marcas"));
}
