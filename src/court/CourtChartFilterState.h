#pragma once

#include "court/CourtChartSnapshot.h"

#include <QObject>
#include <QString>

// The filter state of one court panel: three id sets and a search text. The panel owns it; the
// filter bar edits it and the chart column rebuilds its snapshot when it changes. Setting a value
// equal to the current one announces nothing.
class CourtChartFilterState : public QObject {
    Q_OBJECT
public:
    explicit CourtChartFilterState(QObject* parent = nullptr) : QObject(parent) {}

    const CourtIdSet& categoryFilter() const { return m_categoryFilter; }
    const CourtIdSet& descriptorOrFilter() const { return m_descriptorOrFilter; }
    const CourtIdSet& descriptorAndFilter() const { return m_descriptorAndFilter; }
    const QString& searchText() const { return m_searchText; }

    void setCategoryFilter(const CourtIdSet& value);
    void setDescriptorOrFilter(const CourtIdSet& value);
    void setDescriptorAndFilter(const CourtIdSet& value);
    void setSearchText(const QString& value);

signals:
    void categoryFilterChanged();
    void descriptorOrFilterChanged();
    void descriptorAndFilterChanged();
    void searchTextChanged();

private:
    CourtIdSet m_categoryFilter;
    CourtIdSet m_descriptorOrFilter;
    CourtIdSet m_descriptorAndFilter;
    QString m_searchText;
};
