#pragma once

#include <QtGlobal>

// The window manager of this display ($DISPLAY) held still for the object's life, as a busy
// machine holds it: a window shown meanwhile is mapped, framed and given the keyboard only once
// the manager goes on. Let go when the object ends, however the test ends.
//
// Held only at a moment the manager leaves the rest of the display working: stopped while it
// had the server to itself (a grab of a moment), it would stop every other program's requests
// with it; and, where a program is named, once the keyboard is at a window of that program (the
// manager may give it to a window of its own for a moment, which would take what is typed).
// Clicks wait for it too (openbox takes a click on a window before the window does, and hands it
// on): while it is held, press buttons over the accessibility bus or with keys.
class HeldWindowManager {
public:
    explicit HeldWindowManager(qint64 keyboardAtProcess = 0);
    ~HeldWindowManager();
    HeldWindowManager(const HeldWindowManager&) = delete;
    HeldWindowManager& operator=(const HeldWindowManager&) = delete;

    // False where no window manager of this display was found, or it could not be held.
    bool held() const { return m_processId > 0; }
    void letGo();

private:
    qint64 m_processId = 0;
};
