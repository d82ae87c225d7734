#include "platform/media/VideoWriter.h"

#include "platform/media/YuvPictureConversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUuid>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>

namespace {

// The encoder waits for each picture's conversion, which one thread makes the longest step of a
// 1080p write: a few threads share it.
int converterThreads()
{
    return std::clamp(QThread::idealThreadCount() / 2, 1, 4);
}

} // namespace

VideoWriter::VideoWriter(const QString& destinationPath, const VideoWriterSettings& settings)
    : m_destinationPath(destinationPath),
      m_settings(settings),
      m_converter(QSize(settings.size.width() & ~1, settings.size.height() & ~1),
                  settings.background, converterThreads())
{
    m_settings.size = QSize(settings.size.width() & ~1, settings.size.height() & ~1);
}

VideoWriter::~VideoWriter()
{
    if (m_state == State::writing)
        abandon();
}

bool VideoWriter::fail(MediaErrorKind kind, const QString& message)
{
    m_error = MediaError{kind, message};
    m_state = kind == MediaErrorKind::cancelled ? State::cancelled : State::failed;
    abandon();
    return false;
}

bool VideoWriter::stopIfCancelled()
{
    if (!m_cancelRequested)
        return false;
    return !fail(MediaErrorKind::cancelled, QStringLiteral("Writing the video was cancelled"));
}

void VideoWriter::abandon()
{
    m_output.reset(); // closes the temporary file
    m_videoEncoder.reset();
    m_audioEncoder.reset();
    if (!m_temporaryPath.isEmpty())
        QFile::remove(m_temporaryPath);
}

void VideoWriter::reportProgress()
{
    if (m_settings.expectedFrameCount <= 0)
        return;
    m_progress = std::min(1.0, double(m_framesWritten) / m_settings.expectedFrameCount);
    if (m_progressHandler)
        m_progressHandler(m_progress);
}

bool VideoWriter::open()
{
    if (m_state != State::idle)
        return false;
    if (stopIfCancelled())
        return false;
    quietFFmpegLog();
    if (m_settings.size.width() < 2 || m_settings.size.height() < 2 ||
        m_settings.frameRateNumerator <= 0 || m_settings.frameRateDenominator <= 0) {
        return fail(MediaErrorKind::invalidArgument,
                    QStringLiteral("A video needs a picture size and a frame rate"));
    }
    const QFileInfo destination(m_destinationPath);
    if (!destination.dir().exists()) {
        return fail(MediaErrorKind::writeFailed,
                    QStringLiteral("The folder %1 does not exist").arg(destination.absolutePath()));
    }
    m_state = State::writing;
    m_temporaryPath = m_settings.temporaryPath;
    if (m_temporaryPath.isEmpty()) {
        m_temporaryPath = destination.dir().filePath(
            QStringLiteral(".%1.part-%2")
                .arg(destination.fileName(), QUuid::createUuid().toString(QUuid::Id128).left(8)));
    }
    AVFormatContext* output = nullptr;
    const int allocated = avformat_alloc_output_context2(
        &output, nullptr, "mp4", QFile::encodeName(m_temporaryPath).constData());
    m_output.reset(output);
    if (allocated < 0)
        return fail(MediaErrorKind::writeFailed, ffmpegErrorText(allocated));
    m_packet = makePacket();
    if (!openVideoEncoder())
        return false;
    if (m_settings.withAudio && !openAudioEncoder())
        return false;
    return openFile();
}

