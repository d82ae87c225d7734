#include "MarkingTestSupport.h"
#include "marking/BasketballCourtCoordinatePicker.h"
#include "model/BasketballCourtCoordinates.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

TEST(MarkingCourtPicker, NormalizedCourtPointMirrorsXAndClamps)
{
    struct Row {
        double x, y, side;
        double expectedX, expectedY;
    };
    const Row rows[] = {
        {0, 0, 400, 1, 0},           {400, 400, 400, 0, 1}, {200, 200, 400, 0.5, 0.5},
        {100, 300, 400, 0.75, 0.75}, {-30, 500, 400, 1, 1}, {450, -10, 400, 0, 0},
        {50, 50, 0, 0, 0},           {50, 50, -3, 0, 0},    {std::nan(""), 50, 400, 0, 0.125},
    };
    for (const Row& row : rows) {
        const QPointF point = normalizedCourtPoint(row.x, row.y, row.side);
        EXPECT_DOUBLE_EQ(point.x(), row.expectedX) << row.x << "," << row.y;
        EXPECT_DOUBLE_EQ(point.y(), row.expectedY) << row.x << "," << row.y;
    }
    // The charts draw a stored point where it was clicked.
    const QPointF drawn = courtPointInSquare(0.75, 0.25, 400);
    EXPECT_DOUBLE_EQ(drawn.x(), 100);
    EXPECT_DOUBLE_EQ(drawn.y(), 100);
}

TEST(MarkingCourtPicker, ClicksOnTheSquarePickAndBesideItDoNothing)
{
    QList<QPointF> picks;
    int skips = 0;
    BasketballCourtCoordinatePicker picker(
        [&](double x, double y) {
            picks.append({x, y});
        },
        [&] { ++skips; });
    picker.resize(700, 640);
    picker.show();
    BasketballCourtPickerCard* card = picker.card();
    const QRectF square = card->squareRect();
    ASSERT_GT(square.width(), 100);
    ASSERT_LE(square.width(), 520);

    QTest::mouseClick(card, Qt::LeftButton, {}, square.topLeft().toPoint());
    QTest::mouseClick(
        card, Qt::LeftButton, {},
        (square.topLeft() + QPointF(square.width() / 4, square.height() * 3 / 4)).toPoint());
    ASSERT_EQ(picks.size(), 2);
    EXPECT_DOUBLE_EQ(picks[0].x(), 1.0);
    EXPECT_DOUBLE_EQ(picks[0].y(), 0.0);
    EXPECT_NEAR(picks[1].x(), 0.75, 0.01);
    EXPECT_NEAR(picks[1].y(), 0.75, 0.01);

    // A drag from the square released to its left and below it clamps to the edges.
    QTest::mousePress(card, Qt::LeftButton, {}, square.center().toPoint());
    QTest::mouseRelease(card, Qt::LeftButton, {},
                        QPoint(int(square.left()) - 40, int(square.bottom()) + 30));
    ASSERT_EQ(picks.size(), 3);
    EXPECT_DOUBLE_EQ(picks[2].x(), 1.0);
    EXPECT_DOUBLE_EQ(picks[2].y(), 1.0);

    if (card->width() > square.width() + 4) {
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(1, card->height() / 2));
        EXPECT_EQ(picks.size(), 3);
    }
    EXPECT_EQ(skips, 0);
}

TEST(MarkingCourtPicker, EscapeAndSkipBothSkip)
{
    int picks = 0;
    int skips = 0;
    BasketballCourtCoordinatePickerSheet sheet([&](double, double) { ++picks; }, [&] { ++skips; });
    sheet.present();
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_EQ(skips, 1);
    sheet.picker()->skipButton()->click();
    EXPECT_EQ(skips, 2);
    QTest::keyClick(sheet.picker(), Qt::Key_Escape);
    EXPECT_EQ(skips, 3);
    EXPECT_EQ(picks, 0);
    EXPECT_GE(sheet.picker()->minimumWidth(), 480);
}
