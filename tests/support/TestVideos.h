#pragma once

#include <functional>

#include <QImage>
#include <QString>
#include <QStringList>

// Short videos made with the ffmpeg program for tests, cached under the build folder so that
// each is made once. The picture carries its frame number twice: as 16 black/white blocks across
// the top sixth (bit i of the number in block i, least significant bit on the left) for
// frameNumberInImage(), and as large digits for a person looking at it. Frame n starts at n / fps
// seconds exactly; NTSC rates (29.97, 59.94, 23.976) are the exact 30000/1001 family.
struct TestVideoSpec {
    int width = 320;
    int height = 240;
    double fps = 25.0;
    double durationSeconds = 2.0;
    bool withAudio = false;
    int rotationDegrees = 0; // the stream's rotate tag (ffmpeg shows 90 as a quarter turn left)
    int keyframeInterval = 12;
    int bFrames = 0; // consecutive B-frames at most (frames decoded out of presentation order)
};

class TestVideos {
public:
    // Path of the video, made on first use. Fails the calling test (and returns an empty
    // text) when the ffmpeg program cannot make it.
    static QString path(const TestVideoSpec& spec = {});

    // A video made from another by the ffmpeg program (the arguments follow the source's "-i";
    // the container follows the name's extension unless they say otherwise), kept in the test
    // cache under the name. Fails the calling test (and returns an empty text) when ffmpeg fails.
    static QString derived(const QString& name, const QString& source,
                           const QStringList& arguments);

    // Four seconds of 640 x 360 noise at 25 fps, which no way of writing keeps small: a disk
    // with little room fills while it is written.
    static QString incompressibleNoise();

    // The frame number carried by a decoded frame in its stored (unrotated) orientation, or -1
    // when the image shows no counter.
    static int frameNumberInImage(const QImage& image);

    static QString ffmpegProgram();
    static QString ffprobeProgram();

    // Runs the ffmpeg program with the arguments and waits up to two minutes; fails the calling
    // test with ffmpeg's messages when it fails. Started with posix_spawn, not QProcess, so tests
    // that use it also run under ThreadSanitizer (scripts/sanitize).
    static bool runFfmpeg(const QStringList& arguments);

    // The cached file at `target`, made by `make` into a file of this process's own when it is
    // not there yet: parallel test processes may make the same file, and a shared partial name
    // would let one read what another is still writing. Empty when `make` fails.
    static QString madeOnce(const QString& target,
                            const std::function<bool(const QString& temporary)>& make);
};
