#pragma once

#include "court/roughcut/CourtEnvironmentV11EngineError.h"
#include "model/CourtEnvironmentSessionV11.h"

#include <QImage>
#include <QList>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

// One mask of the analysis grid: W x H flags, row 0 at the top of the upright picture.
using RoughCutMask = std::vector<bool>;

struct RoughCutZoneMasks {
    std::map<CourtPaintScreenHalf, RoughCutMask> masksByHalf; // always all three thirds
    RoughCutMask unionMask;
    std::optional<QString> summary;
    QList<CourtPaintScreenHalf> activeHalves; // left, center, right order
};

using RoughCutSamplingMask = std::pair<CourtPaintScreenHalf, RoughCutMask>;

struct RoughCutLumaSample {
    double timeSec = 0;                           // the scheduled time, not the decoded one
    std::map<CourtPaintScreenHalf, double> means; // 0 to 255 under each sampling mask
};

struct RoughCutScanResult {
    QList<qint64> boundariesMs;
    qint64 durationMs = 0;
    QString report;
};

struct RoughCutPeak {
    qint64 boundaryMs = 0;
    double strength = 0;
    bool operator==(const RoughCutPeak&) const = default;
};

struct RoughCutSchedule {
    QList<double> times;
    double stepSeconds = 0;
};

struct RoughCutThreshold {
    double median = 0;
    double spread = 0;
    double factor = 0;
    double threshold = 0;
};

// The automatic rough cut: cut times where the mean luma inside the marked court zones changes
// markedly. Every step but the scan is a pure function; the scan (RoughCutScan.cpp) opens the
// video and blocks, so it runs on a worker (RoughCutScanJob).
struct CourtEnvironmentV11Engine {
    static constexpr int gridWidth = 160;
    static constexpr int gridHeight = 90;
    static constexpr int fewestSamples = 6;

    // --- Zones (RoughCutZoneMasks.cpp) -----------------------------------------------------
    static RoughCutZoneMasks
    buildZoneMasks(const QList<CourtEnvironmentSafeRegionV11>& safeRegions,
                   const QList<CourtEnvironmentPaintStrokeV11>& paintStrokes, int width,
                   int height);
    static QList<RoughCutSamplingMask> samplingMasks(const RoughCutZoneMasks& masks);
    static bool hasScannableZone(const QList<CourtEnvironmentSafeRegionV11>& safeRegions,
                                 const QList<CourtEnvironmentPaintStrokeV11>& paintStrokes);
    static QString zoneName(CourtPaintScreenHalf half);

    // --- Luma (RoughCutZoneMasks.cpp) ------------------------------------------------------
    // The frame stretched to W x H, 0.299 R + 0.587 G + 0.114 B per pixel; none for a null image.
    static std::optional<std::vector<float>> lumaPixels(const QImage& image, int width, int height);
    static std::map<CourtPaintScreenHalf, double>
    maskMeans(const std::vector<float>& luma, const QList<RoughCutSamplingMask>& masks);

    // --- Series (RoughCutAnalysis.cpp) -----------------------------------------------------
    static RoughCutSchedule roughCutSampleTimes(double durationSeconds,
                                                double preferredStepSeconds);
    static QList<double> differenceSeries(const QList<RoughCutLumaSample>& samples,
                                          int activeHalfCount);
    static double percentile(const QList<double>& sorted, double fraction);
    static double thresholdFactor(double sensitivity);
    static RoughCutThreshold threshold(const QList<double>& differences, double sensitivity);
    static QList<RoughCutPeak> findPeaks(const QList<double>& differences, double threshold,
                                         const QList<RoughCutLumaSample>& samples,
                                         qint64 durationMs);
    static QList<qint64> selectCuts(const QList<RoughCutPeak>& peaks);
    // Differences, threshold (with its second pass), peaks, selection and report of a sampled
    // series of at least fewestSamples samples.
    static RoughCutScanResult analyzeSeries(const QList<RoughCutLumaSample>& samples,
                                            const RoughCutZoneMasks& masks, double stepSeconds,
                                            double sensitivity, qint64 durationMs);

    static qint64 roundedMs(double milliseconds);
};
