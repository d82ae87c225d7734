#pragma once

#include <QSizeF>
#include <QString>
#include <QTransform>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class AppStatePlayer;
class QObject;

// The first video track of a file, as loadVideoTracks finds it: a handle whose properties are
// read from the file each time one is asked for; nothing is cached between calls.
struct VideoAssetTrack {
    QString filePath;

    bool operator==(const VideoAssetTrack&) const = default;
};

// Readers of video properties that never fail: what cannot be read gives the fallback named
// below. Each reads the file's header on the thread pool and calls its completion once on the
// main thread, later than the call, unless `context` (a main-thread object) was destroyed
// first; then the completion never runs.

// The file's first video track; none for a file without one, or one that cannot be read.
void loadVideoTracks(const QUrl& videoUrl, QObject* context,
                     std::function<void(std::optional<VideoAssetTrack>)> completion);
// Frames per second as the file gives them (single precision, widened); `fallbackRate` when it
// cannot be read or is not above 1.
void loadNominalFrameRate(const VideoAssetTrack& track, double fallbackRate, QObject* context,
                          std::function<void(double)> completion);
// The display matrix that turns the stored picture upright; the identity when unknown.
void loadPreferredTransform(const VideoAssetTrack& track, QObject* context,
                            std::function<void(QTransform)> completion);
// The size in which the track is shown (its transform applied); the stored size when that size
// is degenerate, 0 x 0 when the file cannot be read.
void loadNaturalSize(const VideoAssetTrack& track, QObject* context,
                     std::function<void(QSizeF)> completion);
// Width over height of what the player shows, at least 0.01: from the picture's presentation
// size when the player knows it, else from its file's track; 16/9 when neither is known.
void loadVideoPresentationSize(const std::shared_ptr<AppStatePlayer>& player, QObject* context,
                               std::function<void(double)> completion);

// The display size of a picture of `naturalSize` under `transform`: w|a| + h|c| wide and
// w|b| + h|d| high, so quarter turns swap the sides and mirroring never makes them negative;
// `naturalSize` itself when either side would be 0.1 or less.
QSizeF videoDisplaySize(const QSizeF& naturalSize, const QTransform& transform);
// The display matrix of a clockwise rotation (0, 90, 180 or 270 degrees) of a stored picture of
// `naturalSize`, moved back into the positive quadrant.
QTransform videoRotationTransform(int rotationDegrees, const QSizeF& naturalSize);
