#pragma once

#include <QtGlobal>

// The window manager of this display ($DISPLAY) held still for the object's life, as a busy
// machine holds it: a window shown meanwhile is mapped, framed and given the keyboard only once
// the manager goes on. Let go when the object ends, however the test ends.
class HeldWindowManager {
public:
    HeldWindowManager();
    ~HeldWindowManager();
    HeldWindowManager(const HeldWindowManager&) = delete;
    HeldWindowManager& operator=(const HeldWindowManager&) = delete;

    // False where no window manager of this display was found, or it could not be held.
    bool held() const { return m_processId > 0; }
    void letGo();

private:
    qint64 m_processId = 0;
};
