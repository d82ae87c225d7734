#include "state/AppState.h"

#include "state/AppStateStorage.h"
#include "state/WiFiSendSnapshot.h"

#include "model/JsonCoding.h"

#include <algorithm>

namespace {

// Entries of `extra` whose key the map does not hold yet; what was found first stays.
void addMissing(MediaIdTextMap& map, const MediaIdTextMap& extra)
{
    for (auto it = extra.cbegin(); it != extra.cend(); ++it) {
        if (!map.contains(it.key()))
            map.insert(it.key(), it.value());
    }
}

std::optional<MediaIdTextMap> nonEmpty(const MediaIdTextMap& map)
{
    return map.isEmpty() ? std::nullopt : std::optional<MediaIdTextMap>(map);
}

// The lists of those ids, in the order of the ids (one given twice goes twice).
QList<ProductionList> chosenLists(const QList<ProductionList>& lists, const QList<QUuid>& ids)
{
    QList<ProductionList> chosen;
    for (const QUuid& id : ids) {
        const auto list =
            std::find_if(lists.cbegin(), lists.cend(),
                         [&](const ProductionList& candidate) { return candidate.id == id; });
        if (list != lists.cend())
            chosen.append(*list);
    }
    return chosen;
}

// Every sendable item is a clip on a mark.
QSet<QUuid> clipMarkIds(const QList<ProductionList>& lists)
{
    QSet<QUuid> markIds;
    for (const ProductionList& list : lists) {
        for (const ProductionItem& item : list.items)
            markIds.insert(*item.markId);
    }
    return markIds;
}

} // namespace

QList<WiFiSendableProductionList> AppState::wiFiSendableProductionLists() const
{
    QList<WiFiSendableProductionList> rows;
    for (const ProductionList& list : wiFiSendableManualLists())
        rows.append({list.id, list.name, int(list.items.size())});
    return rows;
}

std::optional<ProductionSnapshot>
AppState::productionSnapshotForWiFiSend(const std::optional<QList<QUuid>>& listIds)
{
    const QList<ProductionList> sendable = wiFiSendableManualLists();
    const QList<ProductionList> chosen = listIds ? chosenLists(sendable, *listIds) : sendable;
    if (!m_activeProductionMediaId && !m_activeProductionCustomName)
        return std::nullopt;
    if (chosen.isEmpty())
        return std::nullopt;

    const QSet<QUuid> markIds = clipMarkIds(chosen);
    const MarkList marks = marksForMarkIds(markIds);
    if (marks.isEmpty())
        return std::nullopt;

    ProductionSnapshot snapshot;
    snapshot.mediaId = m_activeProductionMediaId;
    snapshot.customName = m_activeProductionCustomName;
    snapshot.manualLists = chosen;
    const auto active =
        std::find_if(chosen.cbegin(), chosen.cend(), [&](const ProductionList& list) {
            return m_activeProductionListId && list.id == *m_activeProductionListId;
        });
    snapshot.activeListId = active != chosen.cend() ? active->id : chosen.first().id;
    snapshot.autoListCustomNames = m_autoListCustomNames;
    snapshot.deletedAutoListIds =
        QList<QString>(m_deletedAutoListIds.cbegin(), m_deletedAutoListIds.cend());
    snapshot.lastOpenedAt = nowDate();
    snapshot.projectionSession = m_productionProjectionSession;

    auto [categories, descriptors, mediaIds] = markUses(marks, m_categories, m_descriptors);

    if (m_activeProductionMediaId) {
        snapshot.embeddedAnalysisSnapshot =
            EmbeddedAnalysisSnapshot{marks, categories, descriptors};
        mediaIds.insert(*m_activeProductionMediaId);
        snapshot.mediaIdToVideoFilename = videoFilenamesForMediaIds(mediaIds);
        snapshot.mediaIdToResolvedVideoPath = nonEmpty(resolvedVideoPathsForSave(std::nullopt));
        return snapshot;
    }

    snapshot.marks = marks;
    snapshot.categories = categories;
    snapshot.descriptors = descriptors;
    std::optional<ProductionSnapshot> source = productionAtActiveFile();
    if (!source) {
        if (auto found = m_storage->findProductionFile(*m_activeProductionCustomName))
            source = std::move(found->snapshot);
    }
    MediaIdTextMap names = videoFilenamesForMediaIds(mediaIds).value_or(MediaIdTextMap{});
    addMissing(names, m_productionMediaIdToFilename);
    if (source && source->mediaIdToVideoFilename)
        addMissing(names, *source->mediaIdToVideoFilename);
    snapshot.mediaIdToVideoFilename = nonEmpty(names);
    snapshot.mediaIdToResolvedVideoPath = nonEmpty(resolvedVideoPathsForSave(source));
    return snapshot;
}

