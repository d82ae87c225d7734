#pragma once

#include <cstdint>

struct AVFormatContext;
struct AVStream;

// The one time base of the media layer, shared by the player, the frame grabber, the sampler and
// whatever else reads frames (the export engine): times are seconds from the file's start as the
// player counts it, which is the container's start time, the earliest timestamp of its streams
// (mpv's rebased time). A file whose streams start at 0 (most MP4 files) keeps its timestamps;
// camcorders' transport streams start near 1.4 s, often with the sound a little before the
// picture, so their first picture lies a little after 0. A time before the first picture shows
// the first picture (FrameTiming.h), so every picture is reachable from 0 on.
//
// A plain value; any thread.
class MediaTimeBase {
public:
    MediaTimeBase() = default;
    // The time base of the stream's timestamps within the file.
    MediaTimeBase(const AVFormatContext* format, const AVStream* stream);

    // Seconds of a stream timestamp; 0 for AV_NOPTS_VALUE.
    double secondsOf(int64_t timestamp) const;
    // The stream timestamp of a time, rounded to the nearest tick.
    int64_t timestampOf(double seconds) const;
    // The latest stream timestamp of a frame that counts as shown at the time (FrameTiming.h).
    int64_t shownFrameLimit(double seconds) const;
    // Where the file starts, in seconds of the stream's own clock (0 for most MP4 files).
    double originSeconds() const { return m_originSeconds; }

private:
    double m_originSeconds = 0.0;
    double m_secondsPerTick = 1.0;
};
