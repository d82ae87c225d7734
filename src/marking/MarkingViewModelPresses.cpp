#include "marking/MarkingViewModel.h"

#include "marking/MarkingTime.h"

#include <algorithm>

void MarkingViewModel::recordPlaybackTime(double seconds)
{
    m_pendingTimeMs = MarkingTime::millisecondsFromSeconds(seconds);
}

void MarkingViewModel::handleMasterTap()
{
    setSelectedActionIndex(std::nullopt);
    setCurrentCategory(std::nullopt);
    setCurrentDescriptors({});
    setStage(Stage::master);
    // A press without a time must not take the start of an earlier action: it waits for the
    // captured time instead.
    m_currentStartMs = m_pendingTimeMs;

    if (!m_actions.isEmpty()) {
        const qsizetype last = m_actions.size() - 1;
        ActionMetadata record = metadataForAction(last);
        if (record.stage == Stage::master && !record.category) {
            if (m_currentStartMs)
                record.startMs = m_currentStartMs;
            record.descriptors.clear();
            record.timestamp = nowDate();
            replaceAction(last, formatActionLine(m_masterLabel, record.startMs, record.endMs),
                          record);
            m_pendingTimeMs.reset();
            return;
        }
    }
    ActionMetadata record;
    record.id = QUuid::createUuid();
    record.timestamp = nowDate();
    record.stage = Stage::master;
    record.startMs = m_currentStartMs;
    while (m_metadata.size() < m_actions.size())
        metadataForAction(m_metadata.size());
    m_metadata.append(record);
    m_actions.append(formatActionLine(m_masterLabel, m_currentStartMs, std::nullopt));
    publishActions({ActionsChange::Kind::appended, m_actions.size() - 1});
    m_pendingTimeMs.reset();
}

void MarkingViewModel::handleCategoryTap(const QString& category, double pre, double post)
{
    if (m_stage == Stage::idle) {
        showMarkingFlowBanner(bannerMarkStartFirst, bannerSeconds);
        return;
    }
    if (validSelectedAction() && !m_isEditingAction) {
        showMarkingFlowBanner(bannerDeselectOrEdit, bannerSeconds);
        return;
    }
    setCurrentCategory(category);
    if (!validSelectedAction())
        setCurrentDescriptors({});
    setStage(m_currentDescriptors.isEmpty() ? Stage::category : Stage::descriptors);
    m_pendingMarkLead =
        MarkLead{MarkingTime::sanitizedLeadSeconds(pre), MarkingTime::sanitizedLeadSeconds(post)};
    updateSummary();
    m_pendingMarkLead.reset();
}

void MarkingViewModel::handleSystemPickerCategoryTap(const QString& category, double pre,
                                                     double post)
{
    if (m_stage == Stage::idle) {
        showMarkingFlowBanner(bannerMarkStartFirst, bannerSeconds);
        return;
    }
    if (m_selectedActionIndex && !m_isEditingAction)
        setSelectedActionIndex(std::nullopt);
    handleCategoryTap(category, pre, post);
}

void MarkingViewModel::handleDescriptorToggle(const QString& descriptor)
{
    m_pendingMarkLead.reset();
    if (!m_currentCategory) {
        showMarkingFlowBanner(bannerChooseSystemFirst, bannerSeconds);
        return;
    }
    QList<QString> descriptors = m_currentDescriptors;
    if (descriptors.contains(descriptor)) {
        descriptors.removeOne(descriptor);
        setCurrentDescriptors(descriptors);
    } else {
        descriptors.append(descriptor);
        setCurrentDescriptors(descriptors);
        setStage(Stage::descriptors);
    }
    updateSummary();
}

void MarkingViewModel::updateSummary()
{
    if (!m_currentCategory)
        return;
    // A selection that names no action counts as none.
    const std::optional<qsizetype> selected = validSelectedAction();
    if (!selected && m_actions.isEmpty())
        return;
    const qsizetype target = selected.value_or(m_actions.size() - 1);
    const QString category = *m_currentCategory;
    const QList<QString> descriptors = m_currentDescriptors;
    const QString body = lineBody(category, descriptors, false);
    const Stage recordStage = descriptors.isEmpty() ? Stage::category : Stage::descriptors;

    const ActionMetadata previous = metadataForAction(target);
    const std::optional<qint64> pressMs = m_pendingTimeMs;
    const std::optional<qint64> anchorMs = previous.startMs ? previous.startMs : m_currentStartMs;

    std::optional<qint64> startMs;
    std::optional<qint64> endMs;
    if (selected) {
        startMs = previous.startMs;
        endMs = previous.endMs;
    } else if (!previous.category && previous.stage == Stage::master && anchorMs && pressMs) {
        startMs = anchorMs;
        endMs = std::max(*anchorMs, *pressMs);
    } else if (m_pendingMarkLead && pressMs) {
        startMs =
            std::max<qint64>(*pressMs - MarkingTime::leadMilliseconds(m_pendingMarkLead->pre), 0);
        endMs =
            std::max(*startMs, *pressMs + MarkingTime::leadMilliseconds(m_pendingMarkLead->post));
    } else if (previous.category == category && previous.startMs && previous.endMs) {
        startMs = previous.startMs;
        endMs = previous.endMs;
    } else {
        startMs = previous.startMs   ? previous.startMs
                  : m_currentStartMs ? m_currentStartMs
                                     : pressMs;
        if (!startMs) {
            endMs = previous.endMs;
        } else {
            const qint64 e = pressMs ? *pressMs : previous.endMs ? *previous.endMs : *startMs;
            endMs = std::max(*startMs, e);
        }
    }
    const std::optional<qint64> ruleStartMs = startMs;
    if (!startMs)
        startMs = previous.startMs;
    if (!endMs)
        endMs = previous.endMs;

    ActionMetadata record;
    record.id = previous.id;
    record.timestamp = nowDate();
    record.stage = recordStage;
    record.category = category;
    record.descriptors = descriptors;
    record.startMs = startMs;
    record.endMs = endMs;
    record.note = previous.note;

    const bool editing = isInEditMode();
    if (editing)
        rememberPreEdit(target);
    replaceAction(target, formatActionLine(body, startMs, endMs), record);
    m_pendingTimeMs.reset();
    if (!editing) {
        persistAction(record, PersistenceEvent::Operation::upsert);
        if (ruleStartMs)
            m_currentStartMs = ruleStartMs;
    }
    setStage(recordStage);
}

void MarkingViewModel::applyCapturedTime(double seconds, bool refreshSummary)
{
    recordPlaybackTime(seconds);
    const std::optional<qint64> timeMs = MarkingTime::millisecondsFromSeconds(seconds);
    if (!timeMs)
        return; // not a time: the capture is dropped
    if (!m_currentStartMs)
        m_currentStartMs = timeMs;

    if (!m_actions.isEmpty()) {
        const qsizetype last = m_actions.size() - 1;
        ActionMetadata record = metadataForAction(last);
        if (record.stage == Stage::master && !record.category && !record.startMs) {
            record.startMs = timeMs;
            record.descriptors.clear();
            record.timestamp = nowDate();
            replaceAction(last, formatActionLine(m_masterLabel, timeMs, record.endMs), record);
            m_pendingTimeMs.reset();
        }
    }
    if (refreshSummary && m_currentCategory && (!validSelectedAction() || m_isEditingAction)) {
        m_pendingTimeMs = timeMs;
        updateSummary();
        m_pendingMarkLead.reset();
    }
}
