#include "model/PlayPathGeometry.h"
#include "PlayStepTestFixtures.h"
#include "model/PlayDiagramFonts.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(PlayPathGeometry, DefaultCurveControlPoint)
{
    struct Row {
        QPointF start, end, expected;
    };
    const Row rows[] = {
        {{0.2, 0.5}, {0.8, 0.5}, {0.5, 0.62}}, // offset capped at 0.12, pushed down
        {{0.4, 0.5}, {0.6, 0.5}, {0.5, 0.57}}, // 0.35 × 0.2
        {{0.8, 0.5}, {0.2, 0.5}, {0.5, 0.38}}, // right to left bulges upwards
        {{0.5, 0.2}, {0.5, 0.8}, {0.38, 0.5}}, // downwards bulges to the screen's left
        {{0.3, 0.3}, {0.3, 0.3}, {0.3, 0.3}},  // coincident ends: the midpoint
    };
    for (const auto& row : rows)
        expectPoint(defaultCurveControlPoint(row.start, row.end), row.expected);
}

TEST(PlayPathGeometry, DefaultAngleCorner)
{
    expectPoint(defaultAngleCorner({0.1, 0.1}, {0.5, 0.4}), {0.5, 0.1});
    expectPoint(defaultAngleCorner({0.1, 0.1}, {0.4, 0.5}), {0.1, 0.5});
    expectPoint(defaultAngleCorner({0.1, 0.1}, {0.4, 0.4}), {0.4, 0.1});
}

TEST(PlayPathGeometry, SampleCounts)
{
    struct Row {
        PlayPathStyle style;
        int samples;
        qsizetype points;
    };
    const Row rows[] = {
        {PlayPathStyle::straight, 0, 2}, {PlayPathStyle::straight, -3, 2},
        {PlayPathStyle::straight, 1, 2}, {PlayPathStyle::straight, 32, 33},
        {PlayPathStyle::curved, 2, 5},   {PlayPathStyle::curved, 5, 6},
        {PlayPathStyle::curved, 32, 33}, {PlayPathStyle::angled, 9, 9},
        {PlayPathStyle::angled, 10, 11}, {PlayPathStyle::angled, 11, 11},
        {PlayPathStyle::angled, 32, 33}, {PlayPathStyle::angled, -1, 9},
    };
    for (const auto& row : rows) {
        const auto points =
            strokePathPoints(row.style, std::nullopt, row.samples, {0.1, 0.1}, {0.5, 0.4});
        EXPECT_EQ(points.size(), row.points)
            << storedText(row.style).toStdString() << " " << row.samples;
        expectPoint(points.first(), {0.1, 0.1});
        expectPoint(points.last(), {0.5, 0.4});
    }
}

TEST(PlayPathGeometry, ShapesFollowTheMiddlePoint)
{
    // Straight ignores a middle point.
    auto straight = strokePathPoints(PlayPathStyle::straight, QPointF(0.9, 0.9), 2, {0, 0}, {1, 0});
    ASSERT_EQ(straight.size(), 3);
    expectPoint(straight[1], {0.5, 0});

    // An angled stroke passes through its corner exactly once, in the middle.
    auto angled = strokePathPoints(PlayPathStyle::angled, QPointF(0.2, 0.8), 32, {0, 0}, {1, 1});
    ASSERT_EQ(angled.size(), 33);
    expectPoint(angled[16], {0.2, 0.8});
    EXPECT_EQ(std::count(angled.begin(), angled.end(), QPointF(0.2, 0.8)), 1);

    // A curve halfway passes midway between the control point and the chord's middle.
    auto curved = strokePathPoints(PlayPathStyle::curved, QPointF(0.5, 1.0), 32, {0, 0}, {1, 0});
    expectPoint(curved[16], {0.5, 0.5});
    // Without a middle point the default control point shapes it.
    auto defaultCurve =
        strokePathPoints(PlayPathStyle::curved, std::nullopt, 32, {0.2, 0.5}, {0.8, 0.5});
    expectPoint(defaultCurve[16], {0.5, 0.56});

    // Coincident ends: every sample is that point.
    for (const QPointF& p :
         strokePathPoints(PlayPathStyle::curved, std::nullopt, 32, {0.3, 0.3}, {0.3, 0.3}))
        expectPoint(p, {0.3, 0.3});
}

TEST(PlayPathGeometry, MiddlePointNeedsBothCoordinates)
{
    EXPECT_FALSE(strokeMiddlePoint(0.4, std::nullopt));
    EXPECT_FALSE(strokeMiddlePoint(std::nullopt, 0.4));
    EXPECT_EQ(strokeMiddlePoint(0.4, 0.6), QPointF(0.4, 0.6));
}

