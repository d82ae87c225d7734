// Under a window manager, its close of the window (the button of its frame) quits the application
// beside the first-run sheet, as does its close of the sheet (which has no frame: its key); the
// next start shows the sheet again.

#include "FirstRunSheet.h"

#include "support/RealDisplay.h"

#include <QGuiApplication>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// What a pager or a frame's close button asks of the window manager (EWMH _NET_CLOSE_WINDOW),
// which then asks the window to close (WM_DELETE_WINDOW).
void askTheWindowManagerToClose(QWidget& window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* connection = x11->connection();
    const char name[] = "_NET_CLOSE_WINDOW";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    ASSERT_NE(atom, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window.winId());
    event.type = atom->atom;
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = 2; // asked for by the user, through a pager or a frame
    std::free(atom);
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

TEST(FirstRunQuitDisplay, TheWindowManagersCloseQuitsBesideTheSheet)
{
    QM_REQUIRE_REAL_DISPLAY();
    const struct {
        const char* name;
        std::function<QWidget&(QuillmereApp& app, QDialog& sheet)> window;
    } closings[] = {
        {"the window's close button",
         [](QuillmereApp& app, QDialog&) -> QWidget& { return app.window(); }},
        {"the sheet closed by the window manager",
         [](QuillmereApp&, QDialog& sheet) -> QWidget& { return sheet; }},
    };
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.name);
        expectQuitBesideTheFirstRunSheet([&](QuillmereApp& app, QDialog& sheet) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.window()));
            askTheWindowManagerToClose(closing.window(app, sheet));
        });
    }
}

} // namespace
