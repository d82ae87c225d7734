#include "app/ContentController.h"
#include "app/ContentView.h"
#include "app/MainWindow.h"
#include "app/QuillmereApp.h"
#include "marking/MarkingMultiWindowManager.h"
#include "marking/MarkingWorkspaceWindow.h"
#include "model/ButtonLayoutSnapshot.h"
#include "platform/UserDefaults.h"
#include "storage/PersistenceManager.h"
#include "support/RealDisplay.h"
#include "support/SettledFrames.h"
#include "support/SmallScreenRun.h"
#include "support/TestVideos.h"
#include "ui/WindowDecorations.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

// The application on the screen of a small laptop, 1366 × 768, under a window manager: each test
// starts its own virtual display of that size (with openbox, as scripts/display-tests does at
// 1920 × 1080) and runs itself there, in a process of its own; the application is the one the
// program starts, wired as it wires itself.

namespace {

using Kind = MarkingAuxiliaryWindowKind;

constexpr QSize smallScreen = smallLaptopScreen;

std::string rectText(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

QRect globalRect(const QWidget* widget)
{
    return widget ? QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()) : QRect();
}

// Frames and places on screen while the marking workspace shows.
struct WorkspaceOnScreen {
    QRect viewer;
    QHash<Kind, QRect> panels;
    QRect header;
    QRect buttons;
};

class SmallScreenStart {
public:
    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    static void processEventsFor(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QTest::qWait(20);
    }

