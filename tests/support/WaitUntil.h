#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

// Handles the events already waiting and those that handling them posts in turn (a zero timer's
// redraw, the layout requests and resizes that follow), however slowly a busy machine runs them:
// a loop run for a fixed time can end after its first pass when the process waited for a core.
// Ends at the first pass that handles nothing, or after `passes` where a timer keeps firing.
inline void processPendingEvents(int passes = 50)
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int pass = 0; dispatcher && pass < passes; ++pass) {
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
}

// Runs the event loop until the condition holds or the time is up. True as soon as it was seen
// to hold: a player's thread may change what it reads again a moment later, and a second look
// would turn a condition that came true into a failure.
inline bool waitUntilSeen(const std::function<bool()>& condition, int timeoutMs, int sliceMs = 10)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (condition())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, sliceMs);
    }
    return condition();
}

// Holds for the whole of steadyMs, within the time: a picture that a seek still on its way will
// replace is not yet where the player stops.
inline bool waitUntilSteady(const std::function<bool()>& condition, int timeoutMs, int steadyMs)
{
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer held;
    bool holding = false;
    while (clock.elapsed() < timeoutMs) {
        if (!condition())
            holding = false;
        else if (!holding) {
            holding = true;
            held.start();
        } else if (held.elapsed() >= steadyMs)
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return false;
}
