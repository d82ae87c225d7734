#include "diagram/playback/PlayDiagramPlaybackController.h"

#include "diagram/playback/PlayDiagramAnimationEngine.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTickMs = 16;

} // namespace

PlayDiagramPlaybackController::PlayDiagramPlaybackController(QObject* parent)
    : PlayDiagramPlaybackController(std::make_unique<PlayDiagramSystemPlaybackClock>(), parent)
{
}

PlayDiagramPlaybackController::PlayDiagramPlaybackController(
    std::unique_ptr<PlayDiagramPlaybackClock> clock, QObject* parent)
    : QObject(parent), m_clock(std::move(clock))
{
}

PlayDiagramPlaybackController::~PlayDiagramPlaybackController()
{
    m_clock->cancelTick();
}

const QList<double>& PlayDiagramPlaybackController::speedOptions()
{
    static const QList<double> options{0.1875, 0.28125, 0.375, 0.5625, 0.75};
    return options;
}

double PlayDiagramPlaybackController::transitionSeconds(double speed)
{
    if (std::isnan(speed))
        speed = 0.1875;
    return 0.65 / std::min(std::max(speed, 0.1875), 0.75);
}

void PlayDiagramPlaybackController::setIsPlaying(bool value)
{
    if (m_isPlaying == value)
        return;
    m_isPlaying = value;
    emit isPlayingChanged(value);
}

void PlayDiagramPlaybackController::setIsTransitioning(bool value)
{
    if (m_isTransitioning == value)
        return;
    m_isTransitioning = value;
    emit isTransitioningChanged(value);
}

void PlayDiagramPlaybackController::setTransitionProgress(double value)
{
    if (m_transitionProgress == value)
        return;
    m_transitionProgress = value;
    emit transitionProgressChanged(value);
}

void PlayDiagramPlaybackController::setLoopPlayback(bool value)
{
    if (m_loopPlayback == value)
        return;
    m_loopPlayback = value;
    emit loopPlaybackChanged(value);
}

void PlayDiagramPlaybackController::setPlaybackSpeed(double value)
{
    if (m_playbackSpeed == value)
        return;
    m_playbackSpeed = value;
    emit playbackSpeedChanged(value);
}

void PlayDiagramPlaybackController::stop()
{
    setIsPlaying(false);
    cancelTransition();
    setIsTransitioning(false);
    setTransitionProgress(0);
}

void PlayDiagramPlaybackController::cancelTransition()
{
    ++m_transitionGeneration;
    m_clock->cancelTick();
    m_transition.reset();
}

void PlayDiagramPlaybackController::togglePlayback(int stepCount, const StepIndex& stepIndex)
{
    if (m_isPlaying) {
        stop();
        return;
    }
    if (stepCount < 2)
        return;
    setIsPlaying(true);
    if (!m_isTransitioning)
        playNextTransition(stepCount, stepIndex);
}

void PlayDiagramPlaybackController::stepBackward(const StepIndex& stepIndex)
{
    stop();
    stepIndex.write(std::max(stepIndex.value() - 1, 0));
}

void PlayDiagramPlaybackController::stepForward(int stepCount, const StepIndex& stepIndex)
{
    stop();
    // A play without steps keeps index 0.
    stepIndex.write(std::max(std::min(stepIndex.value() + 1, stepCount - 1), 0));
}

void PlayDiagramPlaybackController::playNextTransition(int stepCount, const StepIndex& stepIndex)
{
    cancelTransition();
    const int index = stepIndex.value();
    if (index >= stepCount - 1) {
        if (m_loopPlayback && stepCount >= 2) {
            // No animation from the last step back to the first: the view jumps.
            stepIndex.write(0);
            playNextTransition(stepCount, stepIndex);
        } else {
            setIsPlaying(false);
        }
        return;
    }
    setIsTransitioning(true);
    setTransitionProgress(0);
    m_transition = Transition{m_transitionGeneration,
                              index,
                              stepCount,
                              stepIndex,
                              m_clock->nowSeconds(),
                              transitionSeconds(m_playbackSpeed)};
    // The task starts after the current event, like a task on the main actor.
    const quint64 generation = m_transitionGeneration;
    m_clock->scheduleTick(0, [this, generation] {
        if (generation == m_transitionGeneration)
            tick();
    });
}

bool PlayDiagramPlaybackController::transitionIsCurrent() const
{
    return m_transition && m_transition->generation == m_transitionGeneration && m_isPlaying;
}

void PlayDiagramPlaybackController::tick()
{
    if (!transitionIsCurrent())
        return;
    const double elapsed = m_clock->nowSeconds() - m_transition->startSeconds;
    const double progress = std::min(elapsed / m_transition->durationSeconds, 1.0);
    setTransitionProgress(std::max(progress, 0.0));
    // A handler of the progress may have stopped or restarted the playback.
    if (!transitionIsCurrent())
        return;
    if (progress >= 1) {
        completeTransition();
        return;
    }
    const quint64 generation = m_transitionGeneration;
    m_clock->scheduleTick(kTickMs, [this, generation] {
        if (generation == m_transitionGeneration)
            tick();
    });
}

void PlayDiagramPlaybackController::completeTransition()
{
    const Transition finished = *m_transition;
    m_transition.reset();
    setIsTransitioning(false);
    setTransitionProgress(0);
    finished.stepIndex.write(finished.fromIndex + 1);
    if (m_isPlaying && finished.generation == m_transitionGeneration)
        playNextTransition(finished.stepCount, finished.stepIndex);
}

std::optional<PlayDiagramAnimationFrame>
PlayDiagramPlaybackController::currentAnimationFrame(const QList<PlayStep>& steps,
                                                     int stepIndex) const
{
    if (!m_isTransitioning || stepIndex < 0 || stepIndex + 1 >= steps.size())
        return std::nullopt;
    return PlayDiagramAnimationEngine::frame(steps[stepIndex], steps[stepIndex + 1],
                                             m_transitionProgress);
}
