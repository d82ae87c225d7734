#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Duration and frame rate of a video file, read off the main thread.
struct MediaMetadata {
    // Seconds; absent or not finite for an indefinite or invalid duration.
    std::optional<double> durationSeconds;
    bool hasVideoTrack = false;
    // Nominal frame rate of the first video track (single precision, as the container gives it).
    float nominalFrameRate = 0.0f;
};

struct MediaMetadataResult {
    std::optional<MediaMetadata> metadata; // absent when loading failed
    QString errorDescription;
};

class MediaMetadataLoader {
public:
    virtual ~MediaMetadataLoader() = default;
    // The completion runs once, on the main thread, later than the call.
    virtual void load(const QUrl& videoUrl,
                      std::function<void(MediaMetadataResult)> completion) = 0;
};
