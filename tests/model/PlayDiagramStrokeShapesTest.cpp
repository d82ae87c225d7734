#include "model/PlayDiagramStrokeShapes.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

QList<QPointF> pathPoints(const QPainterPath& path)
{
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.append(path.elementAt(i));
    return points;
}

void expectShapePointNear(QPointF actual, QPointF expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << "y " << actual.y();
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << "x " << actual.x();
}

TEST(PlayDiagramStrokeShapes, ArrowHeadHasTheCanvasProportions)
{
    struct Case {
        double angle;
        QPointF corner1;
        QPointF corner2;
    };
    const Case cases[] = {{0, {83, 110}, {83, 90}}, {std::numbers::pi / 2, {90, 83}, {110, 83}}};
    for (const Case& c : cases) {
        const QList<QPointF> points = pathPoints(appendArrowHead({100, 100}, c.angle, 2.75));
        ASSERT_GE(points.size(), 3);
        expectShapePointNear(points[0], {100, 100});
        expectShapePointNear(points[1], c.corner1);
        expectShapePointNear(points[2], c.corner2);
    }
}

TEST(PlayDiagramStrokeShapes, ArrowHeadOfNonFiniteTipIsEmpty)
{
    EXPECT_TRUE(appendArrowHead({NAN, 1}, 0, 2).isEmpty());
    EXPECT_TRUE(appendArrowHead({1, 1}, NAN, 2).isEmpty());
}

TEST(PlayDiagramStrokeShapes, PointAtDistanceWalksAndExtendsTheLastSegment)
{
    const QList<QPointF> points = {{0, 0}, {10, 0}, {10, 10}};
    const QList<double> lengths = {10, 10};
    struct Case {
        double distance;
        double limit;
        QPointF point;
        QPointF vector;
    };
    const Case cases[] = {
        {15, 20, {10, 5}, {0, 10}}, {25, 25, {10, 15}, {0, 10}}, {-3, 20, {0, 0}, {10, 0}},
        {10, 20, {10, 0}, {10, 0}}, // a distance equal to a segment stays on it
        {15, 12, {10, 2}, {0, 10}}, // the limit caps the distance
    };
    for (const Case& c : cases) {
        const auto at = polylinePointAtDistance(lengths, points, c.distance, c.limit);
        ASSERT_TRUE(at.has_value()) << c.distance;
        expectShapePointNear(at->point, c.point);
        expectShapePointNear(at->segmentVector, c.vector);
    }
    EXPECT_FALSE(polylinePointAtDistance({}, {{0, 0}}, 1, 1).has_value());
    // Lengths without enough points are refused rather than read out of range.
    EXPECT_FALSE(polylinePointAtDistance({1, 1}, {{0, 0}, {1, 0}}, 1, 2).has_value());
}

TEST(PlayDiagramStrokeShapes, WaveOfDegeneratePolylineIsEmpty)
{
    EXPECT_TRUE(dribbleWavePath({{5, 5}}, 2.75, 0).isEmpty());
    EXPECT_TRUE(dribbleWavePath({{5, 5}, {5, 5}, {5, 5}}, 2.75, 0).isEmpty());
    EXPECT_TRUE(dribbleWavePath({{NAN, 5}, {5, 5}}, 2.75, 0).isEmpty());
}

TEST(PlayDiagramStrokeShapes, WaveSamplesEveryStepUpToTheClearance)
{
    // w = 2.75: amplitude 2.8, wavelength 14, step 2.5; clearance 17.1125 leaves 82.8875.
    const QPainterPath wave = dribbleWavePath({{0, 0}, {100, 0}}, 2.75, 17.1125);
    const QList<QPointF> points = pathPoints(wave);
    ASSERT_EQ(points.size(), 34);
    expectShapePointNear(points.first(), {0, 0});
    EXPECT_NEAR(points.last().x(), 82.5, 1e-9);
    for (const QPointF& p : points)
        EXPECT_LE(std::abs(p.y()), 2.8 + 1e-9);
    // Sample 1 at 2.5 along: offset 2.8 x sin(2 pi 2.5 / 14) to the left of travel (y down).
    EXPECT_NEAR(points[1].y(), 2.8 * std::sin(2 * std::numbers::pi * 2.5 / 14), 1e-9);
}

