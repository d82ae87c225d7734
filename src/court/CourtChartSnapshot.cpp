#include "court/CourtChartSnapshot.h"

#include "court/CourtChartSearch.h"

#include <algorithm>

namespace {

bool passesCategory(const Mark& mark, const CourtIdSet& categoryFilter)
{
    return categoryFilter.isEmpty() || categoryFilter.contains(mark.categoryId);
}

bool carriesAnyOf(const Mark& mark, const CourtIdSet& ids)
{
    for (const QUuid& id : mark.descriptorIds) {
        if (ids.contains(id))
            return true;
    }
    return false;
}

bool carriesAll(const Mark& mark, const CourtIdSet& ids)
{
    for (const QUuid& id : ids) {
        if (!mark.descriptorIds.contains(id))
            return false;
    }
    return true;
}

bool passesDescriptors(const Mark& mark, const CourtIdSet& anyOf, const CourtIdSet& mustInclude)
{
    if (!anyOf.isEmpty() && !carriesAnyOf(mark, anyOf))
        return false;
    return mustInclude.isEmpty() || carriesAll(mark, mustInclude);
}

// The distinct descriptor ids of a mark, in stored order.
QList<QUuid> distinctDescriptorIds(const Mark& mark)
{
    QList<QUuid> ids;
    ids.reserve(mark.descriptorIds.size());
    for (const QUuid& id : mark.descriptorIds) {
        if (!ids.contains(id))
            ids.append(id);
    }
    return ids;
}

} // namespace

const CourtChartSnapshot& CourtChartSnapshot::empty()
{
    static const CourtChartSnapshot snapshot;
    return snapshot;
}

QList<CourtChartSnapshot::ShotSample> CourtChartSnapshot::knownOutcomeSamples() const
{
    QList<ShotSample> known;
    for (const ShotSample& sample : samples) {
        if (sample.outcome != CourtShotOutcome::unknown)
            known.append(sample);
    }
    return known;
}

QList<Mark> CourtChartSnapshot::filterMarks(const QList<Mark>& marks,
                                            const CourtIdSet& categoryFilter,
                                            const CourtIdSet& descriptorOrFilter,
                                            const CourtIdSet& descriptorAndFilter)
{
    // Sorting positions and copying once is cheaper than moving whole marks around.
    std::vector<qsizetype> kept;
    kept.reserve(size_t(marks.size()));
    for (qsizetype i = 0; i < marks.size(); ++i) {
        const Mark& mark = marks[i];
        if (passesCategory(mark, categoryFilter) &&
            passesDescriptors(mark, descriptorOrFilter, descriptorAndFilter))
            kept.push_back(i);
    }
    std::stable_sort(kept.begin(), kept.end(), [&marks](qsizetype a, qsizetype b) {
        return marks[a].tInMs < marks[b].tInMs;
    });
    QList<Mark> filtered;
    filtered.reserve(qsizetype(kept.size()));
    for (qsizetype i : kept)
        filtered.append(marks[i]);
    return filtered;
}

QList<Mark> CourtChartSnapshot::marksWithCourtCoordinates(const QList<Mark>& marks)
{
    QList<Mark> shots;
    for (const Mark& mark : marks) {
        if (hasCourtPosition(mark))
            shots.append(mark);
    }
    return shots;
}

CourtCountTable CourtChartSnapshot::computeCategoryCounts(const QList<Mark>& marks,
                                                          const CourtIdSet& descriptorOrFilter,
                                                          const CourtIdSet& descriptorAndFilter)
{
    CourtCountTable counts;
    for (const Mark& mark : marks) {
        if (hasCourtPosition(mark) &&
            passesDescriptors(mark, descriptorOrFilter, descriptorAndFilter))
            ++counts[mark.categoryId];
    }
    return counts;
}