TEST(PlayPathGeometry, PointAlongPolyline)
{
    const QList<QPointF> line = {{0, 0}, {0, 0}, {1, 0}};
    struct Row {
        double fraction;
        QPointF expected;
    };
    const Row rows[] = {
        {0.5, {0.5, 0}}, {1.7, {1, 0}}, {-0.2, {0, 0}}, {1.0, {1, 0}}, {NAN, {0, 0}},
    };
    for (const auto& row : rows)
        expectPoint(pointAlongPolyline(line, row.fraction), row.expected);

    const QList<QPointF> bent = {{0, 0}, {1, 0}, {1, 1}};
    expectPoint(pointAlongPolyline(bent, 0.75), {1, 0.5});
    expectPoint(pointAlongPolyline({}, 0.5), {0, 0});
    expectPoint(pointAlongPolyline({{0.3, 0.4}}, 0.5), {0.3, 0.4});
    // Zero total length: the last point.
    expectPoint(pointAlongPolyline({{0.3, 0.4}, {0.3, 0.4}}, 0.0), {0.3, 0.4});
}

TEST(PlayPathGeometry, ClosestPointOnPolyline)
{
    auto beyond = closestPointOnPolyline({{0, 0}, {1, 0}}, {2, 1});
    expectPoint(beyond.point, {1, 0});
    EXPECT_NEAR(beyond.distance, std::hypot(1.0, 1.0), 1e-12);

    auto inside = closestPointOnPolyline({{0, 0}, {1, 0}, {1, 1}}, {0.9, 0.5});
    expectPoint(inside.point, {1, 0.5});
    EXPECT_NEAR(inside.distance, 0.1, 1e-12);

    // Equal distances: the first segment wins.
    auto tie = closestPointOnPolyline({{0, 0}, {1, 0}, {1, 2}, {0, 2}}, {0.5, 0.5});
    expectPoint(tie.point, {0.5, 0});

    // A degenerate segment offers its start point.
    auto degenerate = closestPointOnPolyline({{0.5, 0.5}, {0.5, 0.5}}, {0.5, 0.6});
    expectPoint(degenerate.point, {0.5, 0.5});

    auto none = closestPointOnPolyline({}, {0.2, 0.3});
    expectPoint(none.point, {0.2, 0.3});
    EXPECT_EQ(none.distance, 0.0);
    auto single = closestPointOnPolyline({{0, 0}}, {0.3, 0.4});
    EXPECT_NEAR(single.distance, 0.5, 1e-12);
}

TEST(PlayDiagramFonts, SizesWeightsAndMinimums)
{
    EXPECT_DOUBLE_EQ(
        playDiagramFont(8, PlayDiagramFontWeight::bold, PlayDiagramFontDesign::rounded, 1)
            .pointSizeF(),
        10.0);
    EXPECT_DOUBLE_EQ(
        playDiagramFont(20, PlayDiagramFontWeight::bold, PlayDiagramFontDesign::rounded, 0.85)
            .pointSizeF(),
        17.0);
    EXPECT_DOUBLE_EQ(scaledDiagramFont(PlayDiagramFontWeight::regular,
                                       PlayDiagramFontDesign::defaultDesign, 110, 12, 1)
                         .pointSizeF(),
                     8.0);
    EXPECT_DOUBLE_EQ(scaledDiagramFont(PlayDiagramFontWeight::regular,
                                       PlayDiagramFontDesign::defaultDesign, 440, 15, 0.5)
                         .pointSizeF(),
                     15.0);
    EXPECT_DOUBLE_EQ(
        scaledDiagramFont(PlayDiagramFontWeight::regular, PlayDiagramFontDesign::serif, NAN, 15, 1)
            .pointSizeF(),
        8.0);

    EXPECT_EQ(
        playDiagramFont(14, PlayDiagramFontWeight::semibold, PlayDiagramFontDesign::monospaced, 1)
            .weight(),
        QFont::DemiBold);
    EXPECT_EQ(playDiagramFont(14, PlayDiagramFontWeight::regular, PlayDiagramFontDesign::serif, 1)
                  .styleHint(),
              QFont::Serif);
    EXPECT_EQ(playDiagramFont(14, PlayDiagramFontWeight::bold, PlayDiagramFontDesign::monospaced, 1)
                  .styleHint(),
              QFont::Monospace);
}
