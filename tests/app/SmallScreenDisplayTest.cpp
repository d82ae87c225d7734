#include "AppOnScreen.h"
#include "app/QuillmereApp.h"
#include "marking/MarkingMultiWindowManager.h"
#include "support/RealDisplay.h"
#include "support/SmallScreenRun.h"

#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

// The application on the screen of a small laptop, 1366 × 768, under a window manager: each test
// starts its own virtual display of that size (with openbox, as scripts/display-tests does at
// 1920 × 1080) and runs itself there, in a process of its own; the application is the one the
// program starts, wired as it wires itself.

namespace {

using Kind = MarkingAuxiliaryWindowKind;

constexpr QSize smallScreen = smallLaptopScreen;

} // namespace

TEST(SmallScreenDisplay, TheWindowAndEveryOpeningOfAnAnalysisStayInSight)
{
    QM_REQUIRE_REAL_DISPLAY();
    if (ranOnTheSmallScreen())
        return;
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), smallScreen);
    AppOnScreen::fillHome();
    QuillmereApp app;
    MainWindow& window = app.window();
    AppOnScreen::waitForFramedWindow(window);
    AppOnScreen::expectWithinTheScreen(window, "the window at the start");

    const WorkspaceOnScreen first = AppOnScreen::openTheAnalysis(window);
    AppOnScreen::expectInSight(first, "the first opening");
    AppOnScreen::goHome(window);
    AppOnScreen::expectWithinTheScreen(window, "the window back home");
    for (int opening = 2; opening <= 3; ++opening) {
        const WorkspaceOnScreen again = AppOnScreen::openTheAnalysis(window);
        AppOnScreen::expectInSight(again, "opening " + std::to_string(opening));
        for (auto it = first.panels.begin(); it != first.panels.end(); ++it)
            EXPECT_TRUE(again.panels.value(it.key()) == it.value())
                << rawValue(it.key()).toStdString() << " at opening " << opening << ": "
                << rectText(again.panels.value(it.key())) << " instead of "
                << rectText(it.value());
        AppOnScreen::goHome(window);
    }
}

TEST(SmallScreenDisplay, AMaximizedWindowOpensMaximizedAtTheNextStart)
{
    QM_REQUIRE_REAL_DISPLAY();
    if (ranOnTheSmallScreen())
        return;
    AppOnScreen::fillHome();
    const auto coversTheScreen = [](const QWidget& window) {
        return window.windowState().testFlag(Qt::WindowMaximized) &&
               window.frameGeometry().width() >= AppOnScreen::available().width() - 2 &&
               window.frameGeometry().height() >= AppOnScreen::available().height() - 2;
    };
    {
        QuillmereApp app;
        AppOnScreen::waitForFramedWindow(app.window());
        // What the window manager's maximize button does.
        app.window().setWindowState(app.window().windowState() | Qt::WindowMaximized);
        ASSERT_TRUE(QTest::qWaitFor([&] { return coversTheScreen(app.window()); }, 10000));
        app.window().close();
    }
    {
        // Left from the marking screen, where the workspace had the window unzoomed.
        QuillmereApp app;
        AppOnScreen::waitForFramedWindow(app.window());
        EXPECT_TRUE(coversTheScreen(app.window()))
            << "the second start at " << rectText(app.window().frameGeometry());
        AppOnScreen::openTheAnalysis(app.window());
        app.window().close();
    }
    {
        QuillmereApp app;
        AppOnScreen::waitForFramedWindow(app.window());
        EXPECT_TRUE(coversTheScreen(app.window()))
            << "the third start at " << rectText(app.window().frameGeometry());
        // Brought back from maximized, it has its own size, within the screen.
        app.window().setWindowState(app.window().windowState() & ~Qt::WindowMaximized);
        ASSERT_TRUE(AppOnScreen::waitForStillFrames([&] { return app.window().frameGeometry(); }));
        EXPECT_FALSE(app.window().isMaximized());
        AppOnScreen::expectWithinTheScreen(app.window(), "the window brought back");
        app.window().close();
    }
    QuillmereApp app;
    AppOnScreen::waitForFramedWindow(app.window());
    EXPECT_FALSE(app.window().isMaximized()) << "brought back before the last run ended";
}

TEST(SmallScreenDisplay, EveryOpeningAcrossRestartsAndMaximizedSessionsStaysInSight)
{
    QM_REQUIRE_REAL_DISPLAY();
    if (ranOnTheSmallScreen())
        return;
    AppOnScreen::fillHome();
    // What a coach does over a few days: analyses opened again and again, the window maximized
    // from the home now and then and brought back, the program quit and started again (a new
    // application over the same home and settings), maximized or not.
    enum class Step { open, maximize, unmaximize, restart };
    const Step steps[] = {Step::open, Step::open,     Step::maximize,   Step::open, Step::restart,
                          Step::open, Step::open,     Step::unmaximize, Step::open, Step::restart,
                          Step::open, Step::maximize, Step::restart,    Step::open, Step::open};
    const auto setMaximized = [](MainWindow& window, bool maximized) {
        window.setWindowState(maximized ? window.windowState() | Qt::WindowMaximized
                                        : window.windowState() & ~Qt::WindowMaximized);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const bool covers =
                    window.frameGeometry().width() >= AppOnScreen::available().width() - 2;
                return window.isMaximized() == maximized && covers == maximized;
            },
            10000))
            << "openbox left the window at " << rectText(window.frameGeometry());
        ASSERT_TRUE(AppOnScreen::waitForStillFrames([&] { return window.frameGeometry(); }));
    };
    auto app = std::make_unique<QuillmereApp>();
    AppOnScreen::waitForFramedWindow(app->window());
    int opening = 0;
    std::optional<WorkspaceOnScreen> first;
    for (Step step : steps) {
        switch (step) {
        case Step::open: {
            ++opening;
            const std::string when = "opening " + std::to_string(opening);
            const WorkspaceOnScreen on = AppOnScreen::openTheAnalysis(app->window());
            AppOnScreen::expectInSight(on, when);
            if (!first)
                first = on;
            for (auto it = first->panels.begin(); it != first->panels.end(); ++it)
                EXPECT_TRUE(on.panels.value(it.key()) == it.value())
                    << rawValue(it.key()).toStdString() << " at " << when << ": "
                    << rectText(on.panels.value(it.key())) << " instead of "
                    << rectText(it.value());
            AppOnScreen::goHome(app->window());
            break;
        }
        case Step::maximize:
        case Step::unmaximize:
            setMaximized(app->window(), step == Step::maximize);
            break;
        case Step::restart:
            app->window().close();
            app.reset();
            app = std::make_unique<QuillmereApp>();
            AppOnScreen::waitForFramedWindow(app->window());
            break;
        }
        if (::testing::Test::HasFatalFailure())
            return;
    }
}
