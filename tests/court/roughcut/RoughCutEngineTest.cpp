#include "court/roughcut/CourtEnvironmentV11Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Engine = CourtEnvironmentV11Engine;
using Half = CourtPaintScreenHalf;
constexpr int W = Engine::gridWidth;
constexpr int H = Engine::gridHeight;

CourtEnvironmentSafeRegionV11 region(double x, double y, double w, double h,
                                     std::optional<CourtSafeRegionRole> role = std::nullopt)
{
    return {QUuid::createUuid(), {x, y, w, h}, role};
}

CourtEnvironmentPaintStrokeV11 stroke(Half half, QList<CGPointCodable> points)
{
    return {QUuid::createUuid(), half, std::move(points)};
}

CourtEnvironmentPaintStrokeV11 square(Half half, double x0, double y0, double x1, double y1)
{
    return stroke(half, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

int marked(const RoughCutMask& mask)
{
    return int(std::count(mask.begin(), mask.end(), true));
}

RoughCutLumaSample sample(double timeSec, std::map<Half, double> means)
{
    return {timeSec, std::move(means)};
}

TEST(RoughCutSchedule, StepAndCountFollowTheDuration)
{
    struct Row {
        double duration, preferred, step;
        int count;
    };
    const Row rows[] = {
        {600, 6, 8, 75}, {1000, 6, 10.4125, 96}, {5400, 6, 22, 245}, {600, 3, 8, 75},
        {600, 8, 8, 75}, {5400, 30, 22, 245},    {44.21, 6, 8, 6},   {60, 6, 8, 7},
    };
    for (const Row& row : rows) {
        const RoughCutSchedule schedule = Engine::roughCutSampleTimes(row.duration, row.preferred);
        EXPECT_NEAR(schedule.stepSeconds, row.step, 1e-9) << row.duration << " " << row.preferred;
        EXPECT_EQ(schedule.times.size(), row.count) << row.duration << " " << row.preferred;
        EXPECT_DOUBLE_EQ(schedule.times.value(0), row.step / 2);
    }
    EXPECT_LT(Engine::roughCutSampleTimes(44.2, 6).times.size(), 6);
    // 30 as the preferred step: base 22, as 600 s with 27 samples shows.
    EXPECT_DOUBLE_EQ(Engine::roughCutSampleTimes(1000, 30).stepSeconds, 22);
}

TEST(RoughCutMasks, RectanglesEdgesMirrorsAndThirds)
{
    // Pixel centres of column 0..159 lie at (x + 0.5) / 160: 0.0125 is the centre of column 1.
    const auto edge = Engine::buildZoneMasks({region(0.009375, 0, 0.003125, 1)}, {}, W, H);
    // One column of 90 pixels, its centre exactly on the left edge of the rectangle.
    EXPECT_EQ(marked(edge.unionMask), 90);

    const auto forward = Engine::buildZoneMasks({region(0.2, 0.2, 0.3, 0.4)}, {}, W, H);
    const auto mirrored = Engine::buildZoneMasks({region(0.5, 0.6, -0.3, -0.4)}, {}, W, H);
    EXPECT_EQ(forward.unionMask, mirrored.unionMask);

    struct Row {
        double centre;
        std::optional<CourtSafeRegionRole> role;
        Half half;
    };
    const Row rows[] = {{0.2, std::nullopt, Half::left},
                        {0.34, std::nullopt, Half::center},
                        {0.66, std::nullopt, Half::center},
                        {0.661, std::nullopt, Half::right},
                        {0.9, CourtSafeRegionRole::leftHoop, Half::left},
                        {0.1, CourtSafeRegionRole::rightHoop, Half::right}};
    for (const Row& row : rows) {
        const auto masks =
            // centre - 0.125 + 0.125 gives the centre back exactly.
            Engine::buildZoneMasks({region(row.centre - 0.125, 0.2, 0.25, 0.5, row.role)}, {}, W,
                                   H);
        for (const Half half : allCourtPaintScreenHalves())
            EXPECT_EQ(marked(masks.masksByHalf.at(half)) > 0, half == row.half) << row.centre;
    }
}

TEST(RoughCutMasks, StrokesOverlapAndCount)
{
    const auto a = square(Half::left, 0.1, 0.1, 0.4, 0.6);
    const auto b = square(Half::left, 0.2, 0.2, 0.5, 0.7);
    const auto c = square(Half::right, 0.2, 0.2, 0.5, 0.7);
    const auto alone = Engine::buildZoneMasks({}, {a}, W, H);
    const auto both = Engine::buildZoneMasks({}, {a, b}, W, H);
    const auto bOnly = Engine::buildZoneMasks({}, {b}, W, H);
    // Overlap counted once in the third.
    const int overlap = marked(alone.unionMask) + marked(bOnly.unionMask) - marked(both.unionMask);
    EXPECT_GT(overlap, 0);
    const auto thirds = Engine::buildZoneMasks({}, {b, c}, W, H);
    EXPECT_EQ(thirds.masksByHalf.at(Half::left), thirds.masksByHalf.at(Half::right));
    EXPECT_EQ(thirds.unionMask, thirds.masksByHalf.at(Half::left));

    // A stroke of two points is no zone, and not counted.
    const auto twoPoints = stroke(Half::center, {{0, 0}, {1, 1}});
    const auto counted = Engine::buildZoneMasks({}, {a, twoPoints}, W, H);
    EXPECT_EQ(counted.summary.value(),
              "Métricas calculadas solo dentro de la zona marcada (1 trazo(s) a mano).");
    EXPECT_FALSE(Engine::hasScannableZone({}, {twoPoints}));
    EXPECT_TRUE(Engine::hasScannableZone({region(0, 0, 0, 0)}, {}));
}

TEST(RoughCutMasks, FallbackActiveThirdsAndSummary)
{
    // 79 and 80 pixels: 79 columns (or 80) of one row.
    const double row = 0.5 / H; // centre of row 0
    const auto pixelsOf = [&](int columns) {
        return Engine::buildZoneMasks({region(0, row, (columns - 0.5) / W, 0)}, {}, W, H);
    };
    const auto few = pixelsOf(79);
    EXPECT_EQ(marked(few.unionMask), W * H);
    EXPECT_EQ(few.summary.value(), "Las áreas de referencia cubren muy pocos píxeles; esta "
                                   "evaluación usó todo el encuadre.");
    EXPECT_EQ(few.activeHalves, allCourtPaintScreenHalves());
    const auto enough = pixelsOf(80);
    EXPECT_EQ(marked(enough.unionMask), 80);

    // Left: 100 pixels; right: 23 or 24 pixels (one row of columns from the right edge).
    const auto withRight = [&](int rightColumns) {
        return Engine::buildZoneMasks(
            {region(0, row, (100 - 0.5) / W, 0, CourtSafeRegionRole::leftHoop),
             region(double(W - rightColumns) / W, row, 1, 0, CourtSafeRegionRole::rightHoop)},
            {}, W, H);
    };
    EXPECT_EQ(withRight(23).activeHalves, QList<Half>{Half::left});
    EXPECT_EQ(withRight(24).activeHalves, (QList<Half>{Half::left, Half::right}));

    const auto full =
        Engine::buildZoneMasks({region(0, 0, 0.3, 0.5, CourtSafeRegionRole::leftHoop),
                                region(0.7, 0, 0.3, 0.5, CourtSafeRegionRole::rightHoop)},
                               {square(Half::left, 0, 0.5, 0.3, 1)}, W, H);
    EXPECT_EQ(full.summary.value(),
              "Métricas calculadas solo dentro de la zona marcada (1 trazo(s) a mano + 2 "
              "rectángulo(s)). Análisis por zonas: Izquierda, Derecha.");
}

TEST(RoughCutMasks, BadCoordinatesMarkNothingAndStayCheap)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const auto bad = Engine::buildZoneMasks(
        {region(nan, 0, 1, 1), region(0, 0, inf, inf), region(-inf, 0, inf, 1)},
        {stroke(Half::left, {{nan, 0}, {1, nan}, {inf, 1}}),
         stroke(Half::center, {{-5, -5}, {5, -5}, {5, 5}})},
        W, H);
    EXPECT_EQ(bad.masksByHalf.size(), 3u);
    EXPECT_EQ(bad.unionMask.size(), size_t(W * H));

    QList<CGPointCodable> many;
    for (int i = 0; i < 100000; ++i) {
        const double angle = 2 * M_PI * i / 100000;
        many.append({0.5 + 0.4 * std::cos(angle), 0.5 + 0.4 * std::sin(angle)});
    }
    QList<CourtEnvironmentSafeRegionV11> regions;
    for (int i = 0; i < 10000; ++i)
        regions.append(region(0.01 * (i % 100), 0.01 * (i / 100), 0.01, 0.01));
    const auto big = Engine::buildZoneMasks(regions, {stroke(Half::center, many)}, W, H);
    EXPECT_GT(marked(big.unionMask), W * H * 9 / 10);
}

TEST(RoughCutLuma, BlackIsZeroWhiteIs255)
{
    QImage black(16, 9, QImage::Format_RGB32);
    black.fill(Qt::black);
    QImage white(200, 50, QImage::Format_RGB32);
    white.fill(Qt::white);
    const auto dark = Engine::lumaPixels(black, W, H);
    const auto light = Engine::lumaPixels(white, W, H);
    ASSERT_TRUE(dark && light);
    EXPECT_EQ(dark->size(), size_t(W * H));
    EXPECT_EQ(*std::max_element(dark->begin(), dark->end()), 0.0f);
    const float expected = 0.299f * 255.0f + 0.587f * 255.0f + 0.114f * 255.0f;
    EXPECT_EQ(light->front(), expected);
    EXPECT_FALSE(Engine::lumaPixels(QImage(), W, H));
    const auto means = Engine::maskMeans(*light, {{Half::left, RoughCutMask(W * H, true)},
                                                  {Half::right, RoughCutMask(W * H, false)}});
    EXPECT_DOUBLE_EQ(means.at(Half::left), double(expected));
    EXPECT_EQ(means.at(Half::right), 0.0);
}

TEST(RoughCutSeries, AttenuationMedianAndPercentile)
{
    const QList<RoughCutLumaSample> pairOf108 = {sample(0, {{Half::left, 0}, {Half::right, 0}}),
                                                 sample(8, {{Half::left, 10}, {Half::right, 8}})};
    const QList<RoughCutLumaSample> pairOf107 = {sample(0, {{Half::left, 0}, {Half::right, 0}}),
                                                 sample(8, {{Half::left, 10}, {Half::right, 7}})};
    EXPECT_EQ(Engine::differenceSeries(pairOf108, 2), QList<double>{5});
    EXPECT_EQ(Engine::differenceSeries(pairOf107, 2), QList<double>{10});
    EXPECT_EQ(Engine::differenceSeries(pairOf108, 1), QList<double>{10});

    EXPECT_DOUBLE_EQ(Engine::threshold({4, 1, 3, 2}, 0.45).median, 2.5);
    EXPECT_DOUBLE_EQ(Engine::threshold({5, 1, 3}, 0.45).median, 3);
    EXPECT_DOUBLE_EQ(Engine::percentile({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0.85), 7);
    EXPECT_DOUBLE_EQ(Engine::threshold({2, 2, 2}, 0.45).spread, 0.0001);

    struct Row {
        double sensitivity, factor;
    };
    for (const Row row : {Row{0.28, 1.076}, Row{0.45, 0.8975}, Row{0.62, 0.719}, Row{0, 1.37},
                          Row{-1, 1.37}, Row{1, 0.32}, Row{3, 0.32}})
        EXPECT_NEAR(Engine::thresholdFactor(row.sensitivity), row.factor, 1e-12);
}

QList<RoughCutLumaSample> everyEightSeconds(int count)
{
    QList<RoughCutLumaSample> samples;
    for (int i = 0; i < count; ++i)
        samples.append(sample(4 + 8.0 * i, {{Half::center, 0}}));
    return samples;
}

TEST(RoughCutPeaks, FlatTopsAndMargins)
{
    const auto samples = everyEightSeconds(6);
    // Entry 1 equals its right neighbour: a peak; entry 3 equals its left neighbour: none.
    EXPECT_EQ(Engine::findPeaks({0, 5, 5, 1, 0}, 2, samples, 100000),
              (QList<RoughCutPeak>{{16000, 5}}));
    EXPECT_EQ(Engine::findPeaks({0, 1, 5, 5, 0}, 2, samples, 100000),
              (QList<RoughCutPeak>{{24000, 5}}));
    // Midpoint exactly 1500 ms, and exactly durationMs - 1500.
    QList<RoughCutLumaSample> near = {sample(0, {}), sample(1, {}), sample(2, {}), sample(3, {}),
                                      sample(4, {})};
    EXPECT_TRUE(Engine::findPeaks({0, 9, 0, 0}, 1, near, 10000).isEmpty());
    EXPECT_TRUE(Engine::findPeaks({0, 0, 9, 0}, 1, near, 4000).isEmpty());
    EXPECT_EQ(Engine::findPeaks({0, 0, 9, 0}, 1, near, 4001).size(), 1);
}

TEST(RoughCutSelection, SpacingAndTheHundredStrongest)
{
    EXPECT_EQ(Engine::selectCuts({{10000, 1}, {15000, 2}}), (QList<qint64>{10000, 15000}));
    EXPECT_EQ(Engine::selectCuts({{10000, 1}, {14999, 2}}), QList<qint64>{14999});
    EXPECT_EQ(Engine::selectCuts({{10000, 2}, {14999, 2}}), QList<qint64>{10000});

    QList<RoughCutPeak> peaks;
    for (int i = 0; i < 150; ++i)
        peaks.append({qint64(10000 + 6000 * i), double((i * 37) % 150)});
    const QList<qint64> cuts = Engine::selectCuts(peaks);
    ASSERT_EQ(cuts.size(), 100);
    EXPECT_TRUE(std::is_sorted(cuts.begin(), cuts.end()));
    for (const RoughCutPeak& peak : peaks)
        EXPECT_EQ(cuts.contains(peak.boundaryMs), peak.strength >= 50) << peak.boundaryMs;
}

TEST(RoughCutReport, EveryLine)
{
    const auto oneZone =
        Engine::buildZoneMasks({}, {square(Half::left, 0, 0, 1, 1)}, W, H); // one third active
    auto samples = everyEightSeconds(7);
    const double levels[] = {40, 40, 200, 200, 200, 40, 40};
    for (int i = 0; i < 7; ++i)
        samples[i].means[Half::center] = levels[i];
    const RoughCutScanResult cut = Engine::analyzeSeries(samples, oneZone, 8, 0.45, 60000);
    EXPECT_EQ(cut.boundariesMs, (QList<qint64>{16000, 40000}));
    EXPECT_EQ(cut.report,
              "Métricas calculadas solo dentro de la zona marcada (1 trazo(s) a mano).\n"
              "Segmentación: paso 8.0 s, 7 muestras, umbral ≈ 143.60 (luma 0…255 en zona "
              "marcada).\n"
              "Se buscaron picos locales de |Δ luma medio| en la zona marcada; los cortes son "
              "orientativos (planos, replays, fundidos).\n"
              "Candidatos finales tras separación mínima de 5 s: 2.");

    // Still picture: no cut, spread 0.0001, no-cut line.
    const RoughCutScanResult still =
        Engine::analyzeSeries(everyEightSeconds(7), oneZone, 8, 0.45, 60000);
    EXPECT_TRUE(still.boundariesMs.isEmpty());
    EXPECT_TRUE(still.report.endsWith("No se detectaron cortes por encima del umbral; prueba "
                                      "subir la sensibilidad o revisar la zona marcada."));

    // The whole-frame fallback measures three equal series, every change halved.
    const auto fallback = Engine::buildZoneMasks({region(0.5, 0.5, 0, 0)}, {}, W, H);
    QList<RoughCutLumaSample> three;
    for (int i = 0; i < 7; ++i)
        three.append(
            sample(4 + 8.0 * i,
                   {{Half::left, levels[i]}, {Half::center, levels[i]}, {Half::right, levels[i]}}));
    EXPECT_EQ(Engine::differenceSeries(three, 3).value(1), 80);
    const QString zoned = Engine::analyzeSeries(three, fallback, 8, 0.45, 60000).report;
    EXPECT_EQ(zoned.split('\n').value(1),
              "Segmentación por zonas (Izquierda, Centro, Derecha): paso 8.0 s, 7 muestras.");
    EXPECT_EQ(zoned.split('\n').value(2), "Picos de |Δ luma| por zona (máximo entre zonas "
                                          "activas; atenuación si cambian todas a la vez).");
}

} // namespace
