#include "app/AppSlideDiagramPlugIns.h"

#include "diagram/playback/PlayDiagramAnimationExporter.h"
#include "diagram/playback/PlayDiagramExportFrame.h"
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

void installSlideDiagramPlugIns()
{
    setSlideDiagramAnimationWriter(std::make_shared<PlayDiagramSlideAnimationWriter>());
    setSlideDiagramNameLabelPainter(paintPlayDiagramExportPlayNameLabel);
}
