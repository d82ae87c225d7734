#include "platform/media/FFmpegHandles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <mutex>

void InputFormatDeleter::operator()(AVFormatContext* context) const
{
    avformat_close_input(&context);
}

void OutputFormatDeleter::operator()(AVFormatContext* context) const
{
    if (!context)
        return;
    if (context->pb && !(context->oformat->flags & AVFMT_NOFILE))
        avio_closep(&context->pb);
    avformat_free_context(context);
}

void CodecContextDeleter::operator()(AVCodecContext* context) const
{
    avcodec_free_context(&context);
}

void FrameDeleter::operator()(AVFrame* frame) const
{
    av_frame_free(&frame);
}

void PacketDeleter::operator()(AVPacket* packet) const
{
    av_packet_free(&packet);
}

void SwsContextDeleter::operator()(SwsContext* context) const
{
    sws_freeContext(context);
}

void SwrContextDeleter::operator()(SwrContext* context) const
{
    swr_free(&context);
}

void AudioFifoDeleter::operator()(AVAudioFifo* fifo) const
{
    av_audio_fifo_free(fifo);
}

FrameHandle makeFrame()
{
    return FrameHandle(av_frame_alloc());
}

PacketHandle makePacket()
{
    return PacketHandle(av_packet_alloc());
}

void quietFFmpegLog()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

QString ffmpegErrorText(int errorCode)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(errorCode, text, sizeof text);
    return QString::fromUtf8(text);
}
