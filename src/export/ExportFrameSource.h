#pragma once

#include "platform/media/FFmpegHandles.h"
#include "platform/media/MediaError.h"

#include <QSize>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class FFmpegInput;

// The decoded pictures of one source video for an export, in the decoder's own YUV: a decode
// thread seeks once to the key frame before the first time asked for and decodes forward into a
// small queue; frameAt() answers with the frame shown at a source time (the media layer's frame
// rule: the last frame at or before the time + 1 ms), decoding on for later times and seeking
// again only when a time lies before the frames at hand (a replay) or far ahead.
//
// Threading: open() and frameAt() are called by one consumer thread; the decoding runs on the
// source's own thread, which the destructor stops and joins.
class ExportFrameSource {
public:
    // decoderThreads 0: as many as the decoder takes for the machine.
    static std::unique_ptr<ExportFrameSource> open(const QString& path, MediaError* error,
                                                   int decoderThreads = 0);
    ~ExportFrameSource();
    ExportFrameSource(const ExportFrameSource&) = delete;
    ExportFrameSource& operator=(const ExportFrameSource&) = delete;

    int rotationDegrees() const { return m_rotationDegrees; }
    QSize storedSize() const { return m_storedSize; }
    QSize uprightSize() const { return m_uprightSize; }
    double nominalFrameRate() const { return m_nominalFrameRate; }

    // The frame shown at the time, valid until the next call; null when the file gave no frame
    // (error() says why).
    const AVFrame* frameAt(double sourceSeconds);
    const std::optional<MediaError>& error() const { return m_error; }

private:
    struct Decoded {
        uint64_t generation = 0;
        FrameHandle frame; // null at the end of the file or on an error
        int status = 0;
    };

    ExportFrameSource() = default;
    void decodeLoop();
    bool pushDecoded(Decoded item);
    void requestSeek(double seconds);
    std::optional<Decoded> popCurrentGeneration();
    bool pullNext();
    int64_t timestampOf(const AVFrame* frame) const;

    std::unique_ptr<FFmpegInput> m_input; // used by the decode thread only after open()
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Decoded> m_queue;
    uint64_t m_generation = 0; // the latest seek asked for
    double m_seekSeconds = 0;
    bool m_stopping = false;
    static constexpr size_t kQueueCapacity = 6;

    // Consumer state.
    uint64_t m_wantedGeneration = 0;
    FrameHandle m_current;
    FrameHandle m_next;
    bool m_atEnd = false;
    bool m_started = false;
    std::optional<MediaError> m_error;

    int m_rotationDegrees = 0;
    QSize m_storedSize;
    QSize m_uprightSize;
    double m_nominalFrameRate = 0;
};

// The latest stream timestamp of a frame shown at a source time. The one call site of the frame
// rule for the export, so that it follows the media layer's time base.
int64_t exportShownFrameLimit(const FFmpegInput& input, double sourceSeconds);
