#include "platform/media/FFmpegHandles.h"

#include "platform/media/MediaLog.h"

#include <QByteArray>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cstdarg>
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

namespace {

constexpr int kFFmpegLogLevel = AV_LOG_ERROR;  // and the more severe: fatal, panic
constexpr int kFFmpegPieceBytes = 1024;        // a longer piece is formatted again at its length
constexpr qsizetype kFFmpegLongestLine = 4096; // written even before its newline comes

// FFmpeg writes a line in pieces, each call one (its context's prefix comes with the first), until
// one ends with a newline; what a thread's calls wrote so far waits here for the rest.
struct FFmpegLineInProgress {
    QByteArray text;
    int printPrefix = 1; // whether the next piece starts a line (FFmpeg's own flag)
};

void appendFFmpegPiece(FFmpegLineInProgress& line, void* context, int level, const char* format,
                       va_list arguments)
{
    const int printPrefix = line.printPrefix;
    char piece[kFFmpegPieceBytes];
    va_list copy;
    va_copy(copy, arguments);
    const int length =
        av_log_format_line2(context, level, format, copy, piece, sizeof piece, &line.printPrefix);
    va_end(copy);
    if (length < 0)
        return;
    if (length < kFFmpegPieceBytes) {
        line.text.append(piece, length);
        return;
    }
    QByteArray whole(length + 1, '\0');
    line.printPrefix = printPrefix;
    va_copy(copy, arguments);
    av_log_format_line2(context, level, format, copy, whole.data(), length + 1, &line.printPrefix);
    va_end(copy);
    line.text.append(whole.constData(), length);
}

// A line may quote what a file holds (its names, its tags): control characters, which a terminal
// would obey, are written as "?", as FFmpeg's own log does.
void writeFFmpegLine(QByteArray text)
{
    if (text.trimmed().isEmpty())
        return;
    for (char& byte : text) {
        if ((uchar(byte) < 0x20 && byte != '\t') || byte == 0x7f)
            byte = '?';
    }
    qCDebug(lcMedia).noquote() << QString::fromUtf8(text);
}

// FFmpeg's log callback (any thread): its lines go to "quillmere.media", never to a terminal.
void logFFmpegMessage(void* context, int level, const char* format, va_list arguments)
{
    if ((level & 0xff) > kFFmpegLogLevel || !format)
        return;
    thread_local FFmpegLineInProgress line;
    appendFFmpegPiece(line, context, level, format, arguments);
    qsizetype start = 0;
    for (qsizetype at = 0; at < line.text.size(); ++at) {
        if (line.text[at] == '\n' || line.text[at] == '\r') {
            writeFFmpegLine(line.text.mid(start, at - start));
            start = at + 1;
        }
    }
    line.text.remove(0, start);
    if (line.text.size() >= kFFmpegLongestLine) {
        writeFFmpegLine(line.text);
        line.text.clear();
    }
}

} // namespace

void quietFFmpegLog()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(kFFmpegLogLevel); });
    av_log_set_callback(&logFFmpegMessage);
}

QString ffmpegErrorText(int errorCode)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(errorCode, text, sizeof text);
    return QString::fromUtf8(text);
}
