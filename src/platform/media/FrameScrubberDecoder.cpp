#include "platform/media/FrameScrubberDecoder.h"

#include "platform/media/FFmpegInput.h"

#include <QElapsedTimer>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
}

#include <algorithm>

std::unique_ptr<FrameScrubberDecoder> FrameScrubberDecoder::open(const QString& path)
{
    MediaError error;
    std::unique_ptr<FrameScrubberDecoder> decoder(new FrameScrubberDecoder);
    decoder->m_input = FFmpegInput::open(path, &error);
    VideoDecoderOptions options;
    options.skipLoopFilter = true; // a frame passing under the pointer: speed before finish
    if (!decoder->m_input || !decoder->m_input->openDecoder(options, &error))
        return nullptr;
    return decoder;
}

FrameScrubberDecoder::~FrameScrubberDecoder() = default;

void FrameScrubberDecoder::forgetKeptFrames()
{
    m_kept.clear();
    m_keptBytes = 0;
    m_atEnd = false;
}

FrameScrubberDecoder::KeptFrame* FrameScrubberDecoder::keptFrameAt(int64_t limit)
{
    if (m_kept.empty())
        return nullptr;
    if (limit < m_kept.front().timestamp)
        return m_keptFromTheStart ? &m_kept.front() : nullptr;
    // The last kept frame at or before the limit, unless a frame still to decode may come
    // before the limit too.
    const auto after = std::upper_bound(
        m_kept.begin(), m_kept.end(), limit,
        [](int64_t value, const KeptFrame& kept) { return value < kept.timestamp; });
    if (after == m_kept.end() && !m_atEnd)
        return nullptr;
    return &*std::prev(after);
}

bool FrameScrubberDecoder::canDecodeOnTo(int64_t limit) const
{
    if (m_kept.empty() || m_atEnd || limit < m_kept.back().timestamp)
        return false;
    const int64_t last = m_kept.back().timestamp;
    const MediaTimeBase& time = m_input->timeBase();
    const double distance = time.secondsOf(limit) - time.secondsOf(last);
    if (!m_input->hasIndex())
        return distance <= decodeOnWithoutIndexSeconds;
    const std::optional<int64_t> key = m_input->indexedKeyFrameAtOrBefore(limit);
    return !key || *key <= last || distance <= decodeOnAcrossKeyFrameSeconds;
}

bool FrameScrubberDecoder::restartAt(int64_t limit)
{
    forgetKeptFrames();
    FrameHandle frame = makeFrame();
    const int result = m_input->seekToKeyFrameAtOrBefore(limit, frame.get());
    if (result < 0)
        return false;
    m_keptFromTheStart = m_input->isFirstFrame(FFmpegInput::timestampOf(frame.get()));
    keep(std::move(frame));
    return true;
}

bool FrameScrubberDecoder::decodeOne()
{
    FrameHandle frame = makeFrame();
    const int result = m_input->decodeNext(frame.get());
    if (result == AVERROR_EOF) {
        m_atEnd = true;
        return true;
    }
    if (result < 0)
        return false;
    keep(std::move(frame));
    return true;
}

void FrameScrubberDecoder::keep(FrameHandle frame)
{
    const int64_t timestamp = FFmpegInput::timestampOf(frame.get());
    if (!m_kept.empty() && timestamp <= m_kept.back().timestamp)
        return; // out of order (damaged timestamps): not a later picture
    const qsizetype bytes = std::max(
        av_image_get_buffer_size(AVPixelFormat(frame->format), frame->width, frame->height, 1), 0);
    const double seconds = m_input->frameSeconds(frame.get());
    m_kept.push_back({timestamp, seconds, std::move(frame), QImage(), bytes});
    m_keptBytes += bytes;
    dropOldestBeyondBudget();
}

void FrameScrubberDecoder::dropOldestBeyondBudget()
{
    while (m_keptBytes > keptBytes && m_kept.size() > 1) {
        m_keptBytes -= m_kept.front().bytes;
        m_kept.pop_front();
        m_keptFromTheStart = false;
    }
}

bool FrameScrubberDecoder::prepareFor(int64_t limit)
{
    return keptFrameAt(limit) || canDecodeOnTo(limit) || restartAt(limit);
}

std::optional<ScrubFrame> FrameScrubberDecoder::scrubFrame(KeptFrame& kept,
                                                          double requestedSeconds, bool exact)
{
    if (kept.decoded) {
        kept.image = m_converter.toImage(kept.decoded.get(), m_input->rotationDegrees(),
                                         m_input->pixelAspect(), m_maxSize, QImage::Format_RGB32,
                                         FFmpegFrameConverter::Quality::fast);
        kept.decoded.reset();
        m_keptBytes += kept.image.sizeInBytes() - kept.bytes;
        kept.bytes = kept.image.sizeInBytes();
    }
    if (kept.image.isNull())
        return std::nullopt;
    ScrubFrame frame{kept.image, kept.seconds, requestedSeconds, exact};
    dropOldestBeyondBudget(); // a small video's picture is larger than its decoded frame
    return frame;
}

void FrameScrubberDecoder::serve(double seconds, const Hooks& hooks)
{
    int64_t limit = m_input->shownFrameLimit(seconds);
    if (!prepareFor(limit))
        return;
    QElapsedTimer sinceDelivery;
    sinceDelivery.start();
    for (;;) {
        KeptFrame* kept = keptFrameAt(limit);
        if (kept) {
            if (std::optional<ScrubFrame> frame = scrubFrame(*kept, seconds, true))
                hooks.deliver(std::move(*frame));
            sinceDelivery.restart();
        } else {
            if (m_atEnd || hooks.stopping() || !decodeOne())
                return;
            if (sinceDelivery.elapsed() >= progressIntervalMs && !m_kept.empty()) {
                if (std::optional<ScrubFrame> frame = scrubFrame(m_kept.back(), seconds, false))
                    hooks.deliver(std::move(*frame));
                sinceDelivery.restart();
            }
        }
        // A newer time: decoding on goes on when it reaches it; otherwise a seek starts over.
        const std::optional<double> newer = hooks.takeNewer();
        if (!newer) {
            if (kept)
                return;
            continue;
        }
        seconds = *newer;
        limit = m_input->shownFrameLimit(seconds);
        if (!prepareFor(limit))
            return;
    }
}
