#include "export/FreezeFrameCapture.h"

#include "platform/media/FrameGrabber.h"
#include "state/AppStatePlayer.h"

#include <QBuffer>
#include <QImageWriter>
#include <QUrl>

#include <cmath>

namespace {

// A player at its very start may report a hair below zero.
constexpr double kStartSlackSeconds = 0.001;
// QImageWriter's TIFF compression: 1 is LZW, which every TIFF reader decodes.
constexpr int kTiffLzw = 1;

} // namespace

QByteArray encodeFreezeFramePicture(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setCompression(kTiffLzw);
    // Three channels: a captured frame has no transparency to keep.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888)))
        return {};
    return bytes;
}

QImage copyVideoFrameImage(const QString& videoPath, double seconds)
{
    if (videoPath.isEmpty() || !std::isfinite(seconds) || seconds < -kStartSlackSeconds)
        return {};
    FrameGrabber grabber(videoPath);
    if (!grabber.isOpen())
        return {};
    // The grabber answers the last frame past the end; a capture there has no frame of its own.
    const double duration = grabber.durationSeconds();
    if (std::isfinite(duration) && seconds > duration)
        return {};
    return grabber.grab(std::max(seconds, 0.0));
}

std::optional<CapturedVideoFrame> captureVideoFrameImageData(const QString& videoPath,
                                                             double seconds)
{
    const QImage image = copyVideoFrameImage(videoPath, seconds);
    if (image.isNull())
        return std::nullopt;
    CapturedVideoFrame frame;
    frame.imageData = encodeFreezeFramePicture(image);
    if (frame.imageData.isEmpty())
        return std::nullopt;
    frame.timestampMs = qint64(std::trunc(seconds * 1000.0));
    frame.size = image.size();
    return frame;
}

std::optional<CapturedVideoFrame> captureVideoFrameImageData(const AppStatePlayer* player)
{
    if (!player || !player->hasCurrentItem())
        return std::nullopt;
    const QUrl url = player->currentItemUrl();
    if (!url.isLocalFile())
        return std::nullopt;
    return captureVideoFrameImageData(url.toLocalFile(), player->currentTimeSeconds());
}
