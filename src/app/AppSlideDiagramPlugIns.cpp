#include "app/AppSlideDiagramPlugIns.h"

#include "diagram/playback/PlayDiagramAnimationExporter.h"
#include "diagram/playback/PlayDiagramExportFrame.h"
#include "diagram/playback/PlayDiagramPlaybackController.h"
#include "export/SlideRenderers.h"

SlideDiagramAnimationResult
PlayDiagramSlideAnimationWriter::write(const SlideDiagramAnimationRequest& request,
                                       const std::atomic<bool>* cancel,
                                       const std::function<void(double)>& progress)
{
    using Status = SlideDiagramAnimationResult::Status;
    PlayDiagramAnimationRequest animation;
    animation.plays = request.plays;
    animation.document = request.document;
    animation.transitionSeconds = request.transitionSeconds;
    animation.outputSize = request.outputSize;
    animation.bitRate = request.bitRate;
    animation.outputPath = request.outputPath;
    animation.encoderPreset = request.encoderPreset;
    const auto reported = [&progress](int framesDone, int totalFrames) {
        if (progress && totalFrames > 0)
            progress(double(framesDone) / totalFrames);
    };
    const std::optional<PlayDiagramExportError> error =
        PlayDiagramAnimationExporter::exportAnimation(animation, reported, cancel);
    if (!error)
        return SlideDiagramAnimationResult::of(Status::written);
    using Kind = PlayDiagramExportError::Kind;
    switch (error->kind) {
    case Kind::exportCancelled:
        return SlideDiagramAnimationResult::of(Status::cancelled);
    case Kind::noPlaysToExport:
    case Kind::noStepsToExport:
        return SlideDiagramAnimationResult::of(Status::noStepsToExport);
    case Kind::exportFailed:
    case Kind::noLinkedClips:
    case Kind::cannotCreateVideo:
    case Kind::writeFailed:
        break;
    }
    return SlideDiagramAnimationResult::of(Status::failed,
                                           error->localizedDescription().value_or(QString()));
}

PlayDiagramSlidePlayback::PlayDiagramSlidePlayback(QObject* parent)
    : SlideDiagramPlayback(parent), m_controller(new PlayDiagramPlaybackController(this))
{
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

void installSlideDiagramPlugIns()
{
    setSlideDiagramAnimationWriter(std::make_shared<PlayDiagramSlideAnimationWriter>());
    setSlideDiagramPlaybackFactory([] { return std::make_unique<PlayDiagramSlidePlayback>(); });
    setSlideDiagramNameLabelPainter(paintPlayDiagramExportPlayNameLabel);
}
