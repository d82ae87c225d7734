#pragma once

#include <QElapsedTimer>
#include <QTest>

// Runs the event loop until `frames()` (window frames, or anything a window manager answers with)
// has stood still for `stillMs`: the manager has then answered everything it was asked, however
// slowly a loaded machine let it. False when it still changed at `timeoutMs`.
template <typename Frames>
bool waitForSettledFrames(Frames frames, int stillMs = 1000, int timeoutMs = 30000)
{
    QElapsedTimer clock;
    clock.start();
    auto last = frames();
    QElapsedTimer still;
    still.start();
    while (clock.elapsed() < timeoutMs) {
        QTest::qWait(50);
        const auto now = frames();
        if (now != last) {
            last = now;
            still.restart();
        } else if (still.elapsed() >= stillMs) {
            return true;
        }
    }
    return false;
}
