#include "marking/MarkingViewModel.h"

#include <algorithm>
#include <cmath>

std::optional<double> MarkingViewModel::selectAction(qsizetype index)
{
    if (index < 0 || index >= m_actions.size())
        return std::nullopt;
    const ActionMetadata record = metadataForAction(index);
    const std::optional<qsizetype> previous = m_selectedActionIndex;
    setSelectedActionIndex(index);
    setStage(record.stage);
    setCurrentCategory(record.category);
    setCurrentDescriptors(record.descriptors);
    const bool keepEditing = m_isEditingAction && previous && *previous != index;
    setIsEditingAction(keepEditing);
    if (!record.startMs)
        return std::nullopt;
    return double(*record.startMs) / 1000.0;
}

void MarkingViewModel::clearEditingState()
{
    setSelectedActionIndex(std::nullopt);
    setCurrentCategory(std::nullopt);
    setCurrentDescriptors({});
    setStage(Stage::idle);
    m_pendingTimeMs.reset();
    m_currentStartMs.reset();
    setIsEditingAction(false);
}

void MarkingViewModel::cancelSelectedActionEdit()
{
    const std::optional<qsizetype> selected = validSelectedRecord();
    if (!selected) {
        clearEditingState();
        return;
    }
    // Presses made in edit mode rewrote the line and record without storing them: put back
    // what was there before the edit, so a cancelled edit cannot be stored later.
    const QUuid id = m_metadata[*selected].id;
    if (const auto copy = m_preEditCopies.constFind(id); copy != m_preEditCopies.constEnd()) {
        const PreEditCopy original = *copy;
        m_preEditCopies.remove(id);
        replaceAction(*selected, original.line, original.record);
    }
    const ActionMetadata& record = m_metadata[*selected];
    setStage(record.stage);
    setCurrentCategory(record.category);
    setCurrentDescriptors(record.descriptors);
    setIsEditingAction(false);
}

void MarkingViewModel::commitSelectedActionEdit()
{
    const std::optional<qsizetype> selected = validSelectedRecord();
    if (!selected) {
        clearEditingState();
        return;
    }
    const ActionMetadata previous = m_metadata[*selected];
    ActionMetadata record;
    record.id = previous.id;
    record.timestamp = nowDate();
    record.stage = m_stage;
    record.category = m_currentCategory;
    record.descriptors = m_currentDescriptors;
    record.startMs = previous.startMs;
    record.endMs = previous.endMs;
    record.note = previous.note;
    const QString body = lineBody(m_currentCategory, m_currentDescriptors, true);
    m_preEditCopies.remove(record.id);
    replaceAction(*selected, formatActionLine(body, record.startMs, record.endMs), record);
    persistAction(record, PersistenceEvent::Operation::upsert);
    setIsEditingAction(false);
}

void MarkingViewModel::deleteSelectedAction()
{
    const std::optional<qsizetype> selected = validSelectedAction();
    if (!selected)
        return;
    const ActionMetadata record = metadataForAction(*selected);
    m_actions.removeAt(*selected);
    if (*selected < m_metadata.size())
        m_metadata.removeAt(*selected);
    m_preEditCopies.remove(record.id);
    publishActions();
    persistAction(record, PersistenceEvent::Operation::remove);
    clearEditingState();
}

void MarkingViewModel::requestCourtCoordinatesForSelectedAction()
{
    if (!courtCoordinatesEnabled || !courtCoordinatesEnabled())
        return;
    const std::optional<qsizetype> selected = validSelectedRecord();
    if (!selected)
        return;
    const ActionMetadata& record = m_metadata[*selected];
    if (!record.category || !record.startMs)
        return;
    const bool requested =
        descriptorRequestsCourtCoords &&
        std::any_of(record.descriptors.cbegin(), record.descriptors.cend(),
                    [this](const QString& name) { return descriptorRequestsCourtCoords(name); });
    const bool alreadySet =
        courtCoordinatesAlreadySetForMark && courtCoordinatesAlreadySetForMark(record.id);
    if (requested || alreadySet)
        setCourtWait(record.id);
}

void MarkingViewModel::commitCourtCoordinates(double x, double y)
{
    if (!m_pendingCourtCoordsMarkId)
        return;
    const auto unit = [](double value) {
        return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    };
    const QUuid markId = *m_pendingCourtCoordsMarkId;
    if (onCourtCoordinatesCommit)
        onCourtCoordinatesCommit(markId, unit(x), unit(y));
    setCourtWait(std::nullopt);
}

void MarkingViewModel::endCourtCoordinateWait()
{
    setCourtWait(std::nullopt);
}

void MarkingViewModel::persistAction(const ActionMetadata& record,
                                     PersistenceEvent::Operation operation)
{
    if (!onPersist)
        return;
    PersistenceEvent event;
    event.id = record.id;
    event.categoryName = record.category;
    event.descriptorNames = record.descriptors;
    event.startMs = record.startMs;
    event.endMs = record.endMs;
    event.note = record.note;
    event.operation = operation;
    if (operation == PersistenceEvent::Operation::remove) {
        if (m_pendingCourtCoordsMarkId == record.id)
            setCourtWait(std::nullopt);
        onPersist(event);
        return;
    }
    if (!record.category || !record.startMs)
        return;
    // What is stored now is what a later cancel goes back to.
    m_preEditCopies.remove(record.id);
    onPersist(event);
    runCourtCheckAfterUpsert(record);
}

void MarkingViewModel::runCourtCheckAfterUpsert(const ActionMetadata& record)
{
    const auto asks = [this](const QString& name) {
        return descriptorRequestsCourtCoords && descriptorRequestsCourtCoords(name);
    };
    const bool starts =
        courtCoordinatesEnabled && courtCoordinatesEnabled() && record.category &&
        !record.descriptors.isEmpty() &&
        std::any_of(record.descriptors.cbegin(), record.descriptors.cend(), asks) &&
        !(courtCoordinatesAlreadySetForMark && courtCoordinatesAlreadySetForMark(record.id));
    if (starts)
        setCourtWait(record.id);
    else if (m_pendingCourtCoordsMarkId == record.id)
        setCourtWait(std::nullopt);
}
