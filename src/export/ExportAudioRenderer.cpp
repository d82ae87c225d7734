#include "export/ExportAudioRenderer.h"

#include "platform/media/FFmpegHandles.h"
#include "platform/media/MediaTimeBase.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

namespace {
constexpr int kChunkFrames = 4800;           // 0.1 s
constexpr int64_t kSamplesPerTick = 16;      // 48000 / 3000
constexpr int64_t kSamplesPerMs = 48;
constexpr int64_t kSeekAheadSamples = 96000; // 2 s: further ahead is reached by a seek
// Source read before and after a stretched piece: the filter drops its first half window and
// settles over its first windows, and smears a sound over about a window divided by the speed.
constexpr int64_t kStretchLeadSamples = 4096;
constexpr int64_t kStretchReadSamples = 480000; // 10 s of source per read
constexpr int64_t kFadeSamples = 240;           // 5 ms
constexpr int kTempoWindowRate = 24000;         // the rate atempo is told (see TempoGraph)

struct FilterGraphDeleter {
    void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
};
} // namespace

std::vector<double> atempoStages(double speed, int stageCount)
{
    std::vector<double> stages;
    double rest = speed;
    for (int i = 0; i < stageCount; ++i) {
        const double stage = i + 1 == stageCount ? rest : std::max(rest, 0.5);
        stages.push_back(std::clamp(stage, 0.5, 100.0));
        rest /= stages.back();
    }
    return stages;
}

int atempoStageCount(double speed)
{
    int count = 1;
    for (double reach = 0.5; speed < reach - 1e-9 && count < 8; reach /= 2)
        ++count;
    return count;
}

// The source's sound at 48 kHz stereo, read by sample position from the video's start.
class ExportAudioRenderer::SourceReader {
public:
    // False with no error when the file has no sound track.
    bool open(const QString& path, MediaError* error)
    {
        AVFormatContext* context = nullptr;
        if (avformat_open_input(&context, QFile::encodeName(path).constData(), nullptr, nullptr) <
            0) {
            *error = {MediaErrorKind::notReadable, QStringLiteral("Cannot read %1").arg(path)};
            return false;
        }
        m_format.reset(context);
        if (avformat_find_stream_info(context, nullptr) < 0)
            return false;
        const int audio = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (audio < 0)
            return false;
        m_stream = context->streams[audio];
        // The pictures' clock: the file's start, not the picture's first time, which lies later
        // where the sound starts first (camcorders' transport streams).
        m_originSeconds = MediaTimeBase(context, m_stream).originSeconds();
        for (unsigned i = 0; i < context->nb_streams; ++i) {
            if (int(i) != audio)
                context->streams[i]->discard = AVDISCARD_ALL;
        }
        const AVCodec* codec = avcodec_find_decoder(m_stream->codecpar->codec_id);
        if (!codec)
            return false;
        m_decoder.reset(avcodec_alloc_context3(codec));
        avcodec_parameters_to_context(m_decoder.get(), m_stream->codecpar);
        m_decoder->pkt_timebase = m_stream->time_base;
        if (avcodec_open2(m_decoder.get(), codec, nullptr) < 0)
            return false;
        m_packet = makePacket();
        m_frame = makeFrame();
        return true;
    }

    bool read(int64_t position, int64_t count, float* out)
    {
        std::fill_n(out, count * kChannels, 0.0f);
        if (!m_started || position < m_bufferStart ||
            position > bufferEnd() + kSeekAheadSamples) {
            if (!seekTo(position))
                return false;
        }
        if (!fillUntil(position + count))
            return false;
        const int64_t from = std::max(position, m_bufferStart);
        const int64_t to = std::min(position + count, bufferEnd());
        if (to > from) {
            std::memcpy(out + (from - position) * kChannels,
                        m_buffer.data() + (from - m_bufferStart) * kChannels,
                        size_t(to - from) * kChannels * sizeof(float));
        }
        // Keep what a following read may still ask for.
        const int64_t drop = std::clamp<int64_t>(position - m_bufferStart, 0, bufferFrames());
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + drop * kChannels);
        m_bufferStart += drop;
        return true;
    }

