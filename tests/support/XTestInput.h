#pragma once

#include <QStringList>

// Keys and clicks as a coach's hands make them: xdotool's XTEST input, through the X server of
// $DISPLAY, to the window that has the keyboard or lies under the pointer. Nothing of the
// accessibility bus takes part. Fails the test when xdotool fails or does not end within 20 s.
void xdotool(const QStringList& arguments);
