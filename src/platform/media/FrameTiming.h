#pragma once

// Which frame belongs to a time, the same for the player, the frame grabber and the sampler: the
// frame at time t is the last frame whose presentation time is at or before t + 1 ms. Mark times
// are stored in whole milliseconds, truncated, so a time written from a frame lies up to 1 ms
// before that frame and must still give it (at 29.97 fps frame 1 starts at 0.033367 s and is
// stored as 0.033 s).
inline constexpr double frameTimeToleranceSeconds = 0.001;

// Frame times are compared with this much slack for the rounding of seconds held as doubles.
inline constexpr double frameTimeSlackSeconds = 1e-6;

// A time whose frame is the last one that starts before t: the last frame of a range that ends
// at t (the frame at t itself belongs to what follows).
inline constexpr double frameBeforeTimeSeconds(double t)
{
    return t - frameTimeToleranceSeconds - 2 * frameTimeSlackSeconds;
}

// The time to show for a frame held at a time of a range that ends at endSeconds: at the end or
// past it, the last frame played rather than the first one after the range.
inline constexpr double heldFrameTimeSeconds(double seconds, double endSeconds)
{
    return seconds >= endSeconds ? frameBeforeTimeSeconds(seconds) : seconds;
}
