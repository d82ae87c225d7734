#include "platform/media/FrameSampler.h"

#include "platform/media/FFmpegInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cmath>

FrameSampler::FrameSampler(const QString& path)
{
    MediaError error;
    m_input = FFmpegInput::open(path, &error);
    if (!m_input)
        m_error = error;
}

FrameSampler::~FrameSampler() = default;

bool FrameSampler::isOpen() const
{
    return m_input != nullptr;
}

double FrameSampler::durationSeconds() const
{
    return m_input ? m_input->durationSeconds() : std::nan("");
}

void FrameSampler::fail(MediaErrorKind kind, const QString& message)
{
    m_error = MediaError{kind, message};
}

bool FrameSampler::checkCancelled()
{
    if (!m_cancelled)
        return false;
    fail(MediaErrorKind::cancelled, QStringLiteral("Sampling was cancelled"));
    return true;
}

void FrameSampler::setImageFormat(QImage::Format format)
{
    if (format != QImage::Format_RGB32)
        format = QImage::Format_Grayscale8;
    if (format != m_format)
        m_cachedKeyTimestamp.reset();
    m_format = format;
}

bool FrameSampler::prepareDecoder(DecoderMode mode)
{
    if (!m_input)
        return false;
    if (m_decoderMode == mode)
        return true;
    VideoDecoderOptions options;
    options.skipLoopFilter = true;
    options.keyFramesOnly = mode == DecoderMode::keyFrames;
    // Single frames gain nothing from frame threads and would wait for them.
    options.oneFrameAtATime = mode != DecoderMode::everyFrame;
    MediaError error;
    if (!m_input->openDecoder(options, &error)) {
        m_error = error;
        m_decoderMode.reset();
        return false;
    }
    m_decoderMode = mode;
    m_cachedKeyTimestamp.reset();
    return true;
}

QImage FrameSampler::pictureOf(const AVFrame* frame)
{
    return m_converter.toImage(frame, m_input->rotationDegrees(), m_input->pixelAspect(), m_maxSize,
                               m_format, FFmpegFrameConverter::Quality::fast);
}

bool FrameSampler::decodeKeyFrameAt(double seconds, FrameSample* sample)
{
    PacketHandle packet = makePacket();
    const int read =
        m_input->seekToKeyPacketAtOrBefore(m_input->shownFrameLimit(seconds), packet.get());
    if (read < 0) {
        fail(MediaErrorKind::decodeFailed,
             QStringLiteral("No key frame at %1 s: %2").arg(seconds).arg(ffmpegErrorText(read)));
        return false;
    }
    return decodeKeyPacket(packet.get(), seconds, sample);
}

bool FrameSampler::decodeKeyPacket(const AVPacket* packet, double seconds, FrameSample* sample)
{
    const int64_t timestamp = FFmpegInput::timestampOf(packet);
    if (m_cachedKeyTimestamp == timestamp) {
        *sample = m_cachedKeySample;
        sample->requestedSeconds = seconds;
        return true;
    }
    AVCodecContext* decoder = m_input->decoder();
    avcodec_send_packet(decoder, packet);
    avcodec_send_packet(decoder, nullptr); // drain: the key frame comes out at once
    FrameHandle frame = makeFrame();
    const int received = avcodec_receive_frame(decoder, frame.get());
    avcodec_flush_buffers(decoder);
    if (received < 0) {
        fail(MediaErrorKind::decodeFailed,
             QStringLiteral("The key frame at %1 s does not decode: %2")
                 .arg(seconds)
                 .arg(ffmpegErrorText(received)));
        return false;
    }
    sample->requestedSeconds = seconds;
    sample->frameSeconds = m_input->frameSeconds(frame.get());
    sample->image = pictureOf(frame.get());
    m_cachedKeyTimestamp = timestamp;
    m_cachedKeySample = *sample;
    return true;
}