private:
    int64_t bufferFrames() const { return int64_t(m_buffer.size()) / kChannels; }
    int64_t bufferEnd() const { return m_bufferStart + bufferFrames(); }

    bool seekTo(int64_t position)
    {
        const double seconds = double(position) / kSampleRate + m_originSeconds;
        const int64_t target = int64_t(seconds / av_q2d(m_stream->time_base));
        av_seek_frame(m_format.get(), m_stream->index, std::max<int64_t>(target, 0),
                      AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(m_decoder.get());
        m_resampler.reset();
        m_buffer.clear();
        m_bufferStart = position;
        m_positioned = false;
        m_started = true;
        m_atEnd = false;
        return true;
    }

    bool makeResampler(const AVFrame* frame)
    {
        SwrContext* resampler = nullptr;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        if (swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLT, kSampleRate,
                                const_cast<AVChannelLayout*>(&frame->ch_layout),
                                AVSampleFormat(frame->format),
                                frame->sample_rate, 0, nullptr) < 0)
            return false;
        m_resampler.reset(resampler);
        return swr_init(resampler) >= 0;
    }

    // Appends a decoded frame at its place: the first after a seek sets the buffer's start.
    bool appendFrame(const AVFrame* frame)
    {
        if (!m_resampler && !makeResampler(frame))
            return false;
        const int64_t pts =
            frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp
                                                           : frame->pts;
        const int64_t position =
            pts == AV_NOPTS_VALUE
                ? bufferEnd()
                : std::llround((pts * av_q2d(m_stream->time_base) - m_originSeconds) *
                               kSampleRate);
        std::vector<float> converted(size_t(swr_get_out_samples(m_resampler.get(),
                                                                frame->nb_samples)) *
                                     kChannels);
        uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(converted.data())};
        const int made =
            swr_convert(m_resampler.get(), outPlanes, int(converted.size() / kChannels),
                        const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        if (made < 0)
            return false;
        converted.resize(size_t(made) * kChannels);
        if (!m_positioned) {
            // The buffer starts at the asked position: drop what lies before, pad a late start.
            m_positioned = true;
            const int64_t wanted = m_bufferStart;
            m_bufferStart = position;
            if (position > wanted) {
                m_buffer.assign(size_t(position - wanted) * kChannels, 0.0f);
                m_bufferStart = wanted;
            }
        } else if (position > bufferEnd() + 480) {
            m_buffer.resize(m_buffer.size() + size_t(position - bufferEnd()) * kChannels, 0.0f);
        }
        m_buffer.insert(m_buffer.end(), converted.begin(), converted.end());
        return true;
    }

    bool fillUntil(int64_t end)
    {
        while (!m_atEnd && (!m_positioned || bufferEnd() < end)) {
            const int received = avcodec_receive_frame(m_decoder.get(), m_frame.get());
            if (received == 0) {
                const bool appended = appendFrame(m_frame.get());
                av_frame_unref(m_frame.get());
                if (!appended)
                    return false;
                continue;
            }
            if (received == AVERROR_EOF) {
                m_atEnd = true;
                break;
            }
            const int read = av_read_frame(m_format.get(), m_packet.get());
            if (read < 0) {
                avcodec_send_packet(m_decoder.get(), nullptr);
                continue;
            }
            if (m_packet->stream_index == m_stream->index)
                avcodec_send_packet(m_decoder.get(), m_packet.get());
            av_packet_unref(m_packet.get());
        }
        return true;
    }

    InputFormatHandle m_format;
    CodecContextHandle m_decoder;
    SwrContextHandle m_resampler;
    PacketHandle m_packet;
    FrameHandle m_frame;
    AVStream* m_stream = nullptr;
    double m_originSeconds = 0;
    std::vector<float> m_buffer; // interleaved stereo
    int64_t m_bufferStart = 0;
    bool m_started = false;
    bool m_positioned = false;
    bool m_atEnd = false;
};

