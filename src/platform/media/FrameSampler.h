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
struct AVFrame;
struct AVPacket;

struct FrameSample {
    double requestedSeconds = 0; // the time asked for (the frame's own time for every-Nth)
    double frameSeconds = 0;     // presentation time of the frame decoded
    QImage image; // upright; Format_Grayscale8 (luma 0 black to 255 white) unless set to RGB32
};

// What a batch run reports for each requested time, in request order.
struct FrameSampleOutcome {
    qsizetype position = 0; // of the time in the request
    std::optional<FrameSample> sample;
    std::optional<MediaError> error; // set when this frame could not be read or decoded
};

// Fast small grey frames for analysis. Two ways to walk a video:
// - key frames: for each requested time, the key frame at or before it (by the rule of
//   FrameTiming.h: up to 1 ms after the time counts). Only that frame is read and decoded (the
//   demuxer skips the others); neighbouring times that fall on one key frame share its picture
//   without a second decode.
// - every Nth frame: all frames are decoded (with the loop filter skipped), only every Nth is
//   scaled and handed out.
// - a batch of times: for each, the key frame at or before it; when that key frame lies more than
//   a given gap before the time, decoding goes on to the frame shown at the time, so videos with
//   rare key frames do not repeat one picture. A frame that fails is reported and the run goes on.
// Pictures are scaled to fit inside maxSize (160 x 90 unless set), keeping their shown aspect
// ratio (pixel aspect and rotation applied).
//
// Threading: a sampler blocks while it runs and is used by one thread at a time (run it on a
// worker); cancel() may be called from any thread and stops a run before its next frame.
class FrameSampler {
public:
    // Return false to stop the run early.
    using SampleHandler = std::function<bool(const FrameSample& sample)>;
    using OutcomeHandler = std::function<bool(const FrameSampleOutcome& outcome)>;

    explicit FrameSampler(const QString& path);
    ~FrameSampler();
    FrameSampler(const FrameSampler&) = delete;
    FrameSampler& operator=(const FrameSampler&) = delete;

    bool isOpen() const;
    const std::optional<MediaError>& error() const { return m_error; }
    double durationSeconds() const; // NaN when unknown

    void setMaxSize(QSize maxSize) { m_maxSize = maxSize; }
    // QImage::Format_Grayscale8 (the default) or QImage::Format_RGB32.
    void setImageFormat(QImage::Format format);

    // Each run returns true when it ended normally or the handler stopped it, false on an error
    // or a cancellation (error() says which).
    bool sampleKeyFramesAt(const QList<double>& timesSeconds, const SampleHandler& handler);
    // Key frames at 0, step, 2 step ... up to the duration.
    bool sampleKeyFrames(double stepSeconds, const SampleHandler& handler);
    bool sampleEveryNthFrame(int n, const SampleHandler& handler);
    // The batch: one outcome per time. Returns false only on a cancellation or when the decoder
    // cannot be set up; failed frames are outcomes, not a failed run.
    bool sampleFramesAt(const QList<double>& timesSeconds, double decodeForwardBeyondSeconds,
                        const OutcomeHandler& handler);

    void cancel() { m_cancelled = true; }

private:
    enum class DecoderMode { keyFrames, everyFrame, batch };
    bool prepareDecoder(DecoderMode mode);
    bool decodeKeyFrameAt(double seconds, FrameSample* sample);
    bool decodeKeyPacket(const AVPacket* packet, double seconds, FrameSample* sample);
    bool decodeForwardTo(double seconds, FrameSample* sample);
    QImage pictureOf(const AVFrame* frame);
    bool checkCancelled();
    void fail(MediaErrorKind kind, const QString& message);

    std::unique_ptr<FFmpegInput> m_input;
    std::optional<MediaError> m_error;
    FFmpegFrameConverter m_converter;
    QSize m_maxSize{160, 90};
    QImage::Format m_format = QImage::Format_Grayscale8;
    std::optional<DecoderMode> m_decoderMode;
    std::optional<int64_t> m_cachedKeyTimestamp;
    FrameSample m_cachedKeySample;
    std::atomic<bool> m_cancelled{false};
};
