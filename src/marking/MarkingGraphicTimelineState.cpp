#include "marking/MarkingGraphicTimelineState.h"

#include "court/CourtChartSearch.h"

#include "marking/MarkingMarksSignature.h"
#include "marking/MarkingWorkspaceSession.h"
#include "platform/LocalizedFormat.h"
#include "state/AppState.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

const QList<Mark>& noMarks()
{
    static const QList<Mark> none;
    return none;
}

} // namespace

MarkingGraphicTimelineState::MarkingGraphicTimelineState(MarkingWorkspaceSession& session,
                                                         AppState& store, QObject* parent)
    : QObject(parent), m_session(session), m_store(store),
      m_markIndex(GraphicTimelineMarkIndex::empty())
{
}

// --- Fields -----------------------------------------------------------------------------------

void MarkingGraphicTimelineState::setNavigatorCategoryId(const std::optional<QUuid>& id)
{
    if (id == m_navigatorCategoryId)
        return;
    m_navigatorCategoryId = id;
    emit navigatorChanged();
    syncNavigatorToPlayhead(id);
}

void MarkingGraphicTimelineState::setNavigatorMarkIndex(int index)
{
    if (index == m_navigatorMarkIndex)
        return;
    m_navigatorMarkIndex = index;
    emit navigatorChanged();
}

void MarkingGraphicTimelineState::setHoveredMarkTip(
    const std::optional<GraphicTimelineMarkTip>& tip)
{
    if (tip == m_hoveredMarkTip)
        return;
    m_hoveredMarkTip = tip;
    emit hoveredMarkTipChanged();
}

void MarkingGraphicTimelineState::clearHoveredMarkTip(const QString& key)
{
    // A tip already taken over by another dot stays.
    if (m_hoveredMarkTip && m_hoveredMarkTip->key == key)
        setHoveredMarkTip(std::nullopt);
}

void MarkingGraphicTimelineState::setFilterCategoryId(const std::optional<QUuid>& id)
{
    if (id == m_filterCategoryId)
        return;
    m_filterCategoryId = id;
    emit filtersChanged();
    refreshMarkIndex();
}

void MarkingGraphicTimelineState::setFilterDescriptorId(const std::optional<QUuid>& id)
{
    if (id == m_filterDescriptorId)
        return;
    m_filterDescriptorId = id;
    emit filtersChanged();
    refreshMarkIndex();
}

void MarkingGraphicTimelineState::setPistaFilterMode(GraphicTimelinePistaMode mode)
{
    if (mode == m_pistaFilterMode)
        return;
    m_pistaFilterMode = mode;
    setHoveredMarkTip(std::nullopt);
    emit filtersChanged();
    normalizeSelection();
}

// --- The model --------------------------------------------------------------------------------

QList<Mark> MarkingGraphicTimelineState::currentMediaMarks() const
{
    const std::optional<Media>& media = m_store.currentMedia();
    return media ? m_store.marksForMediaId(media->id) : QList<Mark>();
}

bool MarkingGraphicTimelineState::hasCurrentMediaMarks() const
{
    const std::optional<Media>& media = m_store.currentMedia();
    if (!media)
        return false;
    if (m_indexMediaId == media->id)
        return m_mediaMarkCount > 0;
    return !m_store.marksForMediaId(media->id).isEmpty();
}

void MarkingGraphicTimelineState::rebuildMarkIndex()
{
    ++m_indexBuilds;
    ++m_indexVersion;
    const std::optional<Media>& media = m_store.currentMedia();
    m_indexMediaId = media ? std::optional(media->id) : std::nullopt;
    m_indexSignature = markingMarksDrawingSignature(m_store, m_indexMediaId);
    // The index's list takes the taps to come: it keeps the room this one has.
    const QList<Mark> marks =
        media ? m_store.marksForMediaId(media->id, AppState::marksRoomForTaps) : QList<Mark>();
    m_markIndex = GraphicTimelineMarkIndex::build(marks, m_filterCategoryId, m_filterDescriptorId);
    m_categoryUses.clear();
    m_descriptorUses.clear();
    m_usesFilters = {m_filterCategoryId, m_filterDescriptorId};
    for (const Mark& mark : marks)
        countUses(mark, 1);
    m_mediaMarkCount = marks.size();
    m_laneChanges = GraphicTimelineLaneChanges{};
    emit markIndexChanged();
}

