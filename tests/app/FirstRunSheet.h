#pragma once

#include "app/ContentView.h"
#include "app/MainWindow.h"
#include "app/QuillmereApp.h"
#include "platform/UserDefaults.h"
#include "settings/QuillmereProfileSession.h"
#include "state/AppState.h"

#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

// The application's first-run sheet once it is shown, or null when none comes.
inline QDialog* shownFirstRunSheet(QuillmereApp& app)
{
    QDialog* sheet = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            ContentView* content = app.window().content();
            sheet = content ? content->presentedDialog(ContentView::Piece::profileSetup) : nullptr;
            return sheet && sheet->isVisible();
        },
        10000);
    return shown ? sheet : nullptr;
}

// Starts the application before its first run is done, and `quit`s it beside the first-run
// sheet: its window closes, nothing of the sheet is stored, and the next start shows the sheet
// again.
inline void
expectQuitBesideTheFirstRunSheet(const std::function<void(QuillmereApp& app, QDialog& sheet)>& quit)
{
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setBool(QuillmereProfileSession::initialSetupCompletedKey, false);
    {
        QuillmereApp app;
        QDialog* sheet = shownFirstRunSheet(app);
        ASSERT_NE(sheet, nullptr);
        quit(app, *sheet);
        // The last window of the application closed: the running application quits then (the
        // sheet, a window of the window's, does not hold it).
        EXPECT_TRUE(QTest::qWaitFor([&] { return !app.window().isVisible(); }, 10000))
            << "the window did not close";
    }
    EXPECT_FALSE(defaults.boolValue(QuillmereProfileSession::initialSetupCompletedKey));
    {
        QuillmereApp next;
        EXPECT_TRUE(next.appState().isProfileSetupPresented());
        EXPECT_NE(shownFirstRunSheet(next), nullptr) << "the next start showed no first-run sheet";
    }
    defaults.setBool(QuillmereProfileSession::initialSetupCompletedKey, true);
}
