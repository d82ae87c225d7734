#include "diagram/playback/PlayDiagramAnimationExporter.h"

#include "diagram/playback/PlayDiagramAnimationEngine.h"
#include "diagram/playback/PlayDiagramExportFrame.h"
#include "platform/media/VideoWriter.h"
#include "platform/media/YuvPictureConversion.h"
#include "storage/OutsideTemporaries.h"

#include <QFileInfo>
#include <QPainter>

extern "C" {
#include <libavutil/frame.h>
}

#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace PlayDiagramAnimationExporter {

int framesPerTransition(double transitionSeconds)
{
    const double frames = std::round(transitionSeconds * framesPerSecond);
    // A duration that is not a number, or absurdly long, still gives a bounded count.
    if (!(frames >= 1))
        return 1;
    return int(std::min(frames, 30.0 * 3600));
}

int totalFrameCount(const QList<Play>& plays, double transitionSeconds)
{
    const int perTransition = framesPerTransition(transitionSeconds);
    int64_t total = 0;
    for (const Play& play : plays) {
        if (play.steps.size() >= 2)
            total += int64_t(play.steps.size() - 1) * perTransition;
    }
    return int(std::clamp<int64_t>(total, 1, INT32_MAX));
}

double easedProgress(int frameIndex, int framesPerTransition)
{
    double t = 0.0;
    if (framesPerTransition > 1) {
        const double ratio = double(frameIndex) / double(framesPerTransition - 1);
        t = ratio > 0 ? std::min(ratio, 0.998) : 0.0;
    }
    return t * t * (3 - 2 * t);
}

QImage FrameDrawer::draw(const PlaybookDocument& document, const Play& play, qsizetype toStep,
                         int frameIndex, int framesPerTransition)
{
    if (m_warmed.insert({&play, toStep}).second) {
        paint(document, play, toStep, easedProgress(0, framesPerTransition));
        paint(document, play, toStep,
              easedProgress(framesPerTransition - 1, framesPerTransition));
    }
    return paint(document, play, toStep, easedProgress(frameIndex, framesPerTransition));
}

namespace {

PlayDiagramExportFrame exportFrame(const PlaybookDocument& document, const Play& play,
                                   const PlayStep& from, const PlayStep& to, double progress)
{
    PlayDiagramExportFrame frame;
    frame.document = &document;
    frame.playName = play.name;
    frame.step = from;
    frame.animationFrame = PlayDiagramAnimationEngine::frame(from, to, progress);
    return frame;
}

// Frames done with, to be converted into again.
template <typename Item>
class Spares {
public:
    std::optional<Item> take()
    {
        const std::lock_guard lock(m_mutex);
        if (m_items.empty())
            return std::nullopt;
        Item item = std::move(m_items.back());
        m_items.pop_back();
        return item;
    }
    void giveBack(Item item)
    {
        const std::lock_guard lock(m_mutex);
        m_items.push_back(std::move(item));
    }

private:
    std::mutex m_mutex;
    std::vector<Item> m_items;
};

// Items handed from one thread to the next, in order; a few at most, so memory stays small.
template <typename Item>
class HandOver {
public:
    static constexpr size_t capacity = 3;

    // False when the taker has gone.
    bool push(Item item)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_items.size() < capacity || m_closed; });
        if (m_closed)
            return false;
        m_items.push_back(std::move(item));
        m_changed.notify_all();
        return true;
    }
    // None when the giver has finished and everything was taken.
    std::optional<Item> pop()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return !m_items.empty() || m_finished || m_closed; });
        if (m_items.empty())
            return std::nullopt;
        Item item = std::move(m_items.front());
        m_items.pop_front();
        m_changed.notify_all();
        return item;
    }
    void finish()
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
        m_changed.notify_all();
    }
    void close()
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Item> m_items;
    bool m_finished = false;
    bool m_closed = false;
};