void MarkingGraphicTimelineState::ensureMarkIndexIsCurrent()
{
    const std::optional<Media>& media = m_store.currentMedia();
    const std::optional<QUuid> mediaId = media ? std::optional(media->id) : std::nullopt;
    if (m_indexBuilds == 0 || m_indexMediaId != mediaId)
        rebuildMarkIndex();
}

GraphicTimelineLaneChanges MarkingGraphicTimelineState::takeLaneChanges()
{
    GraphicTimelineLaneChanges taken = std::move(m_laneChanges);
    m_laneChanges = GraphicTimelineLaneChanges{};
    m_laneChanges.all = false;
    return taken;
}

void MarkingGraphicTimelineState::countUses(const Mark& mark, int delta)
{
    const auto add = [delta](QHash<QUuid, int>& uses, const QUuid& id) {
        const int count = uses.value(id) + delta;
        if (count > 0)
            uses.insert(id, count);
        else
            uses.remove(id);
    };
    if (!m_usesFilters.second || mark.descriptorIds.contains(*m_usesFilters.second))
        add(m_categoryUses, mark.categoryId);
    if (!m_usesFilters.first || mark.categoryId == *m_usesFilters.first) {
        for (const QUuid& id : mark.descriptorIds)
            add(m_descriptorUses, id);
    }
}

bool MarkingGraphicTimelineState::usesAreCurrent() const
{
    const std::optional<Media>& media = m_store.currentMedia();
    return m_indexMediaId && media && media->id == *m_indexMediaId &&
           m_usesFilters.first == m_filterCategoryId &&
           m_usesFilters.second == m_filterDescriptorId;
}

bool MarkingGraphicTimelineState::sameDrawing(const Mark& a, const Mark& b) const
{
    return a.id == b.id && a.mediaId == b.mediaId && a.categoryId == b.categoryId &&
           a.tInMs == b.tInMs && a.tOutMs == b.tOutMs && a.descriptorIds == b.descriptorIds;
}

qsizetype MarkingGraphicTimelineState::filteredPlaceOf(qsizetype storeIndex) const
{
    // The marks under the filter keep the store's order: the first one stored after it.
    const QList<Mark>& list = m_markIndex.marksUnderFilter;
    const auto before = [this](const Mark& indexed, qsizetype index) {
        const std::optional<qsizetype> at = m_store.markPosition(indexed.id);
        return at && *at < index;
    };
    return std::lower_bound(list.cbegin(), list.cend(), storeIndex, before) - list.cbegin();
}

bool MarkingGraphicTimelineState::applyMarkChange(const MarksChange& change)
{
    const std::optional<Media>& media = m_store.currentMedia();
    if (!media || m_indexMediaId != media->id || change.index < 0 ||
        change.index >= m_store.marks().size())
        return false;
    const Mark& mark = m_store.marks()[change.index];
    const bool replaced = change.kind == MarksChange::Kind::replaced;
    if (replaced && !change.previous)
        return false;
    if (mark.mediaId != media->id)
        return !replaced || change.previous->mediaId != media->id; // another video's mark
    if (replaced && sameDrawing(*change.previous, mark))
        return true; // a note or a link: no dot changes
    const bool wasIn = replaced && GraphicTimelineMarkIndex::passes(
                                       *change.previous, m_filterCategoryId, m_filterDescriptorId);
    const bool isIn =
        GraphicTimelineMarkIndex::passes(mark, m_filterCategoryId, m_filterDescriptorId);
    QList<Mark>& filtered = m_markIndex.marksUnderFilter;
    // Where the mark stands (or would stand) among the marks under the filter.
    const qsizetype place = filteredPlaceOf(change.index);
    const bool placeHoldsIt = place < filtered.size() && filtered[place].id == mark.id;
    if (wasIn && !placeHoldsIt)
        return false; // the index does not hold the mark where the store has it: rebuild
    // Every change counts as one, though nothing drawn may follow from it.
    m_indexSignature.reset();
    ++m_indexVersion;
    const qsizetype position = change.index;
    const auto comesAfter = [this, position](const Mark& other) {
        const std::optional<qsizetype> at = m_store.markPosition(other.id);
        return at && *at > position;
    };
    if (replaced)
        countUses(*change.previous, -1);
    else
        ++m_mediaMarkCount;
    countUses(mark, 1);
    if (wasIn && isIn) {
        filtered[place] = mark;
        m_laneChanges.redrawn.unite(m_markIndex.replaceInLanes(*change.previous, mark, comesAfter,
                                                               m_laneChanges.inserted));
    } else if (wasIn) {
        filtered.removeAt(place);
        m_laneChanges.redrawn.unite(m_markIndex.removeFromLanes(*change.previous));
    } else if (isIn) {
        filtered.insert(place, mark);
        m_markIndex.insertIntoLanes(mark, comesAfter, m_laneChanges.inserted);
    }
    setHoveredMarkTip(std::nullopt);
    emit markIndexChanged();
    normalizeSelection();
    return true;
}

