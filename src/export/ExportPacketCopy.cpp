#include "export/ExportPacketCopy.h"

#include "platform/media/FFmpegHandles.h"
#include "platform/media/MediaTimeBase.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mathematics.h>
}

#include <QFile>

#include <cstring>
#include <deque>

namespace {

// No display matrix, or the identity: the picture is stored as it is shown.
bool isUpright(const AVStream* stream)
{
    size_t size = 0;
    const uint8_t* data = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!data || size < 9 * sizeof(int32_t))
        return true;
    static const int32_t identity[9] = {1 << 16, 0, 0, 0, 1 << 16, 0, 0, 0, 1 << 30};
    return std::memcmp(data, identity, sizeof(identity)) == 0;
}

struct CopiedStream {
    int input = -1;
    AVStream* output = nullptr;
    int64_t offset = 0; // the copy's first instant, in the input stream's ticks
    int64_t end = 0;    // the range's end, in the input stream's ticks
    bool done = false;
};

class PacketCopy {
public:
    PacketCopy(const QString& sourcePath, qint64 startMs, qint64 endMs, const QString& outputPath,
               const std::optional<QSize>& size, bool includeAudio,
               const ExportCancellation* cancellation)
        : m_sourcePath(sourcePath), m_startMs(startMs), m_endMs(endMs), m_outputPath(outputPath),
          m_size(size), m_includeAudio(includeAudio), m_cancellation(cancellation)
    {
    }

    PacketCopyResult run()
    {
        if (!openInput() || !findKeyFrameStart())
            return PacketCopyResult::notApplicable;
        if (!openOutput() || !copyPackets() || av_write_trailer(m_output.get()) < 0 ||
            avio_closep(&m_output->pb) < 0 || m_videoPackets == 0)
            return PacketCopyResult::failed;
        return PacketCopyResult::copied;
    }

private:
    bool cancelled() const { return m_cancellation && m_cancellation->isCancelled(); }

    bool openInput()
    {
        quietFFmpegLog();
        AVFormatContext* raw = nullptr;
        if (avformat_open_input(&raw, QFile::encodeName(m_sourcePath).constData(), nullptr,
                                nullptr) < 0)
            return false;
        m_input.reset(raw);
        // Packets of other containers (a camcorder's transport stream) are framed otherwise.
        if (!QByteArray(m_input->iformat->name).split(',').contains("mp4") ||
            avformat_find_stream_info(m_input.get(), nullptr) < 0)
            return false;
        m_video.input = av_find_best_stream(m_input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (m_video.input < 0)
            return false;
        const AVStream* video = m_input->streams[m_video.input];
        const AVCodecParameters* parameters = video->codecpar;
        if (parameters->codec_id != AV_CODEC_ID_H264 || !isUpright(video))
            return false;
        if (m_size &&
            (m_size->width() != parameters->width || m_size->height() != parameters->height))
            return false;
        if (m_includeAudio) {
            m_audio.input = av_find_best_stream(m_input.get(), AVMEDIA_TYPE_AUDIO, -1,
                                                m_video.input, nullptr, 0);
            if (m_audio.input >= 0 &&
                m_input->streams[m_audio.input]->codecpar->codec_id != AV_CODEC_ID_AAC)
                return false;
        }
        return true;
    }

    // The frame shown at the start must be a key frame: the first packet after a seek back to
    // the frame shown then, and less than a frame before the start.
    bool findKeyFrameStart()
    {
        AVStream* video = m_input->streams[m_video.input];
        const MediaTimeBase timeBase(m_input.get(), video);
        const int64_t limit = timeBase.shownFrameLimit(double(m_startMs) / 1000.0);
        if (av_seek_frame(m_input.get(), m_video.input, limit, AVSEEK_FLAG_BACKWARD) < 0)
            return false;
        const PacketHandle packet = makePacket();
        while (av_read_frame(m_input.get(), packet.get()) == 0) {
            const bool isVideo = packet->stream_index == m_video.input;
            const int64_t pts = packet->pts;
            const bool key = packet->flags & AV_PKT_FLAG_KEY;
            av_packet_unref(packet.get());
            if (!isVideo)
                continue;
            const AVRational rate = av_guess_frame_rate(m_input.get(), video, nullptr);
            if (!key || pts == AV_NOPTS_VALUE || pts > limit || rate.num <= 0 || rate.den <= 0)
                return false;
            const int64_t frameTicks = av_rescale_q(1, av_inv_q(rate), video->time_base);
            if (limit - pts >= frameTicks)
                return false;
            m_video.offset = pts;
            m_video.end = timeBase.timestampOf(double(m_endMs) / 1000.0);
            if (m_audio.input >= 0) {
                const AVStream* audio = m_input->streams[m_audio.input];
                m_audio.offset = av_rescale_q(pts, video->time_base, audio->time_base);
                m_audio.end = av_rescale_q(m_video.end, video->time_base, audio->time_base);
            }
            // Read again from the key frame, sound included.
            return av_seek_frame(m_input.get(), m_video.input, pts, AVSEEK_FLAG_BACKWARD) >= 0;
        }
        return false;
    }

    bool addStream(CopiedStream& stream)
    {
        if (stream.input < 0)
            return true;
        const AVStream* input = m_input->streams[stream.input];
        stream.output = avformat_new_stream(m_output.get(), nullptr);
        if (!stream.output || avcodec_parameters_copy(stream.output->codecpar, input->codecpar) < 0)
            return false;
        stream.output->codecpar->codec_tag = 0;
        stream.output->time_base = input->time_base;
        return true;
    }

    bool openOutput()
    {
        AVFormatContext* raw = nullptr;
        if (avformat_alloc_output_context2(&raw, nullptr, "mp4",
                                           QFile::encodeName(m_outputPath).constData()) < 0)
            return false;
        m_output.reset(raw);
        if (!addStream(m_video) || !addStream(m_audio))
            return false;
        if (avio_open(&m_output->pb, QFile::encodeName(m_outputPath).constData(), AVIO_FLAG_WRITE) <
            0)
            return false;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "movflags", "+faststart", 0);
        const int written = avformat_write_header(m_output.get(), &options);
        av_dict_free(&options);
        return written >= 0;
    }

