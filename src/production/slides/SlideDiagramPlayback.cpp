#include "production/slides/SlideDiagramPlayback.h"

#include "export/SlideContent.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kTickMs = 16;

SlideDiagramPlaybackFactory& pluggedFactory()
{
    static SlideDiagramPlaybackFactory factory;
    return factory;
}

double monotonicSeconds()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

SlideDiagramPlaybackFactory slideDiagramPlaybackFactory()
{
    if (pluggedFactory())
        return pluggedFactory();
    return [] { return std::make_unique<SteppedSlideDiagramPlayback>(); };
}

void setSlideDiagramPlaybackFactory(SlideDiagramPlaybackFactory factory)
{
    pluggedFactory() = std::move(factory);
}

SteppedSlideDiagramPlayback::SteppedSlideDiagramPlayback(Clock clock, QObject* parent)
    : SlideDiagramPlayback(parent), m_clock(clock ? std::move(clock) : Clock(monotonicSeconds)),
      m_timer(new QTimer(this))
{
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &SteppedSlideDiagramPlayback::tick);
}

void SteppedSlideDiagramPlayback::setIsPlaying(bool value)
{
    if (m_isPlaying == value)
        return;
    m_isPlaying = value;
    emit isPlayingChanged(value);
}

void SteppedSlideDiagramPlayback::setTransitioning(bool value)
{
    if (m_isTransitioning == value)
        return;
    m_isTransitioning = value;
    emit isTransitioningChanged(value);
}

void SteppedSlideDiagramPlayback::cancelTransition()
{
    m_timer->stop();
    m_transition.reset();
}

void SteppedSlideDiagramPlayback::stop()
{
    setIsPlaying(false);
    cancelTransition();
    setTransitioning(false);
    if (m_transitionProgress != 0.0) {
        m_transitionProgress = 0.0;
        emit transitionProgressChanged(0.0);
    }
}

void SteppedSlideDiagramPlayback::playNextTransition(int stepCount, const StepIndex& stepIndex)
{
    cancelTransition();
    const int index = stepIndex.value();
    if (index >= stepCount - 1) {
        if (m_loopPlayback && stepCount >= 2) {
            stepIndex.write(0);
            playNextTransition(stepCount, stepIndex);
        } else {
            setIsPlaying(false);
        }
        return;
    }
    m_transition = Transition{index, stepCount, stepIndex, m_clock(),
                              diagramSlideTransitionSeconds(m_playbackSpeed)};
    m_transitionProgress = 0.0;
    setTransitioning(true);
    m_timer->start();
}

void SteppedSlideDiagramPlayback::tick()
{
    if (!m_transition || !m_isPlaying) {
        m_timer->stop();
        return;
    }
    const double elapsed = m_clock() - m_transition->startSeconds;
    m_transitionProgress = std::min(elapsed / m_transition->lengthSeconds, 1.0);
    emit transitionProgressChanged(m_transitionProgress);
    if (m_transitionProgress < 1.0)
        return;
    const Transition finished = *m_transition;
    cancelTransition();
    setTransitioning(false);
    m_transitionProgress = 0.0;
    finished.stepIndex.write(finished.fromIndex + 1);
    if (m_isPlaying)
        playNextTransition(finished.stepCount, finished.stepIndex);
}
