#pragma once

#include "platform/media/FFmpegFrameConverter.h"
#include "platform/media/FFmpegHandles.h"
#include "platform/media/MediaError.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class FFmpegInput;

// Exact frames of a video file: grab(t) gives the frame shown at t (the last frame whose
// presentation time is at or before t + 1 ms, see FrameTiming.h), not the nearest key frame,
// upright as the stream's rotation asks. Times are those of MediaTimeBase (the player's), so the
// grabber and the player show the same frame at the same time, on every kind of file. It seeks to
// the key frame before t and decodes forward; a later time in the same stretch decodes on from
// where the last grab stopped, so grabs in increasing order are cheap.
//
// Threading: a grabber is used by one thread at a time and blocks while it decodes; run it off the
// main thread (one grabber per worker) unless a single synchronous grab is what the caller asks.
class FrameGrabber {
public:
    explicit FrameGrabber(const QString& path);
    ~FrameGrabber();
    FrameGrabber(const FrameGrabber&) = delete;
    FrameGrabber& operator=(const FrameGrabber&) = delete;

    bool isOpen() const;
    // The error of opening, or of the last grab that failed.
    const std::optional<MediaError>& error() const { return m_error; }

    double durationSeconds() const; // NaN when unknown
    QSize naturalSize() const;      // upright size of the frames at full resolution

    // The frame at the time (seconds from the start), scaled to fit inside maxSize with its aspect
    // ratio kept (full resolution when maxSize is invalid), Format_RGB32. Times before the first
    // frame give the first frame, times after the last frame give the last frame. A null image on
    // failure (see error()). frameSeconds receives the presentation time of the frame.
    QImage grab(double seconds, QSize maxSize = {}, double* frameSeconds = nullptr);

private:
    bool needsSeek(int64_t target) const;
    bool seekTo(int64_t target);
    bool decodeUpTo(int64_t target);
    int64_t timestampOf(const AVFrame* frame) const;
    void forgetFrames();

    // Without an index, how far ahead decoding on beats a seek.
    static constexpr double decodeOnWithoutIndexSeconds = 3.0;

    std::unique_ptr<FFmpegInput> m_input;
    std::optional<MediaError> m_error;
    FFmpegFrameConverter m_converter;
    FrameHandle m_current; // the last decoded frame at or before the last target
    FrameHandle m_next;    // the frame decoded after it, kept for the next grab
    bool m_atEnd = false;
};
