#include "marking/GraphicTimelineMarkIndex.h"

#include "platform/Localization.h"

#include <QCollator>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <vector>

const GraphicTimelineMarkIndex& GraphicTimelineMarkIndex::empty()
{
    static const GraphicTimelineMarkIndex index;
    return index;
}

bool GraphicTimelineMarkIndex::passes(const Mark& mark, const std::optional<QUuid>& category,
                                      const std::optional<QUuid>& descriptor)
{
    return (!category || mark.categoryId == *category) &&
           (!descriptor || mark.descriptorIds.contains(*descriptor));
}

GraphicTimelineMarkIndex GraphicTimelineMarkIndex::build(const QList<Mark>& marks,
                                                         const std::optional<QUuid>& category,
                                                         const std::optional<QUuid>& descriptor)
{
    GraphicTimelineMarkIndex index;
    // Every list is sized first: growing lists of thousands of marks moves them again and again.
    QHash<QUuid, qsizetype> categoryCounts;
    QHash<QUuid, qsizetype> descriptorCounts;
    // Without filters every mark passes: the given list is shared, not copied. Under a filter
    // the list keeps the room the given one has for taps.
    const bool filtered = category || descriptor;
    if (filtered)
        index.marksUnderFilter.reserve(marks.capacity());
    else
        index.marksUnderFilter = marks;
    for (const Mark& mark : marks) {
        if (!passes(mark, category, descriptor))
            continue;
        if (filtered)
            index.marksUnderFilter.append(mark);
        ++categoryCounts[mark.categoryId];
        for (const QUuid& id : mark.descriptorIds)
            ++descriptorCounts[id];
    }
    index.marksByCategoryId.reserve(categoryCounts.size());
    index.marksByDescriptorId.reserve(descriptorCounts.size());
    // Each lane keeps room for the taps to come: a tap that grows a full lane of thousands of
    // marks moves them all.
    const auto withRoom = [](qsizetype count) { return count + std::min<qsizetype>(count, 256); };
    for (auto it = categoryCounts.cbegin(); it != categoryCounts.cend(); ++it)
        index.marksByCategoryId[it.key()].reserve(withRoom(it.value()));
    for (auto it = descriptorCounts.cbegin(); it != descriptorCounts.cend(); ++it)
        index.marksByDescriptorId[it.key()].reserve(withRoom(it.value()));
    // One stable order by start for all passing marks: filled in that order, every list is
    // already ordered, and marks are copied once instead of moved about by a sort per list.
    std::vector<qsizetype> byStart(size_t(index.marksUnderFilter.size()));
    for (qsizetype i = 0; i < index.marksUnderFilter.size(); ++i)
        byStart[size_t(i)] = i;
    const QList<Mark>& passing = index.marksUnderFilter;
    std::stable_sort(byStart.begin(), byStart.end(), [&passing](qsizetype a, qsizetype b) {
        return passing[a].tInMs < passing[b].tInMs;
    });
    for (const qsizetype i : byStart) {
        const Mark& mark = passing[i];
        index.marksByCategoryId[mark.categoryId].append(mark);
        for (const QUuid& id : mark.descriptorIds)
            index.marksByDescriptorId[id].append(mark);
    }
    return index;
}

namespace {

// Where a mark goes in a list ordered by start: after the marks that start earlier and those of
// its start that come before it.
qsizetype placeByStart(const QList<Mark>& list, const Mark& mark,
                       const std::function<bool(const Mark&)>& comesAfter)
{
    const auto byStart = [](const Mark& a, qint64 t) { return a.tInMs < t; };
    auto at = std::lower_bound(list.cbegin(), list.cend(), mark.tInMs, byStart);
    while (at != list.cend() && at->tInMs == mark.tInMs && !comesAfter(*at))
        ++at;
    return at - list.cbegin();
}

} // namespace

