#pragma once

#include <QList>

// The shuttle state of a player: forward or reverse at one of the session's speed steps, or
// normal play at 1x.
struct MarkingSpeedMode {
    enum class Direction { forward, reverse, normal };

    Direction direction = Direction::normal;
    int index = 0;

    static MarkingSpeedMode forward(int index) { return {Direction::forward, index}; }
    static MarkingSpeedMode reverse(int index) { return {Direction::reverse, index}; }
    static MarkingSpeedMode normal() { return {}; }

    bool isForward() const { return direction == Direction::forward; }
    bool isReverse() const { return direction == Direction::reverse; }
    bool isNormal() const { return direction == Direction::normal; }

    // The rate of this mode over the given steps (1.0 for normal).
    double rate(const QList<float>& steps) const
    {
        if (isNormal() || index < 0 || index >= steps.size())
            return 1.0;
        return isForward() ? double(steps[index]) : -double(steps[index]);
    }

    bool operator==(const MarkingSpeedMode& other) const
    {
        return direction == other.direction && (isNormal() || index == other.index);
    }
};