    // An analysis of a real video and a button panel in the home, as a coach has them.
    static void fillHome()
    {
        UserDefaults::standard().setBool(QStringLiteral("quillmere.profile.initialSetupCompleted"),
                                         true);
        PersistenceManager& persistence = PersistenceManager::shared();
        AnalysisSnapshot snapshot;
        snapshot.media.id = QUuid::createUuid();
        snapshot.id = snapshot.media.id;
        snapshot.media.videoFilename = QStringLiteral("Partido.mp4");
        snapshot.media.videoPath = QUrl::fromLocalFile(TestVideos::path());
        snapshot.media.fps = 25;
        snapshot.media.durationMs = 2000;
        const Category attack{QUuid::createUuid(), QStringLiteral("Ataque"),
                              QStringLiteral("#E53935")};
        snapshot.categories.append(attack);
        for (int i = 0; i < 3; ++i) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = snapshot.media.id;
            mark.categoryId = attack.id;
            mark.tInMs = 500 * i;
            mark.tOutMs = 500 * i + 400;
            snapshot.marks.append(mark);
        }
        persistence.saveAnalysis(snapshot, std::nullopt);
        ButtonLayoutSnapshot panel;
        for (int i = 0; i < 4; ++i) {
            ButtonDefinition button;
            button.id = QUuid::createUuid();
            button.title = QStringLiteral("Botón %1").arg(i + 1);
            button.type = i == 0 ? ButtonType::master : ButtonType::category;
            button.frame = CGRectCodable{20.0 + 160 * i, 20, 140, 56};
            button.backgroundColor = QStringLiteral("#34C759");
            button.foregroundColor = QStringLiteral("#FFFFFF");
            panel.buttons.append(button);
        }
        QDir().mkpath(persistence.buttonLayoutFolder());
        QFile file(QDir(persistence.buttonLayoutFolder()).filePath("Ataque.bt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(panel.toJson().dump()));
        file.close();
        UserDefaults::standard().setString(
            QStringLiteral("quillmere.marking.preferredButtonLayoutName"), "Ataque");
    }

    // Until the frames have stood still for a while: the window manager has answered everything.
    template <typename Frames> static bool waitForStillFrames(Frames frames, int timeoutMs = 20000)
    {
        return waitForSettledFrames(frames, 1200, timeoutMs);
    }

    static void waitForFramedWindow(MainWindow& window)
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return windowHasOwnDecorations(&window); }, 10000))
            << "no window manager framed the window";
        ASSERT_TRUE(waitForStillFrames([&] { return window.frameGeometry(); }));
    }

    static void expectWithinTheScreen(const QWidget& window, const std::string& what)
    {
        EXPECT_TRUE(available().contains(window.frameGeometry()))
            << what << " at " << rectText(window.frameGeometry()) << " on a screen of "
            << rectText(available());
    }

    static QAbstractButton* button(QWidget& window, const char* name)
    {
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>(name)) {
            if (button->isVisible() && button->isEnabled())
                return button;
        }
        return nullptr;
    }

    static WorkspaceOnScreen workspace(MainWindow& window)
    {
        WorkspaceOnScreen on;
        on.viewer = window.frameGeometry();
        for (auto it = MarkingMultiWindowManager::shared().windows().begin();
             it != MarkingMultiWindowManager::shared().windows().end(); ++it) {
            if (it.value()->isVisible())
                on.panels.insert(it.key(), it.value()->frameGeometry());
        }
        on.header = globalRect(window.findChild<QWidget*>("markingAnalysisHeader"));
        if (QWidget* panel = MarkingMultiWindowManager::shared().windows().value(Kind::buttonPanel))
            on.buttons = globalRect(panel->findChild<QWidget*>("markingButtonPanel"));
        return on;
    }

    // Opens the analysis from the home and waits for the workspace to settle.
    static WorkspaceOnScreen openTheAnalysis(MainWindow& window)
    {
        QAbstractButton* open = button(window, "homeItemOpen");
        EXPECT_TRUE(open) << "no analysis to open on the home";
        if (!open)
            return {};
        QTest::mouseClick(open, Qt::LeftButton);
        const auto shown = [] {
            const auto& windows = MarkingMultiWindowManager::shared().windows();
            for (Kind kind : {Kind::buttonPanel, Kind::actionFeed, Kind::graphicTimeline}) {
                MarkingWorkspaceWindow* panel = windows.value(kind);
                if (!panel || !panel->windowHandle() || !panel->windowHandle()->isExposed())
                    return false;
            }
            return true;
        };
        EXPECT_TRUE(QTest::qWaitFor(shown, 20000)) << "the workspace's windows did not show";
        const auto frames = [&] {
            const WorkspaceOnScreen on = workspace(window);
            QList<QRect> all{on.viewer, on.header, on.buttons};
            for (Kind kind : {Kind::buttonPanel, Kind::actionFeed, Kind::graphicTimeline})
                all.append(on.panels.value(kind));
            return all;
        };
        EXPECT_TRUE(waitForStillFrames(frames, 30000));
        return workspace(window);
    }

    static void goHome(MainWindow& window)
    {
        QAbstractButton* home = button(window, "markingHomeButton");
        ASSERT_TRUE(home);
        QTest::mouseClick(home, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return window.content()->controller().currentScreen() == ContentScreen::start &&
                       MarkingMultiWindowManager::shared().windows().isEmpty();
            },
            20000));
        ASSERT_TRUE(waitForStillFrames([&] { return window.frameGeometry(); }));
    }

    // The action list, the viewer's header and the panel's buttons in sight: on the screen, and
    // under no other window of the workspace.
    static void expectInSight(const WorkspaceOnScreen& on, const std::string& when)
    {
        SCOPED_TRACE(when);
        ASSERT_TRUE(on.panels.contains(Kind::actionFeed)) << "no action list";
        ASSERT_TRUE(on.panels.contains(Kind::buttonPanel)) << "no button panel";
        ASSERT_FALSE(on.header.isEmpty()) << "no viewer header";
        ASSERT_FALSE(on.buttons.isEmpty()) << "no panel buttons";
        EXPECT_TRUE(available().contains(on.viewer)) << "viewer " << rectText(on.viewer);
        for (auto it = on.panels.begin(); it != on.panels.end(); ++it) {
            const std::string name = rawValue(it.key()).toStdString();
            EXPECT_TRUE(available().contains(it.value())) << name << " " << rectText(it.value());
            EXPECT_FALSE(it.value().intersects(on.header))
                << name << " " << rectText(it.value()) << " over the header " << rectText(on.header);
            if (it.key() != Kind::actionFeed) {
                EXPECT_FALSE(it.value().intersects(on.panels.value(Kind::actionFeed)))
                    << name << " " << rectText(it.value()) << " over the action list "
                    << rectText(on.panels.value(Kind::actionFeed));
            }
            if (it.key() != Kind::buttonPanel) {
                EXPECT_FALSE(it.value().intersects(on.buttons))
                    << name << " " << rectText(it.value()) << " over the panel's buttons "
                    << rectText(on.buttons);
            }
        }
        EXPECT_FALSE(on.viewer.intersects(on.panels.value(Kind::actionFeed)))
            << "the viewer " << rectText(on.viewer) << " over the action list";
        EXPECT_FALSE(on.viewer.intersects(on.buttons))
            << "the viewer " << rectText(on.viewer) << " over the panel's buttons";
    }
};

} // namespace

