#include "marking/MarkingActionClipsTable.h"
#include "marking/MarkingActionPanel.h"
#include "marking/MarkingViewModel.h"
#include "marking/MarkingWorkspaceSession.h"
#include "state/AppState.h"

#include <algorithm>

// --- Ids and indices --------------------------------------------------------------------------

const QHash<QUuid, qsizetype>& MarkingActionPanel::indexById() const
{
    if (!m_indexByIdValid) {
        m_indexById.clear();
        const qsizetype count = m_viewModel.actions().size();
        m_indexById.reserve(count);
        for (qsizetype index = 0; index < count; ++index) {
            const auto id = m_viewModel.actionIdentifier(index);
            if (id && !m_indexById.contains(*id))
                m_indexById.insert(*id, index);
        }
        m_indexedCount = count;
        m_indexByIdValid = true;
    }
    return m_indexById;
}

void MarkingActionPanel::takeActionsChangeIntoIds()
{
    using Kind = MarkingViewModel::ActionsChange::Kind;
    const MarkingViewModel::ActionsChange& change = m_viewModel.lastActionsChange();
    // A rewritten line keeps its action; a new one at the end takes the next index.
    if (change.kind == Kind::replaced && m_indexByIdValid)
        return;
    if (change.kind == Kind::appended && m_indexByIdValid &&
        change.index == m_viewModel.actions().size() - 1 && change.index == m_indexedCount) {
        if (const auto id = m_viewModel.actionIdentifier(change.index);
            id && !m_indexById.contains(*id))
            m_indexById.insert(*id, change.index);
        m_indexedCount = change.index + 1;
        return;
    }
    m_indexByIdValid = false;
}

std::optional<QUuid> MarkingActionPanel::idOf(qsizetype index) const
{
    return m_viewModel.actionIdentifier(index);
}

std::optional<qsizetype> MarkingActionPanel::indexOf(const QUuid& id) const
{
    const auto& map = indexById();
    const auto found = map.constFind(id);
    if (found == map.constEnd())
        return std::nullopt;
    return *found;
}

QSet<QUuid> MarkingActionPanel::idsOf(const QSet<qsizetype>& indices) const
{
    QSet<QUuid> ids;
    for (const qsizetype index : indices) {
        if (const auto id = idOf(index))
            ids.insert(*id);
    }
    return ids;
}

QSet<qsizetype> MarkingActionPanel::indicesOf(const QSet<QUuid>& ids) const
{
    QSet<qsizetype> indices;
    for (const QUuid& id : ids) {
        if (const auto index = indexOf(id))
            indices.insert(*index);
    }
    return indices;
}

QSet<qsizetype> MarkingActionPanel::tableSelection() const
{
    return indicesOf(m_tableSelection);
}

QSet<qsizetype> MarkingActionPanel::selectionBeforeChange() const
{
    return indicesOf(m_selectionBeforeChange);
}

// --- Reactions --------------------------------------------------------------------------------

void MarkingActionPanel::scheduleSync()
{
    m_syncTimer.start();
}

void MarkingActionPanel::syncWithViewModel()
{
    m_syncTimer.stop();
    const std::optional<qsizetype> selected = m_viewModel.selectedActionIndex();
    if (selected != m_seenSelectedIndex) {
        m_seenSelectedIndex = selected;
        handleSelectedActionIndexChange(selected);
    }
    const qsizetype count = m_viewModel.actions().size();
    if (count != m_seenActionCount) {
        m_seenActionCount = count;
        handleActionCountChange();
    }
}

void MarkingActionPanel::handleAppear()
{
    m_seenSelectedIndex = m_viewModel.selectedActionIndex();
    m_seenActionCount = m_viewModel.actions().size();
    if (const auto selected = m_viewModel.selectedActionIndex()) {
        if (const auto id = idOf(*selected))
            m_tableSelection = {*id};
    }
    m_selectionBeforeChange = m_tableSelection;
    applySelectionToTable();
    refreshToolbar();
}

