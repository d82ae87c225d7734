#include "state/AppState.h"

#include "state/AppStateLog.h"
#include "state/ProductionListVideoKeys.h"

#include <algorithm>

namespace {

// A list of the file is already in the production when a list has its name and, unless the file
// list plays no known video, shares a video with it.
bool sameListOnSameVideos(const QString& name, const QSet<QString>& fileKeys,
                          const ProductionList& existing, const QSet<QString>& existingKeys)
{
    if (existing.name != name)
        return false;
    return fileKeys.isEmpty() || (!existingKeys.isEmpty() && existingKeys.intersects(fileKeys));
}

void addMissingKeys(MediaIdTextMap& target, const MediaIdTextMap& incoming, bool& changed)
{
    for (auto it = incoming.cbegin(); it != incoming.cend(); ++it) {
        if (target.contains(it.key()) || target.contains(it.key().toUpper()) ||
            target.contains(it.key().toLower()))
            continue;
        target.insert(it.key(), it.value());
        changed = true;
    }
}

} // namespace

MarkList AppState::marksOwnedByAnalysis(const Media& media) const
{
    // Every save asks: the index by video answers without reading every mark.
    const auto own = m_marksByMediaId.constFind(media.id);
    const bool allOwn = m_marks.isEmpty() ||
                        (own != m_marksByMediaId.constEnd() && own->size() == m_marks.size());
    if (allOwn)
        return m_marks;
    // Marks of other videos stay only when the analysis was loaded with them.
    QSet<QUuid> loaded;
    if (m_hydratedAnalysisIds.contains(media.id)) {
        for (const Mark& mark : m_analysisStore.value(media.id).marks)
            loaded.insert(mark.id);
    }
    MarkList owned;
    owned.reserve(m_marks.size());
    for (const Mark& mark : m_marks) {
        if (mark.mediaId == media.id || loaded.contains(mark.id))
            owned.append(mark);
    }
    return owned;
}

QList<QUuid> AppState::importProductionLists(const QList<ProductionList>& lists,
                                             const ProductionImportSource& source)
{
    appStateLog(QStringLiteral("📥 importProductionLists llamado: ") +
                QString::number(lists.size()) + QStringLiteral(" listas"));
    // The marks of the imported clips come in with them; the production's own win by id.
    QHash<QUuid, const Mark*> sourceMarks;
    for (const Mark& mark : source.marks)
        sourceMarks.insert(mark.id, &mark);
    const auto knownMark = [&](const QUuid& id) {
        return sourceMarks.contains(id) || markWithId(id).has_value();
    };

    MediaIdTextMap fileNames = m_productionMediaIdToFilename;
    MediaIdTextMap resolvedPaths = m_productionMediaResolvedPaths;
    bool mapsChanged = false;
    addMissingKeys(fileNames, source.mediaIdToVideoFilename, mapsChanged);
    addMissingKeys(resolvedPaths, source.mediaIdToResolvedVideoPath, mapsChanged);

    MarkList neededMarks;
    QSet<QUuid> neededIds;
    QList<QUuid> touched;
    for (const ProductionList& incoming : lists) {
        QList<ProductionItem> items;
        for (const ProductionItem& item : incoming.items) {
            if (productionItemPlaysWithMarks(item, knownMark))
                items.append(item);
        }
        if (items.isEmpty()) {
            appStateLog(QStringLiteral("   ⏭️ Lista vacía o sin clips válidos: ") +
                        incoming.name);
            continue;
        }
        sortProductionItemsByPosition(items);
        for (const ProductionItem& item : items) {
            if (item.markId && !neededIds.contains(*item.markId) &&
                sourceMarks.contains(*item.markId)) {
                neededIds.insert(*item.markId);
                neededMarks.append(*sourceMarks.value(*item.markId));
            }
        }
        const QSet<QString> fileKeys =
            productionListVideoKeys(incoming, source.marks, fileNames, m_mediaItems);
        qsizetype existingIndex = -1;
        for (qsizetype i = 0; i < m_manualLists.size() && existingIndex < 0; ++i) {
            const QSet<QString> existingKeys =
                productionListVideoKeys(m_manualLists[i], m_marks, fileNames, m_mediaItems);
            if (sameListOnSameVideos(incoming.name, fileKeys, m_manualLists[i], existingKeys))
                existingIndex = i;
        }
        if (existingIndex >= 0) {
            // Clips of marks the list already plays are not added twice.
            ProductionList& existing = m_manualLists[existingIndex];
            QSet<QUuid> present;
            for (const ProductionItem& item : existing.items) {
                if (item.markId)
                    present.insert(*item.markId);
            }
            bool added = false;
            for (const ProductionItem& item : items) {
                if (item.markId && present.contains(*item.markId))
                    continue;
                existing.items.append(item.duplicated(QUuid::createUuid(), existing.items.size()));
                added = true;
            }
            if (added) {
                existing.normalizeItemPositions();
                touched.append(existing.id);
            }
            appStateLog(QStringLiteral("   ➕ Clips añadidos a la lista existente: ") +
                        existing.name);
            continue;
        }
        ProductionList list;
        list.id = QUuid::createUuid();
        list.name = incoming.name;
        list.createdAt = nowDate();
        list.tintColorHex = incoming.tintColorHex;
        list.curationRowColorHex = incoming.curationRowColorHex;
        for (qsizetype i = 0; i < items.size(); ++i)
            list.items.append(items[i].duplicated(QUuid::createUuid(), i));
        m_manualLists.append(list);
        touched.append(list.id);
        appStateLog(QStringLiteral("   ✅ Lista importada: ") + list.name);
    }
    if (touched.isEmpty())
        return {};
    if (!neededMarks.isEmpty())
        mergeEmbeddedAnalysis(neededMarks, source.categories, source.descriptors);
    if (mapsChanged) {
        setProductionMediaIdToFilename(fileNames);
        setProductionMediaResolvedPaths(resolvedPaths);
    }
    refreshProductionLists();
    setActiveProductionListId(touched.first());
    persistCurrentProductionSnapshot();
    return touched;
}

QList<QUuid> AppState::importListsFromProductionSnapshot(const ProductionSnapshot& snapshot,
                                                         const std::optional<QSet<QUuid>>& listIds)
{
    QList<ProductionList> lists;
    for (const ProductionList& list : snapshot.manualLists) {
        if (!listIds || listIds->contains(list.id))
            lists.append(list);
    }
    ProductionImportSource source;
    source.marks = snapshot.marks;
    source.categories = snapshot.categories;
    source.descriptors = snapshot.descriptors;
    if (source.marks.isEmpty() && snapshot.embeddedAnalysisSnapshot) {
        source.marks = snapshot.embeddedAnalysisSnapshot->marks;
        source.categories = snapshot.embeddedAnalysisSnapshot->categories;
        source.descriptors = snapshot.embeddedAnalysisSnapshot->descriptors;
    }
    source.mediaIdToVideoFilename = snapshot.mediaIdToVideoFilename.value_or(MediaIdTextMap{});
    source.mediaIdToResolvedVideoPath =
        snapshot.mediaIdToResolvedVideoPath.value_or(MediaIdTextMap{});
    return importProductionLists(lists, source);
}

QList<QUuid> AppState::importProduction(const ProductionSnapshot& snapshot)
{
    return importListsFromProductionSnapshot(snapshot, std::nullopt);
}
