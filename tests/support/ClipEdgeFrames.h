#pragma once

#include "support/ShownFrames.h"
#include "support/WaitUntil.h"

#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// A screen that plays a clip between an in and an out point and stops, loops or goes on at its
// edges, over a drawing player on a counter video (support/ShownFrames.h): the frames of a clip,
// the rounds of speeds its "...Display" suites play, and what the pictures recorded must be.

// The frames a clip shows: the one at its in point up to the last that starts before its out
// point (the out point's own frame is the first after the clip).
struct ClipFrames {
    int first = 0;
    int last = 0;

    static ClipFrames of(double inSeconds, double outSeconds, double fps)
    {
        return {int(std::floor((inSeconds + 0.001) * fps)),
                int(std::ceil(outSeconds * fps - 1e-6)) - 1};
    }
    bool contains(int frame) const { return frame >= first && frame <= last; }
    // The pictures recorded from this clip's first frame on that are not of it: all of them when
    // that frame never showed.
    QList<int> shownOutsideFromItsFirstFrame(const ShownFrames& shown) const
    {
        const QList<int>& frames = shown.frames();
        QList<int> found;
        for (qsizetype i = std::max<qsizetype>(frames.indexOf(first), 0); i < frames.size(); ++i)
            if (!contains(frames[i]))
                found.append(frames[i]);
        return found;
    }
};

// One round: played at `speed` (×1 to ×4), with the main thread busy just after play started or
// not.
struct ClipEdgeRound {
    int speed = 1;
    bool busy = false;
};

inline std::vector<ClipEdgeRound> clipEdgeRounds()
{
    std::vector<ClipEdgeRound> rounds;
    for (int speed = 1; speed <= 4; ++speed)
        for (const bool busy : {false, true})
            rounds.push_back({speed, busy});
    return rounds;
}

inline testing::Message describeRound(const ClipEdgeRound& round)
{
    return testing::Message() << "×" << round.speed << (round.busy ? ", busy main thread" : "");
}

// The main thread hears of the clip's edge late, if at all before the player got there: a quarter
// of a second busy (as a redraw of a big table is) right after playback started.
inline void holdMainThreadAfterPlay(const ClipEdgeRound& round)
{
    QTest::qWait(20);
    if (round.busy)
        QThread::msleep(250);
}

// The recorded pictures that belong to none of the clips (a picture without a counter included).
inline QList<int> framesOutside(const ShownFrames& shown, std::initializer_list<ClipFrames> clips)
{
    QList<int> found;
    for (const int frame : shown.frames()) {
        bool inside = false;
        for (const ClipFrames& clip : clips)
            inside = inside || clip.contains(frame);
        if (!inside)
            found.append(frame);
    }
    return found;
}

// Waits until the screen has stopped with `frame` as the last picture shown, for a while.
inline bool comesToRestOn(const ShownFrames& shown, int frame, const std::function<bool()>& stopped)
{
    return waitUntilSteady(
        [&] { return stopped() && !shown.frames().isEmpty() && shown.frames().last() == frame; },
        20000, 200);
}

// The pictures after a move into the clip `to`: those of where the player was (in order, from the
// frame `from` on), then the clip's from its in point, in order. "" when they are.
inline std::string moveIntoClipFault(const QList<int>& frames, int from, const ClipFrames& to)
{
    qsizetype at = frames.indexOf(to.first);
    if (at < 0)
        return "the in point never shown";
    int previous = from;
    for (qsizetype i = 0; i < at; ++i) {
        if (frames[i] < previous || to.contains(frames[i]))
            return "frame " + std::to_string(frames[i]) + " before the in point";
        previous = frames[i];
    }
    for (++at; at < frames.size(); ++at)
        if (frames[at] < frames[at - 1] || frames[at] > to.last)
            return "frame " + std::to_string(frames[at]) + " after " +
                   std::to_string(frames[at - 1]) + " in the clip";
    return {};
}