void MarkingActionPanel::handleSelectedActionIndexChange(std::optional<qsizetype> index)
{
    if (index) {
        const std::optional<QUuid> id = idOf(*index);
        if (id && m_tableSelection.contains(*id) && m_tableSelection.size() > 1)
            return; // a multi-selection that holds the new primary stays as it is
        m_tableSelection = id ? QSet<QUuid>{*id} : QSet<QUuid>{};
    } else {
        if (m_tableSelection.size() >= 2)
            return;
        m_tableSelection.clear();
    }
    m_selectionBeforeChange = m_tableSelection;
    applySelectionToTable();
    refreshToolbar();
}

void MarkingActionPanel::handleActionCountChange()
{
    // Removed actions leave the selection; the others stay selected whatever their new rows.
    QSet<QUuid> kept;
    for (const QUuid& id : std::as_const(m_tableSelection)) {
        if (indexOf(id))
            kept.insert(id);
    }
    const bool changed = kept != m_tableSelection;
    m_tableSelection = kept;
    m_selectionBeforeChange = kept;
    applySelectionToTable();
    refreshToolbar();
    if (changed)
        handleTableSelectionChange(indicesOf(kept));
}

void MarkingActionPanel::handleTableSelectionChange(const QSet<qsizetype>& selection)
{
    const QSet<QUuid> next = idsOf(selection);
    if (next.isEmpty()) {
        m_tableSelection.clear();
        if (m_viewModel.selectedActionIndex()) {
            deselectAction();
            m_selectionBeforeChange.clear();
        }
        applySelectionToTable();
        refreshToolbar();
        return;
    }
    const QSet<QUuid> added = next - m_selectionBeforeChange;
    std::optional<qsizetype> primary;
    if (!added.isEmpty()) {
        primary = indexOf(*added.cbegin());
    } else if (const auto selected = m_viewModel.selectedActionIndex();
               selected && idOf(*selected) && next.contains(*idOf(*selected))) {
        primary = selected;
    } else {
        const QSet<qsizetype> indices = indicesOf(next);
        if (!indices.isEmpty())
            primary = *std::max_element(indices.cbegin(), indices.cend());
    }
    m_tableSelection = next;
    m_selectionBeforeChange = next;
    applySelectionToTable();
    if (primary)
        selectAndSeek(*primary);
    refreshToolbar();
}

void MarkingActionPanel::selectAndSeek(qsizetype index)
{
    const std::optional<double> start = m_viewModel.selectAction(index);
    // Our own selection change needs no reaction: the table already shows it.
    m_seenSelectedIndex = m_viewModel.selectedActionIndex();
    if (start)
        m_session.seekPlayerToSeconds(*start, m_store);
}

void MarkingActionPanel::deselectAction()
{
    m_viewModel.clearEditingState();
    m_seenSelectedIndex = m_viewModel.selectedActionIndex();
}

// --- Row actions ------------------------------------------------------------------------------

void MarkingActionPanel::openTrimEditorForAction(qsizetype index)
{
    if (index < 0 || index >= m_viewModel.actions().size())
        return;
    if (m_viewModel.selectedActionIndex() != index) {
        selectAndSeek(index);
        handleSelectedActionIndexChange(index);
    }
    if (!m_viewModel.selectedActionHasCategoryAndStart())
        return;
    if (m_viewModel.selectedActionIndex())
        m_viewModel.setIsEditingAction(true);
    if (m_viewModel.isEditingSelectedAction())
        m_session.setShowingTrimEditor(true);
}

void MarkingActionPanel::openPlayDiagramForAction(qsizetype index)
{
    const std::optional<QUuid> id = idOf(index);
    if (!id)
        return;
    if (m_viewModel.selectedActionIndex() != index) {
        selectAndSeek(index);
        handleSelectedActionIndexChange(index);
    }
    m_session.setPlayDiagramTargetMarkId(*id);
}
