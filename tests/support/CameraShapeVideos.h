#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <ostream>

// Short videos in the shapes real cameras write, made from the counter videos of TestVideos by the
// ffmpeg program and cached with them: a phone's quarter-turned 568 x 320 at 29.97 fps with its
// sound track listed first, stored widths that are not multiples of 16 (854, 1080), a camcorder's
// transport stream (H.264 and AAC, its times starting near 1.4 s, the sound 0.3 s before the
// picture, and the same with the sound 0.3 s after it), the camcorder's streams in an MP4 file and a
// variable frame rate. Every one has a sound track that clicks for 20 ms at each
// whole second of the picture's clock, so a click belongs to the frame shown at that second.
struct CameraShape {
    const char* name;
    QSize upright;            // as shown
    int rotationDegrees = 0;  // the stored picture's rotate tag
    double fps = 25.0;        // nominal
    bool variableRate = false; // 25 fps for the first second, 12.5 after
    double durationSeconds = 2.0;

    // The video, made on first use; empty (the calling test failed) when ffmpeg cannot make it.
    QString path() const;
    // Where frame n lies on the player's clock (0 at the file's start, as MediaTimeBase counts):
    // the picture's own start, as the ffprobe program reads it, plus the frame's time.
    double frameSeconds(int frame) const;
    // The frame the player shows at a time: the last one at or before the time + 1 ms.
    int frameShownAt(double seconds) const;
    // An in point inside a frame (not on its start), in whole milliseconds as marks keep it.
    qint64 inPointInsideMs(int frame) const;
    // The counter of a picture shown upright, read in its stored orientation.
    int frameNumberOfUpright(const QImage& upright) const;
    int frameCount() const;

private:
    double firstFrameSeconds() const;
};

void PrintTo(const CameraShape& shape, std::ostream* out);

class CameraShapeVideos {
public:
    static QList<CameraShape> shapes();
    // Stream times of a file as the ffprobe program reads them: the container's start and the
    // first video stream's start, in seconds.
    struct ProbedStart {
        double formatSeconds = 0;
        double videoSeconds = 0;
    };
    static ProbedStart probedStart(const QString& video);
    // Times on the output clock of the clicks in a file's first sound track (the start of each
    // run of loud samples after at least 0.3 s of quiet); empty when it has no sound.
    static QList<double> clickSeconds(const QString& video);
};