// One atempo chain at one speed.
class ExportAudioRenderer::TempoGraph {
public:
    bool open(double speed)
    {
        m_graph.reset(avfilter_graph_alloc());
        if (!m_graph)
            return false;
        // A chain is made for every slowed piece (every step of a ramp): threads of its own would
        // cost more to start than the little filtering they would share.
        m_graph->nb_threads = 1;
        // atempo's window is a 24th of the rate it is told, rounded up to a power of two: 2048
        // samples (43 ms) at our 48 kHz, over which a slowed attack lands anywhere by where it
        // falls in the window grid (70 ms apart at a quarter through two stages). Told half the
        // rate, the filter works the same samples with 1024-sample windows (21 ms): attacks land
        // within half that spread, and tones down to about 100 Hz still keep their pitch (512
        // samples no longer do). The samples stay ours: only the window depends on the rate.
        const QByteArray sourceArguments =
            QByteArrayLiteral("sample_rate=") + QByteArray::number(kTempoWindowRate) +
            QByteArrayLiteral(":sample_fmt=flt:channel_layout=stereo");
        if (avfilter_graph_create_filter(&m_source, avfilter_get_by_name("abuffer"), "in",
                                         sourceArguments.constData(), nullptr, m_graph.get()) < 0 ||
            avfilter_graph_create_filter(&m_sink, avfilter_get_by_name("abuffersink"), "out",
                                         nullptr, nullptr, m_graph.get()) < 0)
            return false;
        AVFilterContext* previous = m_source;
        const std::vector<double> stages = atempoStages(speed, atempoStageCount(speed));
        for (size_t i = 0; i < stages.size(); ++i) {
            AVFilterContext* stage = nullptr;
            const QByteArray name = "atempo" + QByteArray::number(qulonglong(i));
            const QByteArray arguments = "tempo=" + QByteArray::number(stages[i], 'f', 6);
            if (avfilter_graph_create_filter(&stage, avfilter_get_by_name("atempo"),
                                             name.constData(), arguments.constData(), nullptr,
                                             m_graph.get()) < 0 ||
                avfilter_link(previous, 0, stage, 0) < 0)
                return false;
            previous = stage;
        }
        AVFilterContext* format = nullptr;
        if (avfilter_graph_create_filter(&format, avfilter_get_by_name("aformat"), "format",
                                         "sample_fmts=flt:channel_layouts=stereo", nullptr,
                                         m_graph.get()) < 0 ||
            avfilter_link(previous, 0, format, 0) < 0 || avfilter_link(format, 0, m_sink, 0) < 0)
            return false;
        m_frame = makeFrame();
        return avfilter_graph_config(m_graph.get(), nullptr) >= 0;
    }

    // Feeds samples (or none to flush) and hands every finished sample to the callback.
    template <typename Output>
    bool process(const float* samples, int count, Output output)
    {
        if (samples) {
            FrameHandle frame = makeFrame();
            frame->format = AV_SAMPLE_FMT_FLT;
            frame->sample_rate = kTempoWindowRate;
            frame->nb_samples = count;
            frame->pts = m_inputSamples;
            av_channel_layout_default(&frame->ch_layout, kChannels);
            if (av_frame_get_buffer(frame.get(), 0) < 0)
                return false;
            std::memcpy(frame->data[0], samples, size_t(count) * kChannels * sizeof(float));
            m_inputSamples += count;
            if (av_buffersrc_add_frame(m_source, frame.get()) < 0)
                return false;
        } else if (av_buffersrc_add_frame(m_source, nullptr) < 0) {
            return false;
        }
        for (;;) {
            const int received = av_buffersink_get_frame(m_sink, m_frame.get());
            if (received < 0)
                return received == AVERROR(EAGAIN) || received == AVERROR_EOF;
            const bool accepted =
                output(reinterpret_cast<const float*>(m_frame->data[0]), m_frame->nb_samples);
            av_frame_unref(m_frame.get());
            if (!accepted)
                return false;
        }
    }

private:
    std::unique_ptr<AVFilterGraph, FilterGraphDeleter> m_graph;
    AVFilterContext* m_source = nullptr;
    AVFilterContext* m_sink = nullptr;
    FrameHandle m_frame;
    int64_t m_inputSamples = 0;
};

ExportAudioRenderer::~ExportAudioRenderer() = default;

