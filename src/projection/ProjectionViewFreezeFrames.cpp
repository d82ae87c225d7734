#include "projection/ProjectionViewController.h"

#include "export/DetailedEditTimeMapping.h"
#include "platform/media/FrameTiming.h"
#include "production/preview/PreviewPlaybackMath.h"

#include <QPointer>
#include <QTimer>

#include <cmath>

namespace {

DetailedEditConfig singlePassConfig(DetailedEditConfig config)
{
    if (config.slowMotion) {
        config.slowMotion->repeatNormalBefore = false;
        config.slowMotion->repeatNormalAfter = false;
    }
    return config;
}

double replayBeforeMs(qint64 inMs, qint64 outMs, const DetailedEditConfig& config)
{
    return config.slowMotion && config.slowMotion->repeatNormalBefore ? double(outMs - inMs) : 0.0;
}

} // namespace

double ProjectionViewController::mainPassOutputMs(qint64 sourceMs, const ProductionItem& item,
                                                  const DetailedEditConfig& config) const
{
    const qint64 in = clipStartMs(item);
    const qint64 out = clipEndMs(item);
    return detailedEditMainPassOutputMs(sourceMs, in, out, config) - replayBeforeMs(in, out, config);
}

double ProjectionViewController::detailedOutputMs(qint64 sourceMs, const ProductionItem& item,
                                                  const DetailedEditConfig& config) const
{
    const qint64 in = clipStartMs(item);
    const qint64 out = clipEndMs(item);
    const double before = replayBeforeMs(in, out, config);
    const double intoClip = double(std::max<qint64>(sourceMs - in, 0));
    switch (m_clipPhase) {
    case ProjectionClipPhase::repeatBefore:
        return intoClip;
    case ProjectionClipPhase::main: {
        const double main = mainPassOutputMs(sourceMs, item, config);
        return std::isfinite(main) ? before + main : before;
    }
    case ProjectionClipPhase::repeatAfter:
        return before + double(detailedEditOutputDurationMs(in, out, singlePassConfig(config)))
               + intoClip;
    }
    return before;
}

const QList<OutputSegment>&
ProjectionViewController::segmentsFor(const ProductionItem& item,
                                      const DetailedEditConfig& config) const
{
    auto cached = m_segmentCache.constFind(item.id);
    if (cached == m_segmentCache.constEnd())
        cached = m_segmentCache.insert(
            item.id, planDetailedEditSegments(clipStartMs(item), clipEndMs(item), config));
    return *cached;
}

void ProjectionViewController::checkFreezeFrames(double seconds)
{
    const QList<ProductionItem>& items = filteredItems();
    if (m_clipPhase != ProjectionClipPhase::main || m_activeFreezeFrame || m_currentClipIndex < 0
        || m_currentClipIndex >= items.size() || !std::isfinite(seconds))
        return;
    const ProductionItem& item = items[m_currentClipIndex];
    const qint64 ms = qint64(std::trunc(seconds * 1000.0));
    const std::optional<DetailedEditConfig> edit = effectiveDetailedEdit(item);
    if (edit && !edit->freezeFrames.isEmpty())
        checkDetailedFreezeFrames(ms, item, *edit);
    else
        checkMarkFreezeFrames(seconds, ms);
}

void ProjectionViewController::checkDetailedFreezeFrames(qint64 ms, const ProductionItem& item,
                                                         const DetailedEditConfig& config)
{
    const double out = detailedOutputMs(ms, item, config);
    if (!std::isfinite(out))
        return;
    // Frame steps and seeks while paused start nothing; a hold right where playback resumes
    // still starts.
    if (!m_isPlayingClip || !(m_playbackRate > 0)) {
        m_lastDetailedOutputMs = out - 0.002;
        return;
    }
    double previous = m_lastDetailedOutputMs;
    // The first tick of the pass looks from just before where the pass starts on the output
    // timeline, so a hold at its very start is met too.
    if (previous < 0)
        previous = replayBeforeMs(clipStartMs(item), clipEndMs(item), config) - 1.0;
    if (!std::isfinite(previous)) {
        m_lastDetailedOutputMs = out;
        return;
    }
    double segmentStart = 0;
    for (const OutputSegment& segment : segmentsFor(item, config)) {
        if (segment.kind == OutputSegment::Kind::freezeHold
            && !m_triggeredDetailedFreezeIds.contains(segment.freeze.id)
            && previous + 0.001 < segmentStart && segmentStart <= out + 0.001) {
            m_lastDetailedOutputMs = out;
            activateDetailedFreezeFrame(segment.freeze, item, config);
            return;
        }
        const double duration = segment.outputDurationMs();
        segmentStart += std::isfinite(duration) ? duration : 0.0;
    }
    m_lastDetailedOutputMs = out;
}