// Drawing a frame and converting it to the encoder's YUV each take several milliseconds; on
// one thread they held the encoder back. Each worker draws and converts every workers-th frame
// into pictures of its own (with its own FrameDrawer, so the frames do not depend on how they
// were shared out), and the encoder takes the frames round the workers, in order. The test seam's
// renderer is called from one worker only, in order.
int workerCount(bool ownRenderer)
{
    if (ownRenderer)
        return 1;
    return std::clamp(int(std::thread::hardware_concurrency()) / 3, 1, 5);
}

// Calls visit(index, play, toStep, frameInTransition) for every frame in order until it answers
// false; false then.
template <typename Visit>
bool forEachFrame(const QList<Play>& plays, int perTransition, Visit visit)
{
    int index = 0;
    for (const Play& play : plays) {
        for (qsizetype k = 1; k < play.steps.size(); ++k) {
            for (int f = 0; f < perTransition; ++f, ++index) {
                if (!visit(index, play, k, f))
                    return false;
            }
        }
    }
    return true;
}

bool isCancelled(const std::atomic<bool>* cancel)
{
    return cancel && cancel->load();
}

PlayDiagramExportError errorOfOpen(const MediaError& error)
{
    if (error.kind == MediaErrorKind::cancelled)
        return PlayDiagramExportError::of(PlayDiagramExportError::Kind::exportCancelled);
    if (error.kind == MediaErrorKind::writeFailed)
        return PlayDiagramExportError::of(PlayDiagramExportError::Kind::writeFailed);
    return PlayDiagramExportError::of(PlayDiagramExportError::Kind::cannotCreateVideo);
}

PlayDiagramExportError errorOfWrite(const MediaError& error, const QString& text)
{
    if (error.kind == MediaErrorKind::cancelled)
        return PlayDiagramExportError::of(PlayDiagramExportError::Kind::exportCancelled);
    if (error.kind == MediaErrorKind::writeFailed)
        return PlayDiagramExportError::of(PlayDiagramExportError::Kind::writeFailed);
    return PlayDiagramExportError::exportFailed(text);
}

