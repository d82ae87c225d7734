#pragma once

#include "export/ExportTimeline.h"

#include <QList>
#include <QString>

// An exported file read back by the ffmpeg programs: the frame counter (TestVideos) of every
// decoded picture, in order, and the picture's rate.
class ExportReadBack {
public:
    // The counter of every frame, -1 where a picture shows none; empty (the calling test failed)
    // when ffmpeg cannot decode the file. Decoded at a small size in grey, so it stays quick.
    static QList<int> frameCounters(const QString& video);
    // The frames per second of the first video stream as ffprobe reads it (0 when unknown).
    static double frameRate(const QString& video);
    // A 16 s counter video (TestVideos, 160 x 120 at 25 fps) whose sound clicks for 20 ms at
    // every whole second; made on first use, empty (the calling test failed) when ffmpeg cannot.
    static QString clickingCounterVideo();
    // The source frame (at sourceFps) a plan's pieces show at a time of their output clock.
    static int plannedFrame(const QList<ExportTimelinePiece>& pieces, double outputSeconds,
                            double sourceFps);
};