void GraphicTimelineMarkIndex::insertIntoLanes(const Mark& mark,
                                               const std::function<bool(const Mark&)>& comesAfter,
                                               LanePositions& inserted)
{
    QList<Mark>& byCategory = marksByCategoryId[mark.categoryId];
    const qsizetype at = placeByStart(byCategory, mark, comesAfter);
    byCategory.insert(at, mark);
    inserted[graphicTimelineLaneId(true, mark.categoryId)].append(at);
    for (const QUuid& id : mark.descriptorIds) {
        QList<Mark>& byDescriptor = marksByDescriptorId[id];
        // A descriptor listed twice: the second copy after the first.
        const qsizetype place = placeByStart(byDescriptor, mark, comesAfter);
        byDescriptor.insert(place, mark);
        inserted[graphicTimelineLaneId(false, id)].append(place);
    }
}

namespace {

// Takes the mark `id` out of the list of `key`, dropping the list when it is left empty; notes the
// lane in `left` when the mark was there.
void takeFromLane(QHash<QUuid, QList<Mark>>& map, const QUuid& key, bool category, const QUuid& id,
                  QSet<QString>& left)
{
    const auto found = map.find(key);
    if (found == map.end() || found->removeIf([&](const Mark& m) { return m.id == id; }) == 0)
        return;
    left.insert(graphicTimelineLaneId(category, key));
    if (found->isEmpty())
        map.erase(found);
}

} // namespace

QSet<QString> GraphicTimelineMarkIndex::removeFromLanes(const Mark& indexed)
{
    QSet<QString> left;
    takeFromLane(marksByCategoryId, indexed.categoryId, true, indexed.id, left);
    for (const QUuid& id : indexed.descriptorIds)
        takeFromLane(marksByDescriptorId, id, false, indexed.id, left);
    return left;
}

QSet<QString> GraphicTimelineMarkIndex::replaceInLanes(
    const Mark& previous, const Mark& mark, const std::function<bool(const Mark&)>& comesAfter,
    LanePositions& inserted)
{
    const auto hasRepeats = [](const QList<QUuid>& ids) {
        return QSet<QUuid>(ids.cbegin(), ids.cend()).size() != ids.size();
    };
    if (previous.id != mark.id || hasRepeats(previous.descriptorIds) ||
        hasRepeats(mark.descriptorIds)) {
        QSet<QString> left = removeFromLanes(previous);
        insertIntoLanes(mark, comesAfter, inserted);
        return left;
    }
    // A lane the mark stays in at the same start keeps its dot: the entry is rewritten there.
    const auto rewrite = [&](QHash<QUuid, QList<Mark>>& map, const QUuid& key) {
        const auto found = map.find(key);
        if (found == map.end())
            return false;
        const auto byStart = [](const Mark& a, qint64 t) { return a.tInMs < t; };
        for (auto at = std::lower_bound(found->begin(), found->end(), mark.tInMs, byStart);
             at != found->end() && at->tInMs == mark.tInMs; ++at) {
            if (at->id == mark.id) {
                *at = mark;
                return true;
            }
        }
        return false;
    };
    const bool sameStart = previous.tInMs == mark.tInMs;
    QSet<QString> left;
    const auto take = [&](QHash<QUuid, QList<Mark>>& map, const QUuid& key, bool category) {
        takeFromLane(map, key, category, previous.id, left);
    };
    const auto put = [&](QHash<QUuid, QList<Mark>>& map, const QUuid& key, bool category) {
        QList<Mark>& list = map[key];
        const qsizetype place = placeByStart(list, mark, comesAfter);
        list.insert(place, mark);
        inserted[graphicTimelineLaneId(category, key)].append(place);
    };
    if (!(sameStart && previous.categoryId == mark.categoryId &&
          rewrite(marksByCategoryId, mark.categoryId))) {
        take(marksByCategoryId, previous.categoryId, true);
        put(marksByCategoryId, mark.categoryId, true);
    }
    for (const QUuid& id : previous.descriptorIds) {
        if (!(sameStart && mark.descriptorIds.contains(id)))
            take(marksByDescriptorId, id, false);
    }
    for (const QUuid& id : mark.descriptorIds) {
        if (!(sameStart && previous.descriptorIds.contains(id) && rewrite(marksByDescriptorId, id)))
            put(marksByDescriptorId, id, false);
    }
    return left;
}

