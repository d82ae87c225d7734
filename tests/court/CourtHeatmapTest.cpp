#include "court/CourtHeatmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using ShotSample = CourtChartSnapshot::ShotSample;

ShotSample at(double x, double y, CourtShotOutcome outcome = CourtShotOutcome::made)
{
    return {QUuid::createUuid(), QPointF(x, y), outcome};
}

std::vector<int> maximumCells(const std::vector<float>& grid)
{
    const float maximum = *std::max_element(grid.begin(), grid.end());
    std::vector<int> cells;
    for (size_t i = 0; i < grid.size(); ++i) {
        if (grid[i] == maximum)
            cells.push_back(int(i));
    }
    return cells;
}

TEST(KernelDensityGrid, EmptyInputsGiveZeros)
{
    EXPECT_EQ(kernelDensityGrid({}, 72, 1.2), std::vector<float>(72 * 72, 0.0f));
    EXPECT_EQ(kernelDensityGrid({at(0.5, 0.5)}, 1, 1.2), std::vector<float>(1, 0.0f));
    EXPECT_TRUE(kernelDensityGrid({at(0.5, 0.5)}, 0, 1.2).empty());
}

TEST(KernelDensityGrid, OneCentredSampleWeighsOneInItsCellAndFadesWithDistance)
{
    const std::vector<float> grid = kernelDensityGrid({at(0.5, 0.5)}, 72, 1.2);
    EXPECT_EQ(maximumCells(grid), std::vector<int>{35 * 72 + 35});
    EXPECT_FLOAT_EQ(grid[35 * 72 + 35], 1.0f);
    EXPECT_FLOAT_EQ(grid[35 * 72 + 36], float(std::exp(-1.0 / 2.88)));
    EXPECT_FLOAT_EQ(grid[37 * 72 + 36], float(std::exp(-5.0 / 2.88)));
    EXPECT_EQ(grid[35 * 72 + 41], 0.0f); // beyond the window of 5 cells
    EXPECT_GT(grid[35 * 72 + 40], 0.0f);
    // The cells drawn (at least 0.03 of the maximum) lie within about 3.2 cells.
    int drawn = 0;
    for (int row = 0; row < 72; ++row) {
        for (int column = 0; column < 72; ++column) {
            const double d2 = (row - 35) * (row - 35) + (column - 35) * (column - 35);
            const bool expected = d2 <= 10.0;
            EXPECT_EQ(grid[size_t(row * 72 + column)] >= 0.03f, expected) << row << "," << column;
            drawn += expected ? 1 : 0;
        }
    }
    EXPECT_EQ(drawn, 37);
}

TEST(KernelDensityGrid, CornersFollowTheMirroredAxis)
{
    EXPECT_EQ(maximumCells(kernelDensityGrid({at(1, 0)}, 72, 1.2)), std::vector<int>{0});
    EXPECT_EQ(maximumCells(kernelDensityGrid({at(0, 1)}, 72, 1.2)),
              (std::vector<int>{70 * 72 + 70, 70 * 72 + 71, 71 * 72 + 70, 71 * 72 + 71}));
}

TEST(KernelDensityGrid, EveryOutcomeWeighsTheSame)
{
    EXPECT_EQ(kernelDensityGrid({at(0.3, 0.6, CourtShotOutcome::unknown)}, 72, 1.2),
              kernelDensityGrid({at(0.3, 0.6, CourtShotOutcome::missed)}, 72, 1.2));
}

// Positions outside the court add only the part of their window that falls on the grid; huge,
// infinite or missing ones add nothing and never crash.
TEST(KernelDensityGrid, PositionsOffTheCourtAreClippedOrSkipped)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<float> zeros(72 * 72, 0.0f);
    for (const QPointF& p :
         {QPointF(nan, 0.5), QPointF(0.5, nan), QPointF(inf, 0.5), QPointF(-inf, 0.5),
          QPointF(0.5, 1e300), QPointF(-1e19, 1e19), QPointF(2.0, 0.5), QPointF(0.5, -0.2)}) {
        EXPECT_EQ(kernelDensityGrid({at(p.x(), p.y())}, 72, 1.2), zeros) << p.x() << "," << p.y();
    }
    const std::vector<float> edge = kernelDensityGrid({at(1.03, 0.5)}, 72, 1.2);
    EXPECT_GT(edge[35 * 72 + 0], 0.0f);
    EXPECT_EQ(edge[35 * 72 + 3], 0.0f);
    EXPECT_TRUE(renderHeatmapLayer({at(nan, inf), at(5, 5)}, 420, 2).isNull());
}

