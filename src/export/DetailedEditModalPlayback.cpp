// The preview engine of the detailed-edit modal: one player plays the untouched source video at
// rates that follow the slow motion, while an output clock and timed holds simulate the edit.

#include "export/DetailedEditModalModel.h"

#include "export/DetailedEditTimeMapping.h"
#include "platform/media/FrameTiming.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTickSeconds = 1.0 / 30.0;
constexpr double kTickOutputMs = 1000.0 / 30.0;
constexpr double kPrepareDelaySeconds = 0.15;
constexpr double kReverseStepSeconds = 0.08;
constexpr double kClipEndMarginMs = 40;
constexpr double kReverseStopMarginMs = 50;

DetailedEditConfig withoutRepeats(DetailedEditConfig config)
{
    if (config.slowMotion) {
        config.slowMotion->repeatNormalBefore = false;
        config.slowMotion->repeatNormalAfter = false;
    }
    return config;
}

} // namespace

// --- Clocks ---------------------------------------------------------------------------------

double DetailedEditModalModel::mainPassOutputMs(qint64 sourceMs,
                                                const std::optional<QUuid>& leavingOut) const
{
    const DetailedEditConfig config = currentEditConfig();
    const double offset = replayOffsetMs();
    // The freezes keep their place in the main pass once the replay before is left out.
    DetailedEditConfig mainPass = withoutRepeats(config);
    if (leavingOut)
        mainPass.freezeFrames.removeIf(
            [&](const DetailedFreezeFrame& freeze) { return freeze.id == *leavingOut; });
    for (DetailedFreezeFrame& freeze : mainPass.freezeFrames)
        freeze.outputTimeMs -= roundedMs(offset);
    return detailedEditOutputMs(sourceMs, context().clipIn, context().clipOut, mainPass) + offset;
}

double DetailedEditModalModel::clockOutputMs(qint64 sourceMs) const
{
    const qint64 clipIn = context().clipIn;
    const double intoClip =
        double(std::clamp<qint64>(sourceMs - clipIn, 0, clipLengthMs()));
    if (isPreviewPlaybackActive() && m_hasSlowMotion) {
        if (m_phase == DetailedEditClipPhase::repeatBefore && m_repeatBefore)
            return intoClip;
        if (m_phase == DetailedEditClipPhase::repeatAfter && m_repeatAfter)
            return mainPassOutputMs(context().clipOut) + intoClip;
    }
    return mainPassOutputMs(sourceMs);
}

std::optional<double> DetailedEditModalModel::playerSourceMs() const
{
    if (!player() || !player()->hasCurrentItem())
        return std::nullopt;
    const double ms = player()->currentTimeSeconds() * 1000.0;
    if (!std::isfinite(ms))
        return std::nullopt;
    return ms;
}

bool DetailedEditModalModel::isPreviewPlaybackActive() const
{
    return (player() && player()->rate() != 0) || m_reverseTimer != nullptr;
}

std::optional<double> DetailedEditModalModel::videoLengthMs() const
{
    if (!player() || player()->currentItemStatus() != AppStatePlayer::ItemStatus::readyToPlay)
        return std::nullopt;
    const std::optional<double> seconds = player()->currentItemDurationSeconds();
    if (!seconds || !std::isfinite(*seconds) || *seconds <= 0)
        return std::nullopt;
    return *seconds * 1000.0;
}

bool DetailedEditModalModel::clipStartsPastVideoEnd() const
{
    const std::optional<double> length = videoLengthMs();
    return length && double(context().clipIn) >= *length;
}

double DetailedEditModalModel::playableClipOutMs() const
{
    const double out = double(context().clipOut);
    const std::optional<double> length = videoLengthMs();
    return length ? std::min(out, *length) : out;
}

QString DetailedEditModalModel::forwardSpeedLabel() const
{
    if (m_speedMode.kind != ModalSpeedMode::Kind::forward)
        return QStringLiteral("×1");
    return QStringLiteral("×%1").arg(int(speedStep(m_speedMode.index)));
}

QString DetailedEditModalModel::reverseSpeedLabel() const
{
    if (m_speedMode.kind != ModalSpeedMode::Kind::reverse)
        return QStringLiteral("×1");
    return QStringLiteral("×%1").arg(int(speedStep(m_speedMode.index)));
}

