#include "export/VideoExportJob.h"

#include "export/BoundedQueue.h"
#include "export/ExportAudioRenderer.h"
#include "export/ExportFrameSource.h"
#include "export/ExportPicture.h"
#include "platform/media/VideoWriter.h"
#include "storage/OutsideTemporaries.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <cmath>
#include <thread>
#include <vector>

namespace {

constexpr size_t kFrameQueueCapacity = 4;
constexpr size_t kAudioQueueCapacity = 24; // 2.4 s of sound
constexpr double kAudioLeadSeconds = 0.5;

struct PreparedOverlay {
    const ExportOverlay* overlay = nullptr;
    YuvaOverlay yuva;
};

// The piece of the timeline that an output time falls in, walking forward from a hint.
qsizetype pieceAt(const QList<ExportTimelinePiece>& pieces, int64_t ticks, qsizetype hint)
{
    qsizetype index = std::max<qsizetype>(hint, 0);
    while (index + 1 < pieces.size() &&
           ticks >= pieces[index].outputStartTicks + pieces[index].outputLengthTicks)
        ++index;
    return index;
}

} // namespace

VideoExportJob::VideoExportJob(VideoExportRequest request, ExportCancellationPtr cancellation)
    : m_request(std::move(request)),
      m_cancellation(cancellation ? std::move(cancellation)
                                  : std::make_shared<ExportCancellation>())
{
}

VideoExportJob::~VideoExportJob() = default;

void VideoExportJob::cancel()
{
    m_cancellation->cancel();
}

bool VideoExportJob::isCancelled() const
{
    return m_cancellation->isCancelled();
}

std::optional<MediaError> VideoExportJob::error() const
{
    const std::lock_guard lock(m_errorMutex);
    return m_error;
}

bool VideoExportJob::fail(MediaErrorKind kind, const QString& message)
{
    {
        const std::lock_guard lock(m_errorMutex);
        if (!m_error)
            m_error = MediaError{kind, message};
        kind = m_error->kind;
    }
    m_state = kind == MediaErrorKind::cancelled ? State::cancelled : State::failed;
    return false;
}

int64_t VideoExportJob::frameCount() const
{
    const double seconds = timelineSeconds(m_request.timeline.totalTicks());
    return int64_t(std::ceil(seconds * m_request.format.frameRate() - 1e-6));
}

