#include "marking/MarkingViewModel.h"

#include <QSet>

#include <algorithm>

namespace {

QHash<QUuid, QString> categoryNamesById(const QList<Category>& categories)
{
    QHash<QUuid, QString> names;
    names.reserve(categories.size());
    for (const Category& category : categories) {
        if (!names.contains(category.id)) // the first of a repeated id wins
            names.insert(category.id, category.name);
    }
    return names;
}

QHash<QUuid, QString> descriptorNamesById(const QList<Descriptor>& descriptors)
{
    QHash<QUuid, QString> names;
    names.reserve(descriptors.size());
    for (const Descriptor& descriptor : descriptors) {
        if (!names.contains(descriptor.id))
            names.insert(descriptor.id, descriptor.name);
    }
    return names;
}

// Stable by start: marks of equal start keep their order.
QList<const Mark*> sortedByStart(const QList<Mark>& marks)
{
    QList<const Mark*> sorted;
    sorted.reserve(marks.size());
    for (const Mark& mark : marks)
        sorted.append(&mark);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Mark* a, const Mark* b) { return a->tInMs < b->tInMs; });
    return sorted;
}

// The marks by id. A repeated id is not lost: its k-th record takes its k-th mark.
class MarksById {
public:
    explicit MarksById(const QList<Mark>& marks) : m_marks(marks)
    {
        m_first.reserve(marks.size());
        for (qsizetype i = 0; i < marks.size(); ++i) {
            if (!m_first.contains(marks[i].id))
                m_first.insert(marks[i].id, i);
            else
                m_repeats[marks[i].id].append(i);
        }
    }
    bool contains(const QUuid& id) const { return m_first.contains(id); }
    qsizetype uniqueCount() const { return m_first.size(); }
    bool hasRepeats() const { return !m_repeats.isEmpty(); }
    // The next mark of `id` for a walk over the records in order.
    const Mark* next(const QUuid& id)
    {
        const auto first = m_first.constFind(id);
        if (first == m_first.constEnd())
            return nullptr;
        const auto repeats = m_repeats.constFind(id);
        if (repeats == m_repeats.constEnd())
            return &m_marks[*first];
        const int seen = m_seen.value(id, 0);
        m_seen.insert(id, seen + 1);
        if (seen == 0)
            return &m_marks[*first];
        return seen - 1 < repeats->size() ? &m_marks[repeats->at(seen - 1)] : nullptr;
    }

private:
    const QList<Mark>& m_marks;
    QHash<QUuid, qsizetype> m_first;
    QHash<QUuid, QList<qsizetype>> m_repeats;
    QHash<QUuid, int> m_seen;
};

} // namespace

MarkingViewModel::ActionMetadata
MarkingViewModel::recordOfMark(const Mark& mark, const QHash<QUuid, QString>& categoryNames,
                               const QHash<QUuid, QString>& descriptorNames) const
{
    ActionMetadata record;
    record.id = mark.id;
    if (const auto name = categoryNames.constFind(mark.categoryId); name != categoryNames.cend())
        record.category = *name;
    record.descriptors.reserve(mark.descriptorIds.size());
    for (const QUuid& id : mark.descriptorIds) {
        if (const auto name = descriptorNames.constFind(id); name != descriptorNames.cend())
            record.descriptors.append(*name);
    }
    record.stage = !record.category               ? Stage::master
                   : record.descriptors.isEmpty() ? Stage::category
                                                  : Stage::descriptors;
    record.startMs = mark.tInMs;
    record.endMs = mark.tOutMs;
    if (!mark.note.isEmpty())
        record.note = mark.note;
    record.timestamp = mark.createdAt;
    return record;
}

QString MarkingViewModel::lineOfRecord(const ActionMetadata& record) const
{
    return formatActionLine(lineBody(record.category, record.descriptors, false), record.startMs,
                            record.endMs);
}

void MarkingViewModel::replaceLists(QList<ActionMetadata> metadata, QList<QString> actions)
{
    m_metadata = std::move(metadata);
    m_preEditCopies.clear();
    m_actions = std::move(actions);
    publishActions();
}