bool DetailedEditModalModel::shouldShowReplayBadge() const
{
    const qint64 clipIn = context().clipIn;
    const qint64 t = roundedMs(playerSourceMs().value_or(double(clipIn)));
    if (m_phase == DetailedEditClipPhase::main)
        return false;
    const DetailedEditConfig config = currentEditConfig();
    if (!config.slowMotion || !config.slowMotion->showReplayBadge ||
        !(config.slowMotion->repeatNormalBefore || config.slowMotion->repeatNormalAfter))
        return false;
    const qint64 span = context().clipOut - clipIn;
    const qint64 badgeMs = span >= 1 ? std::clamp<qint64>(qint64(double(span) * 0.3375), 2700, 8100)
                                     : 0;
    return t - clipIn >= 0 && t - clipIn < badgeMs;
}

std::optional<FreezeCountdown> DetailedEditModalModel::freezeCountdown() const
{
    if (!m_displayingFreeze)
        return std::nullopt;
    if (!isPreviewPlaybackActive() && !m_freezeResumeTask)
        return std::nullopt;
    const auto hold = activeFreezeHold(
        planDetailedEditSegments(context().clipIn, context().clipOut, currentEditConfig()),
        m_previewOutputMs);
    if (!hold || hold->freeze.durationMs < 1)
        return std::nullopt;
    const double elapsed = m_previewOutputMs - hold->segmentStartMs;
    const double duration = double(hold->freeze.durationMs);
    return FreezeCountdown{std::max((duration - elapsed) / 1000.0, 0.0),
                           std::min(elapsed / duration, 1.0)};
}

// --- Lifecycle ------------------------------------------------------------------------------

void DetailedEditModalModel::preparePreview()
{
    if (player()) {
        player()->setMuted(true);
        // Asked while the item opens, the in point is the player's first picture: the video's
        // first frame never shows while the preview waits to be ready.
        if (player()->currentItemStatus() == AppStatePlayer::ItemStatus::unknown)
            player()->seek(double(context().clipIn) / 1000.0, 0, 0, {});
        m_readyObservation = player()->observeCurrentItemStatus(
            [this](AppStatePlayer::ItemStatus status) { handlePlayerItemStatus(status); });
        // A player handed over ready reports no further change.
        if (player()->currentItemStatus() == AppStatePlayer::ItemStatus::readyToPlay)
            handlePlayerItemStatus(AppStatePlayer::ItemStatus::readyToPlay);
    }
    loadInitialEditState();
}

void DetailedEditModalModel::tearDownPreview()
{
    if (player() && (player()->rate() != 0 || m_reverseTimer))
        player()->pause();
    m_isPlayingPreview = false;
    m_reverseTimer.reset();
    m_speedMode = ModalSpeedMode::normal();
    removeModalTimeObserver();
    m_freezeResumeTask.reset();
    m_prepareTask.reset();
    m_readyObservation.reset();
    if (player())
        player()->replaceCurrentItemWithNone();
}

void DetailedEditModalModel::handlePlayerItemStatus(AppStatePlayer::ItemStatus status)
{
    if (status != AppStatePlayer::ItemStatus::readyToPlay || m_prepareTask)
        return;
    m_prepareTask = m_inputs.scheduler->after(kPrepareDelaySeconds, [this] {
        m_readyObservation.reset();
        prepareModalPlayback();
    });
}

void DetailedEditModalModel::prepareModalPlayback()
{
    AppStatePlayer* p = player();
    if (!p)
        return;
    // The clip's window, before any seek: the player itself stops on the clip's last frame going
    // forwards and on its first going backwards, however late the ticks come.
    if (!clipStartsPastVideoEnd())
        p->setPlaybackWindow(double(context().clipIn) / 1000.0,
                             double(context().clipOut) / 1000.0);
    // Where the item opened, the picture already stands on the in point.
    const double in = double(context().clipIn) / 1000.0;
    if (p->currentTimeSeconds() != in)
        p->seek(in, 0, 0, {});
    p->setMuted(m_isMuted);
    m_previewOutputMs = mainPassOutputMs(context().clipIn);
    m_lastModalOutputMs = -1;
    installModalTimeObserver();
    refreshDisplayedFreeze();
    loadModalVideoFrameRate();
    notify();
}

