#pragma once

// Owning handles for FFmpeg objects. Every FFmpeg object of the media layer lives in one of
// these, so no path (error, cancellation, exception) leaks it. The FFmpeg headers stay out of
// this header; the deleters are defined in FFmpegHandles.cpp.

#include <QString>

#include <memory>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;
struct AVAudioFifo;

struct InputFormatDeleter {
    void operator()(AVFormatContext* context) const; // avformat_close_input
};
struct OutputFormatDeleter {
    void operator()(AVFormatContext* context) const; // closes the AVIO, then frees
};
struct CodecContextDeleter {
    void operator()(AVCodecContext* context) const;
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const;
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const;
};
struct SwsContextDeleter {
    void operator()(SwsContext* context) const;
};
struct SwrContextDeleter {
    void operator()(SwrContext* context) const;
};
struct AudioFifoDeleter {
    void operator()(AVAudioFifo* fifo) const;
};

using InputFormatHandle = std::unique_ptr<AVFormatContext, InputFormatDeleter>;
using OutputFormatHandle = std::unique_ptr<AVFormatContext, OutputFormatDeleter>;
using CodecContextHandle = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FrameHandle = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketHandle = std::unique_ptr<AVPacket, PacketDeleter>;
using SwsContextHandle = std::unique_ptr<SwsContext, SwsContextDeleter>;
using SwrContextHandle = std::unique_ptr<SwrContext, SwrContextDeleter>;
using AudioFifoHandle = std::unique_ptr<AVAudioFifo, AudioFifoDeleter>;

FrameHandle makeFrame();
PacketHandle makePacket();

// FFmpeg's own log keeps to errors and goes to "quillmere.media" (MediaLog.h) a whole line at a
// time, not to standard error. Called by every opener, and after mpv starts or ends a core: mpv
// puts its own callback in while a core runs and FFmpeg's default (standard error) back at the
// end. Cheap; any thread.
void quietFFmpegLog();

// The text of an FFmpeg error code ("Invalid data found when processing input").
QString ffmpegErrorText(int errorCode);
