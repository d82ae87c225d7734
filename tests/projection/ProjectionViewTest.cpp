// The screen's frame: the widths of its panels and what it shows before and after a list is
// chosen.

#include "ProjectionTestSupport.h"

#include "projection/ProjectionListViews.h"
#include "projection/ProjectionView.h"

#include "production/tables/DeselectableTableView.h"

#include <QStackedWidget>

#include <gtest/gtest.h>

TEST(ProjectionViewWidths, ListAndDiagramPanels)
{
    const QList<std::pair<double, double>> list{{1000, 380}, {2000, 480}, {600, 320}};
    for (const auto& [width, expected] : list)
        EXPECT_NEAR(projectionListPanelWidth(width), expected, 1e-9) << width;
    const QList<std::pair<double, double>> diagram{{800, 368}, {1100, 430.1}, {1400, 483}};
    for (const auto& [width, expected] : diagram)
        EXPECT_NEAR(projectionDiagramPanelWidth(width), expected, 1e-9) << width;
}

using ProjectionViewFrame = ProjectionTest;

TEST_F(ProjectionViewFrame, AHandedInListShowsItsRowsAndTheCurrentOneSelected)
{
    ProjectionView view(inputs, services);
    view.resize(1280, 800);
    view.show();
    QCoreApplication::processEvents();
    auto* body = view.findChild<QStackedWidget*>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->currentWidget()->objectName(), QStringLiteral("projectionMainContent"));
    auto* pane = view.findChild<ProjectionClipListPane*>();
    ASSERT_NE(pane, nullptr);
    ProductionItemsTableModel* rows = pane->table()->model();
    ASSERT_EQ(rows->rowCount(), list.items.size());
    view.controller().nextClip();
    const QModelIndexList selected = pane->table()->table()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), 1);
    view.controller().setShowFilters(false);
    EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("projectionListPanel"))->isVisible());
}

TEST_F(ProjectionViewFrame, WithoutAListThePickerShows)
{
    inputs.productionList.reset();
    inputs.productionLists.reset();
    ProjectionView view(inputs, services);
    view.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.findChild<QStackedWidget*>()->currentWidget()->objectName(),
              QStringLiteral("projectionPicker"));
}