void MarkingViewModel::clearMarkingContext()
{
    setSelectedActionIndex(std::nullopt);
    setCurrentCategory(std::nullopt);
    setCurrentDescriptors({});
    setStage(Stage::idle);
}

void MarkingViewModel::buildActionsFromSortedMarks(const QList<const Mark*>& sorted,
                                                   const QHash<QUuid, QString>& categoryNames,
                                                   const QHash<QUuid, QString>& descriptorNames)
{
    QList<ActionMetadata> metadata;
    QList<QString> actions;
    metadata.reserve(sorted.size());
    actions.reserve(sorted.size());
    for (const Mark* mark : sorted) {
        metadata.append(recordOfMark(*mark, categoryNames, descriptorNames));
        actions.append(lineOfRecord(metadata.last()));
    }
    replaceLists(std::move(metadata), std::move(actions));
}

void MarkingViewModel::rebuildMetadataFromMarks(const QList<Mark>& marks,
                                                const QList<Category>& categories,
                                                const QList<Descriptor>& descriptors)
{
    if (marks.isEmpty()) {
        replaceLists({}, {});
        return;
    }
    buildActionsFromSortedMarks(sortedByStart(marks), categoryNamesById(categories),
                                descriptorNamesById(descriptors));
}

bool MarkingViewModel::syncIncrementalWithMarks(const QList<Mark>& marks,
                                                const QList<Category>& categories,
                                                const QList<Descriptor>& descriptors)
{
    if (marks.isEmpty()) {
        replaceLists({}, {});
        return true;
    }
    // The patching below needs a record for every line.
    if (m_metadata.size() != m_actions.size())
        return false;
    const QHash<QUuid, QString> categoryNames = categoryNamesById(categories);
    const QHash<QUuid, QString> descriptorNames = descriptorNamesById(descriptors);

    QSet<QUuid> current;
    current.reserve(m_metadata.size());
    for (const ActionMetadata& record : std::as_const(m_metadata))
        current.insert(record.id);
    const MarksById incoming(marks);
    qsizetype changed = 0;
    for (const QUuid& id : std::as_const(current))
        changed += incoming.contains(id) ? 0 : 1;
    QSet<QUuid> added;
    for (const Mark& mark : marks) {
        if (!current.contains(mark.id) && !added.contains(mark.id)) {
            added.insert(mark.id);
            ++changed;
        }
    }

    if (changed >= 9) {
        buildActionsFromSortedMarks(sortedByStart(marks), categoryNames, descriptorNames);
    } else {
        applyIncrementalMarkChanges(marks, categoryNames, descriptorNames);
    }
    if (m_metadata.size() != marks.size())
        return false;
    QSet<QUuid> ids;
    ids.reserve(m_metadata.size());
    for (const ActionMetadata& record : std::as_const(m_metadata))
        ids.insert(record.id);
    return ids.size() == incoming.uniqueCount() &&
           std::all_of(ids.cbegin(), ids.cend(),
                       [&](const QUuid& id) { return incoming.contains(id); });
}

