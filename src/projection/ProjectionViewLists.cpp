#include "projection/ProjectionViewController.h"

#include "state/AppState.h"

ProjectionListSelection ProjectionViewController::listSelection() const
{
    ProjectionListSelection selection;
    selection.productionList = &m_inputs.productionList;
    selection.productionLists = &m_inputs.productionLists;
    static const QList<ProductionList> none;
    selection.pickedProductionLists =
        m_selectedProduction ? &m_selectedProduction->manualLists : &none;
    selection.selectedList = &m_selectedList;
    selection.selectedLists = &m_selectedLists;
    selection.sortOrder = m_sortOrder;
    return selection;
}

void ProjectionViewController::invalidateFilter()
{
    m_filteredCache.reset();
    m_effectiveEditCache.clear();
    m_segmentCache.clear();
    m_slideDurationCache.clear();
    m_markFreezeFramesCache.clear();
}

void ProjectionViewController::invalidateMarks()
{
    m_markIndexCache.reset();
    invalidateFilter();
}

QList<ProductionList> ProjectionViewController::availableLists() const
{
    return ProjectionClipList::availableLists(listSelection());
}

const QList<ProductionItem>& ProjectionViewController::filteredItems() const
{
    if (!m_filteredCache) {
        m_filteredCache =
            ProjectionClipList::filteredItems(listSelection(), markIndex(), effectiveCategories());
        QList<QUuid> ids;
        ids.reserve(m_filteredCache->size());
        for (const ProductionItem& item : *m_filteredCache)
            ids.append(item.id);
        if (ids != m_filteredIds) {
            m_filteredIds = std::move(ids);
            ++m_filteredIdsRevision;
        }
    }
    return *m_filteredCache;
}

QList<ProductionItem> ProjectionViewController::visibleItems() const
{
    return ProjectionClipList::visibleItems(filteredItems());
}

int ProjectionViewController::effectiveCurrentIndex() const
{
    return ProjectionClipList::effectiveCurrentIndex(filteredItems(), m_currentClipItemId,
                                                     m_currentClipIndex);
}

const QList<Mark>& ProjectionViewController::effectiveMarks() const
{
    return m_loadedMarks.isEmpty() ? m_inputs.marks : m_loadedMarks;
}

const QList<Category>& ProjectionViewController::effectiveCategories() const
{
    return m_loadedCategories.isEmpty() ? m_inputs.categories : m_loadedCategories;
}

const QList<Media>& ProjectionViewController::effectiveMedia() const
{
    return m_loadedMediaItems.isEmpty() ? m_inputs.mediaItems : m_loadedMediaItems;
}

const ProjectionMarkIndex& ProjectionViewController::markIndex() const
{
    if (!m_markIndexCache)
        m_markIndexCache.emplace(effectiveMarks());
    return *m_markIndexCache;
}

QString ProjectionViewController::clipDisplayTitle(const ProductionItem& item) const
{
    return ProjectionClipList::clipDisplayTitle(item, markIndex(), effectiveCategories());
}

QSet<QUuid> ProjectionViewController::actionClipIds() const
{
    return m_checkedClipIds.isEmpty() ? m_selectedClipIds : m_checkedClipIds;
}

bool ProjectionViewController::allActionClipsHidden() const
{
    return ProjectionClipList::allActionClipsHidden(actionClipIds(), m_tableItems);
}

void ProjectionViewController::reconcileSelectedLists()
{
    m_selectedLists = ProjectionClipList::reconciledSelectedLists(listSelection());
    invalidateFilter();
}

void ProjectionViewController::refreshTableItems()
{
    takeFilteredRows();
    syncSelectionToCurrentClip();
    saveProjectionSession();
}

void ProjectionViewController::syncSelectionToCurrentClip()
{
    // The selected rows follow the current clip. Rows the coach selected together stay while
    // they hold it (the clip chosen among them, or played on into one of them), so the row menu
    // and the toolbar act on them; a selection that left the current clip, or names a row the
    // list no longer shows, gives way to the current row alone.
    if (!m_currentClipItemId)
        return;
    if (!m_selectedClipIds.contains(*m_currentClipItemId) ||
        !ProjectionClipList::allAreRows(m_selectedClipIds, m_tableItems))
        m_selectedClipIds = {*m_currentClipItemId};
}

std::optional<QUuid> ProjectionViewController::reorderableListId() const
{
    if (m_sortOrder == SortOrder::production && m_selectedLists.size() == 1)
        return *m_selectedLists.begin();
    return std::nullopt;
}

std::optional<QUuid> ProjectionViewController::targetListId() const
{
    if (const auto id = reorderableListId())
        return id;
    if (m_selectedLists.size() == 1)
        return *m_selectedLists.begin();
    if (m_inputs.productionList)
        return m_inputs.productionList->id;
    if (m_selectedList)
        return m_selectedList->id;
    const QList<ProductionList> offered = availableLists();
    if (!offered.isEmpty())
        return offered.first().id;
    return std::nullopt;
}

void ProjectionViewController::setSortOrder(SortOrder order)
{
    m_sortOrder = order;
    filterSelectionChanged();
}

void ProjectionViewController::setSelectedLists(const QSet<QUuid>& ids)
{
    m_selectedLists = ids;
    filterSelectionChanged();
}

void ProjectionViewController::setSelectedList(const std::optional<ProductionList>& list)
{
    m_selectedList = list;
    filterSelectionChanged();
}

void ProjectionViewController::setSelectedClipIds(const QSet<QUuid>& ids)
{
    m_selectedClipIds = ids;
    emit changed();
}

void ProjectionViewController::setCheckedClipIds(const QSet<QUuid>& ids)
{
    m_checkedClipIds = ids;
    emit changed();
}

void ProjectionViewController::setShowFilters(bool value)
{
    m_showFilters = value;
    if (m_shown)
        saveProjectionSession();
    react();
}

void ProjectionViewController::setShowLinkedDiagram(bool value)
{
    const bool changedValue = value != m_showLinkedDiagram;
    m_showLinkedDiagram = value;
    if (m_shown && changedValue)
        handleShowLinkedDiagramChange();
    react();
}

void ProjectionViewController::setAnimateDiagramSteps(bool value)
{
    m_animateDiagramSteps = value;
    if (m_shown)
        saveProjectionSession();
    react();
}

void ProjectionViewController::setOutputLayoutMode(OutputLayoutMode mode)
{
    m_outputLayoutMode = mode;
    if (m_shown)
        syncOutputDisplayMode();
    react();
}

void ProjectionViewController::handleProductionListChange(const std::optional<ProductionList>& list)
{
    if (!list)
        return;
    m_inputs.productionList = list;
    if (m_inputs.productionLists)
        for (ProductionList& offered : *m_inputs.productionLists)
            if (offered.id == list->id)
                offered = *list;
    m_selectedLists = {list->id};
    invalidateFilter();
    const QList<ProductionItem>& items = filteredItems();
    if (m_currentClipItemId
        && std::none_of(items.begin(), items.end(),
                        [&](const ProductionItem& item) { return item.id == *m_currentClipItemId; })) {
        m_currentClipItemId.reset();
        m_selectedClipIds.clear();
        m_checkedClipIds.clear();
    }
    takeFilteredRows();
    syncSelectionToCurrentClip();
    reconcileCurrentClipWithFilter();
    react();
}
