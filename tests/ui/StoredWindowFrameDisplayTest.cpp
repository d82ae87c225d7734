#include "support/RealDisplay.h"
#include "support/SettledFrames.h"
#include "ui/StoredWindowFrame.h"
#include "ui/WindowDecorations.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

std::string frameText(const QRectF& frame)
{
    return std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " " +
           std::to_string(frame.width()) + "x" + std::to_string(frame.height());
}

// A window given its frame before the window manager framed it takes that frame, title bar
// included, whether its native window was made ahead (as the marking workspace makes its
// windows before an opening) or is made as it is shown; and its frame reads so once it is framed,
// even when it was read as it was shown (the decorations of a window not yet framed are looked
// for on every shown window), before the window manager had framed it.
TEST(StoredWindowFrameDisplay, AFrameSetBeforeTheWindowIsFramedIsTheFrameItOpensAt)
{
    QM_REQUIRE_REAL_DISPLAY();
    // A framed window of the same type tells the decorations, as the main window does.
    QWidget shown;
    shown.resize(400, 300);
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowHasOwnDecorations(&shown); }, 20000))
        << "no window manager framed the window";
    const QMargins decorations = windowDecorationsOf(&shown);
    const QRectF visible = StoredWindowFrame::visibleFrame(QGuiApplication::primaryScreen());
    const QRectF wanted(visible.x() + 60, visible.y() + 40, 640, 400);
    const struct {
        const char* name;
        bool madeAhead;
        bool readAsShown;
    } cases[] = {
        {"native window made on show", false, false},
        {"native window made ahead", true, false},
        {"native window made ahead, read as it is shown", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        if (c.madeAhead)
            window.winId();
        StoredWindowFrame::setFrame(&window, wanted);
        window.show();
        if (c.readAsShown)
            (void)StoredWindowFrame::frameOf(&window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return windowHasOwnDecorations(&window); }, 20000))
            << "framed at " << frameText(StoredWindowFrame::frameOf(&window));
        EXPECT_EQ(windowDecorationsOf(&window), decorations);
        // Whatever else the window manager answers comes first.
        ASSERT_TRUE(waitForSettledFrames([&] { return StoredWindowFrame::frameOf(&window); }));
        const QRectF actual = StoredWindowFrame::frameOf(&window);
        EXPECT_NEAR(actual.x(), wanted.x(), 1) << frameText(actual);
        EXPECT_NEAR(actual.y(), wanted.y(), 1) << frameText(actual);
        EXPECT_NEAR(actual.width(), wanted.width(), 1) << frameText(actual);
        EXPECT_NEAR(actual.height(), wanted.height(), 1) << frameText(actual);
    }
}

} // namespace
