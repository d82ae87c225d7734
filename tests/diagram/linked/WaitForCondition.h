#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

// Turns the event loop until the condition holds or the time is up; whether it holds.
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 15000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}