namespace {

// Measures where a chain at the speed puts attacks: short tone bursts at known input samples
// (spaced off the filter's window grid, so their places in it differ), each found at the first
// output sample that reaches a tenth of its level; the offsets are averaged.
std::optional<int64_t> measureAttackOffset(double speed,
                                           const std::function<bool(
                                               const std::vector<float>&, std::vector<float>&)>&
                                               stretch)
{
    constexpr int kBursts = 8;
    constexpr int64_t kSpacing = 4987;
    constexpr int64_t kBurstSamples = 240;
    constexpr float kLevel = 0.5f;
    const int64_t length = kStretchLeadSamples * 2 + kBursts * kSpacing;
    std::vector<float> input(size_t(length) * 2, 0.0f);
    for (int i = 0; i < kBursts; ++i) {
        const int64_t at = kStretchLeadSamples + i * kSpacing;
        for (int64_t j = 0; j < kBurstSamples; ++j) {
            const float value = kLevel * float(std::sin(2 * M_PI * 1500.0 * double(j) / 48000.0));
            input[size_t(at + j) * 2] = value;
            input[size_t(at + j) * 2 + 1] = value;
        }
    }
    std::vector<float> output;
    if (!stretch(input, output))
        return std::nullopt;
    const int64_t produced = int64_t(output.size() / 2);
    double sum = 0;
    int found = 0;
    for (int i = 0; i < kBursts; ++i) {
        const double expected = double(kStretchLeadSamples + i * kSpacing) / speed;
        const int64_t from = std::max<int64_t>(0, int64_t(expected - kSpacing / 2 / speed));
        const int64_t to = std::min<int64_t>(produced, int64_t(expected + kSpacing / 2 / speed));
        for (int64_t k = from; k < to; ++k) {
            if (std::abs(output[size_t(k) * 2]) >= kLevel / 10) {
                sum += double(k) - expected;
                ++found;
                break;
            }
        }
    }
    if (found == 0)
        return std::nullopt;
    return std::llround(sum / found);
}

} // namespace

namespace {

// The offset measured at one of the speeds it is measured at: for a chain of n stages, five
// speeds whose inverses lie evenly between 2^(n-1) and 2^n (the fastest nudged below the next
// chain's reach, so that it has n stages too). Measured once per process.
double anchorOffset(int stages, int anchor)
{
    static std::mutex mutex;
    static std::map<std::pair<int, int>, double> offsets;
    {
        const std::lock_guard lock(mutex);
        const auto known = offsets.find({stages, anchor});
        if (known != offsets.end())
            return known->second;
    }
    double speed = 1.0 / (std::ldexp(1.0, stages - 1) * (1.0 + anchor / 4.0));
    if (anchor == 0 && stages > 1)
        speed *= 0.999;
    const std::optional<int64_t> measured =
        measureAttackOffset(speed, [&](const std::vector<float>& input, std::vector<float>& output) {
            return ExportAudioRenderer::stretchSamples(speed, input, output);
        });
    const std::lock_guard lock(mutex);
    return offsets.emplace(std::make_pair(stages, anchor), double(measured.value_or(0)))
        .first->second;
}

} // namespace

// Interpolated between the measured speeds around it, by the inverse of the speed (the offset
// grows about linearly with it), among chains of its own stage count.
int64_t atempoAttackOffsetSamples(double speed)
{
    const int stages = atempoStageCount(speed);
    const double low = std::ldexp(1.0, stages - 1);
    const double position = std::clamp((1.0 / speed / low - 1.0) * 4.0, 0.0, 4.0);
    const int anchor = std::min(int(position), 3);
    const double fraction = position - anchor;
    const double offset = anchorOffset(stages, anchor) * (1.0 - fraction) +
                          anchorOffset(stages, anchor + 1) * fraction;
    return std::llround(offset);
}

bool ExportAudioRenderer::stretchSamples(double speed, const std::vector<float>& input,
                                         std::vector<float>& output)
{
    TempoGraph graph;
    if (!graph.open(speed))
        return false;
    const auto collect = [&](const float* samples, int count) {
        output.insert(output.end(), samples, samples + size_t(count) * kChannels);
        return true;
    };
    const int64_t count = int64_t(input.size() / kChannels);
    for (int64_t done = 0; done < count; done += kChunkFrames) {
        const int part = int(std::min<int64_t>(kChunkFrames, count - done));
        if (!graph.process(input.data() + done * kChannels, part, collect))
            return false;
    }
    return graph.process(nullptr, 0, collect);
}

