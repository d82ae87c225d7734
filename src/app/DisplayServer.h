#pragma once

#include <QByteArray>
#include <QString>

// Whether to run through XWayland: on a Wayland session the window must be placed, sized and
// raised as the screens say, which Wayland does not let an application do. A platform the user
// chose is kept.
bool shouldUseXcbPlatform(const QByteArray& qtPlatform, const QByteArray& sessionType,
                          const QByteArray& waylandDisplay);
// Sets QT_QPA_PLATFORM=xcb when shouldUseXcbPlatform says so; before the application exists.
void chooseDisplayServerPlatform();

// Whether one of the platforms Qt is to try (the arguments' -platform, else QT_QPA_PLATFORM,
// else X11) can show the window: an X server or a Wayland compositor answers a connection of
// this process's own (to the arguments' -display, else the environment's); platforms without a
// display server (offscreen, vnc, …) always can. Qt aborts the process when none can; before
// the application exists, so that the program can say so and end instead.
bool displayIsReachable(int argc, const char* const* argv);

// The one sentence that says, in the interface's language, that no display answered; ends with
// a line break. The program then ends with kNoDisplayStatus.
QString noDisplayAnswer();

constexpr int kNoDisplayStatus = 1;