TEST(HeatmapColours, RunFromFaintBlueToOpaqueRed)
{
    const QColor low = heatmapCellColor(0.0f);
    EXPECT_NEAR(low.hsvHueF(), 0.67, 0.002);
    EXPECT_NEAR(low.alphaF(), 0.35, 0.002);
    const QColor high = heatmapCellColor(1.5f);
    EXPECT_NEAR(high.hsvHueF(), 0.0, 0.002);
    EXPECT_NEAR(high.hsvSaturationF(), 0.9, 0.002);
    EXPECT_NEAR(high.valueF(), 1.0, 0.002);
    EXPECT_NEAR(high.alphaF(), 0.85, 0.002);
}

TEST(HeatmapLayer, NothingForNoSamplesOrATinyCourt)
{
    EXPECT_TRUE(renderHeatmapLayer({}, 420, 1).isNull());
    EXPECT_TRUE(renderHeatmapLayer({at(0.5, 0.5)}, 2, 1).isNull());
    EXPECT_TRUE(renderHeatmapLayer({at(0.5, 0.5)}, 1, 1).isNull());
}

TEST(HeatmapLayer, IsRedWhereShotsGatherAndClearFarAway)
{
    const QImage layer = renderHeatmapLayer({at(0.25, 0.5), at(0.25, 0.5)}, 420, 2);
    ASSERT_EQ(layer.size(), QSize(840, 840));
    EXPECT_DOUBLE_EQ(layer.devicePixelRatio(), 2.0);
    // x mirrored: grid column (1 − 0.25) × 71 = 53.25 cells of 840 / 72 pixels.
    const QColor centre = layer.pixelColor(621, 420);
    EXPECT_GT(centre.alpha(), 200);
    EXPECT_GT(centre.red(), 2 * centre.blue());
    const QColor rim = layer.pixelColor(651, 420);
    EXPECT_LT(rim.alpha(), centre.alpha());
    EXPECT_GT(rim.blue(), rim.red());
    EXPECT_EQ(layer.pixelColor(100, 100).alpha(), 0);
    // Two shots at one place look like one.
    EXPECT_EQ(layer, renderHeatmapLayer({at(0.25, 0.5)}, 420, 2));
}

TEST(HeatmapLayer, CacheRendersOncePerSamplesSideAndRatio)
{
    CourtHeatmapLayerCache cache;
    const QList<ShotSample> samples{at(0.5, 0.5)};
    const qint64 first = cache.layer(samples, 420, 1).cacheKey();
    EXPECT_EQ(cache.layer(samples, 420, 1).cacheKey(), first);
    EXPECT_NE(cache.layer(samples, 420, 2).cacheKey(), first);
    EXPECT_EQ(cache.layer(samples, 420, 2).size(), QSize(840, 840));
    EXPECT_TRUE(cache.layer({}, 420, 2).isNull());
}

TEST(BlurImage, SpreadsABlobEvenlyAndFadesAtTheEdges)
{
    QImage image(61, 61, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 26; y <= 34; ++y) {
        for (int x = 26; x <= 34; ++x)
            image.setPixel(x, y, qRgba(255, 255, 255, 255));
    }
    blurImageInPlace(image, 3.0);
    const int centre = qAlpha(image.pixel(30, 30));
    EXPECT_LT(centre, 255);
    EXPECT_GT(centre, 150);
    EXPECT_GT(qAlpha(image.pixel(36, 30)), 0);
    EXPECT_GT(centre, qAlpha(image.pixel(36, 30)));
    EXPECT_NEAR(qAlpha(image.pixel(30, 36)), qAlpha(image.pixel(36, 30)), 1);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(image.pixel(30, 30)), centre); // premultiplied white stays white
}

} // namespace
