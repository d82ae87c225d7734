#pragma once

// The benches' 1080p source whose every frame shows its own number, and the reading of that
// number back from a shown picture.

#include "BenchFfmpeg.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QString>

#include <functional>

// `seconds` of 1920 x 1080 at `fps`, a key frame every 2 s. The number of each frame is drawn in
// 16 blocks across the top sixth, least significant bit on the left: drawn small and stretched,
// so the whole picture is not computed pixel by pixel.
inline bool makeFrameCounterVideo(const QString& path, int seconds, int fps,
                                  const QString& preset = QStringLiteral("veryfast"))
{
    const QString filter = QStringLiteral(
        "[1]geq=lum='if(mod(floor(N/pow(2,X)),2),235,16)':cb=128:cr=128,"
        "scale=1920:180:flags=neighbor[bits];[0][bits]overlay=0:0,format=yuv420p");
    return runFfmpeg(
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc2=size=1920x1080:rate=%1:duration=%2").arg(fps).arg(seconds),
         QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("color=c=black:size=16x2:rate=%1:duration=%2").arg(fps).arg(seconds),
         QStringLiteral("-filter_complex"), filter, QStringLiteral("-c:v"),
         QStringLiteral("libx264"), QStringLiteral("-preset"), preset, QStringLiteral("-g"),
         QString::number(2 * fps), QStringLiteral("-keyint_min"), QString::number(2 * fps),
         QStringLiteral("-sc_threshold"), QStringLiteral("0"), path});
}

// The coded number of a picture of any size, or -1.
inline int codedFrameNumber(const QImage& picture)
{
    if (picture.width() < 32 || picture.height() < 24)
        return -1;
    int number = 0;
    for (int bit = 0; bit < 16; ++bit) {
        const QPoint centre(int((bit + 0.5) * picture.width() / 16), picture.height() / 12);
        const int level = qGray(picture.pixel(centre));
        if (level > 60 && level < 180)
            return -1;
        number |= (level >= 180 ? 1 : 0) << bit;
    }
    return number;
}

// Turns the event loop until `condition` holds or the time is up; whether it holds.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 20000,
                      int sliceMs = 2)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, sliceMs);
    return condition();
}
