#include "court/BasketballCourtShotChartView.h"
#include "court/CourtChartTimings.h"
#include "court/CourtShotChartCanvas.h"
#include "court/CourtShotListColumn.h"
#include "platform/Localization.h"
#include "support/TestEnvironment.h"

#include "CourtTestData.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The events of a real double click: press, release, double-click press, release.
void doubleClick(QWidget* widget, QPoint pos)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
    QMouseEvent press(QEvent::MouseButtonDblClick, pos, widget->mapToGlobal(pos), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

class ChartViewTest : public ::testing::Test {
protected:
    const Category ataque = courttest::category(1, "Ataque");
    const Descriptor metido = courttest::descriptor(1, "metido");
    const Descriptor fallado = courttest::descriptor(2, "fallado");
    const Descriptor triple = courttest::descriptor(3, "Triple");
    QList<Mark> marks{
        courttest::shot(1, 5000, ataque.id, {triple.id, metido.id}, 0.25, 0.5),
        courttest::shot(2, 9000, ataque.id, {fallado.id}, 0.75, 0.25),
        courttest::shot(3, 12000, courttest::uuid(77), {metido.id}, 0.5, 0.8),
        courttest::shot(4, 15000, ataque.id, {}, 0.1, 0.9),
    };

    void SetUp() override
    {
        courtChartTimings().markPlayDelayMs = 40;
        view.setOnMarkPlay([this](const Mark& mark, const QList<QUuid>& playlist) {
            played.append(mark.id);
            playlists.append(playlist);
        });
        view.setOnMarkDoubleClick([this](const Mark& mark) { doubleClicked.append(mark.id); });
        show(QString());
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void TearDown() override { courtChartTimings().markPlayDelayMs = 280; }

    void show(const QString& search)
    {
        const auto snapshot = CourtChartSnapshot::build(
            marks, {}, {}, {}, {metido, fallado, triple}, {ataque}, search, {}, {});
        view.setMarks(marks);
        view.setTaxonomy({ataque}, {metido, fallado, triple});
        view.setChartSnapshot(snapshot);
    }

    QPoint markerPoint(int n) const
    {
        for (const auto& sample : view.chartSnapshot().samples) {
            if (sample.id == courttest::uuid(n))
                return view.canvas()->markerCentreInWidget(sample.norm).toPoint();
        }
        return {};
    }

    void waitPastTheDelay() { QTest::qWait(courtChartTimings().markPlayDelayMs * 3); }

    BasketballCourtShotChartView view;
    QList<QUuid> played;
    QList<QList<QUuid>> playlists;
    QList<QUuid> doubleClicked;
};

TEST_F(ChartViewTest, HeaderCountsShotsAndStatesTheShareOfMadeShots)
{
    EXPECT_EQ(view.countLabel()->text(), "4");
    EXPECT_EQ(view.percentageLabel()->text(), "67 %");
    EXPECT_EQ(view.detailLabel()->text(), " (2/3)");
    EXPECT_TRUE(view.exportButton()->isEnabled());
    EXPECT_EQ(view.width(), 740);
}

TEST_F(ChartViewTest, EmptySnapshotDisablesTheExportAndShowsADash)
{
    view.setChartSnapshot(CourtChartSnapshot::empty());
    EXPECT_EQ(view.countLabel()->text(), "0");
    EXPECT_EQ(view.percentageLabel()->text(), QString::fromUtf8("\u2014"));
    EXPECT_TRUE(view.detailLabel()->isHidden());
    EXPECT_FALSE(view.exportButton()->isEnabled());
    for (QAction* action : view.exportButton()->menu()->actions())
        EXPECT_FALSE(action->isEnabled());
    EXPECT_TRUE(view.shotList()->rows().isEmpty());
    EXPECT_EQ(view.saveShotChartImage(CourtShotChartDisplayMode::scatter),
              CourtShotChartImageSaver::Result::nothingToSave);
}

TEST_F(ChartViewTest, ClickOnAMarkerPlaysItWithTheWholePlaylist)
{
    QTest::mouseClick(view.canvas(), Qt::LeftButton, {}, markerPoint(2));
    EXPECT_TRUE(played.isEmpty()); // not before the delay
    waitPastTheDelay();
    ASSERT_EQ(played, QList<QUuid>{courttest::uuid(2)});
    EXPECT_EQ(playlists[0], (QList<QUuid>{courttest::uuid(1), courttest::uuid(2),
                                          courttest::uuid(3), courttest::uuid(4)}));
    EXPECT_TRUE(doubleClicked.isEmpty());
}

TEST_F(ChartViewTest, DoubleClickOnAMarkerNeverPlays)
{
    doubleClick(view.canvas(), markerPoint(3));
    waitPastTheDelay();
    EXPECT_EQ(doubleClicked, QList<QUuid>{courttest::uuid(3)});
    EXPECT_TRUE(played.isEmpty());
}

TEST_F(ChartViewTest, ALaterClickReplacesAPendingOne)
{
    QTest::mouseClick(view.canvas(), Qt::LeftButton, {}, markerPoint(1));
    QTest::mouseClick(view.canvas(), Qt::LeftButton, {}, markerPoint(4));
    QTest::mouseClick(view.canvas(), Qt::LeftButton, {}, QPoint(200, 30)); // empty court
    waitPastTheDelay();
    EXPECT_EQ(played, QList<QUuid>{courttest::uuid(4)});
}

TEST_F(ChartViewTest, RowsPlayAndReportDoubleClicks)
{
    CourtShotListColumn* list = view.shotList();
    QWidget* rows = list->scrollArea()->viewport();
    const QPoint second = rows->mapFrom(list, list->rowRect(1).center());
    QTest::mouseClick(rows, Qt::LeftButton, {}, second);
    waitPastTheDelay();
    EXPECT_EQ(played, QList<QUuid>{courttest::uuid(2)});
    EXPECT_EQ(playlists[0].size(), 4);

    const QPoint fourth = rows->mapFrom(list, list->rowRect(3).center());
    doubleClick(rows, fourth);
    waitPastTheDelay();
    EXPECT_EQ(doubleClicked, QList<QUuid>{courttest::uuid(4)});
    EXPECT_EQ(played.size(), 1);
}

TEST_F(ChartViewTest, PointingHighlightsAndTheHighlightStays)
{
    QTest::mouseMove(view.canvas(), markerPoint(2));
    EXPECT_EQ(view.highlightedMarkId(), courttest::uuid(2));
    QTest::mouseMove(view.canvas(), QPoint(200, 30));
    EXPECT_EQ(view.highlightedMarkId(), courttest::uuid(2));
    CourtShotListColumn* list = view.shotList();
    QWidget* rows = list->scrollArea()->viewport();
    QTest::mouseMove(rows, rows->mapFrom(list, list->rowRect(0).center()));
    EXPECT_EQ(view.highlightedMarkId(), courttest::uuid(1));
}

TEST_F(ChartViewTest, HeatMapModeHasNoMarkersButTheListStillWorks)
{
    view.setChartDisplayMode(CourtShotChartDisplayMode::heatmap);
    EXPECT_EQ(view.shotList()->height(), 484);
    EXPECT_GT(view.canvas()->height(), 448);
    QTest::mouseClick(view.canvas(), Qt::LeftButton, {}, markerPoint(2));
    waitPastTheDelay();
    EXPECT_TRUE(played.isEmpty());
    EXPECT_EQ(view.canvas()->shotAt(markerPoint(2)), std::nullopt);

    CourtShotListColumn* list = view.shotList();
    QWidget* rows = list->scrollArea()->viewport();
    QTest::mouseClick(rows, Qt::LeftButton, {}, rows->mapFrom(list, list->rowRect(2).center()));
    waitPastTheDelay();
    EXPECT_EQ(played, QList<QUuid>{courttest::uuid(3)});

    view.setChartDisplayMode(CourtShotChartDisplayMode::scatter);
    EXPECT_EQ(view.shotList()->height(), 448);
    EXPECT_EQ(view.canvas()->height(), 448);
}

TEST_F(ChartViewTest, ModePickerSwitchesTheDisplay)
{
    auto* heat = view.findChild<QToolButton*>("courtChartModeHeatmap");
    ASSERT_NE(heat, nullptr);
    QTest::mouseClick(heat, Qt::LeftButton);
    EXPECT_EQ(view.chartDisplayMode(), CourtShotChartDisplayMode::heatmap);
}

TEST_F(ChartViewTest, ListRowsShowLetterTimeCategoryAndDescriptors)
{
    const auto& rows = view.shotList()->rows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].letter, localizedAppString("O"));
    EXPECT_EQ(rows[0].descriptorText, "Triple, metido");
    EXPECT_EQ(rows[0].timeText, "0:05");
    EXPECT_EQ(rows[1].letter, localizedAppString("X"));
    EXPECT_EQ(rows[2].categoryText, QString::fromUtf8("\u2014"));
    EXPECT_EQ(rows[3].descriptorText, QString::fromUtf8("\u2014"));
    EXPECT_EQ(rows[3].outcome, CourtShotOutcome::unknown);
}

