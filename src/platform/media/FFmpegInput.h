#pragma once

#include "platform/media/FFmpegHandles.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaTimeBase.h"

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
// the sampler. It sorts open failures into MediaErrorKind (missing, not a video, damaged). Its
// times are those of MediaTimeBase: seconds from the file's start as the player counts it.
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
    // FFmpeg's guess of the rate that represents every frame time seen near the start (above
    // the average in a variable-rate file); 0 when it has none.
    double baseFrameRate() const;
    int rotationDegrees() const { return m_rotationDegrees; } // clockwise: 0, 90, 180 or 270
    QSize storedSize() const;                                 // pixels as coded
    QSize uprightSize() const;  // as shown: pixel aspect and rotation applied
    double pixelAspect() const; // 1 when square or unknown

    bool openDecoder(const VideoDecoderOptions& options, MediaError* error);

    // Positions the demuxer near the key frame at or before the time; the next decoded frame is
    // that key frame (or the first frame of the file). Demuxers without an index (transport
    // streams) may land after it: the seekTo... calls below make sure.
    bool seek(double seconds);
    // Back to the first frame of the file.
    bool rewind();
    // Seeks so that decoding starts at a key frame at or before the stream timestamp `limit`
    // (shownFrameLimit()), or at the file's first frame, stepping further back while the demuxer
    // lands after it. firstFrame receives that key frame, decoded. 0, AVERROR_EOF or another
    // FFmpeg error.
    int seekToKeyFrameAtOrBefore(int64_t limit, AVFrame* firstFrame);
    // The same for key frame packets only: packet receives the last key frame packet at or
    // before `limit` (or the file's first one), undecoded.
    int seekToKeyPacketAtOrBefore(int64_t limit, AVPacket* packet);
    // The next frame in presentation order: 0, AVERROR_EOF or another FFmpeg error.
    int decodeNext(AVFrame* frame);
    // Lets decodeNext skip frames that cannot be the last frame at or before the stream time
    // `limit`: a non-reference frame whose packet comes after a frame between it and the limit
    // has already been sent. Nothing needed at or before the limit is lost, so the frame shown
    // there stays exact; decoding up to a far target costs only the reference frames. Until the
    // next seek; std::nullopt decodes every frame again.
    void setDecodeLimit(std::optional<int64_t> limit);
    // The next packet of the video track (a key frame when keyFramesOnly): 0, EOF or an error.
    int readVideoPacket(AVPacket* packet);

    const MediaTimeBase& timeBase() const { return m_timeBase; }
    double frameSeconds(const AVFrame* frame) const;
    double packetSeconds(const AVPacket* packet) const;
    static int64_t timestampOf(const AVFrame* frame); // best effort; AV_NOPTS_VALUE if none
    static int64_t timestampOf(const AVPacket* packet);
    int64_t toStreamTime(double seconds) const { return m_timeBase.timestampOf(seconds); }
    // The latest stream time of a frame that counts as shown at the time (FrameTiming.h).
    int64_t shownFrameLimit(double seconds) const { return m_timeBase.shownFrameLimit(seconds); }
    // Whether the stream timestamp is that of the file's first frame (or before it).
    bool isFirstFrame(int64_t timestamp) const;
    // Whether the file brings an index of its key frames (MP4, Matroska; not transport streams).
    bool hasIndex() const;
    // The stream time of the key frame at or before a stream time, from the file's index; none
    // without an index or when nothing lies before.
    std::optional<int64_t> indexedKeyFrameAtOrBefore(int64_t streamTime) const;

private:
    FFmpegInput() = default;
    bool locateStreams(const QString& path, MediaError* error);
    void readRotation();
    void restartDecoding();
    // One try of the step back: seeks `back` before the time, or rewinds on the last try and
    // once the time reaches the first frame. True when it rewound.
    bool seekBackBy(double seconds, double back);
    int decodeFirstKeyFrame(AVFrame* frame);
    // Sets the decoder's skip_frame for the packet about to be sent (setDecodeLimit).
    void chooseSkippingFor(const AVPacket* packet);
    void noteSent(const AVPacket* packet);
    // After a seek: the last key frame packet up to the limit; EAGAIN when the first one lies
    // after it (unless it is the file's first, or the seek was a rewind).
    int readKeyPacketsUpTo(int64_t limit, bool rewound, AVPacket* packet);

    // How far before the target seeks step back, in turn, while the demuxer lands after it; the
    // last try rewinds to the start of the file.
    static constexpr double seekBackSteps[] = {0.0, 1.0, 3.0, 10.0, 30.0};

    InputFormatHandle m_format;
    CodecContextHandle m_decoder;
    PacketHandle m_packet;
    AVStream* m_video = nullptr;
    AVStream* m_audio = nullptr;
    MediaTimeBase m_timeBase;
    bool m_indexed = false;
    int m_rotationDegrees = 0;
    bool m_draining = false;
    std::optional<int64_t> m_decodeLimit;
    std::optional<int64_t> m_latestSentUpToLimit; // since the last seek
};
