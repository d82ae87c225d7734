#include "export/ExportFrameSource.h"

#include "platform/media/FFmpegInput.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {
// A time further ahead than this is reached by a seek rather than by decoding on.
constexpr double kSeekAheadSeconds = 4.0;
} // namespace

int64_t exportShownFrameLimit(const FFmpegInput& input, double sourceSeconds)
{
    return input.shownFrameLimit(sourceSeconds);
}

std::unique_ptr<ExportFrameSource> ExportFrameSource::open(const QString& path, MediaError* error,
                                                           int decoderThreads)
{
    std::unique_ptr<FFmpegInput> input = FFmpegInput::open(path, error);
    if (!input)
        return nullptr;
    VideoDecoderOptions options;
    options.threadCount = std::max(decoderThreads, 0);
    if (!input->openDecoder(options, error))
        return nullptr;
    std::unique_ptr<ExportFrameSource> source(new ExportFrameSource);
    source->m_rotationDegrees = input->rotationDegrees();
    source->m_storedSize = input->storedSize();
    source->m_uprightSize = input->uprightSize();
    source->m_nominalFrameRate = input->nominalFrameRate();
    source->m_input = std::move(input);
    source->m_thread = std::thread([raw = source.get()] { raw->decodeLoop(); });
    return source;
}

ExportFrameSource::~ExportFrameSource()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_changed.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
}

int64_t ExportFrameSource::timestampOf(const AVFrame* frame) const
{
    return frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp
                                                          : frame->pts;
}

void ExportFrameSource::decodeLoop()
{
    uint64_t generation = 0;
    bool idle = true;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stopping || m_generation != generation || !idle; });
            if (m_stopping)
                return;
            if (m_generation != generation) {
                generation = m_generation;
                const double seconds = m_seekSeconds;
                lock.unlock();
                // A plain seek in a file without an index (a camcorder's transport stream) may
                // land on a key frame after the time: step back until the one at or before it.
                FrameHandle first = makeFrame();
                const int status = m_input->seekToKeyFrameAtOrBefore(
                    m_input->shownFrameLimit(seconds), first.get());
                idle = status != 0; // at the end or failed: wait for the next seek
                pushDecoded({generation, status == 0 ? std::move(first) : nullptr, status});
                continue;
            }
        }
        FrameHandle frame = makeFrame();
        const int status = m_input->decodeNext(frame.get());
        Decoded item{generation, status == 0 ? std::move(frame) : nullptr, status};
        if (status != 0)
            idle = true; // wait for the next seek
        if (!pushDecoded(std::move(item)))
            continue;
    }
}

bool ExportFrameSource::pushDecoded(Decoded item)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] {
        return m_stopping || m_generation != item.generation || m_queue.size() < kQueueCapacity;
    });
    if (m_stopping || m_generation != item.generation)
        return false;
    m_queue.push_back(std::move(item));
    m_changed.notify_all();
    return true;
}

void ExportFrameSource::requestSeek(double seconds)
{
    const std::lock_guard lock(m_mutex);
    ++m_generation;
    m_seekSeconds = seconds;
    m_wantedGeneration = m_generation;
    m_queue.clear();
    m_changed.notify_all();
    m_current.reset();
    m_next.reset();
    m_atEnd = false;
    m_started = true;
}

std::optional<ExportFrameSource::Decoded> ExportFrameSource::popCurrentGeneration()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return !m_queue.empty(); });
        Decoded item = std::move(m_queue.front());
        m_queue.pop_front();
        m_changed.notify_all();
        if (item.generation == m_wantedGeneration)
            return item;
    }
}

// Moves the look-ahead frame forward; false at the end of the file or on an error.
bool ExportFrameSource::pullNext()
{
    std::optional<Decoded> item = popCurrentGeneration();
    if (!item->frame) {
        m_atEnd = true;
        if (item->status != AVERROR_EOF && !m_current) {
            m_error = MediaError{MediaErrorKind::decodeFailed,
                                 QStringLiteral("The video could not be decoded (%1)")
                                     .arg(ffmpegErrorText(item->status))};
        }
        return false;
    }
    m_next = std::move(item->frame);
    return true;
}

const AVFrame* ExportFrameSource::frameAt(double sourceSeconds)
{
    const int64_t limit = exportShownFrameLimit(*m_input, sourceSeconds);
    const double secondsPerTick = av_q2d(m_input->videoStream()->time_base);
    const bool behind = m_current && timestampOf(m_current.get()) > limit;
    const bool farAhead =
        m_current && double(limit - timestampOf(m_current.get())) * secondsPerTick >
                         kSeekAheadSeconds;
    if (!m_started || behind || farAhead) {
        requestSeek(std::max(sourceSeconds, 0.0));
        if (!pullNext())
            return nullptr;
        m_current = std::move(m_next);
        if (!pullNext())
            return m_current.get();
    }
    while (!m_atEnd && m_next && timestampOf(m_next.get()) <= limit) {
        m_current = std::move(m_next);
        pullNext();
    }
    return m_current.get();
}
