#include "state/AssetMediaMetadataLoader.h"

#include "platform/media/MediaAsset.h"

#include <cmath>

void AssetMediaMetadataLoader::load(const QUrl& videoUrl,
                                    std::function<void(MediaMetadataResult)> completion)
{
    MediaAsset::loadAsync(videoUrl.toLocalFile(), m_context, [completion](const MediaAsset& asset) {
        MediaMetadataResult result;
        const double seconds = asset.durationSeconds();
        const std::optional<double> duration =
            std::isfinite(seconds) ? std::optional<double>(seconds) : std::nullopt;
        if (asset.isValid()) {
            result.metadata = MediaMetadata{duration, true, float(asset.nominalFrameRate())};
        } else if (asset.error()->kind == MediaErrorKind::notAVideo && duration) {
            // A file without a video track (audio only) is not a failure.
            result.metadata = MediaMetadata{duration, false, 0.0f};
        } else {
            result.errorDescription = asset.error()->message;
        }
        completion(result);
    });
}
