#include "platform/media/FFmpegInput.h"

#include "platform/media/FrameTiming.h"

#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include <cmath>
#include <iterator>
#include <vector>

namespace {

// Demuxers that open pictures and text as one-frame "videos"; none of them is a video here.
bool isPictureOrTextFormat(const char* name)
{
    const QByteArray format(name);
    static const char* const pictureFormats[] = {"image2", "tty", "bin", "xbin",
                                                 "adf",    "idf", "gif", "apng"};
    for (const char* picture : pictureFormats) {
        if (format == picture)
            return true;
    }
    return format.endsWith("_pipe");
}

// True when the first bytes clearly belong to a media container, so a failure to open it means
// the file is damaged rather than of another kind.
bool looksLikeMediaContainer(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray head = file.read(64 * 1024);
    const int size = int(head.size());
    if (size == 0)
        return false;
    head.append(QByteArray(AVPROBE_PADDING_SIZE, '\0'));
    const QByteArray fileName = QFile::encodeName(path);
    AVProbeData probe{};
    probe.filename = fileName.constData();
    probe.buf = reinterpret_cast<unsigned char*>(head.data());
    probe.buf_size = size;
    int score = 0;
    const AVInputFormat* format = av_probe_input_format3(&probe, 1, &score);
    return format && score > AVPROBE_SCORE_RETRY && !isPictureOrTextFormat(format->name);
}

// A file whose index points past its end was cut off while it was written or copied.
bool indexRunsPastEnd(AVFormatContext* format, const AVStream* stream)
{
    const int count = avformat_index_get_entries_count(stream);
    const int64_t fileSize = format->pb ? avio_size(format->pb) : -1;
    if (count <= 0 || fileSize <= 0)
        return false;
    const AVIndexEntry* last = avformat_index_get_entry(const_cast<AVStream*>(stream), count - 1);
    return last && last->pos >= 0 && last->pos + last->size > fileSize;
}

} // namespace

FFmpegInput::~FFmpegInput() = default;

std::unique_ptr<FFmpegInput> FFmpegInput::open(const QString& path, MediaError* error)
{
    quietFFmpegLog();
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = {MediaErrorKind::fileNotFound, QStringLiteral("No file at %1").arg(path)};
        return nullptr;
    }
    if (!info.isFile() || !info.isReadable()) {
        *error = {MediaErrorKind::notReadable, QStringLiteral("Cannot read %1").arg(path)};
        return nullptr;
    }
    std::unique_ptr<FFmpegInput> input(new FFmpegInput);
    AVFormatContext* context = nullptr;
    const QByteArray fileName = QFile::encodeName(path);
    const int opened = avformat_open_input(&context, fileName.constData(), nullptr, nullptr);
    input->m_format.reset(context);
    if (opened < 0) {
        if (looksLikeMediaContainer(path)) {
            *error = {MediaErrorKind::damaged,
                      QStringLiteral("The video file %1 is damaged or incomplete (%2)")
                          .arg(path, ffmpegErrorText(opened))};
        } else {
            *error = {MediaErrorKind::notAVideo, QStringLiteral("%1 is not a video").arg(path)};
        }
        return nullptr;
    }
    if (!input->locateStreams(path, error))
        return nullptr;
    input->m_packet = makePacket();
    return input;
}

bool FFmpegInput::locateStreams(const QString& path, MediaError* error)
{
    AVFormatContext* format = m_format.get();
    if (isPictureOrTextFormat(format->iformat->name)) {
        *error = {MediaErrorKind::notAVideo, QStringLiteral("%1 is not a video").arg(path)};
        return false;
    }
    const int found = avformat_find_stream_info(format, nullptr);
    if (found < 0) {
        *error = {
            MediaErrorKind::damaged,
            QStringLiteral("The video file %1 is damaged (%2)").arg(path, ffmpegErrorText(found))};
        return false;
    }
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        AVStream* stream = format->streams[i];
        const AVMediaType type = stream->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_VIDEO && !m_video &&
            !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            m_video = stream;
        else if (type == AVMEDIA_TYPE_AUDIO && !m_audio)
            m_audio = stream;
    }
    if (!m_video) {
        *error = {MediaErrorKind::notAVideo, QStringLiteral("%1 has no video track").arg(path)};
        return false;
    }
    if (indexRunsPastEnd(format, m_video)) {
        *error = {MediaErrorKind::damaged,
                  QStringLiteral("The video file %1 is incomplete (cut off)").arg(path)};
        return false;
    }
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (format->streams[i] != m_video)
            format->streams[i]->discard = AVDISCARD_ALL;
    }
    readRotation();
    m_timeBase = MediaTimeBase(format, m_video);
    // Transport streams gather index entries as they are sought, at packets that need not be
    // key frames: only an index the file brought counts.
    m_indexed = avformat_index_get_entries_count(m_video) > 0 &&
                !(format->iformat->flags & AVFMT_TS_DISCONT);
    return true;
}

