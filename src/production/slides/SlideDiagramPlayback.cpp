#include "production/slides/SlideDiagramPlayback.h"

#include "diagram/playback/PlayDiagramPlaybackController.h"

namespace {

SlideDiagramPlaybackFactory& pluggedFactory()
{
    static SlideDiagramPlaybackFactory factory;
    return factory;
}

} // namespace

SlideDiagramPlaybackFactory slideDiagramPlaybackFactory()
{
    if (pluggedFactory())
        return pluggedFactory();
    return [] { return std::make_unique<PlayDiagramSlidePlayback>(); };
}

void setSlideDiagramPlaybackFactory(SlideDiagramPlaybackFactory factory)
{
    pluggedFactory() = std::move(factory);
}

PlayDiagramSlidePlayback::PlayDiagramSlidePlayback(Clock clock, QObject* parent)
    : SlideDiagramPlayback(parent)
{
    auto ownClock = std::make_unique<PlayDiagramSystemPlaybackClock>(std::move(clock));
    m_clock = ownClock.get();
    m_controller = new PlayDiagramPlaybackController(std::move(ownClock), this);
    connect(m_controller, &PlayDiagramPlaybackController::isPlayingChanged, this,
            &SlideDiagramPlayback::isPlayingChanged);
    connect(m_controller, &PlayDiagramPlaybackController::isTransitioningChanged, this,
            &SlideDiagramPlayback::isTransitioningChanged);
    connect(m_controller, &PlayDiagramPlaybackController::transitionProgressChanged, this,
            &SlideDiagramPlayback::transitionProgressChanged);
}

PlayDiagramSlidePlayback::~PlayDiagramSlidePlayback() = default;

bool PlayDiagramSlidePlayback::isPlaying() const
{
    return m_controller->isPlaying();
}

void PlayDiagramSlidePlayback::setIsPlaying(bool value)
{
    m_controller->setIsPlaying(value);
}

bool PlayDiagramSlidePlayback::isTransitioning() const
{
    return m_controller->isTransitioning();
}

void PlayDiagramSlidePlayback::setLoopPlayback(bool value)
{
    m_controller->setLoopPlayback(value);
}

void PlayDiagramSlidePlayback::setPlaybackSpeed(double value)
{
    m_controller->setPlaybackSpeed(value);
}

void PlayDiagramSlidePlayback::stop()
{
    m_controller->stop();
}

void PlayDiagramSlidePlayback::playNextTransition(int stepCount, const StepIndex& stepIndex)
{
    m_controller->playNextTransition(stepCount, stepIndex);
}

std::optional<PlayDiagramAnimationFrame>
PlayDiagramSlidePlayback::currentAnimationFrame(const QList<PlayStep>& steps, int stepIndex) const
{
    return m_controller->currentAnimationFrame(steps, stepIndex);
}

void PlayDiagramSlidePlayback::tick()
{
    m_clock->fireTick();
}