void DetailedEditModalModel::installModalTimeObserver()
{
    removeModalTimeObserver();
    m_timeObservation =
        player()->addPeriodicTimeObserver(kTickSeconds, [this](double) { handleModalTimeTick(); });
    m_clipEndObservation = player()->observePlayToEnd([this] { handlePlayedToClipEnd(); });
    m_clipInObservation = player()->observePlayBackToStart([this] { handlePlayedBackToClipIn(); });
}

void DetailedEditModalModel::removeModalTimeObserver()
{
    m_timeObservation.reset();
    m_clipEndObservation.reset();
    m_clipInObservation.reset();
}

void DetailedEditModalModel::loadModalVideoFrameRate()
{
    const double fps = player() ? player()->nominalFrameRate() : 0;
    m_fps = (std::isfinite(fps) && fps > 1) ? fps : 25;
}

// --- The tick -------------------------------------------------------------------------------

void DetailedEditModalModel::handleModalTimeTick()
{
    // The player reports a time when it stops or seeks, which the steps of a tick make it do:
    // such a report inside a tick belongs to a state the tick is still changing.
    if (m_inTick)
        return;
    const QScopedValueRollback<bool> guard(m_inTick, true);
    if (m_displayingFreeze) {
        // The clock runs on through a hold; a freeze only shown at a stopped playhead stays put.
        if (m_freezeResumeTask) {
            m_previewOutputMs += kTickOutputMs;
            m_lastModalOutputMs = m_previewOutputMs;
            notify();
        }
        return;
    }
    const auto source = playerSourceMs();
    if (!source)
        return;
    // After a pass ended, the player may still report the old end until its seek to the in
    // point lands: that time belongs to no pass.
    if (m_awaitingPassStart) {
        if (*source >= playableClipOutMs() - kClipEndMarginMs)
            return;
        m_awaitingPassStart = false;
    }
    const double previous = m_lastModalOutputMs >= 0 ? m_lastModalOutputMs : m_previewOutputMs;
    m_previewOutputMs = clockOutputMs(roundedMs(*source));
    const bool active = isPreviewPlaybackActive();
    // Playing forward, the clock never runs back: a seek that has not landed yet reports the
    // held frame of a hold just passed, which maps to the hold's start.
    if (active && player()->rate() > 0 && m_lastModalOutputMs >= 0 &&
        m_previewOutputMs < previous)
        m_previewOutputMs = previous;
    if (active) {
        applyEffectivePreviewRate();
        if (beginCrossedHold(previous)) {
            m_lastModalOutputMs = m_previewOutputMs;
            notify();
            return;
        }
    }
    m_lastModalOutputMs = m_previewOutputMs;
    const bool reverse = m_speedMode.kind == ModalSpeedMode::Kind::reverse;
    if (active && reverse && player()->rate() < 0 &&
        *source <= double(context().clipIn) + kReverseStopMarginMs)
        stopReverseAtIn();
    else if (!active && !m_isPlayingPreview && !reverse &&
             *source >= playableClipOutMs() - kClipEndMarginMs)
        handlePreviewClipEnd(false);
    // Playing forwards, the pass ends on the player's word (handlePlayedToClipEnd), once it
    // stopped on the clip's last frame: ended by the tick near the end, the pass would leave
    // out the frames of its last 40 ms.
    notify();
}

// The player stopped on the clip's last frame (the end of its window), or at its video's end
// before the out point: the pass ends there, after the holds at its end.
void DetailedEditModalModel::handlePlayedToClipEnd()
{
    if (!m_isPlayingPreview || m_displayingFreeze ||
        m_speedMode.kind == ModalSpeedMode::Kind::reverse)
        return;
    if (!beginHoldAtClipEnd(playableClipOutMs()))
        handlePreviewClipEnd(true);
    notify();
}

// Reverse play stopped on the clip's first frame (the start of its window).
void DetailedEditModalModel::handlePlayedBackToClipIn()
{
    if (m_speedMode.kind != ModalSpeedMode::Kind::reverse || m_reverseTimer)
        return;
    stopReverseAtIn();
    notify();
}

