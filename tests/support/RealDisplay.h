#pragma once

#include <QGuiApplication>

#include <gtest/gtest.h>

// Tests that need a real X server (OpenGL surfaces, a window manager's frames and stacking) put
// "Display" at the end of their suite name. scripts/test runs those suites on a virtual display with a
// window manager; under ctest's offscreen platform they skip.
inline bool qmHasRealDisplay()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

#define QM_REQUIRE_REAL_DISPLAY()                                                                  \
    if (!qmHasRealDisplay())                                                                       \
    GTEST_SKIP() << "needs a real X display: scripts/test runs it on Xvfb"
