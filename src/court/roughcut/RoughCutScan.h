#pragma once

#include "court/roughcut/CourtEnvironmentV11Engine.h"

#include <QList>
#include <QString>

#include <atomic>
#include <map>
#include <optional>
#include <variant>

class FrameSampler;
struct FrameSampleOutcome;

// The measured frames of one sampling run, filed by their position in the schedule. A frame
// that failed (or cannot be measured) is skipped and its error kept, the first one only.
class RoughCutSampleSeries {
public:
    RoughCutSampleSeries(RoughCutSchedule schedule, QList<RoughCutSamplingMask> samplingMasks);
    void add(const FrameSampleOutcome& outcome);
    // The samples in schedule order; with 5 or fewer and a failure, that failure.
    std::variant<QList<RoughCutLumaSample>, RoughCutScanFailure> result() const;

private:
    RoughCutSchedule m_schedule;
    QList<RoughCutSamplingMask> m_masks;
    std::map<qsizetype, RoughCutLumaSample> m_byPosition;
    std::optional<RoughCutScanFailure> m_firstError;
};

// The inputs of one scan, copied when the run starts.
struct RoughCutScanRequest {
    QList<CourtEnvironmentSafeRegionV11> safeRegions;
    QList<CourtEnvironmentPaintStrokeV11> paintStrokes;
    QString videoPath; // a local file
    double preferredStepSeconds = 6.0;
    double sensitivity = 0.45;
};

using RoughCutScanOutcome = std::variant<RoughCutScanResult, RoughCutScanFailure>;

// One whole scan: masks, duration, schedule, sampling, analysis and report. Blocks while it
// decodes: call it on a worker. `cancelled` is polled between frames; a cancelled scan fails
// with the media layer's cancellation.
RoughCutScanOutcome scanRoughCut(const RoughCutScanRequest& request,
                                 const std::atomic<bool>* cancelled = nullptr);

// The frames of a schedule measured under the sampling masks, in schedule order. A frame that
// cannot be read or measured is skipped; with 5 samples or fewer left and such a failure, the
// sampling fails with the first one.
std::variant<QList<RoughCutLumaSample>, RoughCutScanFailure>
sampleZoneMeanSeries(const QString& videoPath, const RoughCutSchedule& schedule,
                     const QList<RoughCutSamplingMask>& samplingMasks,
                     const std::atomic<bool>* cancelled = nullptr);
std::variant<QList<RoughCutLumaSample>, RoughCutScanFailure>
sampleZoneMeanSeries(FrameSampler& sampler, const RoughCutSchedule& schedule,
                     const QList<RoughCutSamplingMask>& samplingMasks,
                     const std::atomic<bool>* cancelled = nullptr);
