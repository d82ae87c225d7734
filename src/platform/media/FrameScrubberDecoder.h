#pragma once

#include "platform/media/FFmpegFrameConverter.h"
#include "platform/media/FFmpegHandles.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class FFmpegInput;

// A picture handed out while scrubbing.
struct ScrubFrame {
    QImage image;                // upright, Format_RGB32, fitted in the decoder's size
    double frameSeconds = 0;     // presentation time of the frame (MediaTimeBase)
    double requestedSeconds = 0; // the time asked for
    bool exact = false;          // the frame at that time; else one on the way to it
};

// The decoding side of FrameScrubber: one file, one decoder, and the frames decoded since the
// last seek, kept (within a memory budget) so that times already passed are shown again without
// decoding. A kept frame is converted to a picture only when it is handed out: most frames are
// passed over on the way to a time, and converting them would cost as much as decoding them.
//
// Threading: one thread at a time (FrameScrubber's own).
class FrameScrubberDecoder {
public:
    struct Hooks {
        std::function<void(ScrubFrame)> deliver;
        std::function<std::optional<double>()> takeNewer; // a time asked for since, if any
        std::function<bool()> stopping;
    };

    // Null when the file cannot be opened or decoded.
    static std::unique_ptr<FrameScrubberDecoder> open(const QString& path);
    ~FrameScrubberDecoder();

    void setMaxSize(QSize maxSize) { m_maxSize = maxSize; }
    // The next time asked for seeks anew.
    void forgetKeptFrames();
    // Delivers the frame at the time (and frames on the way while it takes long); follows newer
    // times asked for meanwhile, and returns once the latest is delivered or decoding fails.
    void serve(double seconds, const Hooks& hooks);

    // While a far time takes long, the frame reached is handed out this often.
    static constexpr int progressIntervalMs = 60;
    // Memory for the frames kept.
    static constexpr qsizetype keptBytes = 192 * 1024 * 1024;
    // Decoding on beats seeking across a key frame up to this far, and without an index (where
    // the key frames are unknown) up to the second value.
    static constexpr double decodeOnAcrossKeyFrameSeconds = 0.5;
    static constexpr double decodeOnWithoutIndexSeconds = 3.0;

private:
    struct KeptFrame {
        int64_t timestamp;
        double seconds;
        FrameHandle decoded; // until converted
        QImage image;        // once handed out
        qsizetype bytes;
    };

    FrameScrubberDecoder() = default;
    // The kept frame shown at the limit, when the kept frames tell.
    KeptFrame* keptFrameAt(int64_t limit);
    bool canDecodeOnTo(int64_t limit) const;
    bool restartAt(int64_t limit);
    // Makes the frame at the limit reachable: kept, decoded on to, or sought. False on failure.
    bool prepareFor(int64_t limit);
    bool decodeOne();
    void keep(FrameHandle frame);
    void dropOldestBeyondBudget();
    // Null when the frame does not convert.
    std::optional<ScrubFrame> scrubFrame(KeptFrame& kept, double requestedSeconds, bool exact);

    std::unique_ptr<FFmpegInput> m_input;
    FFmpegFrameConverter m_converter;
    QSize m_maxSize{960, 540};
    std::deque<KeptFrame> m_kept; // in presentation order, with nothing left out between them
    qsizetype m_keptBytes = 0;
    bool m_keptFromTheStart = false; // the first kept frame is the file's first
    bool m_atEnd = false;            // nothing is left to decode after the last kept frame
};
