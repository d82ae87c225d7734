#include "court/CourtPistaChartColumn.h"
#include "court/BasketballCourtShotChartView.h"
#include "court/CourtChartFilterState.h"
#include "court/CourtPistaFilterViews.h"
#include "court/CourtShotChartCanvas.h"
#include "court/CourtShotChartFilterBar.h"
#include "court/CourtShotListColumn.h"
#include "court/CourtSplitHooks.h"
#include "support/CoachView.h"
#include "support/TestEnvironment.h"

#include "CourtTestData.h"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

class ChartColumnTest : public ::testing::Test {
protected:
    const Category ataque = courttest::category(1, "Ataque", "#E0533D");
    const Category defensa = courttest::category(2, "Defensa", "#3D7BE0");
    const Descriptor metido = courttest::descriptor(1, "metido", "#1E9E55");
    const Descriptor fallado = courttest::descriptor(2, "fallado", "#D92027");
    const Descriptor triple = courttest::descriptor(3, "Triple", "#8E44AD");
    QList<Mark> marks;

    ChartColumnTest()
    {
        for (int i = 0; i < 24; ++i) {
            const QList<QUuid> ids = i % 3 == 0   ? QList<QUuid>{metido.id, triple.id}
                                     : i % 3 == 1 ? QList<QUuid>{fallado.id}
                                                  : QList<QUuid>{};
            marks.append(courttest::shot(i + 1, 1000 * (30 - i), i % 2 ? ataque.id : defensa.id,
                                         ids, 0.1 + 0.035 * i, 0.15 + 0.03 * ((i * 7) % 24)));
        }
        marks[4].author = "Rivas";
        marks[4].tInMs = 12 * 60000 + 5000;
        column.setMarks(marks);
        column.setTaxonomy({ataque, defensa}, {metido, fallado, triple});
        column.setMarksRevision(1);
        column.setShowsSearchField(true);
        chart = column.showShotChart();
        column.resize(920, 900);
    }

    CourtChartFilterState filters;
    CourtPistaChartColumn column{&filters};
    BasketballCourtShotChartView* chart = nullptr;
};

TEST_F(ChartColumnTest, ShowingBuildsTheFirstSnapshot)
{
    EXPECT_EQ(column.rebuildCount(), 0);
    EXPECT_EQ(column.chartSnapshot().filteredShotCount, 0);
    column.show();
    EXPECT_EQ(column.rebuildCount(), 1);
    EXPECT_EQ(column.chartSnapshot().filteredShotCount, 24);
    EXPECT_EQ(chart->chartSnapshot().filteredShotCount, 24);
}

TEST_F(ChartColumnTest, EmptyMarksShowAnEmptyChart)
{
    column.setMarks({});
    column.show();
    EXPECT_EQ(column.chartSnapshot().filteredShotCount, 0);
    EXPECT_FALSE(column.filterBar()->categoryMenuButton()->isEnabled());
}

TEST_F(ChartColumnTest, OnlyTheRevisionFiltersAndSearchRebuild)
{
    column.show();
    const int built = column.rebuildCount();
    column.setMarks(marks.mid(0, 3));
    column.setTaxonomy({ataque}, {metido});
    EXPECT_EQ(column.rebuildCount(), built);
    EXPECT_EQ(column.chartSnapshot().filteredShotCount, 24);
    column.setMarksRevision(1);
    EXPECT_EQ(column.rebuildCount(), built);
    column.setMarksRevision(2);
    EXPECT_EQ(column.rebuildCount(), built + 1);
    EXPECT_EQ(column.chartSnapshot().filteredShotCount, 3);
}

TEST_F(ChartColumnTest, RenamedEntriesReachTheShotListWithoutARebuild)
{
    column.show();
    const int built = column.rebuildCount();
    const auto rowsShowing = [&](const QString& text) {
        const auto& rows = chart->shotList()->rows();
        return std::count_if(rows.cbegin(), rows.cend(), [&](const CourtShotListRow& row) {
            return row.categoryText == text || row.descriptorText.split(", ").contains(text);
        });
    };
    ASSERT_EQ(rowsShowing("Triple"), 8);
    ASSERT_EQ(rowsShowing("Ataque"), 12);
    Descriptor renamedPlayer = triple;
    renamedPlayer.name = "Rivas 7";
    Category renamedCategory = ataque;
    renamedCategory.name = "Ataque estático";
    column.setTaxonomy({renamedCategory, defensa}, {metido, fallado, renamedPlayer});
    EXPECT_EQ(rowsShowing("Triple"), 0);
    EXPECT_EQ(rowsShowing("Rivas 7"), 8);
    EXPECT_EQ(rowsShowing("Ataque"), 0);
    EXPECT_EQ(rowsShowing("Ataque estático"), 12);
    EXPECT_EQ(column.rebuildCount(), built);
}

TEST_F(ChartColumnTest, EqualFilterValuesDoNotRebuild)
{
    column.show();
    const int built = column.rebuildCount();
    filters.setCategoryFilter({});
    filters.setSearchText({});
    EXPECT_EQ(column.rebuildCount(), built);
    filters.setCategoryFilter({ataque.id});
    EXPECT_EQ(column.rebuildCount(), built + 1);
    EXPECT_EQ(column.chartSnapshot().filteredShotCount, 12);
    EXPECT_EQ(chart->chartSnapshot().filteredShotCount, 12);
}

TEST_F(ChartColumnTest, TypingRebuildsPerKeystrokeAndClearingRestores)
{
    column.show();
    const int built = column.rebuildCount();
    QTest::keyClicks(column.filterBar()->searchField(), "rivas 12:0");
    EXPECT_EQ(column.rebuildCount(), built + 10);
    EXPECT_EQ(column.chartSnapshot().filteredShotCount, 1);
    column.filterBar()->searchField()->clear();
    emit column.filterBar()->searchField()->textEdited(QString());
    EXPECT_EQ(column.chartSnapshot().filteredShotCount, 24);
}