// The pass ends a little before the out point, where no tick has reached the holds on the
// clip's last frame or after it yet: the export holds them, so each is held before the end.
bool DetailedEditModalModel::beginHoldAtClipEnd(double clipEndMs)
{
    const DetailedEditConfig config = currentEditConfig();
    if (config.freezeFrames.isEmpty() || m_phase != DetailedEditClipPhase::main)
        return false;
    const double from = mainPassOutputMs(roundedMs(clipEndMs - kClipEndMarginMs));
    double acc = 0;
    for (const OutputSegment& piece :
         planDetailedEditSegments(context().clipIn, context().clipOut, config)) {
        if (piece.kind == OutputSegment::Kind::freezeHold &&
            !m_triggeredFreezeIds.contains(piece.freeze.id) && from <= acc + 0.001) {
            beginPreviewFreezeHold(piece.freeze, acc);
            return true;
        }
        const double d = piece.outputDurationMs();
        acc += std::isfinite(d) ? d : 0;
    }
    return false;
}

bool DetailedEditModalModel::beginCrossedHold(double previousMs)
{
    const DetailedEditConfig config = currentEditConfig();
    if (config.freezeFrames.isEmpty() || m_phase != DetailedEditClipPhase::main)
        return false;
    if (!std::isfinite(previousMs) || !std::isfinite(m_previewOutputMs))
        return false;
    const QList<OutputSegment> pieces =
        planDetailedEditSegments(context().clipIn, context().clipOut, config);
    double acc = 0;
    for (const OutputSegment& piece : pieces) {
        if (piece.kind == OutputSegment::Kind::freezeHold &&
            !m_triggeredFreezeIds.contains(piece.freeze.id) && previousMs + 0.001 < acc &&
            acc <= m_previewOutputMs + 0.001) {
            beginPreviewFreezeHold(piece.freeze, acc);
            return true;
        }
        const double d = piece.outputDurationMs();
        acc += std::isfinite(d) ? d : 0;
    }
    return false;
}

// Native reverse stops at the in point, as the simulated one does.
void DetailedEditModalModel::stopReverseAtIn()
{
    m_isPlayingPreview = false;
    player()->setRate(0);
    player()->pause();
    m_speedMode = ModalSpeedMode::normal();
    seekModalPlayerToSource(context().clipIn);
}

// --- Playing --------------------------------------------------------------------------------

void DetailedEditModalModel::startModalPlayback(ModalSpeedMode mode)
{
    AppStatePlayer* p = player();
    // A clip that starts past its video's end has nothing to play: the notice says so.
    if (!p || !p->hasCurrentItem() || clipStartsPastVideoEnd())
        return;
    leaveDisplayedFreeze();
    m_isPlayingPreview = true;
    const qint64 clipIn = context().clipIn;
    if (mode.kind == ModalSpeedMode::Kind::reverse) {
        const double t = playerSourceMs().value_or(double(clipIn));
        if (t / 1000.0 <= double(clipIn) / 1000.0 + 0.1) {
            m_speedMode = ModalSpeedMode::normal();
            notify();
            return;
        }
        cancelReverseTimer();
        // The mode first: the player tells the new rate to the tick at once, and the tick keeps
        // the rate to the mode it finds.
        m_speedMode = mode;
        if (p->canPlayReverse())
            p->setRate(-double(speedStep(mode.index)));
        else
            startSimulatedReverse(mode.index);
    } else {
        cancelReverseTimer();
        m_speedMode = mode;
        const float base =
            mode.kind == ModalSpeedMode::Kind::forward ? speedStep(mode.index) : 1.0f;
        p->setRate(double(effectivePreviewRate(base)));
    }
    notify();
}

// Playing from a frozen picture leaves it: a hold that was paused is over, and a freeze shown
// only because the stopped playhead stood in its hold is passed.
void DetailedEditModalModel::leaveDisplayedFreeze()
{
    if (!m_displayingFreeze)
        return;
    const DetailedFreezeFrame freeze = *m_displayingFreeze;
    m_displayingFreeze.reset();
    m_freezeResumeTask.reset();
    m_triggeredFreezeIds.insert(freeze.id);
    const auto hold = activeFreezeHold(
        planDetailedEditSegments(context().clipIn, context().clipOut, currentEditConfig()),
        m_previewOutputMs);
    if (hold && hold->freeze.id == freeze.id)
        m_previewOutputMs = hold->segmentStartMs + double(freeze.durationMs) + 0.001;
    m_lastModalOutputMs = m_previewOutputMs;
}

