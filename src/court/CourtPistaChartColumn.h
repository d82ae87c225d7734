#pragma once

#include "court/CourtChartSnapshot.h"

#include <QWidget>

#include <functional>

class BasketballCourtShotChartView;
class CourtChartFilterState;
class CourtShotChartFilterBar;
class QScrollArea;

// The chart half of a court panel: the filter bar above a chart on white that scrolls sideways,
// and down where the column is shorter than the chart.
// It keeps the one snapshot both show and rebuilds it when it is shown, when the marks'
// revision changes and when a filter or the search text changes; new marks or names alone wait
// for one of those.
class CourtPistaChartColumn : public QWidget {
    Q_OBJECT
public:
    using ChartUpdate = std::function<void(const CourtChartSnapshot&)>;

    CourtPistaChartColumn(CourtChartFilterState* filters,
                          const CourtChartSnapshot& initialSnapshot = CourtChartSnapshot::empty(),
                          QWidget* parent = nullptr);

    void setShowsSearchField(bool shows);
    void setMarks(const QList<Mark>& marks) { m_marks = marks; }
    void setTaxonomy(const QList<Category>& categories, const QList<Descriptor>& descriptors);
    void setMediaNameById(const QHash<QUuid, QString>& names) { m_mediaNames = names; }
    void setProductionDisplayNamesByMarkId(const QHash<QUuid, QStringList>& names)
    {
        m_productionNames = names;
    }
    void setMarksRevision(qint64 revision);

    // The chart under the bar, redrawn through `update` with every new snapshot.
    void setChart(QWidget* chart, ChartUpdate update);
    // The shot chart that both court panels show, fed from this column's inputs.
    BasketballCourtShotChartView* showShotChart();

    const CourtChartSnapshot& chartSnapshot() const { return m_snapshot; }
    void rebuildSnapshot();
    int rebuildCount() const { return m_rebuildCount; }

    CourtShotChartFilterBar* filterBar() const { return m_bar; }
    QScrollArea* chartArea() const { return m_area; }
    CourtChartFilterState* filters() const { return m_filters; }
    const QList<Mark>& marks() const { return m_marks; }
    const QList<Category>& categories() const { return m_categories; }
    const QList<Descriptor>& descriptors() const { return m_descriptors; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    CourtChartFilterState* m_filters;
    QList<Mark> m_marks;
    QList<Category> m_categories;
    QList<Descriptor> m_descriptors;
    QHash<QUuid, QString> m_mediaNames;
    QHash<QUuid, QStringList> m_productionNames;
    qint64 m_marksRevision = 0;
    bool m_hasMarksRevision = false;
    CourtChartSnapshot m_snapshot;
    int m_rebuildCount = 0;

    CourtShotChartFilterBar* m_bar;
    QScrollArea* m_area;
    QWidget* m_chart = nullptr;
    ChartUpdate m_chartUpdate;
};
