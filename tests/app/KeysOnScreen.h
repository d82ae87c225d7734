#pragma once

#include "AppOnScreen.h"
#include "app/MainWindow.h"
#include "app/QuillmereApp.h"
#include "state/AppState.h"
#include "storage/StoreSettingsRecords.h"
#include "support/SettledFrames.h"
#include "support/TestEnvironment.h"
#include "support/XTestInput.h"
#include "ui/WindowDecorations.h"

#include <QApplication>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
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

// Where the X server has the window, without the window manager's frame: a frameless sheet's own
// idea of its place on the screen (its geometry, mapToGlobal) is now and then off under openbox,
// the screen's corner or its last place.
inline QRect windowOnServer(const QWidget& window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window.windowHandle())
        return {};
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const auto id = xcb_window_t(window.winId());
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, screen->root, 0, 0), nullptr);
    xcb_get_geometry_reply_t* size =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    const QRect on = at && size ? QRect(at->dst_x, at->dst_y, size->width, size->height) : QRect();
    std::free(at);
    std::free(size);
    return on;
}

// A click on a control of a dialog, where the X server has the dialog, once the dialog stands
// still.
inline void clickInDialog(const QWidget& dialog, const QWidget* control)
{
    ASSERT_TRUE(control);
    ASSERT_TRUE(AppOnScreen::waitForStillFrames(
        [&] { return std::pair(windowOnServer(dialog), control->geometry()); }));
    clickAt(windowOnServer(dialog).topLeft() + control->mapTo(&dialog, control->rect().center()));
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

    // A production whose one list holds a title card, opened from the home as its file; its
    // export is written into a folder of the test's.
    void openAProductionToExport()
    {
        const QString path = AppOnScreen::writeTitleCardProduction();
        ExportPreferences preferences = app->appState().exportPreferences();
        preferences.defaultDestinationPath = TestEnvironment::makeTempFolder("exports");
        preferences.defaultResolution = ExportResolution::sd;
        app->appState().setExportPreferences(preferences);
        controller().openProductionFileFromHome(path);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return AppOnScreen::button(app->window(), "export") != nullptr; }, 20000));
    }

    AnalysisSnapshot analysis;
    std::unique_ptr<QuillmereApp> app;
};