bool VideoWriter::openVideoEncoder()
{
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        return fail(MediaErrorKind::noCodec, QStringLiteral("FFmpeg has no libx264 encoder"));
    m_videoEncoder.reset(avcodec_alloc_context3(codec));
    AVCodecContext* encoder = m_videoEncoder.get();
    encoder->width = m_settings.size.width();
    encoder->height = m_settings.size.height();
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->framerate = {m_settings.frameRateNumerator, m_settings.frameRateDenominator};
    encoder->time_base = {m_settings.frameRateDenominator, m_settings.frameRateNumerator};
    encoder->sample_aspect_ratio = {1, 1};
    encoder->thread_count = std::max(m_settings.threadCount, 0);
    const bool highDefinition = encoder->height >= 720;
    encoder->colorspace = highDefinition ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
    encoder->color_primaries = highDefinition ? AVCOL_PRI_BT709 : AVCOL_PRI_SMPTE170M;
    encoder->color_trc = highDefinition ? AVCOL_TRC_BT709 : AVCOL_TRC_SMPTE170M;
    encoder->color_range = AVCOL_RANGE_MPEG;
    if (m_settings.keyFrameInterval > 0)
        encoder->gop_size = m_settings.keyFrameInterval;
    if (m_settings.bitRate > 0)
        encoder->bit_rate = m_settings.bitRate;
    else
        av_opt_set_int(encoder->priv_data, "crf", m_settings.crf, 0);
    av_opt_set(encoder->priv_data, "preset", m_settings.preset.toUtf8().constData(), 0);
    av_opt_set(encoder->priv_data, "profile", "high", 0);
    if (m_output->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int opened = avcodec_open2(encoder, codec, nullptr);
    if (opened < 0) {
        return fail(MediaErrorKind::encodeFailed,
                    QStringLiteral("The H.264 encoder refused the settings (%1)")
                        .arg(ffmpegErrorText(opened)));
    }
    m_videoStream = avformat_new_stream(m_output.get(), nullptr);
    avcodec_parameters_from_context(m_videoStream->codecpar, encoder);
    m_videoStream->time_base = encoder->time_base;
    m_videoStream->avg_frame_rate = encoder->framerate;

    m_videoFrame = makeFrame();
    m_videoFrame->format = encoder->pix_fmt;
    m_videoFrame->width = encoder->width;
    m_videoFrame->height = encoder->height;
    if (av_frame_get_buffer(m_videoFrame.get(), 0) < 0)
        return fail(MediaErrorKind::encodeFailed, QStringLiteral("Out of memory for a frame"));
    return true;
}

bool VideoWriter::openFile()
{
    const int opened =
        avio_open(&m_output->pb, QFile::encodeName(m_temporaryPath).constData(), AVIO_FLAG_WRITE);
    if (opened < 0) {
        return fail(MediaErrorKind::writeFailed,
                    QStringLiteral("Cannot write in %1 (%2)")
                        .arg(QFileInfo(m_temporaryPath).absolutePath(), ffmpegErrorText(opened)));
    }
    AVDictionary* options = nullptr;
    if (m_settings.fastStart)
        av_dict_set(&options, "movflags", "+faststart", 0);
    const int written = avformat_write_header(m_output.get(), &options);
    av_dict_free(&options);
    if (written < 0) {
        return fail(MediaErrorKind::writeFailed,
                    QStringLiteral("Cannot start the file (%1)").arg(ffmpegErrorText(written)));
    }
    m_headerWritten = true;
    return true;
}

bool VideoWriter::prepareFrame(const QImage& frame, AVFrame* target)
{
    return m_converter.convert(frame, target);
}

bool VideoWriter::appendFrame(const QImage& frame)
{
    if (m_state != State::writing)
        return false;
    if (stopIfCancelled())
        return false;
    AVFrame* target = m_videoFrame.get();
    if (av_frame_make_writable(target) < 0 || !prepareFrame(frame, target))
        return fail(MediaErrorKind::encodeFailed,
                    QStringLiteral("The frame could not be converted"));
    target->pts = m_framesWritten;
    if (!encodeVideo(target))
        return false;
    ++m_framesWritten;
    reportProgress();
    return true;
}

bool VideoWriter::encodeVideo(const AVFrame* frame)
{
    const int sent = avcodec_send_frame(m_videoEncoder.get(), frame);
    if (sent < 0) {
        return fail(MediaErrorKind::encodeFailed,
                    QStringLiteral("The encoder refused a frame (%1)").arg(ffmpegErrorText(sent)));
    }
    return drainEncoder(m_videoEncoder.get(), m_videoStream);
}

bool VideoWriter::drainEncoder(AVCodecContext* encoder, AVStream* stream)
{
    AVPacket* packet = m_packet.get();
    for (;;) {
        const int received = avcodec_receive_packet(encoder, packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0) {
            return fail(MediaErrorKind::encodeFailed,
                        QStringLiteral("Encoding failed (%1)").arg(ffmpegErrorText(received)));
        }
        av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
        packet->stream_index = stream->index;
        const int written = av_interleaved_write_frame(m_output.get(), packet);
        if (written < 0) {
            return fail(
                MediaErrorKind::writeFailed,
                QStringLiteral("Writing the file failed (%1)").arg(ffmpegErrorText(written)));
        }
        if (stopIfCancelled())
            return false;
    }
}

bool VideoWriter::finish()
{
    if (m_state != State::writing)
        return false;
    if (stopIfCancelled())
        return false;
    if (m_framesWritten == 0)
        return fail(MediaErrorKind::invalidArgument, QStringLiteral("No frame was written"));
    if (m_audioEncoder) {
        if (!encodeAudioFromFifo(true) || !encodeAudio(nullptr))
            return false;
    }
    if (!encodeVideo(nullptr))
        return false;
    const int trailer = av_write_trailer(m_output.get());
    const int closed = avio_closep(&m_output->pb);
    if (trailer < 0 || closed < 0) {
        return fail(MediaErrorKind::writeFailed,
                    QStringLiteral("Finishing the file failed (%1)")
                        .arg(ffmpegErrorText(trailer < 0 ? trailer : closed)));
    }
    if (stopIfCancelled())
        return false;
    // rename() replaces the destination in one step: readers see the old file or the new one.
    if (std::rename(QFile::encodeName(m_temporaryPath).constData(),
                    QFile::encodeName(m_destinationPath).constData()) != 0) {
        return fail(MediaErrorKind::writeFailed,
                    QStringLiteral("The video could not be moved to %1").arg(m_destinationPath));
    }
    m_temporaryPath.clear();
    m_output.reset();
    m_state = State::finished;
    m_progress = 1.0;
    if (m_progressHandler)
        m_progressHandler(1.0);
    return true;
}