// One pass instead of one per descriptor: with d added to the any-of set a shot passes when it
// passes the must-include set and carries d or one of the any-of set; with d added to the
// must-include set it passes when it passes both sets and carries d.
CourtCountTable CourtChartSnapshot::computeDescriptorCounts(const QList<Mark>& marks,
                                                            const CourtIdSet& categoryFilter,
                                                            const CourtIdSet& descriptorOrFilter,
                                                            const CourtIdSet& descriptorAndFilter,
                                                            bool mustInclude)
{
    CourtCountTable counts;
    int passingAnyOfAlready = 0;
    for (const Mark& mark : marks) {
        if (!hasCourtPosition(mark) || !passesCategory(mark, categoryFilter))
            continue;
        const bool mustOk = descriptorAndFilter.isEmpty() || carriesAll(mark, descriptorAndFilter);
        const bool anyOfHit = carriesAnyOf(mark, descriptorOrFilter);
        const bool anyOfOk = descriptorOrFilter.isEmpty() || anyOfHit;
        if (!mustInclude && mustOk && anyOfHit)
            ++passingAnyOfAlready;
        for (const QUuid& id : distinctDescriptorIds(mark)) {
            int& count = counts[id];
            if (mustInclude)
                count += (mustOk && anyOfOk) ? 1 : 0;
            else
                count += (mustOk && !anyOfHit) ? 1 : 0;
        }
    }
    if (!mustInclude) {
        for (auto it = counts.begin(); it != counts.end(); ++it)
            it.value() += passingAnyOfAlready;
    }
    return counts;
}

CourtChartSnapshot
CourtChartSnapshot::build(const QList<Mark>& marks, const CourtIdSet& categoryFilter,
                          const CourtIdSet& descriptorOrFilter,
                          const CourtIdSet& descriptorAndFilter,
                          const QList<Descriptor>& descriptors, const QList<Category>& categories,
                          const QString& searchText, const QHash<QUuid, QString>& mediaNameById,
                          const QHash<QUuid, QStringList>& productionDisplayNamesByMarkId)
{
    CourtChartSnapshot snapshot;
    QList<Mark> filtered =
        filterMarks(marks, categoryFilter, descriptorOrFilter, descriptorAndFilter);
    const CourtMarkSearch search(searchText, categories, descriptors, mediaNameById,
                                 productionDisplayNamesByMarkId);
    if (search.isActive()) {
        QList<Mark> found;
        for (const Mark& mark : filtered) {
            if (search.matches(mark))
                found.append(mark);
        }
        filtered = std::move(found);
    }
    snapshot.filteredMarks = filtered;
    snapshot.marksWithCoordsSorted = marksWithCourtCoordinates(filtered);
    snapshot.filteredShotCount = int(snapshot.marksWithCoordsSorted.size());

    const CourtDescriptorOutcomes outcomes(descriptors);
    snapshot.samples.reserve(snapshot.marksWithCoordsSorted.size());
    for (const Mark& mark : snapshot.marksWithCoordsSorted) {
        snapshot.samples.append(
            {mark.id, QPointF(*mark.courtNormX, *mark.courtNormY), outcomes.outcomeOf(mark)});
    }

    snapshot.categoryCounts = computeCategoryCounts(marks, descriptorOrFilter, descriptorAndFilter);
    snapshot.descriptorOrCounts = computeDescriptorCounts(marks, categoryFilter, descriptorOrFilter,
                                                          descriptorAndFilter, false);
    snapshot.descriptorAndCounts = computeDescriptorCounts(
        marks, categoryFilter, descriptorOrFilter, descriptorAndFilter, true);
    snapshot.markById.reserve(snapshot.filteredMarks.size());
    for (const Mark& mark : snapshot.filteredMarks)
        snapshot.markById.insert(mark.id, mark);
    return snapshot;
}

CourtPistaAppendMarksSummary::CourtPistaAppendMarksSummary(const QList<Mark>& marks,
                                                           const CourtIdSet& existingMarkIds)
{
    totalCount = int(marks.size());
    for (const Mark& mark : marks) {
        if (hasCourtPosition(mark))
            ++withCourtCoordinateCount;
        if (!existingMarkIds.contains(mark.id))
            ++newToListCount;
    }
    withoutCourtCoordinateCount = totalCount - withCourtCoordinateCount;
    alreadyInListCount = totalCount - newToListCount;
}
