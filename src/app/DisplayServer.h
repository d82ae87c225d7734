#pragma once

#include <QByteArray>

// Whether to run through XWayland: on a Wayland session the window must be placed, sized and
// raised as the screens say, which Wayland does not let an application do. A platform the user
// chose is kept.
bool shouldUseXcbPlatform(const QByteArray& qtPlatform, const QByteArray& sessionType,
                          const QByteArray& waylandDisplay);
// Sets QT_QPA_PLATFORM=xcb when shouldUseXcbPlatform says so; before the application exists.
void chooseDisplayServerPlatform();
