#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

// What an export job renders: the source ranges of one video laid one after another on the
// output clock (played at a speed, or one frame held), and the images drawn over them. Times on
// the output clock are ticks of 1/3000 s, a common multiple of whole milliseconds, the 1/600 s of
// stretched lengths and the 1/30 s of a held frame, so lengths add up exactly.

inline constexpr int64_t kTimelineTicksPerSecond = 3000;

inline int64_t timelineTicksFromMs(int64_t milliseconds)
{
    return milliseconds * (kTimelineTicksPerSecond / 1000);
}

inline double timelineSeconds(int64_t ticks)
{
    return double(ticks) / kTimelineTicksPerSecond;
}

struct ExportTimelinePiece {
    enum class Kind { play, hold };

    Kind kind = Kind::play;
    int64_t sourceStartMs = 0; // a hold's held source time
    int64_t sourceEndMs = 0;
    double speed = 1.0; // of a play piece
    int64_t outputStartTicks = 0;
    int64_t outputLengthTicks = 0;
    // A hold at the end of a range shows the range's last frame, the one that starts before the
    // held time, not the frame at it.
    bool holdsFrameBefore = false;

    // The source time shown at an output time inside the piece, in seconds.
    double sourceSecondsAt(double outputSeconds) const;
};

// An image over the picture: premultiplied ARGB at output pixels, placed by its top-left corner,
// shown from startTicks until endTicks, with an opacity that may follow key frames.
struct ExportOverlay {
    QImage image; // Format_ARGB32_Premultiplied
    QPoint position;
    int64_t startTicks = 0;
    int64_t endTicks = INT64_MAX;
    // Opacity key frames over the whole output (times in seconds); none means fully opaque.
    QList<QPair<double, double>> opacityKeys;
    // A freeze still: drawn once into the held frame of its slot.
    bool isFreezeStill = false;

    double opacityAt(double outputSeconds) const;
};

struct ExportTimeline {
    QString sourcePath;
    QList<ExportTimelinePiece> pieces; // in output order
    QList<ExportOverlay> overlays;     // back to front
    bool includeAudio = false;
    // The source has sound alone: its pictures are black (the source is not opened for them).
    bool blackPicture = false;

    int64_t totalTicks() const;
    // Appends a piece at the end of the output clock.
    void appendPlay(int64_t sourceStartMs, int64_t sourceEndMs, double speed, int64_t lengthTicks);
    void appendHold(int64_t sourceMs, int64_t lengthTicks);
};

// The output frame size and rate, and how the picture is placed: the source turned upright,
// scaled uniformly and centred on black (pictureRect), or as it is when it fills the frame.
struct ExportVideoFormat {
    QSize renderSize;
    // The rate as a fraction, framesPerSecond / frameRateDenominator: 30000 / 1001 for 29.97.
    int framesPerSecond = 30;
    int frameRateDenominator = 1;
    int crf = 18;       // constant quality ...
    int64_t bitRate = 0; // ... unless a bit rate is asked for
    QString preset = QStringLiteral("veryfast");
    int encoderThreads = 0; // 0: as many as the encoder takes for the machine

    double frameRate() const { return double(framesPerSecond) / frameRateDenominator; }
};

// The rectangle of the output frame that an upright picture of naturalSize fills: the whole frame
// when the sizes agree, else scaled by min(Rw / Nw, Rh / Nh) and centred.
struct PictureRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};
PictureRect exportPictureRect(QSize renderSize, QSize naturalSize);