TEST(CourtShotListTimes, WholeSecondsWithUnfoldedMinutes)
{
    const struct {
        qint64 ms;
        const char* text;
    } rows[] = {{-1500, "0:00"},
                {0, "0:00"},
                {59999, "0:59"},
                {60000, "1:00"},
                {62 * 60000 + 5000, "62:05"}};
    for (const auto& row : rows)
        EXPECT_EQ(courtShotListTimeText(row.ms), row.text) << row.ms;
}

// The export draws what the chart shows: a search that hides shots hides them in the image.
TEST_F(ChartViewTest, ExportMenuSavesTheShotsOfTheSnapshot)
{
    show("fallado");
    const QString folder = TestEnvironment::makeTempFolder("court-view-export");
    QString chosenTitle;
    view.imageSaver().setFileChooser([&](const CourtShotChartImageSaver::SaveRequest& request) {
        chosenTitle = request.title;
        return std::optional<QString>(folder + "/pista.png");
    });
    auto* action = view.exportButton()->menu()->findChild<QAction*>("courtExportHeatmap");
    ASSERT_NE(action, nullptr);
    action->trigger();
    EXPECT_EQ(chosenTitle, "Guardar mapa de calor");
    EXPECT_EQ(QImage(folder + "/pista.png").size(), QSize(960, 1388));
    const auto composite = view.exportComposite(CourtShotChartDisplayMode::scatter);
    ASSERT_EQ(composite.samples.size(), 1);
    EXPECT_EQ(composite.samples[0].id, courttest::uuid(2));
}

} // namespace