std::optional<PlayDiagramExportError> writeAnimation(const PlayDiagramAnimationRequest& request,
                                                     const FrameRenderer* renderer,
                                                     const ProgressHandler& progress,
                                                     const std::atomic<bool>* cancel)
{
    const bool anyAnimated = std::any_of(request.plays.cbegin(), request.plays.cend(),
                                         [](const Play& play) { return play.steps.size() >= 2; });
    if (!anyAnimated)
        return PlayDiagramExportError::of(PlayDiagramExportError::Kind::noStepsToExport);
    if (request.outputSize.width() < 2 || request.outputSize.height() < 2)
        return PlayDiagramExportError::of(PlayDiagramExportError::Kind::cannotCreateVideo);
    if (isCancelled(cancel))
        return PlayDiagramExportError::of(PlayDiagramExportError::Kind::exportCancelled);

    const int perTransition = framesPerTransition(request.transitionSeconds);
    const int total = totalFrameCount(request.plays, request.transitionSeconds);
    VideoWriterSettings settings;
    settings.size = request.outputSize;
    settings.frameRateNumerator = framesPerSecond;
    settings.frameRateDenominator = 1;
    settings.bitRate = request.bitRate;
    settings.preset = request.encoderPreset;
    settings.background = Qt::white;
    settings.expectedFrameCount = total;
    // Removed at the next start when a kill stops the write.
    const TemporaryFileBeside unfinished(request.outputPath);
    settings.temporaryPath = unfinished.path();
    VideoWriter writer(request.outputPath, settings);
    if (!writer.open())
        return errorOfOpen(*writer.error());

    const QSize frameSize = writer.frameSize();
    const int workers = std::min(workerCount(renderer != nullptr), total);
    std::vector<HandOver<FrameHandle>> frames(static_cast<size_t>(workers));
    Spares<FrameHandle> spareFrames;
    std::atomic<bool> renderFailed{false};
    const auto work = [&](int worker) {
        HandOver<FrameHandle>& output = frames[size_t(worker)];
        YuvPictureConverter conversion(frameSize, settings.background);
        FrameDrawer drawer;
        forEachFrame(request.plays, perTransition,
                     [&](int index, const Play& play, qsizetype toStep, int frame) {
                         if (index % workers != worker)
                             return true;
                         if (isCancelled(cancel) || renderFailed)
                             return false;
                         const QImage image =
                             renderer ? (*renderer)(request.document, play,
                                                    play.steps[toStep - 1], play.steps[toStep],
                                                    easedProgress(frame, perTransition))
                                      : drawer.draw(request.document, play, toStep, frame,
                                                    perTransition);
                         FrameHandle picture = spareFrames.take().value_or(nullptr);
                         if (!picture || av_frame_make_writable(picture.get()) < 0)
                             picture = makeYuvFrame(frameSize);
                         if (image.isNull() || !picture ||
                             !conversion.convert(image, picture.get())) {
                             renderFailed = true;
                             return false;
                         }
                         return output.push(std::move(picture));
                     });
        output.finish();
    };
    std::vector<std::thread> threads;
    for (int worker = 0; worker < workers; ++worker)
        threads.emplace_back(work, worker);
    const auto stopProducer = [&] {
        for (HandOver<FrameHandle>& queue : frames)
            queue.close();
        for (std::thread& thread : threads)
            thread.join();
    };

    int written = 0;
    while (true) {
        if (isCancelled(cancel)) {
            stopProducer();
            return PlayDiagramExportError::of(PlayDiagramExportError::Kind::exportCancelled);
        }
        std::optional<FrameHandle> frame = frames[size_t(written % workers)].pop();
        if (!frame)
            break;
        if (!writer.appendVideoFrame(frame->get())) {
            stopProducer();
            return errorOfWrite(*writer.error(), kPlayDiagramFrameWriteFailedText);
        }
        spareFrames.giveBack(std::move(*frame));
        ++written;
        if (progress && (written % progressInterval == 0 || written == total))
            progress(written, total);
    }
    stopProducer();
    if (isCancelled(cancel))
        return PlayDiagramExportError::of(PlayDiagramExportError::Kind::exportCancelled);
    // A frame that could not be drawn would shorten the video and shift everything after it.
    if (renderFailed)
        return PlayDiagramExportError::exportFailed(kPlayDiagramFrameRenderFailedText);
    if (written == 0)
        return PlayDiagramExportError::of(PlayDiagramExportError::Kind::cannotCreateVideo);
    if (!writer.finish())
        return errorOfWrite(*writer.error(), kPlayDiagramEncodingFailedText);
    return std::nullopt;
}

} // namespace

// Into the drawer's own picture when it is free, else into a new one: a fresh picture's pages are
// zeroed by the system, which costs about as much as drawing it.
QImage FrameDrawer::paint(const PlaybookDocument& document, const Play& play, qsizetype toStep,
                          double progress)
{
    const int side = PlayDiagramExportFrame::side;
    if (m_canvas.size() != QSize(side, side) || !m_canvas.isDetached())
        m_canvas = QImage(side, side, QImage::Format_RGB32);
    if (m_canvas.isNull())
        return m_canvas;
    QPainter painter(&m_canvas);
    exportFrame(document, play, play.steps[toStep - 1], play.steps[toStep], progress)
        .paint(painter);
    painter.end();
    return m_canvas;
}

std::optional<PlayDiagramExportError> exportAnimation(const PlayDiagramAnimationRequest& request,
                                                      const ProgressHandler& progress,
                                                      const std::atomic<bool>* cancel)
{
    return writeAnimation(request, nullptr, progress, cancel);
}

std::optional<PlayDiagramExportError> exportAnimation(const PlayDiagramAnimationRequest& request,
                                                      const FrameRenderer& renderer,
                                                      const ProgressHandler& progress,
                                                      const std::atomic<bool>* cancel)
{
    return writeAnimation(request, &renderer, progress, cancel);
}

} // namespace PlayDiagramAnimationExporter
