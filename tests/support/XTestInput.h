#pragma once

#include "support/SpawnedProgram.h"

#include <QStringList>

// Keys and clicks as a coach's hands make them: xdotool's XTEST input, through the X server of
// $DISPLAY, to the window that has the keyboard or lies under the pointer. Nothing of the
// accessibility bus takes part. Fails the test when xdotool fails or does not end within 20 s.
void xdotool(const QStringList& arguments);

// xdotool run with the arguments, its output and errors kept, given up after `timeoutMs`: for
// questions whose failure the caller judges itself.
SpawnedProgram::Result runXdotool(const QStringList& arguments, int timeoutMs);
