#include "marking/MarkingViewModel.h"

#include "marking/MarkingNoValueText.h"

#include <algorithm>

namespace {

constexpr qint64 minimumSpanMs = 500;

} // namespace

// --- Accessors by index --------------------------------------------------------------------

std::optional<qint64> MarkingViewModel::actionStartMs(qsizetype index)
{
    if (index < 0 || index >= m_actions.size())
        return std::nullopt;
    return metadataForAction(index).startMs;
}

std::optional<qint64> MarkingViewModel::actionEndMs(qsizetype index)
{
    if (index < 0 || index >= m_actions.size())
        return std::nullopt;
    return metadataForAction(index).endMs;
}

std::optional<QString> MarkingViewModel::actionCategory(qsizetype index)
{
    if (index < 0 || index >= m_actions.size())
        return std::nullopt;
    return metadataForAction(index).category;
}

QString MarkingViewModel::actionCategoryText(qsizetype index)
{
    return actionCategory(index).value_or(noValueText);
}

QList<QString> MarkingViewModel::actionDescriptors(qsizetype index)
{
    if (index < 0 || index >= m_actions.size())
        return {};
    return metadataForAction(index).descriptors;
}

QString MarkingViewModel::actionDescriptorsText(qsizetype index)
{
    const QList<QString> descriptors = actionDescriptors(index);
    return descriptors.isEmpty() ? noValueText : descriptors.join(QStringLiteral(", "));
}

bool MarkingViewModel::actionHasCategoryAndStart(qsizetype index)
{
    if (index < 0 || index >= m_actions.size())
        return false;
    const ActionMetadata record = metadataForAction(index);
    return record.category && record.startMs;
}

std::optional<QUuid> MarkingViewModel::actionIdentifier(qsizetype index) const
{
    if (index < 0 || index >= m_actions.size() || index >= m_metadata.size())
        return std::nullopt;
    return m_metadata[index].id;
}

// --- Accessors of the selected action --------------------------------------------------------

std::optional<QString> MarkingViewModel::selectedActionNote() const
{
    const auto selected = validSelectedRecord();
    return selected ? m_metadata[*selected].note : std::nullopt;
}

std::optional<QString> MarkingViewModel::selectedActionCategory() const
{
    const auto selected = validSelectedRecord();
    return selected ? m_metadata[*selected].category : std::nullopt;
}

QList<QString> MarkingViewModel::selectedActionDescriptors() const
{
    const auto selected = validSelectedRecord();
    return selected ? m_metadata[*selected].descriptors : QList<QString>();
}

std::optional<double> MarkingViewModel::selectedActionEndSeconds() const
{
    const auto selected = validSelectedRecord();
    if (!selected || !m_metadata[*selected].endMs)
        return std::nullopt;
    return double(*m_metadata[*selected].endMs) / 1000.0;
}

bool MarkingViewModel::selectedActionHasCategoryAndStart() const
{
    const auto selected = validSelectedRecord();
    return selected && m_metadata[*selected].category && m_metadata[*selected].startMs;
}

std::optional<MarkingViewModel::Range>
MarkingViewModel::selectedActionRange(qint64 durationMs) const
{
    const auto selected = validSelectedRecord();
    if (!selected)
        return std::nullopt;
    const ActionMetadata& record = m_metadata[*selected];
    if (!record.category || !record.startMs)
        return std::nullopt;
    qint64 start = std::max<qint64>(*record.startMs, 0);
    qint64 end = record.endMs.value_or(*record.startMs + minimumSpanMs);
    // An unknown duration (0) clamps only below.
    if (durationMs > 0) {
        const qint64 duration = std::max<qint64>(durationMs, 1);
        start = std::max<qint64>(0, std::min(*record.startMs, duration - minimumSpanMs));
        end = std::max(std::min(end, duration), start + minimumSpanMs);
    } else {
        end = std::max(end, start + minimumSpanMs);
    }
    return Range{double(start), double(end)};
}

bool MarkingViewModel::canMoveSelection(qsizetype delta) const
{
    const auto selected = validSelectedAction();
    if (!selected)
        return false;
    const qsizetype target = *selected + delta;
    return target >= 0 && target < m_actions.size();
}

// --- Editing and navigation -------------------------------------------------------------------

