#pragma once

#include "platform/media/FFmpegHandles.h"
#include "platform/media/MediaError.h"
#include "platform/media/YuvPictureConversion.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

struct AVStream;
struct AVFrame;

struct VideoWriterSettings {
    QSize size{1920, 1080};      // width and height are made even (4:2:0 pictures)
    int frameRateNumerator = 30; // frames per second as a fraction: 30000 / 1001 for 29.97
    int frameRateDenominator = 1;
    int64_t bitRate = 0; // average bits per second; 0 uses constant quality (crf)
    int crf = 20;
    QString preset = QStringLiteral("medium"); // an x264 preset: ultrafast ... veryslow
    int keyFrameInterval = 0;      // frames between key frames; 0 leaves the encoder's default
    int threadCount = 0;           // the encoder's threads; 0 lets it choose for the machine
    QColor background = Qt::black; // fills around frames of another aspect ratio
    int expectedFrameCount = 0;    // for progress(); 0 when unknown

    bool withAudio = false; // AAC from interleaved float samples (appendAudio)
    int audioSampleRate = 48000;
    int audioChannels = 2;
    int64_t audioBitRate = 128000;

    // Places the file's index at its start, so a player can start before the whole file is read.
    bool fastStart = false;

    // Where the file is written until finish() moves it over the destination: a name the caller
    // keeps track of (so that what a kill leaves is found again); empty: a hidden name of the
    // writer's own beside the destination.
    QString temporaryPath;
};

// Writes QImage frames (and optional audio) into an H.264 MP4 file through libavcodec and
// libx264. The file is written under a temporary name in the destination folder and renamed
// over the destination only when finish() succeeds, so a cancelled or failed write never leaves
// a broken file, and never removes a file that was there before.
//
// A frame of another size is fitted inside the picture, centred on the background colour.
// Frame n is shown at n / frame rate seconds.
//
// Threading: a writer is a job for one thread: open(), appendFrame(), appendAudio() and finish()
// block and are called in that order from one thread (a worker, not the main thread).
// cancel(), progress(), framesWritten() and state() may be called from any thread; after
// cancel() the next call (or the one running) stops, removes the temporary file and reports
// MediaErrorKind::cancelled. The progress handler runs on the writing thread.
class VideoWriter {
public:
    enum class State { idle, writing, finished, failed, cancelled };
    using ProgressHandler = std::function<void(double fraction)>;

    VideoWriter(const QString& destinationPath, const VideoWriterSettings& settings);
    ~VideoWriter(); // an unfinished write is abandoned and its temporary file removed
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    void setProgressHandler(ProgressHandler handler) { m_progressHandler = std::move(handler); }

    // Each returns false on failure or cancellation; error() then says why, and the writer is
    // done (its temporary file removed).
    bool open();
    bool appendFrame(const QImage& frame);
    // sampleFrames frames of audioChannels interleaved floats in -1 ... 1.
    bool appendAudio(const float* interleaved, int sampleFrames);
    bool finish();

    // --- Pictures already in the encoder's format (VideoWriterFrames.cpp) ----------------------
    // A YUV 4:2:0 (AV_PIX_FMT_YUV420P) frame of exactly frameSize(), encoded as it is: no RGB
    // step, no copy (the encoder takes a reference). Its own pts is ignored; frames follow each
    // other at the frame rate as with appendFrame().
    bool appendVideoFrame(const AVFrame* frame);

    void cancel() { m_cancelRequested = true; }

    State state() const { return m_state; }
    double progress() const { return m_progress; } // 0 ... 1
    int64_t framesWritten() const { return m_framesWritten; }
    const std::optional<MediaError>& error() const { return m_error; }
    QString destinationPath() const { return m_destinationPath; }
    QSize frameSize() const { return m_settings.size; }

private:
    bool openVideoEncoder();
    bool openAudioEncoder();
    bool openFile();
    bool encodeVideo(const AVFrame* frame);
    bool encodeAudio(const AVFrame* frame);
    bool encodeAudioFromFifo(bool flushAll);
    bool drainEncoder(AVCodecContext* encoder, AVStream* stream);
    bool prepareFrame(const QImage& frame, AVFrame* target);
    bool encodeNumberedFrame(AVFrame* frame);
    bool stopIfCancelled();
    bool fail(MediaErrorKind kind, const QString& message);
    void abandon();
    void reportProgress();

    QString m_destinationPath;
    QString m_temporaryPath;
    VideoWriterSettings m_settings;
    ProgressHandler m_progressHandler;
    std::optional<MediaError> m_error;
    std::atomic<State> m_state{State::idle};
    std::atomic<bool> m_cancelRequested{false};
    std::atomic<double> m_progress{0};
    std::atomic<int64_t> m_framesWritten{0};

    OutputFormatHandle m_output;
    CodecContextHandle m_videoEncoder;
    CodecContextHandle m_audioEncoder;
    AVStream* m_videoStream = nullptr;
    AVStream* m_audioStream = nullptr;
    FrameHandle m_videoFrame;
    FrameHandle m_audioFrame;
    PacketHandle m_packet;
    YuvPictureConverter m_converter;
    SwrContextHandle m_resampler;
    AudioFifoHandle m_audioFifo;
    int64_t m_audioSamplesWritten = 0;
    bool m_headerWritten = false;
};