bool FrameSampler::decodeForwardTo(double seconds, FrameSample* sample)
{
    const int64_t limit = m_input->shownFrameLimit(seconds);
    FrameHandle shown = makeFrame();
    int result = m_input->seekToKeyFrameAtOrBefore(limit, shown.get());
    if (result < 0) {
        fail(MediaErrorKind::decodeFailed,
             QStringLiteral("No frame at %1 s: %2").arg(seconds).arg(ffmpegErrorText(result)));
        return false;
    }
    m_input->setDecodeLimit(limit);
    FrameHandle next = makeFrame();
    while (!m_cancelled) {
        result = m_input->decodeNext(next.get());
        if (result == AVERROR_EOF)
            break;
        if (result < 0)
            break; // a damaged frame on the way: the last good one stands for the time
        if (FFmpegInput::timestampOf(next.get()) > limit)
            break;
        std::swap(shown, next);
        av_frame_unref(next.get());
    }
    m_input->setDecodeLimit(std::nullopt);
    m_cachedKeyTimestamp.reset(); // the decoder and the demuxer moved on
    if (checkCancelled())
        return false;
    sample->requestedSeconds = seconds;
    sample->frameSeconds = m_input->frameSeconds(shown.get());
    sample->image = pictureOf(shown.get());
    return true;
}

bool FrameSampler::sampleFramesAt(const QList<double>& timesSeconds,
                                  double decodeForwardBeyondSeconds, const OutcomeHandler& handler)
{
    if (!prepareDecoder(DecoderMode::batch))
        return false;
    for (qsizetype position = 0; position < timesSeconds.size(); ++position) {
        if (checkCancelled())
            return false;
        const double seconds = std::max(timesSeconds[position], 0.0);
        FrameSampleOutcome outcome;
        outcome.position = position;
        FrameSample sample;
        PacketHandle packet = makePacket();
        const int read =
            m_input->seekToKeyPacketAtOrBefore(m_input->shownFrameLimit(seconds), packet.get());
        bool decoded = false;
        if (read < 0) {
            fail(
                MediaErrorKind::decodeFailed,
                QStringLiteral("No key frame at %1 s: %2").arg(seconds).arg(ffmpegErrorText(read)));
        } else if (seconds - m_input->packetSeconds(packet.get()) > decodeForwardBeyondSeconds) {
            decoded = decodeForwardTo(seconds, &sample);
        } else {
            decoded = decodeKeyPacket(packet.get(), seconds, &sample);
        }
        if (checkCancelled())
            return false;
        if (decoded)
            outcome.sample = sample;
        else
            outcome.error = m_error;
        if (!handler(outcome))
            return true;
    }
    return true;
}

bool FrameSampler::sampleKeyFramesAt(const QList<double>& timesSeconds,
                                     const SampleHandler& handler)
{
    if (!prepareDecoder(DecoderMode::keyFrames))
        return false;
    for (const double seconds : timesSeconds) {
        if (checkCancelled())
            return false;
        FrameSample sample;
        if (!decodeKeyFrameAt(std::max(seconds, 0.0), &sample))
            return false;
        if (!handler(sample))
            return true;
    }
    return true;
}

bool FrameSampler::sampleKeyFrames(double stepSeconds, const SampleHandler& handler)
{
    if (!m_input)
        return false;
    const double duration = m_input->durationSeconds();
    if (!(stepSeconds > 0) || !std::isfinite(duration)) {
        fail(MediaErrorKind::invalidArgument,
             QStringLiteral("Key frame sampling needs a positive step and a known duration"));
        return false;
    }
    QList<double> times;
    for (int index = 0; index * stepSeconds < duration; ++index)
        times.append(index * stepSeconds);
    return sampleKeyFramesAt(times, handler);
}

bool FrameSampler::sampleEveryNthFrame(int n, const SampleHandler& handler)
{
    if (n < 1) {
        fail(MediaErrorKind::invalidArgument,
             QStringLiteral("Every Nth frame needs N of 1 or more"));
        return false;
    }
    if (!prepareDecoder(DecoderMode::everyFrame))
        return false;
    m_input->seek(0);
    FrameHandle frame = makeFrame();
    for (int64_t index = 0;; ++index) {
        if (checkCancelled())
            return false;
        const int result = m_input->decodeNext(frame.get());
        if (result == AVERROR_EOF)
            return true;
        if (result < 0) {
            fail(MediaErrorKind::decodeFailed,
                 QStringLiteral("Decoding failed: %1").arg(ffmpegErrorText(result)));
            return false;
        }
        if (index % n == 0) {
            FrameSample sample;
            sample.frameSeconds = m_input->frameSeconds(frame.get());
            sample.requestedSeconds = sample.frameSeconds;
            sample.image = pictureOf(frame.get());
            if (!handler(sample))
                return true;
        }
        av_frame_unref(frame.get());
    }
}
