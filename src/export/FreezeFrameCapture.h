#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

class AppStatePlayer;

// The picture of a freeze frame, grabbed from the video at the player's time.
struct CapturedVideoFrame {
    QByteArray imageData; // a TIFF file (LZW) of the full-size, upright frame
    qint64 timestampMs = 0; // the player's time in whole milliseconds, truncated
    QSize size;             // of the picture, in pixels
};

// The exact frame at the player's current time of its current item's file, encoded. Nothing for
// no player, nothing loaded, a file that cannot be read, a time that is not finite, before the
// start or past the end, or a frame that cannot be decoded or encoded. Blocks while it decodes
// (from the key frame before the time).
std::optional<CapturedVideoFrame> captureVideoFrameImageData(const AppStatePlayer* player);
std::optional<CapturedVideoFrame> captureVideoFrameImageData(const QString& videoPath,
                                                             double seconds);

// The frame at exactly that time, full size and upright; null on any failure.
QImage copyVideoFrameImage(const QString& videoPath, double seconds);

// The picture as a TIFF file with LZW compression; empty when it cannot be encoded.
QByteArray encodeFreezeFramePicture(const QImage& image);