std::optional<double> ExportAudioRenderer::soundDurationSeconds(const QString& path)
{
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return std::nullopt;
    const InputFormatHandle context(opened);
    if (avformat_find_stream_info(opened, nullptr) < 0)
        return std::nullopt;
    const int audio = av_find_best_stream(opened, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audio < 0)
        return std::nullopt;
    const AVStream* stream = opened->streams[audio];
    double seconds = std::nan("");
    if (opened->duration > 0 && opened->duration != AV_NOPTS_VALUE)
        seconds = double(opened->duration) / AV_TIME_BASE;
    else if (stream->duration > 0 && stream->duration != AV_NOPTS_VALUE)
        seconds = double(stream->duration) * av_q2d(stream->time_base);
    if (!std::isfinite(seconds) || seconds <= 0)
        return std::nullopt;
    return seconds;
}

std::unique_ptr<ExportAudioRenderer> ExportAudioRenderer::open(const ExportTimeline& timeline,
                                                               MediaError* error)
{
    std::unique_ptr<ExportAudioRenderer> renderer(new ExportAudioRenderer);
    renderer->m_reader = std::make_unique<SourceReader>();
    MediaError openError{MediaErrorKind::notAVideo, {}};
    if (!renderer->m_reader->open(timeline.sourcePath, &openError)) {
        if (!openError.message.isEmpty() && error)
            *error = openError;
        return nullptr;
    }
    renderer->m_timeline = timeline;
    renderer->m_totalSamples = timeline.totalTicks() * kSamplesPerTick;
    const bool slowed = std::any_of(timeline.pieces.begin(), timeline.pieces.end(),
                                    [](const ExportTimelinePiece& piece) {
                                        return piece.kind == ExportTimelinePiece::Kind::play &&
                                               std::abs(piece.speed - 1.0) > 1e-6;
                                    });
    if (slowed && !avfilter_get_by_name("atempo")) {
        if (error)
            *error = {MediaErrorKind::noCodec, QStringLiteral("FFmpeg has no atempo filter")};
        return nullptr;
    }
    return renderer;
}

bool ExportAudioRenderer::flushChunk(bool all)
{
    while (int64_t(m_chunk.size()) >= int64_t(kChunkFrames) * kChannels ||
           (all && !m_chunk.empty())) {
        const int frames = std::min<int>(kChunkFrames, int(m_chunk.size() / kChannels));
        if (!(*m_sink)(m_chunk.data(), frames))
            return false;
        m_chunk.erase(m_chunk.begin(), m_chunk.begin() + frames * kChannels);
    }
    return true;
}

bool ExportAudioRenderer::writeSamples(const float* samples, int64_t count)
{
    count = std::min(count, m_totalSamples - m_written);
    if (count <= 0)
        return true;
    if (samples)
        m_chunk.insert(m_chunk.end(), samples, samples + count * kChannels);
    else
        m_chunk.resize(m_chunk.size() + size_t(count) * kChannels, 0.0f);
    m_written += count;
    return flushChunk(false);
}

void ExportAudioRenderer::beginPiece(int64_t length)
{
    m_pieceLength = length;
    m_pieceDone = 0;
    m_nextTail.clear();
}

bool ExportAudioRenderer::appendPiece(const float* samples, int64_t count)
{
    while (count > 0) {
        int64_t take = 0;
        if (m_pieceDone < m_pieceLength) {
            take = std::min(count, m_pieceLength - m_pieceDone);
            const int64_t fading = std::clamp<int64_t>(kFadeSamples - m_pieceDone, 0, take);
            const float* written = samples;
            if (fading > 0) {
                m_faded.assign(samples, samples + take * kChannels);
                for (int64_t i = 0; i < fading; ++i) {
                    const int64_t at = m_pieceDone + i;
                    const float in = float(at + 1) / float(kFadeSamples + 1);
                    for (int channel = 0; channel < kChannels; ++channel) {
                        const size_t k = size_t(i * kChannels + channel);
                        const size_t t = size_t(at * kChannels + channel);
                        const float before = t < m_tail.size() ? m_tail[t] : 0.0f;
                        m_faded[k] = m_faded[k] * in + before * (1.0f - in);
                    }
                }
                written = m_faded.data();
            }
            if (!writeSamples(written, take))
                return false;
        } else {
            take = std::min(count, m_pieceLength + kFadeSamples - m_pieceDone);
            if (take <= 0)
                return true;
            m_nextTail.insert(m_nextTail.end(), samples, samples + take * kChannels);
        }
        samples += take * kChannels;
        count -= take;
        m_pieceDone += take;
    }
    return true;
}