QList<GraphicTimelineTrackRow> MarkingGraphicTimelineState::trackRows() const
{
    return graphicTimelineTrackRows(m_markIndex, m_store.categories(), m_store.descriptors(),
                                    m_pistaFilterMode);
}

qint64 MarkingGraphicTimelineState::timelineDurationMs() const
{
    const std::optional<double> seconds = m_session.videoDurationSeconds(m_store);
    if (seconds && *seconds > 0.0)
        return std::max<qint64>(qint64(std::trunc(std::min(*seconds * 1000.0, 1e15))), 1);
    if (const std::optional<Media>& media = m_store.currentMedia())
        return std::max<qint64>(media->durationMs, 1);
    return 1;
}

double MarkingGraphicTimelineState::labelColumnWidth(double areaWidth)
{
    return std::min(std::max(areaWidth * 0.24, 80.0), 120.0);
}

double MarkingGraphicTimelineState::trackWidth(double areaWidth)
{
    return std::max(areaWidth - labelColumnWidth(areaWidth) - 12.0, 40.0);
}

const QList<Mark>& MarkingGraphicTimelineState::laneMarks(const GraphicTimelineTrackRow& lane) const
{
    const auto& map =
        lane.isCategory() ? m_markIndex.marksByCategoryId : m_markIndex.marksByDescriptorId;
    const QUuid id =
        lane.isCategory() ? std::get<Category>(lane.value).id : std::get<Descriptor>(lane.value).id;
    const auto found = map.constFind(id);
    return found == map.constEnd() ? noMarks() : *found;
}

// --- Navigation and filters -------------------------------------------------------------------

void MarkingGraphicTimelineState::handleMarksRevisionChange()
{
    const MarksChange& change = m_store.lastMarksChange();
    if (change.kind != MarksChange::Kind::reset && applyMarkChange(change))
        return;
    const std::optional<Media>& media = m_store.currentMedia();
    if (m_indexSignature &&
        markingMarksDrawingSignature(m_store, media ? std::optional(media->id) : std::nullopt) ==
            *m_indexSignature)
        return;
    refreshMarkIndex();
}

void MarkingGraphicTimelineState::refreshMarkIndex()
{
    setHoveredMarkTip(std::nullopt);
    rebuildMarkIndex();
    normalizeSelection();
}

QList<Category> MarkingGraphicTimelineState::availableFilterCategories() const
{
    QSet<QUuid> counted;
    const bool current = usesAreCurrent();
    if (!current) {
        // Filters changed since the index was built (while normalising): read the marks.
        for (const Mark& mark : currentMediaMarks()) {
            if (!m_filterDescriptorId || mark.descriptorIds.contains(*m_filterDescriptorId))
                counted.insert(mark.categoryId);
        }
    }
    const auto used = [&](const QUuid& id) {
        return current ? m_categoryUses.contains(id) : counted.contains(id);
    };
    QList<Category> categories;
    for (const Category& category : m_store.categories()) {
        if (used(category.id))
            categories.append(category);
    }
    sortCategoriesByNameOrder(categories);
    return categories;
}

