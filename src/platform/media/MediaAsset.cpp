#include "platform/media/MediaAsset.h"

#include "platform/MainThreadHandOff.h"
#include "platform/media/FFmpegInput.h"

#include <QObject>
#include <QPointer>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>

namespace {

// The end of the last video packet from a few seconds before the end of the file: for files
// whose video track records no length (Matroska). A packet without a length lasts a frame.
double lastVideoPacketEnd(FFmpegInput& input)
{
    const double fileSeconds = input.durationSeconds();
    if (!std::isfinite(fileSeconds) || !input.seek(std::max(fileSeconds - 5.0, 0.0)))
        return std::nan("");
    const AVStream* video = input.videoStream();
    const double rate = input.nominalFrameRate();
    const int64_t frameTicks =
        rate > 0 ? std::max<int64_t>(1, std::llround(1.0 / (rate * av_q2d(video->time_base)))) : 1;
    const PacketHandle packet = makePacket();
    int64_t latest = AV_NOPTS_VALUE;
    while (packet && input.readVideoPacket(packet.get()) == 0) {
        if (packet->pts != AV_NOPTS_VALUE) {
            const int64_t end =
                packet->pts + (packet->duration > 0 ? packet->duration : frameTicks);
            latest = latest == AV_NOPTS_VALUE ? end : std::max(latest, end);
        }
        av_packet_unref(packet.get());
    }
    return latest == AV_NOPTS_VALUE ? std::nan("") : input.timeBase().secondsOf(latest);
}

double videoEndOf(FFmpegInput& input)
{
    const AVStream* video = input.videoStream();
    if (video->duration != AV_NOPTS_VALUE && video->duration > 0) {
        const int64_t start = video->start_time != AV_NOPTS_VALUE ? video->start_time : 0;
        return input.timeBase().secondsOf(start + video->duration);
    }
    return lastVideoPacketEnd(input);
}

} // namespace

MediaAsset MediaAsset::load(const QString& path)
{
    MediaAsset asset;
    asset.m_path = path;
    MediaError error;
    const std::unique_ptr<FFmpegInput> input = FFmpegInput::open(path, &error);
    if (!input) {
        asset.m_error = error;
        asset.m_durationSeconds = std::nan("");
        asset.m_videoEndSeconds = std::nan("");
        return asset;
    }
    asset.m_durationSeconds = input->durationSeconds();
    asset.m_videoEndSeconds = videoEndOf(*input);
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