    bool write(AVPacket* packet, const CopiedStream& stream)
    {
        const AVStream* input = m_input->streams[stream.input];
        if (packet->pts != AV_NOPTS_VALUE)
            packet->pts -= stream.offset;
        if (packet->dts != AV_NOPTS_VALUE)
            packet->dts -= stream.offset;
        av_packet_rescale_ts(packet, input->time_base, stream.output->time_base);
        packet->stream_index = stream.output->index;
        packet->pos = -1;
        return av_interleaved_write_frame(m_output.get(), packet) >= 0;
    }

    // Video packets in decode order from the key frame: a packet shown after the end is held
    // back until a later one shown before it comes (it is then needed to decode that one);
    // reading stops once no later packet can be shown before the end.
    bool copyVideo(AVPacket* packet)
    {
        if (packet->dts != AV_NOPTS_VALUE && packet->dts >= m_video.end) {
            m_video.done = true;
            m_heldBack.clear();
            return true;
        }
        if (packet->pts == AV_NOPTS_VALUE || packet->pts < m_video.offset)
            return true; // leading pictures of an open group, not decodable without the last one
        if (packet->pts >= m_video.end) {
            m_heldBack.emplace_back(av_packet_clone(packet));
            return m_heldBack.back() != nullptr;
        }
        for (PacketHandle& held : m_heldBack) {
            if (!write(held.get(), m_video))
                return false;
            ++m_videoPackets;
        }
        m_heldBack.clear();
        ++m_videoPackets;
        return write(packet, m_video);
    }

    bool copyAudio(AVPacket* packet)
    {
        if (packet->pts == AV_NOPTS_VALUE || packet->pts < m_audio.offset)
            return true;
        if (packet->pts >= m_audio.end) {
            m_audio.done = true;
            return true;
        }
        return write(packet, m_audio);
    }

    bool copyPackets()
    {
        const PacketHandle packet = makePacket();
        bool ok = true;
        while (ok && !(m_video.done && (m_audio.input < 0 || m_audio.done))) {
            if (cancelled())
                return false;
            if (av_read_frame(m_input.get(), packet.get()) < 0)
                break;
            if (packet->stream_index == m_video.input && !m_video.done)
                ok = copyVideo(packet.get());
            else if (packet->stream_index == m_audio.input && !m_audio.done)
                ok = copyAudio(packet.get());
            av_packet_unref(packet.get());
        }
        return ok;
    }

    QString m_sourcePath;
    qint64 m_startMs;
    qint64 m_endMs;
    QString m_outputPath;
    std::optional<QSize> m_size;
    bool m_includeAudio;
    const ExportCancellation* m_cancellation;
    InputFormatHandle m_input;
    OutputFormatHandle m_output;
    CopiedStream m_video;
    CopiedStream m_audio;
    std::deque<PacketHandle> m_heldBack;
    int m_videoPackets = 0;
};

} // namespace

PacketCopyResult copyClipPackets(const QString& sourcePath, qint64 startMs, qint64 endMs,
                                 const QString& outputPath, const std::optional<QSize>& size,
                                 bool includeAudio, const ExportCancellation* cancellation)
{
    if (endMs <= startMs)
        return PacketCopyResult::notApplicable;
    return PacketCopy(sourcePath, startMs, endMs, outputPath, size, includeAudio, cancellation)
        .run();
}
