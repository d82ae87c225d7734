#pragma once

#include "platform/media/MediaError.h"

#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QObject;

// What a video file says about itself: duration, nominal frame rate, picture size, rotation,
// audio and codecs. load() reads the file's header (it does not decode pictures).
//
// Threading: load() blocks and may run on any thread; loadAsync() runs it on the global
// QThreadPool and calls the completion on the main thread, unless `context` (a main-thread
// object) was destroyed first. A MediaAsset is a plain value.
class MediaAsset {
public:
    using Completion = std::function<void(const MediaAsset& asset)>;

    static MediaAsset load(const QString& path);
    static void loadAsync(const QString& path, QObject* context, Completion completion);

    bool isValid() const { return !m_error.has_value(); }
    const std::optional<MediaError>& error() const { return m_error; }

    QString path() const { return m_path; }
    // NaN when the file does not say.
    double durationSeconds() const { return m_durationSeconds; }
    // Where the video track's last frame ends, in the times of MediaTimeBase: the picture's own
    // length, which a file's sound may outlast. NaN when the file does not say.
    double videoEndSeconds() const { return m_videoEndSeconds; }
    // Frames per second of the video track: its average rate, else its base rate; 0 when the
    // file says neither (callers apply their own fallback).
    double nominalFrameRate() const { return m_nominalFrameRate; }
    // The rate FFmpeg found all frame times near the start to fit (see FFmpegInput); 0 when none.
    double baseFrameRate() const { return m_baseFrameRate; }
    // The picture as shown: the stream's rotation and pixel aspect applied (a portrait phone
    // video stored as 1920 x 1080 with a 90 degree rotation gives 1080 x 1920).
    QSize naturalSize() const { return m_naturalSize; }
    // The coded picture, before rotation and pixel aspect.
    QSize storedSize() const { return m_storedSize; }
    int rotationDegrees() const { return m_rotationDegrees; } // clockwise: 0, 90, 180, 270
    bool hasAudio() const { return !m_audioCodec.isEmpty(); }
    QString videoCodec() const { return m_videoCodec; } // FFmpeg's name: "h264", "hevc" ...
    QString audioCodec() const { return m_audioCodec; } // empty without audio

private:
    QString m_path;
    std::optional<MediaError> m_error;
    double m_durationSeconds = 0;
    double m_videoEndSeconds = 0;
    double m_nominalFrameRate = 0;
    double m_baseFrameRate = 0;
    QSize m_naturalSize;
    QSize m_storedSize;
    int m_rotationDegrees = 0;
    QString m_videoCodec;
    QString m_audioCodec;
};
