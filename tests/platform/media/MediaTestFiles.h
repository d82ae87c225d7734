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
    // The source made anew by the ffmpeg program with the arguments given between input and
    // output (codecs, filters), into a file of the extension's format. Cached next to the test
    // videos under the name `label`.
    static QString converted(const QString& source, const QString& label,
                             const QStringList& arguments, const QString& extension);
    // The frame as the ffmpeg program shows it (rotation applied), at full size.
    static QImage ffmpegFrame(const QString& video, double seconds);
    // Mean absolute difference of the grey levels of two images of one size (0 to 255).
    static double meanDifference(const QImage& first, const QImage& second);
};
