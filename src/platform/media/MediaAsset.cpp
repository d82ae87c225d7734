#include "platform/media/MediaAsset.h"

#include "platform/MainThreadHandOff.h"
#include "platform/media/FFmpegInput.h"

#include <QObject>
#include <QPointer>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cmath>

MediaAsset MediaAsset::load(const QString& path)
{
    MediaAsset asset;
    asset.m_path = path;
    MediaError error;
    const std::unique_ptr<FFmpegInput> input = FFmpegInput::open(path, &error);
    if (!input) {
        asset.m_error = error;
        asset.m_durationSeconds = std::nan("");
        return asset;
    }
    asset.m_durationSeconds = input->durationSeconds();
    asset.m_nominalFrameRate = input->nominalFrameRate();
    asset.m_baseFrameRate = input->baseFrameRate();
    asset.m_naturalSize = input->uprightSize();
    asset.m_storedSize = input->storedSize();
    asset.m_rotationDegrees = input->rotationDegrees();
    asset.m_videoCodec =
        QString::fromUtf8(avcodec_get_name(input->videoStream()->codecpar->codec_id));
    if (input->audioStream()) {
        asset.m_audioCodec =
            QString::fromUtf8(avcodec_get_name(input->audioStream()->codecpar->codec_id));
    }
    return asset;
}

void MediaAsset::loadAsync(const QString& path, QObject* context, Completion completion)
{
    // The guard is checked on the main thread, where contexts are destroyed: no race with their
    // deletion. The result goes through handOffToMainThread, ordered for ThreadSanitizer too.
    QPointer<QObject> guard(context);
    handOffToThreadPool([path, guard, completion = std::move(completion)]() mutable {
        MediaAsset asset = load(path);
        handOffToMainThread([guard = std::move(guard), completion = std::move(completion),
                             asset = std::move(asset)] {
            if (guard)
                completion(asset);
        });
    });
}