QString graphicTimelineLaneId(bool isCategory, const QUuid& id)
{
    return (isCategory ? QStringLiteral("cat-") : QStringLiteral("desc-")) +
           id.toString(QUuid::WithoutBraces).toUpper();
}

const QList<GraphicTimelinePistaMode>& allGraphicTimelinePistaModes()
{
    static const QList<GraphicTimelinePistaMode> modes{GraphicTimelinePistaMode::todos,
                                                       GraphicTimelinePistaMode::categorias,
                                                       GraphicTimelinePistaMode::descriptores};
    return modes;
}

QString rawValue(GraphicTimelinePistaMode mode)
{
    switch (mode) {
    case GraphicTimelinePistaMode::todos:
        return QStringLiteral("todos");
    case GraphicTimelinePistaMode::categorias:
        return QStringLiteral("categorias");
    case GraphicTimelinePistaMode::descriptores:
        break;
    }
    return QStringLiteral("descriptores");
}

std::optional<GraphicTimelinePistaMode> graphicTimelinePistaModeFromRaw(const QString& raw)
{
    for (GraphicTimelinePistaMode mode : allGraphicTimelinePistaModes()) {
        if (rawValue(mode) == raw)
            return mode;
    }
    return std::nullopt;
}

QString titleKey(GraphicTimelinePistaMode mode)
{
    return QStringLiteral("marking.") + rawValue(mode);
}

QString GraphicTimelineTrackRow::id() const
{
    if (const auto* category = std::get_if<Category>(&value))
        return graphicTimelineLaneId(true, category->id);
    return graphicTimelineLaneId(false, std::get<Descriptor>(value).id);
}

namespace {

// Code point order: UTF-16 order differs only for surrogates against U+E000 and above.
bool scalarLess(const QString& a, const QString& b)
{
    const QList<uint> left = a.toUcs4();
    const QList<uint> right = b.toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

} // namespace

void sortCategoriesByNameOrder(QList<Category>& categories)
{
    std::stable_sort(categories.begin(), categories.end(),
                     [](const Category& a, const Category& b) {
                         return scalarLess(a.name.normalized(QString::NormalizationForm_C),
                                           b.name.normalized(QString::NormalizationForm_C));
                     });
}

void sortDescriptorsByNameOrder(QList<Descriptor>& descriptors)
{
    QCollator collator{QLocale(currentLanguageCode())};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(descriptors.begin(), descriptors.end(),
                     [&collator](const Descriptor& a, const Descriptor& b) {
                         return collator.compare(a.name, b.name) < 0;
                     });
}

QList<GraphicTimelineTrackRow> graphicTimelineTrackRows(const GraphicTimelineMarkIndex& index,
                                                        const QList<Category>& categories,
                                                        const QList<Descriptor>& descriptors,
                                                        GraphicTimelinePistaMode mode)
{
    // The maps hold a key for exactly the ids the passing marks carry.
    QList<Category> laneCategories;
    for (const Category& category : categories) {
        if (index.marksByCategoryId.contains(category.id))
            laneCategories.append(category);
    }
    QList<Descriptor> laneDescriptors;
    for (const Descriptor& descriptor : descriptors) {
        if (index.marksByDescriptorId.contains(descriptor.id))
            laneDescriptors.append(descriptor);
    }
    sortCategoriesByNameOrder(laneCategories);
    sortDescriptorsByNameOrder(laneDescriptors);
    QList<GraphicTimelineTrackRow> rows;
    if (mode != GraphicTimelinePistaMode::descriptores) {
        for (const Category& category : laneCategories)
            rows.append({category});
    }
    if (mode != GraphicTimelinePistaMode::categorias) {
        for (const Descriptor& descriptor : laneDescriptors)
            rows.append({descriptor});
    }
    return rows;
}