QList<Descriptor> MarkingGraphicTimelineState::availableFilterDescriptors() const
{
    // No panel file is read here: the list does not depend on it.
    QSet<QUuid> counted;
    const bool current = usesAreCurrent();
    if (!current) {
        for (const Mark& mark : currentMediaMarks()) {
            if (m_filterCategoryId && mark.categoryId != *m_filterCategoryId)
                continue;
            for (const QUuid& id : mark.descriptorIds)
                counted.insert(id);
        }
    }
    const auto used = [&](const QUuid& id) {
        return current ? m_descriptorUses.contains(id) : counted.contains(id);
    };
    QList<Descriptor> descriptors;
    for (const Descriptor& descriptor : m_store.descriptors()) {
        if (used(descriptor.id))
            descriptors.append(descriptor);
    }
    sortDescriptorsByNameOrder(descriptors);
    return descriptors;
}

int MarkingGraphicTimelineState::normalizeSelection()
{
    const std::optional<QUuid> categoryBefore = m_filterCategoryId;
    const std::optional<QUuid> descriptorBefore = m_filterDescriptorId;
    int passes = 0;
    while (passes < maximumNormalizationPasses) {
        ++passes;
        // Both lists of a pass come from the filters as they were when the pass began.
        const QList<Category> categories = availableFilterCategories();
        const QList<Descriptor> descriptors = availableFilterDescriptors();
        bool changed = false;
        if (m_filterCategoryId &&
            std::none_of(categories.cbegin(), categories.cend(),
                         [&](const Category& c) { return c.id == *m_filterCategoryId; })) {
            m_filterCategoryId.reset();
            changed = true;
        }
        if (m_filterDescriptorId &&
            std::none_of(descriptors.cbegin(), descriptors.cend(),
                         [&](const Descriptor& d) { return d.id == *m_filterDescriptorId; })) {
            m_filterDescriptorId.reset();
            changed = true;
        }
        if (!changed)
            break;
    }

    const bool navigatorWasOn = m_navigatorCategoryId.has_value();
    if (m_navigatorCategoryId) {
        const QList<Mark>& list = navigatorMarks();
        if (list.isEmpty()) {
            m_navigatorCategoryId.reset();
            m_navigatorMarkIndex = 0;
        } else {
            m_navigatorMarkIndex = std::min(m_navigatorMarkIndex, int(list.size()) - 1);
        }
        emit navigatorChanged();
    }

    // The reactions to what normalising changed: a reset filter rebuilds the index, a navigator
    // turned off goes back to the start.
    if (navigatorWasOn && !m_navigatorCategoryId)
        syncNavigatorToPlayhead(std::nullopt);
    if (m_filterCategoryId != categoryBefore || m_filterDescriptorId != descriptorBefore) {
        emit filtersChanged();
        refreshMarkIndex();
    }
    return passes;
}

const QList<Mark>& MarkingGraphicTimelineState::navigatorMarks() const
{
    if (!m_navigatorCategoryId)
        return noMarks();
    const auto found = m_markIndex.marksByCategoryId.constFind(*m_navigatorCategoryId);
    return found == m_markIndex.marksByCategoryId.constEnd() ? noMarks() : *found;
}

qint64 MarkingGraphicTimelineState::playheadMs() const
{
    const auto& player = m_store.player();
    if (!player)
        return 0;
    const double seconds = player->currentTimeSeconds();
    if (!std::isfinite(seconds) || seconds < 0.0)
        return 0;
    return qint64(std::trunc(std::min(seconds * 1000.0, 1e15)));
}

