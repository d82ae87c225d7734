// The first-run sheet cannot be dismissed, but the application can be quit beside it: with Ctrl+Q
// on the sheet or on the window, and from the window's application menu (the window manager's
// close: FirstRunQuitDisplay). Nothing of the sheet is stored, so the next start shows it again.

#include "FirstRunSheet.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

void pressCtrlQ(QWidget& window)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
}

// Clicks as the pointer does, through the window system: a window that a modal sheet blocks
// takes no click.
void chooseQuitFromTheMenu(MainWindow& window)
{
    QMenuBar* bar = window.menuBar();
    QAction* application = bar->actions().value(0);
    ASSERT_NE(application, nullptr);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      bar->mapTo(&window, bar->actionGeometry(application).center()));
    QMenu* menu = application->menu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000))
        << "the application menu did not open";
    QAction* quit = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->menuRole() == QAction::QuitRole)
            quit = action;
    }
    ASSERT_NE(quit, nullptr);
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {},
                      menu->actionGeometry(quit).center());
}

TEST(FirstRunQuit, QuitWorksBesideTheSheetAndTheNextStartShowsItAgain)
{
    const struct {
        const char* name;
        std::function<void(QuillmereApp& app, QDialog& sheet)> quit;
    } ways[] = {
        {"Ctrl+Q on the sheet", [](QuillmereApp&, QDialog& sheet) { pressCtrlQ(sheet); }},
        {"Ctrl+Q on the window", [](QuillmereApp& app, QDialog&) { pressCtrlQ(app.window()); }},
        {"the application menu",
         [](QuillmereApp& app, QDialog&) { chooseQuitFromTheMenu(app.window()); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        expectQuitBesideTheFirstRunSheet(way.quit);
    }
}

// Behind the sheet nothing of the window answers but its quitting: its screen is disabled and
// the editor's command, which opens a sheet of its own, is off.
TEST(FirstRunQuit, BehindTheSheetTheWindowOnlyQuits)
{
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setBool(QuillmereProfileSession::initialSetupCompletedKey, false);
    QuillmereApp app;
    QDialog* sheet = shownFirstRunSheet(app);
    ASSERT_NE(sheet, nullptr);
    ContentView* content = app.window().content();
    EXPECT_FALSE(content->currentScreenWidget()->isEnabled());
    EXPECT_FALSE(app.window().openEditorAction()->isEnabled());
    // Escape and Return leave the sheet up.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        QTest::keyClick(sheet, key);
        EXPECT_TRUE(sheet->isVisible()) << key;
    }
    app.appState().setIsProfileSetupPresented(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return content->currentScreenWidget()->isEnabled(); }, 5000));
    EXPECT_TRUE(app.window().openEditorAction()->isEnabled());
    defaults.setBool(QuillmereProfileSession::initialSetupCompletedKey, true);
}

} // namespace