bool MarkingViewModel::beginEditingAction(const QUuid& markId)
{
    const auto found =
        std::find_if(m_metadata.cbegin(), m_metadata.cend(),
                     [&](const ActionMetadata& record) { return record.id == markId; });
    if (found == m_metadata.cend())
        return false;
    const qsizetype index = found - m_metadata.cbegin();
    selectAction(index);
    const auto selected = validSelectedRecord();
    if (!selected || !m_metadata[*selected].category || !m_metadata[*selected].startMs)
        return false;
    setIsEditingAction(true);
    return isEditingSelectedAction();
}

void MarkingViewModel::updateSelectedActionNote(const QString& text)
{
    const auto selected = validSelectedRecord();
    if (!selected || *selected >= m_actions.size())
        return;
    if (isInEditMode())
        rememberPreEdit(*selected);
    ActionMetadata record = m_metadata[*selected];
    record.note = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    record.timestamp = nowDate();
    const QString body = lineBody(record.category, record.descriptors, true);
    replaceAction(*selected, formatActionLine(body, record.startMs, record.endMs), record);
}

void MarkingViewModel::updateActionCuration(qsizetype index, const std::optional<QString>& category,
                                            const QList<QString>& descriptors, const QString& note)
{
    if (index < 0 || index >= m_actions.size())
        return;
    ActionMetadata record = metadataForAction(index);
    if (index >= m_metadata.size())
        return;
    const QString trimmedCategory = category.value_or(QString()).trimmed();
    const QString trimmedNote = note.trimmed();
    record.category =
        trimmedCategory.isEmpty() ? std::nullopt : std::optional<QString>(trimmedCategory);
    record.note = trimmedNote.isEmpty() ? std::nullopt : std::optional<QString>(trimmedNote);
    record.descriptors = descriptors;
    record.stage = !record.category        ? Stage::master
                   : descriptors.isEmpty() ? Stage::category
                                           : Stage::descriptors;
    record.timestamp = nowDate();
    const QString body = lineBody(record.category, descriptors, false);
    replaceAction(index, formatActionLine(body, record.startMs, record.endMs), record);
    if (record.category && record.startMs)
        persistAction(record, PersistenceEvent::Operation::upsert);
}

void MarkingViewModel::updateActionTimes(qint64 startMs, qint64 endMs, qint64 durationMs,
                                         bool persist)
{
    const auto selected = validSelectedRecord();
    if (!selected || *selected >= m_actions.size())
        return;
    ActionMetadata record = m_metadata[*selected];
    if (!record.category || !record.startMs)
        return;
    qint64 start = 0;
    qint64 end = 0;
    if (durationMs > 0) {
        const qint64 duration = std::max<qint64>(durationMs, 1);
        start = std::max<qint64>(0, std::min(startMs, duration - minimumSpanMs));
        end = std::max(std::min(endMs, duration), start + minimumSpanMs);
        if (start + minimumSpanMs > duration) {
            start = 0;
            end = duration;
        }
    } else {
        // The duration is not known yet: nothing to clamp to above.
        start = std::max<qint64>(0, startMs);
        end = std::max(endMs, start + minimumSpanMs);
    }
    record.startMs = start;
    record.endMs = end;
    record.timestamp = nowDate();
    const QString body = lineBody(record.category, record.descriptors, false);
    replaceAction(*selected, formatActionLine(body, start, end), record);
    if (persist)
        persistAction(record, PersistenceEvent::Operation::upsert);
    setIsEditingAction(false);
}

void MarkingViewModel::selectNextIASegment(qsizetype after, bool fromFirst)
{
    const QList<qsizetype> segments = iaSegmentActionIndices();
    if (segments.isEmpty()) {
        setSelectedActionIndex(std::nullopt);
        return;
    }
    qsizetype target = segments.first();
    if (!fromFirst) {
        const qsizetype position = segments.indexOf(after);
        if (position >= 0 && position + 1 < segments.size()) {
            target = segments[position + 1];
        } else {
            const auto next = std::find_if(segments.cbegin(), segments.cend(),
                                           [after](qsizetype index) { return index > after; });
            target = next != segments.cend() ? *next : segments.first();
        }
    }
    selectAction(target);
}
