#include "production/preview/DazudadurePreviewController.h"

#include "export/DetailedEditTimeMapping.h"
#include "platform/media/FrameTiming.h"

#include <cmath>

// Detailed-edit playback: the slow-motion rate curve, freeze holds and replay passes, imitated
// on the source video while a clip plays in clip mode.

namespace {

constexpr double kFreezeTriggerWindowMs = 220;

} // namespace

std::optional<DetailedEditConfig> DazudadurePreviewController::currentDetailedEdit() const
{
    const auto item = currentItem();
    if (!item)
        return std::nullopt;
    return effectiveDetailedEdit(*item, m_services.legacyDetailedEdit);
}

void DazudadurePreviewController::resetDetailedEditPlayback()
{
    const auto edit = currentDetailedEdit();
    m_phase = edit && edit->slowMotion && edit->slowMotion->repeatNormalBefore
                  ? DetailedEditClipPhase::repeatBefore
                  : DetailedEditClipPhase::main;
    m_triggeredFreezeIds.clear();
}

void DazudadurePreviewController::resetDetailedFreezeTriggers()
{
    m_triggeredFreezeIds.clear();
    m_activeFreeze.reset();
}

double DazudadurePreviewController::effectivePlaybackRate(double nominal) const
{
    if (m_playbackMode != PreviewPlaybackMode::clip || !m_player ||
        m_phase != DetailedEditClipPhase::main)
        return nominal;
    const auto edit = currentDetailedEdit();
    if (!edit || !edit->slowMotion)
        return nominal;
    const double tMs = playbackPositionSeconds() * 1000.0;
    if (!std::isfinite(tMs))
        return nominal;
    const PreviewClipRange range = previewClipRange(m_currentStartMs, m_currentEndMs);
    return nominal * slowMotionSpeedAt(tMs, range.inMs, range.outMs, *edit->slowMotion);
}

void DazudadurePreviewController::refreshDetailedEditRate()
{
    if (!m_player || m_player->rate() == 0 || m_activeFreeze)
        return;
    double nominal = 1.0;
    if (m_speedMode.direction == PreviewSpeedMode::Direction::forward)
        nominal = previewSpeedRate(m_speedMode.level);
    else if (m_speedMode.isReverse())
        return;
    const double target = effectivePlaybackRate(nominal);
    if (std::fabs(m_player->rate() - target) > 0.02)
        m_player->setRate(target);
}

void DazudadurePreviewController::checkDetailedFreezeTrigger(double seconds)
{
    // Holds come in the main pass only, as the export plays them; replays show no freeze.
    if (m_playbackMode != PreviewPlaybackMode::clip || !m_player || m_player->rate() == 0 ||
        m_activeFreeze || m_phase != DetailedEditClipPhase::main)
        return;
    const auto item = currentItem();
    const auto edit = currentDetailedEdit();
    if (!item || !edit || edit->freezeFrames.isEmpty())
        return;
    const auto t = previewRounded(seconds * 1000.0);
    if (!t)
        return;
    const PreviewClipRange range = previewClipRange(m_currentStartMs, m_currentEndMs);
    const double output = detailedEditMainPassOutputMs(*t, range.inMs, range.outMs, *edit);
    for (const DetailedFreezeFrame& freeze : edit->freezeFrames) {
        if (m_triggeredFreezeIds.contains(freeze.id))
            continue;
        if (std::fabs(double(freeze.outputTimeMs) - output) < kFreezeTriggerWindowMs) {
            beginDetailedFreeze(freeze, *item);
            return;
        }
    }
}

void DazudadurePreviewController::beginDetailedFreeze(const DetailedFreezeFrame& freeze,
                                                      const ProductionItem& item)
{
    const auto edit = currentDetailedEdit();
    const PreviewClipRange range = previewClipRange(m_currentStartMs, m_currentEndMs);
    const qint64 source =
        edit ? detailedEditSourceMs(range.inMs, range.outMs, *edit, double(freeze.outputTimeMs))
             : range.inMs;
    // At the out point the clip's last frame is held, as the export holds it.
    const double holdSeconds =
        heldFrameTimeSeconds(double(source) / 1000.0, double(range.outMs) / 1000.0);
    const double savedRate = m_player ? m_player->rate() : 0.0;
    if (m_player)
        m_player->pause();
    m_speedMode = PreviewSpeedMode::normal();
    // A seek within the clip: the playback window stays.
    if (m_player)
        m_player->seek(holdSeconds, 0, 0, {});
    m_currentVideoTime = holdSeconds;
    m_triggeredFreezeIds.insert(freeze.id);
    m_activeFreeze = freeze.toFreezeFrameEvent(item.markId.value_or(item.id));
    const QUuid freezeId = freeze.id;
    QTimer::singleShot(int(std::max<qint64>(freeze.durationMs, 0)), this,
                       [this, freezeId, holdSeconds, savedRate] {
                           endDetailedFreeze(freezeId, holdSeconds, savedRate);
                       });
    bump();
}

void DazudadurePreviewController::endDetailedFreeze(const QUuid& freezeId, double resumeSeconds,
                                                    double savedRate)
{
    if (!m_activeFreeze || m_activeFreeze->id != freezeId)
        return; // cleared by a reset or replaced meanwhile
    m_activeFreeze.reset();
    if (m_player) {
        QPointer<DazudadurePreviewController> self(this);
        m_player->seek(resumeSeconds, 0, 0, [self, savedRate](bool) {
            if (self && savedRate != 0 && self->m_player)
                self->m_player->setRate(self->effectivePlaybackRate(1.0));
        });
    }
    bump();
}

bool DazudadurePreviewController::startNextDetailedEditPass()
{
    if (m_playbackMode != PreviewPlaybackMode::clip || !m_player)
        return false;
    const auto edit = currentDetailedEdit();
    if (!edit || !edit->slowMotion)
        return false;
    const bool anotherPass =
        m_phase == DetailedEditClipPhase::repeatBefore ||
        (m_phase == DetailedEditClipPhase::main && edit->slowMotion->repeatNormalAfter);
    if (!anotherPass)
        return false;
    m_player->pause();
    advanceDetailedEditPhase(true);
    return true;
}

void DazudadurePreviewController::advanceDetailedEditPhase(bool resume)
{
    if (m_playbackMode != PreviewPlaybackMode::clip)
        return;
    m_phase = m_phase == DetailedEditClipPhase::repeatBefore ? DetailedEditClipPhase::main
                                                             : DetailedEditClipPhase::repeatAfter;
    m_triggeredFreezeIds.clear();
    const double seconds = m_currentStartMs / 1000.0;
    seekExactly(seconds);
    m_currentVideoTime = seconds;
    installBoundaryTimeObserver();
    if (resume && m_player)
        playAtNormalRate();
    bump();
}

bool DazudadurePreviewController::isReplayBadgeVisible() const
{
    if (m_playbackMode != PreviewPlaybackMode::clip || m_phase == DetailedEditClipPhase::main)
        return false;
    const auto edit = currentDetailedEdit();
    if (!edit || !edit->slowMotion || !edit->slowMotion->showReplayBadge ||
        !(edit->slowMotion->repeatNormalBefore || edit->slowMotion->repeatNormalAfter))
        return false;
    const PreviewClipRange range = previewClipRange(m_currentStartMs, m_currentEndMs);
    const qint64 window = previewReplayBadgeWindowMs(range.inMs, range.outMs);
    const qint64 positionMs = previewRounded(playbackPositionSeconds() * 1000.0).value_or(0);
    return positionMs - range.inMs < window;
}