// The end is met 30 ms before the out point, so a hold on the clip's last frames was not reached
// by a tick yet; the export shows it, so it is held now and the end comes again after it.
bool ProjectionViewController::holdFreezeBeforeClipEnd(const ProductionItem& item)
{
    if (m_clipPhase != ProjectionClipPhase::main || m_activeFreezeFrame)
        return false;
    const std::optional<DetailedEditConfig> edit = effectiveDetailedEdit(item);
    if (!edit || edit->freezeFrames.isEmpty())
        return false;
    checkDetailedFreezeFrames(clipPlayEndMs(item), item, *edit);
    return m_activeFreezeFrame.has_value();
}

void ProjectionViewController::checkMarkFreezeFrames(double seconds, qint64 ms)
{
    const QList<FreezeFrameEvent> events = currentClipFreezeFrames();
    if (std::fabs(seconds - m_lastFreezeFrameTime) > 1.0)
        m_lastFreezeFrameTime = -1000.0;
    // Frame steps and seeks while paused hold nothing, and nothing then starts playback.
    if (!m_isPlayingClip)
        return;
    const auto found = std::find_if(events.begin(), events.end(), [&](const FreezeFrameEvent& e) {
        return std::llabs(ms - e.timestampMs) < 150;
    });
    if (found == events.end())
        return;
    const double heldSeconds = double(found->timestampMs) / 1000.0;
    if (std::fabs(heldSeconds - m_lastFreezeFrameTime) < 0.3)
        return;
    const double savedRate = m_playbackRate;
    pausePlayback();
    seekExactly(heldSeconds, {});
    m_lastFreezeFrameTime = heldSeconds;
    showFreezeFrame(*found);
    scheduleFreezeRelease(found->id, heldSeconds, savedRate, found->durationMs);
}

void ProjectionViewController::activateDetailedFreezeFrame(const DetailedFreezeFrame& freeze,
                                                           const ProductionItem& item,
                                                           const DetailedEditConfig& config)
{
    const qint64 sourceMs =
        detailedEditSourceMs(clipStartMs(item), clipEndMs(item), config, double(freeze.outputTimeMs));
    const double savedRate = m_playbackRate;
    pausePlayback();
    // At the out point the clip's last frame is held, as the export holds it, not the first
    // frame after the clip.
    const double heldSeconds =
        heldFrameTimeSeconds(double(sourceMs) / 1000.0, double(clipEndMs(item)) / 1000.0);
    seekExactly(heldSeconds, {});
    setCurrentTime(heldSeconds);
    m_triggeredDetailedFreezeIds.insert(freeze.id);
    m_lastFreezeFrameTime = heldSeconds;
    showFreezeFrame(freeze.toFreezeFrameEvent(item.markId.value_or(item.id)));
    scheduleFreezeRelease(freeze.id, heldSeconds, savedRate, freeze.durationMs);
}

// The hold resumes the play it stopped, unless a command came since.
void ProjectionViewController::scheduleFreezeRelease(const QUuid& id, double seconds, double rate,
                                                     qint64 durationMs)
{
    const quint64 command = m_commandSerial;
    QTimer::singleShot(m_services.freezeHoldIntervalMs(durationMs), this,
                       [this, id, seconds, rate, command] {
                           releaseFreezeFrame(id, seconds, rate, command);
                       });
}

void ProjectionViewController::releaseFreezeFrame(const QUuid& id, double seconds, double rate,
                                                  quint64 command)
{
    // Cleared or replaced meanwhile (a clip change): nothing to release.
    if (!m_activeFreezeFrame || m_activeFreezeFrame->id != id)
        return;
    hideFreezeFrame();
    // A step, a rate or a play during the hold left the picture where that command put it.
    if (m_player && isLatestCommand(command))
        seekExactly(seconds,
                    [this, rate, command](bool) { resumeAfterFreezeFrame(rate, command); });
    react();
}

void ProjectionViewController::resumeAfterFreezeFrame(double rate, quint64 command)
{
    if (!isLatestCommand(command))
        return;
    const double resumed = rate > 0 ? rate : 1.0;
    // Forward again after a hold met in reverse: the chosen rate says so, or the clip's end
    // would never be handled.
    m_playbackRate = resumed;
    keepPlaybackToClip(resumed);
    playAtEffectiveRate(resumed);
    setPlayingClip(true);
}

void ProjectionViewController::showFreezeFrame(const FreezeFrameEvent& event)
{
    m_activeFreezeFrame = event;
}

void ProjectionViewController::hideFreezeFrame()
{
    m_activeFreezeFrame.reset();
}
