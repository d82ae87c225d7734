#pragma once

#include <QGuiApplication>

#include <gtest/gtest.h>

// Tests that need a real X server (OpenGL surfaces, a window manager's frames and stacking) put
// "Display" at the end of their suite name. scripts/test runs those suites on a virtual display
// with a window manager; under ctest's offscreen platform they skip.
inline bool qmHasRealDisplay()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// scripts/test sets QM_REAL_DISPLAY_EXPECTED for its run on the virtual display: a display test
// that would skip there fails instead, so that no display test goes unrun unnoticed.
inline bool qmRealDisplayExpected()
{
    return qEnvironmentVariableIsSet("QM_REAL_DISPLAY_EXPECTED");
}

#define QM_REQUIRE_REAL_DISPLAY()                                                                  \
    if (qmHasRealDisplay()) {                                                                      \
    } else if (qmRealDisplayExpected())                                                            \
        GTEST_FAIL() << "needs a real X display, and the platform is "                             \
                     << QGuiApplication::platformName().toStdString();                             \
    else                                                                                           \
        GTEST_SKIP() << "needs a real X display: scripts/test runs it on Xvfb"
