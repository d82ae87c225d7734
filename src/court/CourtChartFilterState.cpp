#include "court/CourtChartFilterState.h"

void CourtChartFilterState::setCategoryFilter(const CourtIdSet& value)
{
    if (value == m_categoryFilter)
        return;
    m_categoryFilter = value;
    emit categoryFilterChanged();
}

void CourtChartFilterState::setDescriptorOrFilter(const CourtIdSet& value)
{
    if (value == m_descriptorOrFilter)
        return;
    m_descriptorOrFilter = value;
    emit descriptorOrFilterChanged();
}

void CourtChartFilterState::setDescriptorAndFilter(const CourtIdSet& value)
{
    if (value == m_descriptorAndFilter)
        return;
    m_descriptorAndFilter = value;
    emit descriptorAndFilterChanged();
}

void CourtChartFilterState::setSearchText(const QString& value)
{
    if (value == m_searchText)
        return;
    m_searchText = value;
    emit searchTextChanged();
}
