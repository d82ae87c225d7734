#include "support/RealDisplay.h"
#include "support/SettledFrames.h"
#include "ui/ModalConfirmSheet.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiStyle.h"

#include <QTest>
#include <QWindow>

#include <tuple>

#include <gtest/gtest.h>

namespace {

// Under a window manager (openbox here, as on a coach's desktop) a sheet stays part of its
// window: the manager frames the window but puts no title bar on the sheet, so the sheet shows
// none of the window buttons (minimise, maximise) that openbox gives every framed dialog.
TEST(ModalSheetWindowDisplay, TheWindowManagerFramesTheWindowButNotItsSheet)
{
    QM_REQUIRE_REAL_DISPLAY();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Quillmere"));
    window.resize(900, 640);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.frameGeometry().height() > window.geometry().height(); }, 20000))
        << "no window manager framed the window";

    bool cancelled = false;
    ModalConfirmSheet sheet("production.eliminar.analisis", "Gone for good.",
                            "exclamationmark.triangle", uiSystemOrange(), "app.eliminar",
                            ModalButtonRole::destructive, [] {}, [&] { cancelled = true; },
                            &window);
    sheet.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    // A frame, if one came, would come as the window's did: once the manager has answered
    // everything about both windows. The margins are asked of the window itself: the widget
    // keeps those Qt read while the manager was still building its frame (1 x 1 at first) until
    // the sheet next moves.
    const auto sheetMargins = [&] { return sheet.windowHandle()->frameMargins(); };
    ASSERT_TRUE(waitForSettledFrames([&] {
        return std::make_tuple(window.frameGeometry(), sheet.geometry(), sheetMargins());
    }));
    EXPECT_TRUE(sheetMargins().isNull())
        << sheetMargins().left() << " " << sheetMargins().top() << " " << sheetMargins().right()
        << " " << sheetMargins().bottom();
    EXPECT_EQ(sheet.windowHandle()->transientParent(), window.windowHandle());
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    EXPECT_FALSE(sheet.windowTitle().isEmpty());
    // It lies over its window, which it keeps in view around it (once the manager has placed
    // both); put in the screen's corner, as the manager's own placement now and then did, it
    // comes back.
    const auto overWindow = [&] { return window.frameGeometry().contains(sheet.geometry()); };
    const auto places = [&] {
        return "window " + std::to_string(window.frameGeometry().x()) + "," +
               std::to_string(window.frameGeometry().y()) + " sheet " +
               std::to_string(sheet.geometry().x()) + "," + std::to_string(sheet.geometry().y());
    };
    EXPECT_TRUE(QTest::qWaitFor(overWindow, 20000)) << places();
    sheet.move(0, 0);
    EXPECT_TRUE(QTest::qWaitFor(overWindow, 20000)) << places();

    // Without a close button of the window's, Escape still cancels.
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(sheet.isVisible());
}

} // namespace
