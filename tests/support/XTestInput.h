#pragma once

#include "support/SpawnedProgram.h"

#include <QStringList>

// Keys and clicks as a coach's hands make them: xdotool's XTEST input, through the X server of
// $DISPLAY, to the window that has the keyboard or lies under the pointer. Nothing of the
// accessibility bus takes part. Fails the test when xdotool fails or does not end within 20 s.
void xdotool(const QStringList& arguments);

// The same, while this process's event loop runs, as another program's keys come to a program:
// it reads each change of the keyboard map as xdotool makes it (xdotool gives a character off the
// map a spare key for a moment), where xdotool() leaves them all to be read after it ended.
void xdotoolBeside(const QStringList& arguments);

// xdotool run with the arguments, its output and errors kept, given up after `timeoutMs`: for
// questions whose failure the caller judges itself.
SpawnedProgram::Result runXdotool(const QStringList& arguments, int timeoutMs);

// The display's keyboard layout (setxkbmap's, "es" for a Spanish keyboard) for the object's life;
// the one before is set back when it ends, however the test ends.
class KeyboardLayout {
public:
    explicit KeyboardLayout(const QString& layout);
    ~KeyboardLayout();
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;

private:
    QStringList m_before; // setxkbmap's arguments that set it back
};
