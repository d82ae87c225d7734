#pragma once

#include "court/CourtChartSnapshot.h"
#include "ui/SidewaysStripScrollArea.h"

#include <QWidget>

class CourtChartFilterState;
class CourtPistaFilterMenuLabel;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

// The strip above the court chart that narrows its shots: a search field, three menus
// (categories, any-of descriptors, must-include descriptors) with their counts, the number of
// shots, a clear button, a row of pills for the active filters and a line that explains how the
// filters combine. It edits the panel's filter state and shows the numbers of the snapshot.
class CourtShotChartFilterBar : public QWidget {
    Q_OBJECT
public:
    CourtShotChartFilterBar(CourtChartFilterState* state, QWidget* parent = nullptr);

    void setSnapshot(const CourtChartSnapshot& snapshot);
    void setTaxonomy(const QList<Category>& categories, const QList<Descriptor>& descriptors);
    void setShowsSearchField(bool shows);

    bool hasActiveFilters() const;
    QList<Category> categoryEntries() const;
    QList<Descriptor> anyOfEntries() const;
    QList<Descriptor> mustIncludeEntries() const;

    void toggleCategory(const QUuid& id);
    void toggleAnyOfDescriptor(const QUuid& id);
    void toggleMustIncludeDescriptor(const QUuid& id);
    void clearAllFilters();

    CourtPistaFilterMenuLabel* categoryMenuButton() const { return m_categoryButton; }
    CourtPistaFilterMenuLabel* anyOfMenuButton() const { return m_anyOfButton; }
    CourtPistaFilterMenuLabel* mustIncludeMenuButton() const { return m_mustButton; }
    QLineEdit* searchField() const { return m_search; }
    QToolButton* clearSearchButton() const { return m_clearSearch; }
    QToolButton* clearButton() const { return m_clear; }
    QLabel* shotCountLabel() const { return m_count; }
    QScrollArea* activeFilterRow() const { return m_activeRow; }

private:
    QWidget* makeSearchRow();
    QWidget* makeHeaderRow();
    void refresh();
    void fillMenus();
    // A menu is filled as it opens: an action must never be deleted while it is triggered.
    void fillMenu(CourtPistaFilterMenuLabel* button);
    void fillPills();

    CourtChartFilterState* m_state;
    CourtChartSnapshot m_snapshot;
    QList<Category> m_categories;
    QList<Descriptor> m_descriptors;

    QWidget* m_searchRow = nullptr;
    QLineEdit* m_search = nullptr;
    QToolButton* m_clearSearch = nullptr;
    CourtPistaFilterMenuLabel* m_categoryButton = nullptr;
    CourtPistaFilterMenuLabel* m_anyOfButton = nullptr;
    CourtPistaFilterMenuLabel* m_mustButton = nullptr;
    QLabel* m_count = nullptr;
    QToolButton* m_clear = nullptr;
    SidewaysStripScrollArea* m_activeRow = nullptr;
    QWidget* m_pills = nullptr;
    QHBoxLayout* m_pillLayout = nullptr;
};
