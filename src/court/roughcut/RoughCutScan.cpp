#include "court/roughcut/RoughCutScan.h"

#include "platform/media/FrameSampler.h"

#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace {

constexpr double shortestVideoSeconds = 8.0;

const QString tooShortReport =
    QStringLiteral("El vídeo es demasiado corto para segmentar con el paso temporal elegido.");
const QString tooFewSamplesReport =
    QStringLiteral("No se pudieron muestrear suficientes fotogramas.");

bool isCancelled(const std::atomic<bool>* cancelled)
{
    return cancelled && cancelled->load();
}

RoughCutScanFailure cancellation()
{
    return RoughCutScanFailure::of(
        MediaError{MediaErrorKind::cancelled, QStringLiteral("The scan was cancelled")});
}

} // namespace

RoughCutSampleSeries::RoughCutSampleSeries(RoughCutSchedule schedule,
                                           QList<RoughCutSamplingMask> samplingMasks)
    : m_schedule(std::move(schedule)), m_masks(std::move(samplingMasks))
{
}

void RoughCutSampleSeries::add(const FrameSampleOutcome& outcome)
{
    using Engine = CourtEnvironmentV11Engine;
    const auto fail = [&](const RoughCutScanFailure& failure) {
        if (!m_firstError)
            m_firstError = failure;
    };
    if (outcome.position < 0 || outcome.position >= m_schedule.times.size())
        return;
    if (!outcome.sample) {
        fail(outcome.error
                 ? RoughCutScanFailure::of(*outcome.error)
                 : RoughCutScanFailure::of(CourtEnvironmentV11EngineError::assetOpenFailed));
        return;
    }
    const auto luma =
        Engine::lumaPixels(outcome.sample->image, Engine::gridWidth, Engine::gridHeight);
    if (!luma) {
        fail(RoughCutScanFailure::of(CourtEnvironmentV11EngineError::assetOpenFailed));
        return;
    }
    m_byPosition[outcome.position] = {m_schedule.times[outcome.position],
                                      Engine::maskMeans(*luma, m_masks)};
}

std::variant<QList<RoughCutLumaSample>, RoughCutScanFailure> RoughCutSampleSeries::result() const
{
    QList<RoughCutLumaSample> samples;
    for (const auto& entry : m_byPosition)
        samples.append(entry.second);
    if (samples.size() < CourtEnvironmentV11Engine::fewestSamples && m_firstError)
        return *m_firstError;
    return samples;
}

std::variant<QList<RoughCutLumaSample>, RoughCutScanFailure>
sampleZoneMeanSeries(const QString& videoPath, const RoughCutSchedule& schedule,
                     const QList<RoughCutSamplingMask>& samplingMasks,
                     const std::atomic<bool>* cancelled)
{
    if (schedule.times.isEmpty())
        return QList<RoughCutLumaSample>{};
    FrameSampler sampler(videoPath);
    if (!sampler.isOpen())
        return RoughCutScanFailure::of(*sampler.error());
    return sampleZoneMeanSeries(sampler, schedule, samplingMasks, cancelled);
}

std::variant<QList<RoughCutLumaSample>, RoughCutScanFailure>
sampleZoneMeanSeries(FrameSampler& sampler, const RoughCutSchedule& schedule,
                     const QList<RoughCutSamplingMask>& samplingMasks,
                     const std::atomic<bool>* cancelled)
{
    using Engine = CourtEnvironmentV11Engine;
    sampler.setMaxSize(QSize(Engine::gridWidth, Engine::gridHeight));
    sampler.setImageFormat(QImage::Format_RGB32);
    RoughCutSampleSeries series(schedule, samplingMasks);
    const bool finished = sampler.sampleFramesAt(schedule.times, schedule.stepSeconds / 2,
                                                 [&](const FrameSampleOutcome& outcome) {
                                                     if (isCancelled(cancelled))
                                                         return false;
                                                     series.add(outcome);
                                                     return true;
                                                 });
    if (isCancelled(cancelled))
        return cancellation();
    if (!finished && sampler.error())
        return RoughCutScanFailure::of(*sampler.error());
    return series.result();
}

RoughCutScanOutcome scanRoughCut(const RoughCutScanRequest& request,
                                 const std::atomic<bool>* cancelled)
{
    using Engine = CourtEnvironmentV11Engine;
    if (!Engine::hasScannableZone(request.safeRegions, request.paintStrokes))
        return RoughCutScanFailure::of(CourtEnvironmentV11EngineError::noRegionsForRoughScan);
    const RoughCutZoneMasks masks = Engine::buildZoneMasks(
        request.safeRegions, request.paintStrokes, Engine::gridWidth, Engine::gridHeight);

    FrameSampler sampler(request.videoPath);
    if (!sampler.isOpen())
        return RoughCutScanFailure::of(*sampler.error());
    const double duration = sampler.durationSeconds();
    if (!std::isfinite(duration) || duration <= shortestVideoSeconds)
        return RoughCutScanFailure::of(CourtEnvironmentV11EngineError::assetOpenFailed);
    const qint64 durationMs = Engine::roundedMs(duration * 1000);

    const RoughCutSchedule schedule =
        Engine::roughCutSampleTimes(duration, request.preferredStepSeconds);
    if (schedule.times.size() < Engine::fewestSamples)
        return RoughCutScanResult{{}, durationMs, tooShortReport};

    auto sampled = sampleZoneMeanSeries(sampler, schedule, Engine::samplingMasks(masks), cancelled);
    if (auto* failure = std::get_if<RoughCutScanFailure>(&sampled))
        return *failure;
    const auto& samples = std::get<QList<RoughCutLumaSample>>(sampled);
    if (samples.size() < Engine::fewestSamples)
        return RoughCutScanResult{{}, durationMs, tooFewSamplesReport};
    return Engine::analyzeSeries(samples, masks, schedule.stepSeconds, request.sensitivity,
                                 durationMs);
}
