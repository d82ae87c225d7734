#include "court/CourtPistaChartColumn.h"

#include "court/BasketballCourtShotChartView.h"
#include "court/CourtChartFilterState.h"
#include "court/CourtShotChartFilterBar.h"

#include <QFrame>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

template <typename Entry>
bool sameEntries(const QList<Entry>& a, const QList<Entry>& b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const Entry& x, const Entry& y) {
                          return x.id == y.id && x.name == y.name && x.colorHex == y.colorHex;
                      });
}

} // namespace

CourtPistaChartColumn::CourtPistaChartColumn(CourtChartFilterState* filters,
                                             const CourtChartSnapshot& initialSnapshot,
                                             QWidget* parent)
    : QWidget(parent), m_filters(filters), m_snapshot(initialSnapshot),
      m_bar(new CourtShotChartFilterBar(filters, this)), m_area(new QScrollArea(this))
{
    setObjectName(QStringLiteral("courtPistaChartColumn"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setFixedHeight(1);
    column->addWidget(divider);

    m_area->setObjectName(QStringLiteral("courtChartArea"));
    m_area->setFrameShape(QFrame::NoFrame);
    // A column shorter than the chart scrolls it down as well, with its bar to tell.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setWidgetResizable(false);
    m_area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette white = m_area->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_area->setPalette(white);
    m_area->setAutoFillBackground(true);
    m_area->viewport()->setPalette(white);
    m_area->viewport()->setAutoFillBackground(true);
    column->addWidget(m_area, 1);

    m_bar->setSnapshot(m_snapshot);
    for (auto signal : {&CourtChartFilterState::categoryFilterChanged,
                        &CourtChartFilterState::descriptorOrFilterChanged,
                        &CourtChartFilterState::descriptorAndFilterChanged,
                        &CourtChartFilterState::searchTextChanged})
        connect(m_filters, signal, this, &CourtPistaChartColumn::rebuildSnapshot);
}

void CourtPistaChartColumn::setShowsSearchField(bool shows)
{
    m_bar->setShowsSearchField(shows);
}

void CourtPistaChartColumn::setTaxonomy(const QList<Category>& categories,
                                        const QList<Descriptor>& descriptors)
{
    if (sameEntries(categories, m_categories) && sameEntries(descriptors, m_descriptors))
        return;
    m_categories = categories;
    m_descriptors = descriptors;
    m_bar->setTaxonomy(categories, descriptors);
    // New names reach the chart's shot list at once; the snapshot itself waits for a trigger.
    if (m_chartUpdate)
        m_chartUpdate(m_snapshot);
}

void CourtPistaChartColumn::setMarksRevision(qint64 revision)
{
    // The first value is the starting point, not a change: showing the column builds from it.
    const bool changed = m_hasMarksRevision && revision != m_marksRevision;
    m_hasMarksRevision = true;
    m_marksRevision = revision;
    if (changed)
        rebuildSnapshot();
}

void CourtPistaChartColumn::setChart(QWidget* chart, ChartUpdate update)
{
    m_chart = chart;
    m_chartUpdate = std::move(update);
    // The chart keeps its own size: padded, at the top-left corner, scrolled when larger.
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("courtChartHolder"));
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(chart, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    QPalette white = holder->palette();
    white.setColor(QPalette::Window, Qt::white);
    holder->setPalette(white);
    m_area->setWidget(holder);
    if (m_chartUpdate)
        m_chartUpdate(m_snapshot);
}

BasketballCourtShotChartView* CourtPistaChartColumn::showShotChart()
{
    auto* chart = new BasketballCourtShotChartView;
    setChart(chart, [this, chart](const CourtChartSnapshot& snapshot) {
        chart->showSnapshot(m_marks, m_categories, m_descriptors, m_filters->categoryFilter(),
                            m_filters->descriptorOrFilter(), m_filters->descriptorAndFilter(),
                            snapshot);
    });
    return chart;
}

void CourtPistaChartColumn::rebuildSnapshot()
{
    m_snapshot = CourtChartSnapshot::build(
        m_marks, m_filters->categoryFilter(), m_filters->descriptorOrFilter(),
        m_filters->descriptorAndFilter(), m_descriptors, m_categories, m_filters->searchText(),
        m_mediaNames, m_productionNames);
    ++m_rebuildCount;
    m_bar->setSnapshot(m_snapshot);
    if (m_chartUpdate)
        m_chartUpdate(m_snapshot);
}

void CourtPistaChartColumn::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        rebuildSnapshot();
}
