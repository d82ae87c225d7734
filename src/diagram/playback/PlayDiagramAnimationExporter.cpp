#include "diagram/playback/PlayDiagramAnimationExporter.h"

#include "diagram/playback/PlayDiagramAnimationEngine.h"
#include "diagram/playback/PlayDiagramExportFrame.h"
#include "platform/media/VideoWriter.h"

#include <QFileInfo>

#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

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

QImage renderExportFrame(const PlaybookDocument& document, const Play& play, const PlayStep& from,
                         const PlayStep& to, double progress)
{
    PlayDiagramExportFrame frame;
    frame.document = &document;
    frame.playName = play.name;
    frame.step = from;
    frame.animationFrame = PlayDiagramAnimationEngine::frame(from, to, progress);
    return frame.render();
}

// Frames drawn ahead of the encoder, in order; a few at most, so memory stays small.
class FrameQueue {
public:
    static constexpr size_t capacity = 6;

    // False when the consumer has gone.
    bool push(QImage image)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_items.size() < capacity || m_closed; });
        if (m_closed)
            return false;
        m_items.push_back(std::move(image));
        m_changed.notify_all();
        return true;
    }
    // None when the producer has finished and everything was taken.
    std::optional<QImage> pop()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return !m_items.empty() || m_finished || m_closed; });
        if (m_items.empty())
            return std::nullopt;
        QImage image = std::move(m_items.front());
        m_items.pop_front();
        m_changed.notify_all();
        return image;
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
    std::deque<QImage> m_items;
    bool m_finished = false;
    bool m_closed = false;
};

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

} // namespace

std::optional<PlayDiagramExportError> exportAnimation(const PlayDiagramAnimationRequest& request,
                                                      const ProgressHandler& progress,
                                                      const std::atomic<bool>* cancel)
{
    return exportAnimation(request, renderExportFrame, progress, cancel);
}

std::optional<PlayDiagramExportError> exportAnimation(const PlayDiagramAnimationRequest& request,
                                                      const FrameRenderer& renderer,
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

    FrameQueue queue;
    std::atomic<bool> renderFailed{false};
    std::thread producer([&] {
        for (const Play& play : request.plays) {
            for (qsizetype k = 1; k < play.steps.size(); ++k) {
                for (int f = 0; f < perTransition; ++f) {
                    if (isCancelled(cancel))
                        return queue.finish();
                    QImage image = renderer(request.document, play, play.steps[k - 1],
                                            play.steps[k], easedProgress(f, perTransition));
                    if (image.isNull()) {
                        renderFailed = true;
                        return queue.finish();
                    }
                    if (!queue.push(std::move(image)))
                        return;
                }
            }
        }
        queue.finish();
    });
    const auto stopProducer = [&] {
        queue.close();
        producer.join();
    };

    int written = 0;
    while (true) {
        if (isCancelled(cancel)) {
            stopProducer();
            return PlayDiagramExportError::of(PlayDiagramExportError::Kind::exportCancelled);
        }
        std::optional<QImage> image = queue.pop();
        if (!image)
            break;
        if (!writer.appendFrame(*image)) {
            stopProducer();
            return errorOfWrite(*writer.error(), kPlayDiagramFrameWriteFailedText);
        }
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

} // namespace PlayDiagramAnimationExporter