float DetailedEditModalModel::effectivePreviewRate(float base) const
{
    const auto source = playerSourceMs();
    if (!source || m_phase != DetailedEditClipPhase::main || !m_hasSlowMotion ||
        !std::isfinite(*source))
        return base;
    const DetailedEditConfig config = currentEditConfig();
    if (!config.slowMotion)
        return base;
    const SlowMotionConfig slow =
        clampedSlowMotion(*config.slowMotion, context().clipIn, context().clipOut);
    const float f = slowMotionFactorValue(slow.factor);
    const double s = double(slow.slowStartMs);
    const double e = double(slow.slowEndMs);
    const double r = slow.rampMs < 1 ? 0.0 : double(slow.rampMs);
    const double t = *source;
    if (!(s - r < t && t < e + r))
        return base;
    if (s <= t && t <= e)
        return base * f;
    if (t < s) {
        const float u = float(std::clamp((t - (s - r)) / r, 0.0, 1.0));
        return base * (1.0f - u * (1.0f - f));
    }
    const float u = float(std::clamp((t - e) / r, 0.0, 1.0));
    return base * (f + u * (1.0f - f));
}

void DetailedEditModalModel::applyEffectivePreviewRate()
{
    AppStatePlayer* p = player();
    if (!p || p->rate() == 0 || m_displayingFreeze)
        return;
    float base = 1.0f;
    if (m_speedMode.kind == ModalSpeedMode::Kind::reverse)
        return;
    if (m_speedMode.kind == ModalSpeedMode::Kind::forward)
        base = speedStep(m_speedMode.index);
    const double target = effectivePreviewRate(base);
    if (std::abs(p->rate() - target) > 0.02)
        p->setRate(target);
}

void DetailedEditModalModel::cancelReverseTimer()
{
    m_reverseTimer.reset();
}

void DetailedEditModalModel::startSimulatedReverse(int index)
{
    cancelReverseTimer();
    player()->pause();
    const double stepSeconds = double(speedStep(index)) * kReverseStepSeconds;
    m_reverseTimer = m_inputs.scheduler->every(
        kReverseStepSeconds, [this, stepSeconds] { simulatedReverseStep(stepSeconds); });
}

void DetailedEditModalModel::simulatedReverseStep(double stepSeconds)
{
    const auto source = playerSourceMs();
    if (!source)
        return;
    const double lower = double(context().clipIn);
    double target = std::max(*source - stepSeconds * 1000.0, lower);
    if (target <= lower + kReverseStopMarginMs) {
        m_reverseTimer.reset();
        m_speedMode = ModalSpeedMode::normal();
        target = lower;
    }
    seekModalPlayerToSource(qint64(target));
    notify();
}

void DetailedEditModalModel::seekModalPlayerToSource(qint64 sourceMs)
{
    if (player())
        player()->seek(double(sourceMs) / 1000.0, 0, 0, {});
    m_previewOutputMs = clockOutputMs(sourceMs);
}

void DetailedEditModalModel::seekModalPlayerToOutput(double outputMs)
{
    if (!std::isfinite(outputMs) || !player())
        return;
    const qint64 source = detailedEditSourceMs(context().clipIn, context().clipOut,
                                               currentEditConfig(), outputMs);
    player()->pause();
    player()->seek(double(source) / 1000.0, 0, 0, {});
}

void DetailedEditModalModel::scrubToSource(qint64 sourceMs)
{
    stopPreviewPlayback();
    const qint64 source = std::clamp(sourceMs, context().clipIn, context().clipOut);
    seekModalPlayerToSource(source);
    m_lastModalOutputMs = m_previewOutputMs;
    m_displayingFreeze.reset();
    refreshDisplayedFreeze();
    syncSelectionToPlayhead();
    notify();
}

// The effect under the playhead becomes the selected one; off every effect the selection stays.
void DetailedEditModalModel::syncSelectionToPlayhead()
{
    const DetailedEditConfig config = currentEditConfig();
    const auto& context = this->context();
    const auto hold = activeFreezeHold(
        planDetailedEditSegments(context.clipIn, context.clipOut, config), m_previewOutputMs);
    if (hold && freezeFrame(hold->freeze.id)) {
        m_selectedEffect = DetailedEditSelectedEffect::freeze(hold->freeze.id);
        m_selectedObjectIds.clear();
        return;
    }
    if (!m_hasSlowMotion)
        return;
    const double s = double(
        detailedEditSourceMs(context.clipIn, context.clipOut, config, m_previewOutputMs));
    const double lo = std::max(m_slowStartMs - m_rampMs, double(context.clipIn));
    const double hi = std::min(m_slowEndMs + m_rampMs, double(context.clipOut));
    if (lo <= s && s <= hi) {
        m_selectedEffect = DetailedEditSelectedEffect::slowMotion();
        m_selectedObjectIds.clear();
    }
}

