#include "export/SlideDiagramAnimationWriter.h"

#include "export/SlideFrameEncoding.h"
#include "export/SlideRenderers.h"
#include "platform/media/VideoWriter.h"
#include "storage/OutsideTemporaries.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kFramesPerSecond = 30;

struct WriterSlot {
    QMutex lock;
    std::shared_ptr<SlideDiagramAnimationWriter> writer;
};

WriterSlot& writerSlot()
{
    static WriterSlot slot;
    return slot;
}

} // namespace

int slideDiagramFramesPerTransition(double transitionSeconds)
{
    const double frames = std::round(transitionSeconds * kFramesPerSecond);
    if (!std::isfinite(frames))
        return 1;
    return std::max(int(std::min(frames, 1e6)), 1);
}

int slideDiagramAnimationFrameCount(const QList<Play>& plays, double transitionSeconds)
{
    const int perTransition = slideDiagramFramesPerTransition(transitionSeconds);
    qint64 total = 0;
    for (const Play& play : plays) {
        if (play.steps.size() >= 2)
            total += qint64(play.steps.size() - 1) * perTransition;
    }
    return int(std::clamp<qint64>(total, 1, std::numeric_limits<int>::max()));
}

SlideDiagramAnimationResult
SteppedSlideDiagramAnimationWriter::write(const SlideDiagramAnimationRequest& request,
                                          const std::atomic<bool>* cancel,
                                          const std::function<void(double)>& progress)
{
    using Status = SlideDiagramAnimationResult::Status;
    const bool anyAnimated = std::any_of(request.plays.cbegin(), request.plays.cend(),
                                         [](const Play& play) { return play.steps.size() >= 2; });
    if (!anyAnimated)
        return SlideDiagramAnimationResult::of(Status::noStepsToExport);
    const int perTransition = slideDiagramFramesPerTransition(request.transitionSeconds);
    const int total = slideDiagramAnimationFrameCount(request.plays, request.transitionSeconds);
    VideoWriterSettings settings;
    settings.size = request.outputSize;
    settings.bitRate = request.bitRate;
    settings.preset = request.encoderPreset;
    settings.background = Qt::white;
    settings.expectedFrameCount = total;
    // Removed at the next start when a kill stops the write.
    const TemporaryFileBeside unfinished(request.outputPath);
    settings.temporaryPath = unfinished.path();
    VideoWriter writer(request.outputPath, settings);
    const auto failure = [&writer] {
        if (writer.state() == VideoWriter::State::cancelled)
            return SlideDiagramAnimationResult::of(Status::cancelled);
        // The writer's message is a diagnostic; the exporter tells the user its own text.
        return SlideDiagramAnimationResult::of(Status::failed);
    };
    if (!writer.open())
        return failure();
    int written = 0;
    for (const Play& play : request.plays) {
        for (qsizetype step = 1; step < play.steps.size(); ++step) {
            const QImage frame = composeSlideExportFrame(
                renderSlideDiagramExportStill(request.document, play.name, play.steps.at(step)),
                writer.frameSize(), Qt::white);
            if (frame.isNull()) {
                writer.cancel();
                return SlideDiagramAnimationResult::of(Status::failed);
            }
            const bool appended = appendRepeatedSlideFrame(
                writer, frame, perTransition, cancel, [&](int framesWritten) {
                    if (progress)
                        progress(double(written + framesWritten) / total);
                });
            if (!appended)
                return failure();
            written += perTransition;
        }
    }
    if (!writer.finish())
        return failure();
    return SlideDiagramAnimationResult::of(Status::written);
}

std::shared_ptr<SlideDiagramAnimationWriter> slideDiagramAnimationWriter()
{
    WriterSlot& slot = writerSlot();
    QMutexLocker locker(&slot.lock);
    if (!slot.writer)
        slot.writer = std::make_shared<SteppedSlideDiagramAnimationWriter>();
    return slot.writer;
}

void setSlideDiagramAnimationWriter(std::shared_ptr<SlideDiagramAnimationWriter> writer)
{
    WriterSlot& slot = writerSlot();
    QMutexLocker locker(&slot.lock);
    slot.writer = std::move(writer);
}