MarkUses markUses(const MarkList& marks, const CategoryList& categories,
                  const DescriptorList& descriptors)
{
    QSet<QUuid> categoryIds;
    QSet<QUuid> descriptorIds;
    MarkUses uses;
    for (const Mark& mark : marks) {
        categoryIds.insert(mark.categoryId);
        for (const QUuid& descriptorId : mark.descriptorIds)
            descriptorIds.insert(descriptorId);
        uses.mediaIds.insert(mark.mediaId);
    }
    for (const Category& category : categories) {
        if (categoryIds.contains(category.id))
            uses.categories.append(category);
    }
    for (const Descriptor& descriptor : descriptors) {
        if (descriptorIds.contains(descriptor.id))
            uses.descriptors.append(descriptor);
    }
    return uses;
}

std::optional<ProductionSnapshot> wiFiSnapshotOfLists(const ProductionSnapshot& all,
                                                      const QList<QUuid>& listIds)
{
    const QList<ProductionList> chosen = chosenLists(all.manualLists, listIds);
    if (chosen.isEmpty())
        return std::nullopt;

    // The marks in the order the store gathers them: by a set of the chosen lists' mark ids.
    const QSet<QUuid> markIds = clipMarkIds(chosen);
    const auto& embedded = all.embeddedAnalysisSnapshot;
    const QList<Mark>& allMarks = embedded ? embedded->marks : all.marks;
    QHash<QUuid, const Mark*> marksById;
    marksById.reserve(allMarks.size());
    for (const Mark& mark : allMarks)
        marksById.insert(mark.id, &mark);
    MarkList marks;
    marks.reserve(markIds.size());
    for (const QUuid& markId : std::as_const(markIds)) {
        if (const Mark* mark = marksById.value(markId, nullptr))
            marks.append(*mark);
    }
    if (marks.isEmpty())
        return std::nullopt;

    // Of what the store sent for every list: the same filter over a list already in its order.
    auto [categories, descriptors, mediaIds] =
        markUses(marks, embedded ? embedded->categories : all.categories,
                 embedded ? embedded->descriptors : all.descriptors);

    ProductionSnapshot snapshot = all;
    snapshot.manualLists = chosen;
    const bool activeChosen =
        std::any_of(chosen.cbegin(), chosen.cend(),
                    [&](const ProductionList& list) { return list.id == all.activeListId; });
    snapshot.activeListId = activeChosen ? all.activeListId : chosen.first().id;
    if (all.mediaId) {
        snapshot.embeddedAnalysisSnapshot =
            EmbeddedAnalysisSnapshot{marks, categories, descriptors};
        // The store names the videos of the chosen marks and the production's own.
        mediaIds.insert(*all.mediaId);
        MediaIdTextMap names;
        if (all.mediaIdToVideoFilename) {
            for (const QUuid& mediaId : std::as_const(mediaIds)) {
                const QString key = uuidText(mediaId);
                if (const auto name = all.mediaIdToVideoFilename->constFind(key);
                    name != all.mediaIdToVideoFilename->cend())
                    names.insert(key, *name);
            }
        }
        snapshot.mediaIdToVideoFilename = nonEmpty(names);
        return snapshot;
    }
    // An independent production keeps every name it knows: its file's and its own entries hold
    // videos whatever lists are chosen.
    snapshot.marks = marks;
    snapshot.categories = categories;
    snapshot.descriptors = descriptors;
    return snapshot;
}