int MarkingGraphicTimelineState::nearestMarkPosition(const QList<Mark>& marks, qint64 playheadMs)
{
    for (int i = 0; i < marks.size(); ++i) {
        if (marks[i].tInMs <= playheadMs && playheadMs <= marks[i].tOutMs)
            return i;
    }
    int best = 0;
    qint64 bestDistance = -1;
    for (int i = 0; i < marks.size(); ++i) {
        const qint64 distance = std::abs(marks[i].tInMs - playheadMs);
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void MarkingGraphicTimelineState::syncNavigatorToPlayhead(const std::optional<QUuid>& categoryId)
{
    if (!categoryId) {
        setNavigatorMarkIndex(0);
        return;
    }
    const auto found = m_markIndex.marksByCategoryId.constFind(*categoryId);
    if (found == m_markIndex.marksByCategoryId.constEnd() || found->isEmpty())
        return;
    setNavigatorMarkIndex(
        std::min(int(found->size()) - 1, nearestMarkPosition(*found, playheadMs())));
}

void MarkingGraphicTimelineState::focusMark(int offset)
{
    const QList<Mark>& list = navigatorMarks();
    if (list.isEmpty())
        return;
    const int position = std::clamp(m_navigatorMarkIndex + offset, 0, int(list.size()) - 1);
    setNavigatorMarkIndex(position);
    m_session.seekTimelineToMs(list[position].tInMs, m_store);
}

void MarkingGraphicTimelineState::toggleNavigatorCategory(const QUuid& categoryId)
{
    if (m_navigatorCategoryId == categoryId)
        setNavigatorCategoryId(std::nullopt);
    else
        setNavigatorCategoryId(categoryId);
}

void MarkingGraphicTimelineState::clearNavigator()
{
    setNavigatorCategoryId(std::nullopt);
}

// --- Lane marks -----------------------------------------------------------------------------

Category MarkingGraphicTimelineState::categoryForMark(const Mark& mark) const
{
    for (const Category& category : m_store.categories()) {
        if (category.id == mark.categoryId)
            return category;
    }
    return Category{mark.categoryId, QStringLiteral("?"), QStringLiteral("#888888")};
}

QString MarkingGraphicTimelineState::descriptorNamesSuffix(const Mark& mark) const
{
    QList<Descriptor> named;
    for (const QUuid& id : mark.descriptorIds) {
        for (const Descriptor& descriptor : m_store.descriptors()) {
            if (descriptor.id == id) {
                named.append(descriptor);
                break;
            }
        }
    }
    if (named.isEmpty())
        return {};
    sortDescriptorsByNameOrder(named);
    QStringList names;
    for (const Descriptor& descriptor : std::as_const(named))
        names << descriptor.name;
    return QStringLiteral(" · ") + names.join(QStringLiteral(", "));
}

GraphicTimelineMarkTip
MarkingGraphicTimelineState::tipFor(const Mark& mark, const GraphicTimelineTrackRow& lane) const
{
    const QString laneKey =
        lane.isCategory()
            ? QStringLiteral("cat:") +
                  std::get<Category>(lane.value).id.toString(QUuid::WithoutBraces).toUpper()
            : QStringLiteral("desc:") +
                  std::get<Descriptor>(lane.value).id.toString(QUuid::WithoutBraces).toUpper();
    const QString key =
        laneKey + QStringLiteral(":m:") + mark.id.toString(QUuid::WithoutBraces).toUpper();
    const auto clock = [](qint64 ms) { return courtClockText(ms); };
    const QString text = categoryForMark(mark).name + descriptorNamesSuffix(mark) + u'\n' +
                         localizedAppFormat(QStringLiteral("marking.tip.tiempos.fmt"),
                                            {clock(mark.tInMs), clock(mark.tOutMs)});
    return {key, text};
}

void MarkingGraphicTimelineState::selectMarkFromTimeline(const Mark& mark)
{
    m_session.seekTimelineToMs(mark.tInMs, m_store);
    const QUuid categoryId = categoryForMark(mark).id;
    const bool changed = m_navigatorCategoryId != categoryId;
    m_navigatorCategoryId = categoryId;
    const auto found = m_markIndex.marksByCategoryId.constFind(categoryId);
    if (found != m_markIndex.marksByCategoryId.constEnd()) {
        for (int i = 0; i < found->size(); ++i) {
            if ((*found)[i].id == mark.id) {
                m_navigatorMarkIndex = i;
                break;
            }
        }
    }
    emit navigatorChanged();
    // A new category: the navigator settles on the mark nearest the player's time.
    if (changed)
        syncNavigatorToPlayhead(categoryId);
}
