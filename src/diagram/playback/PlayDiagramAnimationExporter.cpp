#include "diagram/playback/PlayDiagramAnimationExporter.h"

#include "diagram/playback/PlayDiagramAnimationEngine.h"
#include "diagram/playback/PlayDiagramExportFrame.h"
#include "platform/media/VideoWriter.h"
#include "platform/media/YuvPictureConversion.h"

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

// Draws into `canvas` when it is free (the converters hand pictures back), else into a new
// picture: a fresh picture's pages are zeroed by the system, which costs about as much as
// drawing it.
QImage paintExportFrame(QImage canvas, const PlaybookDocument& document, const Play& play,
                        const PlayStep& from, const PlayStep& to, double progress)
{
    const int side = PlayDiagramExportFrame::side;
    if (canvas.size() != QSize(side, side) || canvas.format() != QImage::Format_RGB32 ||
        !canvas.isDetached())
        canvas = QImage(side, side, QImage::Format_RGB32);
    if (canvas.isNull())
        return canvas;
    QPainter painter(&canvas);
    exportFrame(document, play, from, to, progress).paint(painter);
    painter.end();
    return canvas;
}

// Frames and pictures done with, to be drawn or converted into again.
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

// Drawing a frame is quick; its conversion to the encoder's YUV takes several times as long
// and held the encoder back on one thread. One thread draws the frames in order (drawn on
// several at once, text came out a shade different now and then); each converter takes every
// converters-th picture, and the encoder takes the frames round the converters, in order.
int converterCount()
{
    return std::clamp(int(std::thread::hardware_concurrency()) / 3, 1, 4);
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
    VideoWriter writer(request.outputPath, settings);
    if (!writer.open())
        return errorOfOpen(*writer.error());

    const QSize frameSize = writer.frameSize();
    const int converters = std::min(converterCount(), total);
    std::vector<HandOver<QImage>> pictures(static_cast<size_t>(converters));
    std::vector<HandOver<FrameHandle>> frames(static_cast<size_t>(converters));
    Spares<QImage> spareCanvases;
    Spares<FrameHandle> spareFrames;
    std::atomic<bool> renderFailed{false};
    const auto drawAll = [&] {
        const auto finishAll = [&] {
            for (HandOver<QImage>& queue : pictures)
                queue.finish();
        };
        int index = 0;
        for (const Play& play : request.plays) {
            for (qsizetype k = 1; k < play.steps.size(); ++k) {
                for (int f = 0; f < perTransition; ++f, ++index) {
                    if (isCancelled(cancel) || renderFailed)
                        return finishAll();
                    const double eased = easedProgress(f, perTransition);
                    QImage image =
                        renderer ? (*renderer)(request.document, play, play.steps[k - 1],
                                               play.steps[k], eased)
                                 : paintExportFrame(spareCanvases.take().value_or(QImage()),
                                                    request.document, play, play.steps[k - 1],
                                                    play.steps[k], eased);
                    if (image.isNull()) {
                        renderFailed = true;
                        return finishAll();
                    }
                    if (!pictures[size_t(index % converters)].push(std::move(image)))
                        return;
                }
            }
        }
        finishAll();
    };
    const auto convert = [&](int converter) {
        HandOver<FrameHandle>& output = frames[size_t(converter)];
        YuvPictureConverter conversion(frameSize, settings.background);
        while (std::optional<QImage> image = pictures[size_t(converter)].pop()) {
            FrameHandle frame = spareFrames.take().value_or(nullptr);
            if (!frame || av_frame_make_writable(frame.get()) < 0)
                frame = makeYuvFrame(frameSize);
            if (frame && !conversion.convert(*image, frame.get()))
                frame.reset();
            if (!renderer)
                spareCanvases.giveBack(std::move(*image));
            if (!frame) {
                renderFailed = true;
                break;
            }
            if (!output.push(std::move(frame)))
                return;
        }
        output.finish();
    };
    std::vector<std::thread> threads;
    threads.emplace_back(drawAll);
    for (int converter = 0; converter < converters; ++converter)
        threads.emplace_back(convert, converter);
    const auto stopProducer = [&] {
        for (HandOver<QImage>& queue : pictures)
            queue.close();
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
        std::optional<FrameHandle> frame = frames[size_t(written % converters)].pop();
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