bool MarkingViewModel::applyIncrementalMarkChanges(const QList<Mark>& marks,
                                                   const QHash<QUuid, QString>& categoryNames,
                                                   const QHash<QUuid, QString>& descriptorNames)
{
    MarksById byId(marks);
    QList<ActionMetadata> metadata = m_metadata;
    QList<QString> actions = m_actions;
    bool linesChanged = false;

    // Removal, from the end.
    QSet<QUuid> current;
    for (qsizetype i = metadata.size() - 1; i >= 0; --i) {
        if (!byId.contains(metadata[i].id)) {
            m_preEditCopies.remove(metadata[i].id);
            metadata.removeAt(i);
            actions.removeAt(i);
            linesChanged = true;
        }
    }
    // Refresh in place; records are never moved.
    for (qsizetype i = 0; i < metadata.size(); ++i) {
        current.insert(metadata[i].id);
        const Mark* mark = byId.next(metadata[i].id);
        if (!mark)
            continue;
        ActionMetadata fresh = recordOfMark(*mark, categoryNames, descriptorNames);
        if (fresh.sameContent(metadata[i]))
            continue;
        m_preEditCopies.remove(fresh.id);
        metadata[i] = std::move(fresh);
        const QString line = lineOfRecord(metadata[i]);
        if (actions[i] != line) {
            actions[i] = line;
            linesChanged = true;
        }
    }
    // Insertion by start, after every record of the same start.
    QList<const Mark*> addedMarks;
    for (const Mark& mark : marks) {
        if (!current.contains(mark.id))
            addedMarks.append(&mark);
    }
    // Repeats of a known id beyond its records are new records too.
    if (byId.hasRepeats()) {
        QHash<QUuid, int> recordCount;
        for (const ActionMetadata& record : std::as_const(metadata))
            recordCount[record.id] += 1;
        QHash<QUuid, int> markCount;
        for (const Mark& mark : marks) {
            if (!current.contains(mark.id))
                continue;
            if (++markCount[mark.id] > recordCount.value(mark.id))
                addedMarks.append(&mark);
        }
    }
    std::stable_sort(addedMarks.begin(), addedMarks.end(),
                     [](const Mark* a, const Mark* b) { return a->tInMs < b->tInMs; });
    for (const Mark* mark : std::as_const(addedMarks)) {
        const auto after =
            std::find_if(metadata.cbegin(), metadata.cend(), [mark](const ActionMetadata& record) {
                return !record.startMs || *record.startMs > mark->tInMs;
            });
        const qsizetype position = after - metadata.cbegin();
        metadata.insert(position, recordOfMark(*mark, categoryNames, descriptorNames));
        actions.insert(position, lineOfRecord(metadata[position]));
        linesChanged = true;
    }
    m_metadata = std::move(metadata);
    // One publication for the whole patch.
    if (linesChanged) {
        m_actions = std::move(actions);
        publishActions();
    }
    return m_metadata.size() == marks.size();
}

void MarkingViewModel::reset()
{
    setCourtWait(std::nullopt);
    m_metadata.clear();
    m_preEditCopies.clear();
    if (!m_actions.isEmpty()) {
        m_actions.clear();
        publishActions();
    }
    setCurrentCategory(std::nullopt);
    setCurrentDescriptors({});
    setSelectedActionIndex(std::nullopt);
    setStage(Stage::idle);
    m_pendingTimeMs.reset();
    m_currentStartMs.reset();
    setIsEditingAction(false);
}

void MarkingViewModel::restoreState(const MarkingViewState& state, const QList<Mark>& marks,
                                    const QList<Category>& categories,
                                    const QList<Descriptor>& descriptors)
{
    setCurrentCategory(state.currentCategory);
    setCurrentDescriptors(state.currentDescriptors);
    setStage(stageFromRawValue(state.stageRawValue).value_or(Stage::idle));
    setCourtWait(std::nullopt);
    rebuildMetadataFromMarks(marks, categories, descriptors);
    // A saved index the rebuilt list does not reach names no action.
    const std::optional<qint64> saved = state.selectedActionIndex;
    const bool reachable = saved && *saved >= 0 && *saved < m_actions.size();
    setSelectedActionIndex(reachable ? std::optional<qsizetype>(qsizetype(*saved)) : std::nullopt);
}

void MarkingViewModel::restoreFromMarks(const QList<Mark>& marks, const QList<Category>& categories,
                                        const QList<Descriptor>& descriptors)
{
    setCourtWait(std::nullopt);
    if (m_metadata.isEmpty()) {
        clearMarkingContext();
        rebuildMetadataFromMarks(marks, categories, descriptors);
        return;
    }
    std::optional<QUuid> selectedId;
    if (const auto selected = validSelectedRecord())
        selectedId = m_metadata[*selected].id;
    if (!syncIncrementalWithMarks(marks, categories, descriptors)) {
        clearMarkingContext();
        rebuildMetadataFromMarks(marks, categories, descriptors);
        return;
    }
    // The selection follows its action by id; an action deleted elsewhere is no longer
    // selected, rather than the one that moved into its place.
    std::optional<qsizetype> index;
    if (selectedId) {
        for (qsizetype i = 0; i < m_metadata.size(); ++i) {
            if (m_metadata[i].id == *selectedId) {
                index = i;
                break;
            }
        }
    }
    setSelectedActionIndex(index);
}
