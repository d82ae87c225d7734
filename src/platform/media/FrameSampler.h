#pragma once

#include "platform/media/FFmpegFrameConverter.h"
#include "platform/media/MediaError.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class FFmpegInput;

struct FrameSample {
    double requestedSeconds = 0; // the time asked for (the frame's own time for every-Nth)
    double frameSeconds = 0;     // presentation time of the frame decoded
    QImage image;                // Format_Grayscale8, upright, luma 0 (black) to 255 (white)
};

// Fast small grey frames for analysis. Two ways to walk a video:
// - key frames: for each requested time, the key frame at or before it (by the rule of
//   FrameTiming.h: up to 1 ms after the time counts). Only that frame is read and decoded (the
//   demuxer skips the others); neighbouring times that fall on one key frame share its picture
//   without a second decode.
// - every Nth frame: all frames are decoded (with the loop filter skipped), only every Nth is
//   scaled and handed out.
// Pictures are scaled to fit inside maxSize (160 x 90 unless set), keeping their aspect ratio.
//
// Threading: a sampler blocks while it runs and is used by one thread at a time (run it on a
// worker); cancel() may be called from any thread and stops a run before its next frame.
class FrameSampler {
public:
    // Return false to stop the run early.
    using SampleHandler = std::function<bool(const FrameSample& sample)>;

    explicit FrameSampler(const QString& path);
    ~FrameSampler();
    FrameSampler(const FrameSampler&) = delete;
    FrameSampler& operator=(const FrameSampler&) = delete;

    bool isOpen() const;
    const std::optional<MediaError>& error() const { return m_error; }
    double durationSeconds() const; // NaN when unknown

    void setMaxSize(QSize maxSize) { m_maxSize = maxSize; }

    // Each run returns true when it ended normally or the handler stopped it, false on an error
    // or a cancellation (error() says which).
    bool sampleKeyFramesAt(const QList<double>& timesSeconds, const SampleHandler& handler);
    // Key frames at 0, step, 2 step ... up to the duration.
    bool sampleKeyFrames(double stepSeconds, const SampleHandler& handler);
    bool sampleEveryNthFrame(int n, const SampleHandler& handler);

    void cancel() { m_cancelled = true; }

private:
    bool prepareDecoder(bool keyFramesOnly);
    bool decodeKeyFrameAt(double seconds, FrameSample* sample);
    bool checkCancelled();
    void fail(MediaErrorKind kind, const QString& message);

    std::unique_ptr<FFmpegInput> m_input;
    std::optional<MediaError> m_error;
    FFmpegFrameConverter m_converter;
    QSize m_maxSize{160, 90};
    std::optional<bool> m_decoderKeyFramesOnly;
    std::optional<int64_t> m_cachedKeyTimestamp;
    FrameSample m_cachedKeySample;
    std::atomic<bool> m_cancelled{false};
};