TEST_F(ChartColumnTest, AWideChartScrollsSideways)
{
    column.resize(600, 900);
    column.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&column));
    EXPECT_EQ(chart->width(), 740);
    EXPECT_GT(column.chartArea()->horizontalScrollBar()->maximum(), 0);
    column.resize(1100, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(column.chartArea()->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(chart->mapTo(column.chartArea()->widget(), QPoint(0, 0)), QPoint(16, 14));
}

// A column shorter than the chart scrolls it down to its bottom, with the bar shown; one tall
// enough shows it whole without a bar.
TEST_F(ChartColumnTest, AShortColumnScrollsTheChartDownToItsBottom)
{
    column.resize(920, 500);
    column.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&column));
    QScrollArea* area = column.chartArea();
    const QScrollBar* down = area->verticalScrollBar();
    EXPECT_TRUE(down->isVisible());
    EXPECT_EQ(down->maximum() + area->viewport()->height(), area->widget()->height());
    EXPECT_EQ(area->widget()->height(), chart->height() + 28);
    const QStringList unreached = CoachView::unreachableContents(column);
    EXPECT_TRUE(unreached.isEmpty()) << unreached.join(u'\n').toStdString();
    // Sideways as before, where it is narrower as well.
    column.resize(600, 500);
    QCoreApplication::processEvents();
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(CoachView::unreachableContents(column).isEmpty());

    column.resize(920, 1000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(down->isVisible());
    EXPECT_TRUE(CoachView::unreachableContents(column).isEmpty());
}

// A picture of the column with filters, kept for a person to look at.
TEST_F(ChartColumnTest, GrabWithFilters)
{
    column.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&column));
    filters.setCategoryFilter({ataque.id});
    filters.setDescriptorOrFilter({metido.id, fallado.id});
    filters.setSearchText("a");
    chart->highlightOnHover(courttest::uuid(4), true);
    QCoreApplication::processEvents();
    const QString folder = TestEnvironment::testCacheFolder() + "/court-shots";
    QDir().mkpath(folder);
    EXPECT_TRUE(column.grab().save(folder + "/chart-column-filters.png"));
    chart->setChartDisplayMode(CourtShotChartDisplayMode::heatmap);
    // The taller court pushes the share line down below the legend.
    const auto* share = chart->percentageLabel();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return share->mapTo(chart, QPoint(0, 0)).y() > chart->canvas()->geometry().bottom();
    }));
    EXPECT_TRUE(column.grab().save(folder + "/chart-column-heatmap.png"));
}

TEST(CourtSplitHooks, SideBySideHookSkipsStackedSplittersAndKeepsTheFirstPane)
{
    QSplitter outer(Qt::Horizontal);
    auto* stacked = new QSplitter(Qt::Vertical, &outer);
    auto* pane = new QWidget(stacked);
    new QWidget(stacked);
    auto* sidebar = new QWidget(&outer);
    auto* third = new QWidget(&outer);
    outer.setStretchFactor(2, 7);
    EXPECT_EQ(enclosingSplitter(pane, Qt::Horizontal), &outer);
    EXPECT_EQ(enclosingSplitter(pane, Qt::Vertical), stacked);
    auto* hook = CourtVideoHorizontalSplitHoldingPriorityHook::sideBySide(pane);
    QCoreApplication::processEvents();
    EXPECT_EQ(outer.widget(0)->sizePolicy().horizontalStretch(), 0);
    EXPECT_EQ(sidebar->sizePolicy().horizontalStretch(), 1);
    EXPECT_EQ(third->sizePolicy().horizontalStretch(), 7);
    hook->scheduleApply();
    QCoreApplication::processEvents();
    EXPECT_EQ(sidebar->sizePolicy().horizontalStretch(), 1);
    // Resizing: the chart keeps its width, the sidebar takes the change.
    outer.resize(1000, 400);
    outer.setSizes({600, 300, 100});
    outer.show();
    QCoreApplication::processEvents();
    const int chartWidth = outer.sizes()[0];
    outer.resize(1300, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(outer.sizes()[0], chartWidth);
}

TEST(CourtSplitHooks, StackedHookAndLonelyHooksChangeNothingElse)
{
    QWidget alone;
    auto* lonely = CourtVideoHorizontalSplitHoldingPriorityHook::stacked(&alone);
    QCoreApplication::processEvents();
    EXPECT_EQ(CourtVideoHorizontalSplitHoldingPriorityHook::enclosingHorizontalSplitView(lonely),
              nullptr);

    QSplitter single(Qt::Vertical);
    auto* only = new QWidget(&single);
    only->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
    CourtVideoHorizontalSplitHoldingPriorityHook::stacked(only);
    QCoreApplication::processEvents();
    EXPECT_EQ(only->sizePolicy().verticalStretch(), 0);

    QSplitter stacked(Qt::Vertical);
    auto* top = new QWidget(&stacked);
    auto* bottom = new QWidget(&stacked);
    auto* sideBySide = new QSplitter(Qt::Horizontal, top);
    auto* inner = new QWidget(sideBySide);
    new QWidget(sideBySide);
    CourtVideoHorizontalSplitHoldingPriorityHook::stacked(inner);
    QCoreApplication::processEvents();
    EXPECT_EQ(bottom->sizePolicy().verticalStretch(), 1);
    EXPECT_EQ(top->sizePolicy().verticalStretch(), 0);
    EXPECT_EQ(sideBySide->widget(1)->sizePolicy().horizontalStretch(), 0);
}

} // namespace
