#pragma once

#include "model/DetailedEditConfig.h"

#include <QList>

// The output timeline of a clip with a detailed edit: the pieces that every player and the export
// walk in order (replays, normal, ramped and slowed stretches, freeze holds). Source times are
// whole milliseconds; output durations are doubles in milliseconds, never rounded inside the list.
// Every function here is pure and may run on any thread.

struct OutputSegment {
    enum class Kind { sourcePlayback, ramp, freezeHold };

    Kind kind = Kind::sourcePlayback;
    qint64 sourceStartMs = 0; // a hold's held source time
    qint64 sourceEndMs = 0;   // equal to the start for a hold
    float speed = 1.0f;       // playback speed; a ramp's speed at its start
    float toSpeed = 1.0f;     // a ramp's speed at its end
    bool isReplayPass = false;
    DetailedFreezeFrame freeze; // a hold's freeze frame

    static OutputSegment sourcePlayback(qint64 startMs, qint64 endMs, float speed,
                                        bool isReplayPass);
    static OutputSegment ramp(qint64 startMs, qint64 endMs, float fromSpeed, float toSpeed);
    static OutputSegment freezeHold(qint64 sourceMs, const DetailedFreezeFrame& freeze);

    qint64 sourceMs() const { return sourceStartMs; } // of a hold
    // The output length of the piece in ms.
    double outputDurationMs() const;
};

// The pass of a clip that a player plays when it plays the passes one at a time.
enum class DetailedEditClipPhase { repeatBefore, main, repeatAfter };

// The settings limited to the clip: a core of at least 200 ms and ramps that fit on both sides.
SlowMotionConfig clampedSlowMotion(const SlowMotionConfig& slowMotion, qint64 clipIn,
                                   qint64 clipOut);

// The main pass of a clip with slow motion, without holds.
QList<OutputSegment> planSlowMotionSegments(qint64 clipIn, qint64 clipOut,
                                            const SlowMotionConfig& slowMotion);

// The whole output timeline of a clip: the entry point of every caller.
QList<OutputSegment> planDetailedEditSegments(qint64 clipIn, qint64 clipOut,
                                              const DetailedEditConfig& config);

// Cuts the pieces at each freeze's output time (less the offset) and inserts the holds; the
// freezes come in ascending outputTimeMs. A freeze at the end of the pieces is held after the
// whole of them, with their end as its source time (the clip's last frame); one past the end is
// left out.
QList<OutputSegment> insertFreezeHolds(const QList<OutputSegment>& pieces,
                                       const QList<DetailedFreezeFrame>& freezes,
                                       double offsetMs);

// The ramp curve, shared with the time mapping.
int rampStepCount(double spanMs);
// The speed at a position 0 ... 1 of a ramp (smoothstep, at least 0.01).
double rampSpeedAt(double fromSpeed, double toSpeed, double position);
// The output time spent in the first fraction of a ramp.
double rampPartialOutputMs(double fromSpeed, double toSpeed, double spanMs, double fraction);
// The fraction of a ramp's span at which rampPartialOutputMs reaches the target output time.
double rampFractionForOutput(double fromSpeed, double toSpeed, double spanMs,
                             double targetOutputMs);

// x to the nearest whole number, halves away from zero.
qint64 roundedMs(double value);
