#pragma once

#include "AppOnScreen.h"
#include "app/MainWindow.h"
#include "app/QuillmereApp.h"
#include "support/SettledFrames.h"
#include "support/XTestInput.h"
#include "ui/WindowDecorations.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

// Keys and clicks as a coach's hands make them: through the X server (xdotool's XTEST input), to
// the window that has the keyboard or lies under the pointer, under a window manager that gives
// the keyboard to the window clicked.

inline void clickAt(const QPoint& global)
{
    xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
             QStringLiteral("click"), QStringLiteral("1")});
}

// Once it is shown and stands still.
inline void clickOn(const QWidget* widget)
{
    ASSERT_TRUE(widget);
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget->isVisible(); }, 10000));
    ASSERT_TRUE(AppOnScreen::waitForStillFrames([&] { return globalRect(widget); }));
    clickAt(widget->mapToGlobal(widget->rect().center()));
}

inline std::string titleOf(const QWidget* window)
{
    return window ? window->windowTitle().toStdString() : std::string("no window");
}

// The window with the keyboard once it has stayed so for a while: the window manager and the
// workspace's focus handling are done with the last click.
inline QWidget* settledActiveWindow()
{
    waitForSettledFrames(
        [] {
            return std::pair(static_cast<void*>(QApplication::activeWindow()),
                             static_cast<void*>(QApplication::focusWidget()));
        },
        1000, 20000);
    return QApplication::activeWindow();
}

// A click on the window's title bar, which the window manager answers by giving it the keyboard.
inline void clickTitleBar(QWidget* window)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowHasOwnDecorations(window); }, 10000))
        << titleOf(window) << " has no title bar";
    ASSERT_TRUE(AppOnScreen::waitForStillFrames([&] { return window->frameGeometry(); }));
    const QRect frame = window->frameGeometry();
    clickAt(QPoint(frame.center().x(), frame.top() + windowDecorationsOf(window).top() / 2));
    ASSERT_EQ(settledActiveWindow(), window)
        << titleOf(QApplication::activeWindow()) << " has the keyboard";
}

// Ctrl+Q typed on the window with the keyboard ends the program: every window closes.
inline void expectCtrlQQuits(const MainWindow& programWindow)
{
    const std::string typedOn = titleOf(QApplication::activeWindow());
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+q")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !programWindow.isVisible(); }, 10000))
        << "Ctrl+Q on " << typedOn << " left the program's window open";
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << titleOf(window) << " stayed open";
}

// The program as it starts, on the display, over a coach's home with an analysis.
class ProgramOnScreen : public ::testing::Test {
public:
    void TearDown() override
    {
        if (app)
            app->window().close();
        app.reset();
    }

    void start()
    {
        analysis = AppOnScreen::fillHome();
        app = std::make_unique<QuillmereApp>();
        AppOnScreen::waitForFramedWindow(app->window());
    }
    ContentController& controller() { return app->window().content()->controller(); }

    AnalysisSnapshot analysis;
    std::unique_ptr<QuillmereApp> app;
};