bool VideoExportJob::run()
{
    m_state = State::running;
    const ExportTimeline& timeline = m_request.timeline;
    const ExportVideoFormat& format = m_request.format;
    const int64_t frames = frameCount();
    if (isCancelled())
        return fail(MediaErrorKind::cancelled, QStringLiteral("The export was cancelled"));
    if (frames <= 0 || format.renderSize.width() < 2 || format.renderSize.height() < 2 ||
        format.framesPerSecond <= 0 || format.frameRateDenominator <= 0)
        return fail(MediaErrorKind::invalidArgument, QStringLiteral("Nothing to export"));

    std::unique_ptr<ExportFrameSource> source;
    if (!timeline.blackPicture) {
        MediaError openError;
        // Items written side by side share the cores: the decoder takes the encoder's share too
        // (each decoder left to choose runs a thread per core, most of them waiting).
        source = ExportFrameSource::open(timeline.sourcePath, &openError, format.encoderThreads);
        if (!source)
            return fail(openError.kind, openError.message);
    }
    std::unique_ptr<ExportAudioRenderer> audio;
    if (timeline.includeAudio) {
        MediaError audioError;
        audio = ExportAudioRenderer::open(timeline, &audioError);
        if (!audio && !audioError.message.isEmpty())
            return fail(audioError.kind, audioError.message);
    }

    VideoWriterSettings settings;
    settings.size = QSize(format.renderSize.width() & ~1, format.renderSize.height() & ~1);
    settings.frameRateNumerator = format.framesPerSecond;
    settings.frameRateDenominator = format.frameRateDenominator;
    settings.bitRate = format.bitRate;
    settings.crf = format.crf;
    settings.preset = format.preset;
    settings.threadCount = format.encoderThreads;
    settings.expectedFrameCount = int(frames);
    settings.withAudio = audio != nullptr;
    settings.audioBitRate = 192000;
    settings.fastStart = true;
    // Removed at the next start when a kill stops the write.
    const TemporaryFileBeside unfinished(m_request.outputPath);
    settings.temporaryPath = unfinished.path();
    VideoWriter writer(m_request.outputPath, settings);
    if (!writer.open())
        return fail(writer.error()->kind, writer.error()->message);

    BoundedQueue<FrameHandle> pictures(kFrameQueueCapacity);
    BoundedQueue<std::vector<float>> sound(kAudioQueueCapacity);
    std::atomic<bool> encodeFailed{false};

    std::thread soundThread;
    if (audio) {
        soundThread = std::thread([&] {
            audio->render([&](const float* samples, int count) {
                return !isCancelled() &&
                       sound.push(std::vector<float>(samples, samples + size_t(count) * 2));
            });
            sound.close();
        });
    }

    std::thread encodeThread([&] {
        int64_t soundWritten = 0;
        bool soundDone = audio == nullptr;
        const auto writeSoundUntil = [&](double seconds) {
            while (!soundDone && soundWritten < int64_t(seconds * ExportAudioRenderer::kSampleRate)) {
                std::optional<std::vector<float>> chunk = sound.pop();
                if (!chunk) {
                    soundDone = true;
                    break;
                }
                const int count = int(chunk->size() / 2);
                if (!writer.appendAudio(chunk->data(), count))
                    return false;
                soundWritten += count;
            }
            return true;
        };
        int64_t written = 0;
        for (;;) {
            std::optional<FrameHandle> picture = pictures.pop();
            if (!picture)
                break;
            if (isCancelled())
                writer.cancel();
            const double until = double(written + 1) / format.frameRate() + kAudioLeadSeconds;
            if (!writeSoundUntil(until) || !writer.appendVideoFrame(picture->get())) {
                encodeFailed = true;
                pictures.close();
                sound.close();
                return;
            }
            ++written;
            m_progress = double(written) / double(frames);
        }
        if (encodeFailed || isCancelled() || written < frames)
            return;
        if (!writeSoundUntil(1e12) || !writer.finish())
            encodeFailed = true;
    });

    QList<PreparedOverlay> overlays;
    for (const ExportOverlay& overlay : timeline.overlays)
        overlays << PreparedOverlay{&overlay, yuvaOverlayFromImage(overlay.image, overlay.position,
                                                                   settings.size)};
    std::optional<ExportPictureFitter> fitter;
    if (source)
        fitter.emplace(settings.size, source->uprightSize(), source->rotationDegrees());
    // Sound alone: one black picture, referenced by every frame.
    const FrameHandle black = source ? FrameHandle() : makeBlackFrame(settings.size);
    std::optional<QString> composeFailure;
    qsizetype pieceIndex = 0;
    qsizetype cachedFreeze = -1;
    FrameHandle cachedStill;
    for (int64_t n = 0; n < frames; ++n) {
        if (isCancelled() || encodeFailed)
            break;
        const double seconds = double(n) * format.frameRateDenominator / format.framesPerSecond;
        const int64_t ticks = int64_t(std::floor(seconds * kTimelineTicksPerSecond + 1e-6));
        // A freeze still is composed once and repeated for its whole slot.
        qsizetype freezeIndex = -1;
        for (qsizetype i = 0; i < overlays.size(); ++i) {
            const ExportOverlay& overlay = *overlays[i].overlay;
            if (overlay.isFreezeStill && ticks >= overlay.startTicks && ticks < overlay.endTicks)
                freezeIndex = i;
        }
        if (freezeIndex >= 0 && freezeIndex == cachedFreeze && cachedStill) {
            if (!pictures.push(FrameHandle(av_frame_clone(cachedStill.get()))))
                break;
            continue;
        }
        pieceIndex = pieceAt(timeline.pieces, ticks, pieceIndex);
        const double sourceSeconds = timeline.pieces[pieceIndex].sourceSecondsAt(seconds);
        FrameHandle output = source ? fitter->fit(source->frameAt(sourceSeconds))
                             : black ? FrameHandle(av_frame_clone(black.get()))
                                     : FrameHandle();
        if (!output) {
            composeFailure = !source          ? QStringLiteral("No memory for a black picture")
                             : source->error() ? source->error()->message
                                             : QStringLiteral("No picture at %1 s of the source")
                                                   .arg(sourceSeconds);
            break;
        }
        bool writable = false;
        for (const PreparedOverlay& prepared : overlays) {
            const ExportOverlay& overlay = *prepared.overlay;
            if (ticks < overlay.startTicks || ticks >= overlay.endTicks || prepared.yuva.isEmpty())
                continue;
            const double opacity = overlay.opacityAt(seconds);
            if (opacity <= 0)
                continue;
            if (!writable) {
                if (av_frame_make_writable(output.get()) < 0)
                    break;
                writable = true;
            }
            blendOverlay(output.get(), prepared.yuva, opacity);
        }
        if (freezeIndex >= 0) {
            cachedFreeze = freezeIndex;
            cachedStill.reset(av_frame_clone(output.get()));
        }
        if (!pictures.push(std::move(output)))
            break;
    }
    pictures.close();
    encodeThread.join();
    sound.close();
    if (soundThread.joinable())
        soundThread.join();

    if (isCancelled()) {
        writer.cancel();
        writer.finish(); // removes the temporary file
        return fail(MediaErrorKind::cancelled, QStringLiteral("The export was cancelled"));
    }
    if (composeFailure) {
        writer.cancel();
        writer.finish();
        return fail(MediaErrorKind::decodeFailed, *composeFailure);
    }
    if (encodeFailed || writer.state() != VideoWriter::State::finished) {
        const std::optional<MediaError> writerError = writer.error();
        return fail(writerError ? writerError->kind : MediaErrorKind::writeFailed,
                    writerError ? writerError->message
                                : QStringLiteral("The video could not be written"));
    }
    m_progress = 1.0;
    m_state = State::finished;
    return true;
}