bool ExportAudioRenderer::endPiece()
{
    const int64_t missing = m_pieceLength + kFadeSamples - m_pieceDone;
    if (missing > 0) {
        const std::vector<float> silence(size_t(missing) * kChannels, 0.0f);
        if (!appendPiece(silence.data(), missing))
            return false;
    }
    m_tail.swap(m_nextTail);
    return true;
}

// The source's samples from the piece's start, as many as its length and the fade after it.
bool ExportAudioRenderer::renderPlain(const ExportTimelinePiece& piece, int64_t length)
{
    const int64_t sourceStart = piece.sourceStartMs * kSamplesPerMs;
    const int64_t total = length + kFadeSamples;
    std::vector<float> block;
    for (int64_t done = 0; done < total; done += kChunkFrames) {
        const int64_t part = std::min<int64_t>(kChunkFrames, total - done);
        block.resize(size_t(part) * kChannels);
        if (!m_reader->read(sourceStart + done, part, block.data()) ||
            !appendPiece(block.data(), part))
            return false;
    }
    return true;
}

// The piece's source with a lead on both sides through a chain of its own; the output sample
// that sounds the piece's first source sample is the lead's length at the speed, less where the
// chain puts attacks early.
bool ExportAudioRenderer::renderStretched(const ExportTimelinePiece& piece, int64_t length)
{
    const double speed = piece.speed;
    TempoGraph graph;
    if (!graph.open(speed))
        return false;
    const int64_t first =
        std::llround(double(kStretchLeadSamples) / speed) + atempoAttackOffsetSamples(speed);
    int64_t produced = 0;
    const auto take = [&](const float* samples, int count) {
        const int64_t from = std::max<int64_t>(first - produced, 0);
        produced += count;
        if (from >= count)
            return true;
        return appendPiece(samples + from * kChannels, count - from);
    };
    if (first < 0) {
        const std::vector<float> silence(size_t(-first) * kChannels, 0.0f);
        if (!appendPiece(silence.data(), -first))
            return false;
    }
    const int64_t from = piece.sourceStartMs * kSamplesPerMs - kStretchLeadSamples;
    const int64_t count =
        piece.sourceEndMs * kSamplesPerMs + kStretchLeadSamples - from;
    std::vector<float> block;
    for (int64_t done = 0; done < count; done += kStretchReadSamples) {
        const int64_t part = std::min<int64_t>(kStretchReadSamples, count - done);
        block.resize(size_t(part) * kChannels);
        if (!m_reader->read(from + done, part, block.data()))
            return false;
        for (int64_t fed = 0; fed < part; fed += kChunkFrames) {
            const int chunk = int(std::min<int64_t>(kChunkFrames, part - fed));
            if (!graph.process(block.data() + fed * kChannels, chunk, take))
                return false;
        }
        if (m_pieceDone >= length + kFadeSamples)
            return true;
    }
    return graph.process(nullptr, 0, take);
}

bool ExportAudioRenderer::render(const Sink& sink)
{
    m_sink = &sink;
    for (const ExportTimelinePiece& piece : m_timeline.pieces) {
        const int64_t length = piece.outputLengthTicks * kSamplesPerTick;
        beginPiece(length);
        bool rendered = true;
        if (piece.kind == ExportTimelinePiece::Kind::play && std::abs(piece.speed - 1.0) > 1e-6 &&
            piece.speed > 0)
            rendered = renderStretched(piece, length);
        else if (piece.kind == ExportTimelinePiece::Kind::play)
            rendered = renderPlain(piece, length);
        if (!rendered || !endPiece())
            return false;
    }
    if (!writeSamples(nullptr, m_totalSamples - m_written))
        return false;
    return flushChunk(true);
}