TEST(SmallScreenDisplay, TheWindowAndEveryOpeningOfAnAnalysisStayInSight)
{
    QM_REQUIRE_REAL_DISPLAY();
    if (ranOnTheSmallScreen())
        return;
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), smallScreen);
    SmallScreenStart::fillHome();
    QuillmereApp app;
    MainWindow& window = app.window();
    SmallScreenStart::waitForFramedWindow(window);
    SmallScreenStart::expectWithinTheScreen(window, "the window at the start");

    const WorkspaceOnScreen first = SmallScreenStart::openTheAnalysis(window);
    SmallScreenStart::expectInSight(first, "the first opening");
    SmallScreenStart::goHome(window);
    SmallScreenStart::expectWithinTheScreen(window, "the window back home");
    for (int opening = 2; opening <= 3; ++opening) {
        const WorkspaceOnScreen again = SmallScreenStart::openTheAnalysis(window);
        SmallScreenStart::expectInSight(again, "opening " + std::to_string(opening));
        for (auto it = first.panels.begin(); it != first.panels.end(); ++it)
            EXPECT_TRUE(again.panels.value(it.key()) == it.value())
                << rawValue(it.key()).toStdString() << " at opening " << opening << ": "
                << rectText(again.panels.value(it.key())) << " instead of "
                << rectText(it.value());
        SmallScreenStart::goHome(window);
    }
}

TEST(SmallScreenDisplay, AMaximizedWindowOpensMaximizedAtTheNextStart)
{
    QM_REQUIRE_REAL_DISPLAY();
    if (ranOnTheSmallScreen())
        return;
    SmallScreenStart::fillHome();
    const auto coversTheScreen = [](const QWidget& window) {
        return window.windowState().testFlag(Qt::WindowMaximized) &&
               window.frameGeometry().width() >= SmallScreenStart::available().width() - 2 &&
               window.frameGeometry().height() >= SmallScreenStart::available().height() - 2;
    };
    {
        QuillmereApp app;
        SmallScreenStart::waitForFramedWindow(app.window());
        // What the window manager's maximize button does.
        app.window().setWindowState(app.window().windowState() | Qt::WindowMaximized);
        ASSERT_TRUE(QTest::qWaitFor([&] { return coversTheScreen(app.window()); }, 10000));
        app.window().close();
    }
    {
        // Left from the marking screen, where the workspace had the window unzoomed.
        QuillmereApp app;
        SmallScreenStart::waitForFramedWindow(app.window());
        EXPECT_TRUE(coversTheScreen(app.window()))
            << "the second start at " << rectText(app.window().frameGeometry());
        SmallScreenStart::openTheAnalysis(app.window());
        app.window().close();
    }
    {
        QuillmereApp app;
        SmallScreenStart::waitForFramedWindow(app.window());
        EXPECT_TRUE(coversTheScreen(app.window()))
            << "the third start at " << rectText(app.window().frameGeometry());
        // Brought back from maximized, it has its own size, within the screen.
        app.window().setWindowState(app.window().windowState() & ~Qt::WindowMaximized);
        ASSERT_TRUE(SmallScreenStart::waitForStillFrames(
            [&] { return app.window().frameGeometry(); }));
        EXPECT_FALSE(app.window().isMaximized());
        SmallScreenStart::expectWithinTheScreen(app.window(), "the window brought back");
        app.window().close();
    }
    QuillmereApp app;
    SmallScreenStart::waitForFramedWindow(app.window());
    EXPECT_FALSE(app.window().isMaximized()) << "brought back before the last run ended";
}

TEST(SmallScreenDisplay, EveryOpeningAcrossRestartsAndMaximizedSessionsStaysInSight)
{
    QM_REQUIRE_REAL_DISPLAY();
    if (ranOnTheSmallScreen())
        return;
    SmallScreenStart::fillHome();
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
                    window.frameGeometry().width() >= SmallScreenStart::available().width() - 2;
                return window.isMaximized() == maximized && covers == maximized;
            },
            10000))
            << "openbox left the window at " << rectText(window.frameGeometry());
        ASSERT_TRUE(SmallScreenStart::waitForStillFrames([&] { return window.frameGeometry(); }));
    };
    auto app = std::make_unique<QuillmereApp>();
    SmallScreenStart::waitForFramedWindow(app->window());
    int opening = 0;
    std::optional<WorkspaceOnScreen> first;
    for (Step step : steps) {
        switch (step) {
        case Step::open: {
            ++opening;
            const std::string when = "opening " + std::to_string(opening);
            const WorkspaceOnScreen on = SmallScreenStart::openTheAnalysis(app->window());
            SmallScreenStart::expectInSight(on, when);
            if (!first)
                first = on;
            for (auto it = first->panels.begin(); it != first->panels.end(); ++it)
                EXPECT_TRUE(on.panels.value(it.key()) == it.value())
                    << rawValue(it.key()).toStdString() << " at " << when << ": "
                    << rectText(on.panels.value(it.key())) << " instead of "
                    << rectText(it.value());
            SmallScreenStart::goHome(app->window());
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
            SmallScreenStart::waitForFramedWindow(app->window());
            break;
        }
        if (::testing::Test::HasFatalFailure())
            return;
    }
}
