#pragma once

#include <QSize>

// A small laptop's screen, under a window manager: a display test that calls this first runs
// itself again on a new virtual display of that size with openbox (in a process of its own,
// wired as the program wires itself), and reports that run's result as its own.
inline constexpr QSize smallLaptopScreen{1366, 768};

// True in the test that started the run (it has nothing left to do); false in the run on the
// small display, which goes on with the test.
bool ranOnTheSmallScreen();

// True where a display test on a screen of 1920 x 1080, or of the small laptop's size when
// `smallScreen`, has its work to do here: a real display of that size (a failure if none was
// expected), and for the small screen, the run on it rather than the one that started it.
bool onTheScreenOfItsSize(bool smallScreen);