// --- Holds ----------------------------------------------------------------------------------

void DetailedEditModalModel::beginPreviewFreezeHold(const DetailedFreezeFrame& freeze,
                                                    double startMs)
{
    m_resumeSpeedMode = m_speedMode;
    const bool wasPlaying = m_isPlayingPreview;
    m_triggeredFreezeIds.insert(freeze.id);
    m_displayingFreeze = freeze;
    m_displayingHoldStartMs = startMs;
    m_previewOutputMs = startMs;
    player()->pause();
    player()->setRate(0);
    cancelReverseTimer();
    const qint64 source = detailedEditSourceMs(context().clipIn, context().clipOut,
                                               currentEditConfig(), startMs);
    // At the out point the clip's last frame is held, not the first one after it.
    if (player())
        player()->seek(
            heldFrameTimeSeconds(double(source) / 1000.0, double(context().clipOut) / 1000.0), 0, 0,
            {});
    // The clock stays at the hold's start; mapping the held source back would land before it.
    m_previewOutputMs = startMs;
    m_freezeResumeTask.reset();
    m_freezeResumeTask =
        m_inputs.scheduler->after(double(freeze.durationMs) / 1000.0, [this, freeze, startMs,
                                                                       wasPlaying] {
            endPreviewFreezeHold(freeze, startMs, wasPlaying);
        });
}

void DetailedEditModalModel::endPreviewFreezeHold(const DetailedFreezeFrame& freeze,
                                                  double startMs, bool resume)
{
    m_freezeResumeTask.reset();
    m_displayingFreeze.reset();
    m_previewOutputMs = startMs + double(freeze.durationMs) + 0.001;
    m_lastModalOutputMs = m_previewOutputMs;
    const qint64 source = detailedEditSourceMs(context().clipIn, context().clipOut,
                                               currentEditConfig(), m_previewOutputMs);
    if (player())
        player()->seek(double(source) / 1000.0, 0, 0, {});
    // After a hold at the clip's end nothing is left to play (the player's window refuses): the
    // pass ends there.
    if (resume && double(source) >= playableClipOutMs())
        handlePreviewClipEnd(true);
    else if (resume)
        startModalPlayback(m_resumeSpeedMode);
    notify();
}

void DetailedEditModalModel::refreshDisplayedFreeze()
{
    const auto hold = activeFreezeHold(
        planDetailedEditSegments(context().clipIn, context().clipOut, currentEditConfig()),
        m_previewOutputMs);
    if (hold) {
        m_displayingFreeze = hold->freeze;
        m_displayingHoldStartMs = hold->segmentStartMs;
    } else if (!isPreviewPlaybackActive() && !m_freezeResumeTask) {
        m_displayingFreeze.reset();
    }
}

// --- Passes ---------------------------------------------------------------------------------

void DetailedEditModalModel::handlePreviewClipEnd(bool wasPlaying)
{
    stopPreviewPlayback();
    const DetailedEditConfig config = currentEditConfig();
    DetailedEditClipPhase next = m_phase;
    bool continuePlaying = false;
    if (config.slowMotion) {
        switch (m_phase) {
        case DetailedEditClipPhase::repeatBefore:
            next = DetailedEditClipPhase::main;
            continuePlaying = wasPlaying;
            break;
        case DetailedEditClipPhase::main:
            if (config.slowMotion->repeatNormalAfter) {
                next = DetailedEditClipPhase::repeatAfter;
                continuePlaying = wasPlaying;
            }
            break;
        case DetailedEditClipPhase::repeatAfter:
            break;
        }
    }
    m_phase = next;
    m_triggeredFreezeIds.clear();
    if (continuePlaying) {
        // The next pass starts at the in point: the clock follows the new phase there.
        m_awaitingPassStart = true;
        m_isPlayingPreview = true;
        if (player())
            player()->seek(double(context().clipIn) / 1000.0, 0, 0, {});
        startModalPlayback(ModalSpeedMode::normal());
        m_previewOutputMs = clockOutputMs(context().clipIn);
    } else {
        seekModalPlayerToSource(context().clipIn);
    }
    m_lastModalOutputMs = m_previewOutputMs;
}