TEST(PlayDiagramStrokeShapes, WaveShorterThanItsMinimumRunsPastTheEnd)
{
    // 0.35 x 14 = 4.9 of wave although the polyline is 3 long.
    const QList<QPointF> points = pathPoints(dribbleWavePath({{0, 0}, {3, 0}}, 2.75, 17));
    ASSERT_EQ(points.size(), 2);
    EXPECT_NEAR(points.last().x(), 2.5, 1e-9);
}

TEST(PlayDiagramStrokeShapes, WaveOfAbsurdLengthStaysBounded)
{
    const QPainterPath wave = dribbleWavePath({{0, 0}, {1e12, 0}}, 2.75, 0);
    EXPECT_GT(wave.elementCount(), 1000);
    EXPECT_LE(wave.elementCount(), 20001);
}

TEST(PlayDiagramStrokeShapes, DirectedArrowLineStopsInsideTheHead)
{
    PlayDiagramDirectedArrowView arrow{{0, 0}, {100, 0}, Qt::black, std::nullopt, 2.75};
    const QList<QPointF> line = pathPoints(arrow.linePath());
    ASSERT_EQ(line.size(), 2);
    EXPECT_NEAR(line[1].x(), 100 - 16.15, 1e-9);
    // A thin line gets the head of width 1.
    arrow.lineWidth = 0.5;
    const QList<QPointF> head = pathPoints(arrow.headPath());
    EXPECT_NEAR(head[1].x(), 100 - 68.0 / 11, 1e-9);
}

TEST(PlayDiagramStrokeShapes, ArrowsWithoutLengthPointRight)
{
    const PlayDiagramDirectedArrowView arrow{{50, 50}, {50, 50}, Qt::black, std::nullopt, 2.75};
    EXPECT_NEAR(pathPoints(arrow.linePath())[1].x(), 50 - 16.15, 1e-9);
    const PlayDiagramDribbleArrowView dribble{{50, 50}, {50, 50}, Qt::black, std::nullopt, 2.75};
    EXPECT_TRUE(dribble.wavePath().isEmpty());
    const QList<QPointF> head = pathPoints(dribble.headPath());
    EXPECT_NEAR(head[1].x(), 33, 1e-9);
}

TEST(PlayDiagramStrokeShapes, DribbleArrowUsesATenthOfTheWavelength)
{
    const PlayDiagramDribbleArrowView dribble{{0, 0}, {100, 0}, Qt::black, std::nullopt, 2.75};
    // Step 1.5 (14 / 10 raised); wave stops 0.9625 + 16.15 before the end: 82.8875.
    const QList<QPointF> points = pathPoints(dribble.wavePath());
    EXPECT_EQ(points.size(), 56);
    EXPECT_NEAR(points[1].x(), 1.5, 1e-9);
}

TEST(PlayDiagramStrokeShapes, ScreenBarIsPerpendicularAndEightWidthsLong)
{
    const PlayDiagramScreenStrokeView screen{{0, 0}, {0, 100}, Qt::black, 2};
    const QList<QPointF> bar = pathPoints(screen.barPath());
    ASSERT_EQ(bar.size(), 2);
    expectShapePointNear(bar[0], {8, 100});
    expectShapePointNear(bar[1], {-8, 100});
}

TEST(PlayDiagramStrokeShapes, ViewsPaintTheirColourWhereTheyLie)
{
    QImage image(120, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    PlayDiagramDirectedArrowView{{10, 20}, {110, 20}, Qt::black, QColor(Qt::red), 3}.paint(painter);
    PlayDiagramScreenStrokeView{{10, 45}, {100, 45}, Qt::blue, 3}.paint(painter);
    painter.end();
    EXPECT_EQ(image.pixelColor(50, 20), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(104, 20), QColor(Qt::red));  // inside the head
    EXPECT_EQ(image.pixelColor(100, 54), QColor(Qt::blue)); // lower half of the bar
}

} // namespace
