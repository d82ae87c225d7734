#pragma once

#include "platform/ExternalProgram.h"

#include <QImage>
#include <QString>
#include <QStringList>

// Media files for the media tests beyond what TestVideos makes, made with the ffmpeg program.
class MediaTestFiles {
public:
    // Runs ffmpeg quietly with the arguments; fails the calling test when it fails.
    static ExternalProgramResult ffmpeg(const QStringList& arguments);
    // A stream copy of the video whose track carries a "rotate" tag of the given degrees (written
    // as a display matrix by the muxer). Cached next to the test videos.
    static QString rotatedCopy(const QString& source, int tagDegrees);
    // The frame as the ffmpeg program shows it (rotation applied), at full size.
    static QImage ffmpegFrame(const QString& video, double seconds);
    // Mean absolute difference of the grey levels of two images of one size (0 to 255).
    static double meanDifference(const QImage& first, const QImage& second);
};
