#include "state/VideoPropertyLoaders.h"

#include "platform/media/MediaAsset.h"
#include "state/AppStatePlayer.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

constexpr double defaultAspectRatio = 16.0 / 9.0;
constexpr double minimumAspectRatio = 0.01;

// The stored picture's size with its pixel aspect, before rotation.
QSizeF storedNaturalSize(const MediaAsset& asset)
{
    const QSizeF shown = asset.naturalSize();
    return asset.rotationDegrees() % 180 == 90 ? shown.transposed() : shown;
}

QTransform preferredTransformOf(const MediaAsset& asset)
{
    if (!asset.isValid())
        return {};
    return videoRotationTransform(asset.rotationDegrees(), storedNaturalSize(asset));
}

QSizeF naturalSizeOf(const MediaAsset& asset)
{
    if (!asset.isValid())
        return QSizeF(0, 0);
    return videoDisplaySize(storedNaturalSize(asset), preferredTransformOf(asset));
}

// Calls the completion later on the main thread, while the context lives.
template <class Value>
void finishLater(QObject* context, std::function<void(Value)> completion, Value value)
{
    QPointer<QObject> guard(context);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, completion = std::move(completion), value] {
            if (guard)
                completion(value);
        },
        Qt::QueuedConnection);
}

} // namespace

QSizeF videoDisplaySize(const QSizeF& naturalSize, const QTransform& transform)
{
    const double width = naturalSize.width();
    const double height = naturalSize.height();
    const QSizeF display(width * std::abs(transform.m11()) + height * std::abs(transform.m21()),
                         width * std::abs(transform.m12()) + height * std::abs(transform.m22()));
    if (display.width() > 0.1 && display.height() > 0.1)
        return display;
    return naturalSize;
}

QTransform videoRotationTransform(int rotationDegrees, const QSizeF& naturalSize)
{
    const double width = naturalSize.width();
    const double height = naturalSize.height();
    // (a, b, c, d, tx, ty): x' = a x + c y + tx, y' = b x + d y + ty, y pointing down.
    switch (((rotationDegrees % 360) + 360) % 360) {
    case 90:
        return QTransform(0, 1, -1, 0, height, 0);
    case 180:
        return QTransform(-1, 0, 0, -1, width, height);
    case 270:
        return QTransform(0, -1, 1, 0, 0, width);
    default:
        return {};
    }
}

void loadVideoTracks(const QUrl& videoUrl, QObject* context,
                     std::function<void(std::optional<VideoAssetTrack>)> completion)
{
    const QString path = videoUrl.toLocalFile();
    MediaAsset::loadAsync(path, context, [path, completion](const MediaAsset& asset) {
        completion(asset.isValid() ? std::optional<VideoAssetTrack>(VideoAssetTrack{path})
                                   : std::nullopt);
    });
}

void loadNominalFrameRate(const VideoAssetTrack& track, double fallbackRate, QObject* context,
                          std::function<void(double)> completion)
{
    MediaAsset::loadAsync(
        track.filePath, context, [fallbackRate, completion](const MediaAsset& asset) {
            // The rate is kept in single precision, as the platform reports it, and then widened.
            const float rate = asset.isValid() ? float(asset.nominalFrameRate()) : 0.0f;
            completion(rate > 1.0f ? double(rate) : fallbackRate);
        });
}

void loadPreferredTransform(const VideoAssetTrack& track, QObject* context,
                            std::function<void(QTransform)> completion)
{
    MediaAsset::loadAsync(track.filePath, context, [completion](const MediaAsset& asset) {
        completion(preferredTransformOf(asset));
    });
}

void loadNaturalSize(const VideoAssetTrack& track, QObject* context,
                     std::function<void(QSizeF)> completion)
{
    MediaAsset::loadAsync(track.filePath, context, [completion](const MediaAsset& asset) {
        completion(naturalSizeOf(asset));
    });
}

void loadVideoPresentationSize(const std::shared_ptr<AppStatePlayer>& player, QObject* context,
                               std::function<void(double)> completion)
{
    if (!player || !player->hasCurrentItem()) {
        finishLater(context, std::move(completion), defaultAspectRatio);
        return;
    }
    const QSize shown = player->presentationSize();
    if (shown.width() > 0.5 && shown.height() > 0.5) {
        finishLater(context, std::move(completion),
                    std::max(double(shown.width()) / shown.height(), minimumAspectRatio));
        return;
    }
    QPointer<QObject> guard(context);
    loadVideoTracks(player->currentItemUrl(), context,
                    [guard, completion](std::optional<VideoAssetTrack> track) {
                        if (!track) {
                            completion(defaultAspectRatio);
                            return;
                        }
                        loadNaturalSize(*track, guard, [completion](QSizeF size) {
                            completion(size.height() > 0.01 ? std::max(size.width() / size.height(),
                                                                       minimumAspectRatio)
                                                            : defaultAspectRatio);
                        });
                    });
}