void FFmpegInput::readRotation()
{
    double degrees = 0;
    const auto* matrix = reinterpret_cast<const int32_t*>(
        av_stream_get_side_data(m_video, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
    if (matrix) {
        // The matrix rotates counter-clockwise; pictures are shown turned clockwise by its
        // opposite.
        degrees = -av_display_rotation_get(matrix);
    } else if (const AVDictionaryEntry* tag =
                   av_dict_get(m_video->metadata, "rotate", nullptr, 0)) {
        degrees = QByteArray(tag->value).toDouble();
    }
    if (!std::isfinite(degrees))
        degrees = 0;
    const int quarterTurns = int(std::lround(degrees / 90.0));
    m_rotationDegrees = ((quarterTurns % 4) + 4) % 4 * 90;
}

double FFmpegInput::durationSeconds() const
{
    if (m_format->duration != AV_NOPTS_VALUE && m_format->duration > 0)
        return double(m_format->duration) / AV_TIME_BASE;
    if (m_video->duration != AV_NOPTS_VALUE && m_video->duration > 0)
        return m_video->duration * av_q2d(m_video->time_base);
    return std::nan("");
}

double FFmpegInput::nominalFrameRate() const
{
    // The average rate is what the file says about itself as a whole (what a player shows); the
    // base rate of variable-rate phone videos is often a misleading 90000 or 120.
    for (const AVRational rate : {m_video->avg_frame_rate, m_video->r_frame_rate}) {
        if (rate.num > 0 && rate.den > 0)
            return av_q2d(rate);
    }
    return 0;
}

double FFmpegInput::baseFrameRate() const
{
    const AVRational rate = m_video->r_frame_rate;
    return rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
}

QSize FFmpegInput::storedSize() const
{
    return QSize(m_video->codecpar->width, m_video->codecpar->height);
}

double FFmpegInput::pixelAspect() const
{
    const AVRational aspect = m_video->sample_aspect_ratio.num > 0
                                  ? m_video->sample_aspect_ratio
                                  : m_video->codecpar->sample_aspect_ratio;
    return aspect.num > 0 && aspect.den > 0 ? av_q2d(aspect) : 1.0;
}

QSize FFmpegInput::uprightSize() const
{
    const QSize stored = storedSize();
    const QSize shown(int(std::lround(stored.width() * pixelAspect())), stored.height());
    return m_rotationDegrees % 180 == 0 ? shown : shown.transposed();
}

bool FFmpegInput::openDecoder(const VideoDecoderOptions& options, MediaError* error)
{
    const AVCodec* codec = avcodec_find_decoder(m_video->codecpar->codec_id);
    if (!codec) {
        *error = {MediaErrorKind::noCodec,
                  QStringLiteral("No decoder for %1")
                      .arg(QString::fromUtf8(avcodec_get_name(m_video->codecpar->codec_id)))};
        return false;
    }
    m_decoder.reset(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(m_decoder.get(), m_video->codecpar);
    m_decoder->pkt_timebase = m_video->time_base;
    m_decoder->thread_count = options.threadCount;
    m_decoder->thread_type =
        options.oneFrameAtATime ? FF_THREAD_SLICE : FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (options.skipLoopFilter) {
        m_decoder->skip_loop_filter = AVDISCARD_ALL;
        m_decoder->flags2 |= AV_CODEC_FLAG2_FAST;
    }
    if (options.keyFramesOnly)
        m_decoder->skip_frame = AVDISCARD_NONKEY;
    // The demuxer then skips the other frames without reading them.
    m_video->discard = options.keyFramesOnly ? AVDISCARD_NONKEY : AVDISCARD_DEFAULT;
    const int opened = avcodec_open2(m_decoder.get(), codec, nullptr);
    if (opened < 0) {
        m_decoder.reset();
        *error = {MediaErrorKind::noCodec,
                  QStringLiteral("Cannot open the decoder: %1").arg(ffmpegErrorText(opened))};
        return false;
    }
    m_draining = false;
    return true;
}

int64_t FFmpegInput::timestampOf(const AVFrame* frame)
{
    return frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp
                                                          : frame->pts;
}

int64_t FFmpegInput::timestampOf(const AVPacket* packet)
{
    return packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
}

double FFmpegInput::frameSeconds(const AVFrame* frame) const
{
    return m_timeBase.secondsOf(timestampOf(frame));
}

double FFmpegInput::packetSeconds(const AVPacket* packet) const
{
    return m_timeBase.secondsOf(timestampOf(packet));
}

bool FFmpegInput::hasIndex() const
{
    return m_indexed;
}

std::optional<int64_t> FFmpegInput::indexedKeyFrameAtOrBefore(int64_t streamTime) const
{
    if (!m_indexed)
        return std::nullopt;
    const int index = av_index_search_timestamp(m_video, streamTime, AVSEEK_FLAG_BACKWARD);
    if (index < 0)
        return std::nullopt;
    return avformat_index_get_entry(m_video, index)->timestamp;
}

bool FFmpegInput::isFirstFrame(int64_t timestamp) const
{
    return m_video->start_time != AV_NOPTS_VALUE && timestamp != AV_NOPTS_VALUE &&
           timestamp <= m_video->start_time;
}

int FFmpegInput::readVideoPacket(AVPacket* packet)
{
    for (;;) {
        const int result = av_read_frame(m_format.get(), packet);
        if (result < 0)
            return result;
        if (packet->stream_index == m_video->index)
            return 0;
        av_packet_unref(packet);
    }
}

void FFmpegInput::setDecodeLimit(std::optional<int64_t> limit)
{
    m_decodeLimit = limit;
    // A packet sent for a later limit may lie past this one.
    if (!limit || (m_latestSentUpToLimit && *m_latestSentUpToLimit > *limit))
        m_latestSentUpToLimit.reset();
    if (m_decoder && m_decoder->skip_frame == AVDISCARD_NONREF && !limit)
        m_decoder->skip_frame = AVDISCARD_DEFAULT;
}

void FFmpegInput::chooseSkippingFor(const AVPacket* packet)
{
    AVCodecContext* decoder = m_decoder.get();
    // Key-frame-only decoders keep their own setting.
    if (!m_decodeLimit || decoder->skip_frame > AVDISCARD_NONREF)
        return;
    const int64_t time = packet->pts;
    // A frame sent earlier lies after this one and still at or before the limit: if this one is
    // a non-reference frame, no frame we need depends on it and it is not the answer. The decoder
    // reads the setting per packet (frame threads copy it when the packet is submitted).
    const bool skippable = time != AV_NOPTS_VALUE && m_latestSentUpToLimit &&
                           time < *m_latestSentUpToLimit;
    decoder->skip_frame = skippable ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
}

void FFmpegInput::noteSent(const AVPacket* packet)
{
    const int64_t time = packet->pts;
    if (m_decodeLimit && time != AV_NOPTS_VALUE && time <= *m_decodeLimit &&
        (!m_latestSentUpToLimit || time > *m_latestSentUpToLimit))
        m_latestSentUpToLimit = time;
}

int FFmpegInput::decodeNext(AVFrame* frame)
{
    AVCodecContext* decoder = m_decoder.get();
    for (;;) {
        const int received = avcodec_receive_frame(decoder, frame);
        if (received != AVERROR(EAGAIN))
            return received;
        if (m_draining)
            return AVERROR_EOF;
        const int read = readVideoPacket(m_packet.get());
        if (read == AVERROR_EOF) {
            m_draining = true;
            avcodec_send_packet(decoder, nullptr);
            continue;
        }
        if (read < 0)
            return read;
        chooseSkippingFor(m_packet.get());
        const int sent = avcodec_send_packet(decoder, m_packet.get());
        if (sent >= 0)
            noteSent(m_packet.get());
        av_packet_unref(m_packet.get());
        // A damaged packet costs a frame, not the whole read (as the ffmpeg program does).
        if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN))
            return sent;
    }
}
