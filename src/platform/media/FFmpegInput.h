#pragma once

#include "platform/media/FFmpegHandles.h"
#include "platform/media/MediaError.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

struct AVStream;

struct VideoDecoderOptions {
    int threadCount = 0;          // 0: one per core
    bool oneFrameAtATime = false; // slice threads only, so a frame comes out without delay
    bool skipLoopFilter = false;  // faster, slightly blockier: for small analysis pictures
    bool keyFramesOnly = false;   // the demuxer and the decoder skip all other frames
};

// One opened media file with its first video track, shared by the asset, the frame grabber and
// the sampler. It sorts open failures into MediaErrorKind (missing, not a video, damaged).
// Threading: not thread-safe; one thread uses an input at a time (it may move between threads).
class FFmpegInput {
public:
    static std::unique_ptr<FFmpegInput> open(const QString& path, MediaError* error);
    ~FFmpegInput();

    AVFormatContext* format() const { return m_format.get(); }
    AVStream* videoStream() const { return m_video; }
    AVStream* audioStream() const { return m_audio; } // null without audio
    AVCodecContext* decoder() const { return m_decoder.get(); }

    double durationSeconds() const;                           // NaN when the file does not say
    double nominalFrameRate() const;                          // 0 when the file does not say
    int rotationDegrees() const { return m_rotationDegrees; } // clockwise: 0, 90, 180 or 270
    QSize storedSize() const;                                 // pixels as coded
    QSize uprightSize() const;  // as shown: pixel aspect and rotation applied
    double pixelAspect() const; // 1 when square or unknown

    bool openDecoder(const VideoDecoderOptions& options, MediaError* error);

    // Positions the demuxer at the key frame at or before the time; the next decoded frame is that
    // key frame (or the first frame of the file).
    bool seek(double seconds);
    // The next frame in presentation order: 0, AVERROR_EOF or another FFmpeg error.
    int decodeNext(AVFrame* frame);
    // The next packet of the video track (a key frame when keyFramesOnly): 0, EOF or an error.
    int readVideoPacket(AVPacket* packet);

    double frameSeconds(const AVFrame* frame) const;
    double packetSeconds(const AVPacket* packet) const;
    int64_t toStreamTime(double seconds) const;
    // The latest stream time of a frame that counts as shown at the time (FrameTiming.h).
    int64_t shownFrameLimit(double seconds) const;
    // The stream time of the key frame at or before a stream time, from the file's index.
    std::optional<int64_t> indexedKeyFrameAtOrBefore(int64_t streamTime) const;

private:
    FFmpegInput() = default;
    bool locateStreams(const QString& path, MediaError* error);
    void readRotation();
    double startSeconds() const;

    InputFormatHandle m_format;
    CodecContextHandle m_decoder;
    PacketHandle m_packet;
    AVStream* m_video = nullptr;
    AVStream* m_audio = nullptr;
    int m_rotationDegrees = 0;
    bool m_draining = false;
};
