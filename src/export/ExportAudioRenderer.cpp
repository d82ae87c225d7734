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

namespace {
constexpr int kChunkFrames = 4800;           // 0.1 s
constexpr int64_t kSamplesPerTick = 16;      // 48000 / 3000
constexpr int64_t kSeekAheadSamples = 96000; // 2 s: further ahead is reached by a seek
constexpr int kTempoStages = 5;              // down to 1/32 of normal speed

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

// One atempo chain for the whole clip; its tempo is changed by command between pieces.
class ExportAudioRenderer::TempoGraph {
public:
    bool open()
    {
        m_graph.reset(avfilter_graph_alloc());
        const QByteArray sourceArguments =
            QByteArrayLiteral("sample_rate=48000:sample_fmt=flt:channel_layout=stereo");
        if (avfilter_graph_create_filter(&m_source, avfilter_get_by_name("abuffer"), "in",
                                         sourceArguments.constData(), nullptr, m_graph.get()) < 0 ||
            avfilter_graph_create_filter(&m_sink, avfilter_get_by_name("abuffersink"), "out",
                                         nullptr, nullptr, m_graph.get()) < 0)
            return false;
        AVFilterContext* previous = m_source;
        for (int i = 0; i < kTempoStages; ++i) {
            AVFilterContext* stage = nullptr;
            const QByteArray name = "atempo" + QByteArray::number(i);
            if (avfilter_graph_create_filter(&stage, avfilter_get_by_name("atempo"),
                                             name.constData(), "tempo=1.0", nullptr,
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

    void setSpeed(double speed)
    {
        const std::vector<double> stages = atempoStages(speed, kTempoStages);
        for (int i = 0; i < kTempoStages; ++i) {
            const QByteArray name = "atempo" + QByteArray::number(i);
            const QByteArray value = QByteArray::number(stages[size_t(i)], 'f', 6);
            avfilter_graph_send_command(m_graph.get(), name.constData(), "tempo",
                                        value.constData(), nullptr, 0, 0);
        }
    }

    // Feeds samples (or none to flush) and hands every finished sample to the callback.
    template <typename Output>
    bool process(const float* samples, int count, Output output)
    {
        if (samples) {
            FrameHandle frame = makeFrame();
            frame->format = AV_SAMPLE_FMT_FLT;
            frame->sample_rate = kSampleRate;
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
    if (slowed) {
        renderer->m_tempo = std::make_unique<TempoGraph>();
        if (!renderer->m_tempo->open()) {
            if (error)
                *error = {MediaErrorKind::noCodec, QStringLiteral("FFmpeg has no atempo filter")};
            return nullptr;
        }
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

bool ExportAudioRenderer::writeSilence(int64_t count)
{
    return writeSamples(nullptr, count);
}

// Writes sounding samples in order, with each hold's silence where it falls among them.
bool ExportAudioRenderer::writeSounding(const float* samples, int64_t count)
{
    while (count > 0) {
        while (m_nextHold < m_holds.size() && m_holds[m_nextHold].first <= m_bearingWritten) {
            if (!writeSilence(m_holds[m_nextHold].second))
                return false;
            ++m_nextHold;
        }
        int64_t part = count;
        if (m_nextHold < m_holds.size())
            part = std::min(part, m_holds[m_nextHold].first - m_bearingWritten);
        if (!writeSamples(samples, part))
            return false;
        samples += part * kChannels;
        count -= part;
        m_bearingWritten += part;
    }
    return true;
}

bool ExportAudioRenderer::render(const Sink& sink)
{
    m_sink = &sink;
    int64_t bearing = 0;
    for (const ExportTimelinePiece& piece : m_timeline.pieces) {
        const int64_t length = piece.outputLengthTicks * kSamplesPerTick;
        if (piece.kind == ExportTimelinePiece::Kind::hold)
            m_holds.emplace_back(bearing, length);
        else
            bearing += length;
    }
    std::vector<float> block;
    for (const ExportTimelinePiece& piece : m_timeline.pieces) {
        if (piece.kind == ExportTimelinePiece::Kind::hold)
            continue;
        const int64_t sourceStart = piece.sourceStartMs * (kSampleRate / 1000);
        const int64_t length = piece.outputLengthTicks * kSamplesPerTick;
        if (!m_tempo) {
            for (int64_t done = 0; done < length; done += kChunkFrames) {
                const int64_t part = std::min<int64_t>(kChunkFrames, length - done);
                block.resize(size_t(part) * kChannels);
                if (!m_reader->read(sourceStart + done, part, block.data()) ||
                    !writeSounding(block.data(), part))
                    return false;
            }
            continue;
        }
        m_tempo->setSpeed(piece.speed);
        const int64_t sourceLength = (piece.sourceEndMs - piece.sourceStartMs) * (kSampleRate / 1000);
        for (int64_t done = 0; done < sourceLength; done += kChunkFrames) {
            const int64_t part = std::min<int64_t>(kChunkFrames, sourceLength - done);
            block.resize(size_t(part) * kChannels);
            if (!m_reader->read(sourceStart + done, part, block.data()) ||
                !m_tempo->process(block.data(), int(part), [&](const float* out, int frames) {
                    return writeSounding(out, frames);
                }))
                return false;
        }
    }
    if (m_tempo && !m_tempo->process(nullptr, 0, [&](const float* out, int frames) {
            return writeSounding(out, frames);
        }))
        return false;
    for (; m_nextHold < m_holds.size(); ++m_nextHold) {
        if (!writeSilence(m_holds[m_nextHold].second))
            return false;
    }
    if (!writeSilence(m_totalSamples - m_written))
        return false;
    return flushChunk(true);
}