// --- Transport ------------------------------------------------------------------------------

void DetailedEditModalModel::stopPreviewPlayback()
{
    m_isPlayingPreview = false;
    cancelReverseTimer();
    if (player()) {
        player()->setRate(0);
        player()->pause();
    }
    m_speedMode = ModalSpeedMode::normal();
    // Pausing during a hold keeps the frozen picture and drops the hold's pending end, which
    // would otherwise start playback again.
    m_freezeResumeTask.reset();
    if (!m_displayingFreeze)
        refreshDisplayedFreeze();
    notify();
}

void DetailedEditModalModel::togglePreviewPlayback()
{
    // A running hold counts as playing: the button pauses it.
    if (isPreviewPlaybackActive() || m_freezeResumeTask) {
        stopPreviewPlayback();
        return;
    }
    const double p = playerSourceMs().value_or(double(context().clipIn));
    if (p <= double(context().clipIn) + 80) {
        const DetailedEditConfig config = currentEditConfig();
        m_phase = (config.slowMotion && config.slowMotion->repeatNormalBefore)
                      ? DetailedEditClipPhase::repeatBefore
                      : DetailedEditClipPhase::main;
        m_triggeredFreezeIds.clear();
        if (m_displayingFreeze && !m_freezeResumeTask)
            m_displayingFreeze.reset();
    }
    startModalPlayback(ModalSpeedMode::normal());
    m_lastModalOutputMs = -1;
    if (const auto source = playerSourceMs())
        m_previewOutputMs = clockOutputMs(roundedMs(*source));
}

void DetailedEditModalModel::handleKeyCommand(DetailedEditKeyCommand command)
{
    switch (command) {
    case DetailedEditKeyCommand::stepBackward:
        stepModalFrame(false);
        break;
    case DetailedEditKeyCommand::stepForward:
        stepModalFrame(true);
        break;
    case DetailedEditKeyCommand::togglePlay:
        togglePreviewPlayback();
        break;
    case DetailedEditKeyCommand::reverseSpeed:
        cycleReverseSpeed();
        break;
    case DetailedEditKeyCommand::forwardSpeed:
        cycleForwardSpeed();
        break;
    case DetailedEditKeyCommand::deleteSelection:
        deleteSelection();
        break;
    }
}

void DetailedEditModalModel::stepModalFrame(bool forward)
{
    stopPreviewPlayback();
    const double frameMs = 1000.0 / m_fps;
    const double t = playerSourceMs().value_or(double(context().clipIn));
    const double target = forward ? std::min(t + frameMs, double(context().clipOut))
                                  : std::max(t - frameMs, double(context().clipIn));
    m_displayingFreeze.reset();
    seekModalPlayerToSource(roundedMs(target));
    m_lastModalOutputMs = m_previewOutputMs;
    refreshDisplayedFreeze();
    notify();
}

void DetailedEditModalModel::cycleForwardSpeed()
{
    ModalSpeedMode next = ModalSpeedMode::forward(1);
    if (m_speedMode.kind == ModalSpeedMode::Kind::forward)
        next = ModalSpeedMode::forward((m_speedMode.index + 1) % speedStepCount);
    else if (m_speedMode.kind == ModalSpeedMode::Kind::reverse)
        next = ModalSpeedMode::normal();
    startModalPlayback(next);
}

void DetailedEditModalModel::cycleReverseSpeed()
{
    ModalSpeedMode next = ModalSpeedMode::reverse(1);
    if (m_speedMode.kind == ModalSpeedMode::Kind::reverse)
        next = ModalSpeedMode::reverse((m_speedMode.index + 1) % speedStepCount);
    else if (m_speedMode.kind == ModalSpeedMode::Kind::forward)
        next = ModalSpeedMode::normal();
    startModalPlayback(next);
}

void DetailedEditModalModel::toggleModalMute()
{
    m_isMuted = !m_isMuted;
    if (player())
        player()->setMuted(m_isMuted);
    notify();
}
