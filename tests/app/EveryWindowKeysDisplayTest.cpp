#include "AppOnScreen.h"
#include "SharedLibraryPlay.h"
#include "app/QuillmereApp.h"
#include "diagram/catalog/PlayDiagramHeaderFields.h"
#include "diagram/mode/DiagramDrawHeader.h"
#include "diagram/mode/DiagramDrawMode.h"
#include "diagram/mode/DiagramModeController.h"
#include "diagram/mode/DiagramModeView.h"
#include "export/DetailedEditModal.h"
#include "marking/MarkingMultiWindowManager.h"
#include "model/JsonCoding.h"
#include "model/ProductionSnapshot.h"
#include "projection/PlayDiagramProjectionView.h"
#include "projection/ProjectionView.h"
#include "projection/ProjectionViewController.h"
#include "storage/PersistenceManager.h"
#include "support/RealDisplay.h"
#include "support/XTestInput.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

// Keys and clicks as a coach's hands make them: through the X server (xdotool's XTEST input), to
// the window that has the keyboard or lies under the pointer, under a window manager that gives
// the keyboard to the window clicked. The application's commands answer from every window of the
// program, and a click on the marking viewer keeps the keyboard there.

namespace {

using Kind = MarkingAuxiliaryWindowKind;

void clickAt(const QPoint& global)
{
    xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
             QStringLiteral("click"), QStringLiteral("1")});
}

// Once it is shown and stands still.
void clickOn(const QWidget* widget)
{
    ASSERT_TRUE(widget);
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget->isVisible(); }, 10000));
    ASSERT_TRUE(AppOnScreen::waitForStillFrames([&] { return globalRect(widget); }));
    clickAt(widget->mapToGlobal(widget->rect().center()));
}

std::string titleOf(const QWidget* window)
{
    return window ? window->windowTitle().toStdString() : std::string("no window");
}

// The window with the keyboard once it has stayed so for a while: the window manager and the
// workspace's focus handling are done with the last click.
QWidget* settledActiveWindow()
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
void clickTitleBar(QWidget* window)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return windowHasOwnDecorations(window); }, 10000))
        << titleOf(window) << " has no title bar";
    ASSERT_TRUE(AppOnScreen::waitForStillFrames([&] { return window->frameGeometry(); }));
    const QRect frame = window->frameGeometry();
    clickAt(QPoint(frame.center().x(), frame.top() + windowDecorationsOf(window).top() / 2));
    ASSERT_EQ(settledActiveWindow(), window)
        << titleOf(QApplication::activeWindow()) << " has the keyboard";
}

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::buttonPanel:
        return "the button panel window";
    case Kind::actionFeed:
        return "the actions window";
    case Kind::graphicTimeline:
        return "the timeline window";
    default:
        return "another workspace window";
    }
}

// Public: the tests' tables of windows reach the program through it.
class EveryWindowKeysDisplay : public ::testing::Test {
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
    MarkingWorkspaceWindow* panel(Kind kind) const
    {
        return MarkingMultiWindowManager::shared().windows().value(kind);
    }

    // Ctrl+Q typed on the window with the keyboard ends the program: every window closes.
    void expectCtrlQQuits()
    {
        const std::string typedOn = titleOf(QApplication::activeWindow());
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                 QStringLiteral("ctrl+q")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !app->window().isVisible(); }, 10000))
            << "Ctrl+Q on " << typedOn << " left the program's window open";
        for (QWidget* window : QApplication::topLevelWidgets())
            EXPECT_FALSE(window->isVisible()) << titleOf(window) << " stayed open";
    }

    AnalysisSnapshot analysis;
    std::unique_ptr<QuillmereApp> app;
};

} // namespace

TEST_F(EveryWindowKeysDisplay, CtrlQQuitsFromEveryWindowOfTheMarkingWorkspace)
{
    QM_REQUIRE_REAL_DISPLAY();
    const struct {
        const char* name;
        std::function<void(EveryWindowKeysDisplay&)> takeTheKeyboard;
    } windows[] = {
        {kindName(Kind::buttonPanel),
         [](EveryWindowKeysDisplay& t) { clickTitleBar(t.panel(Kind::buttonPanel)); }},
        {kindName(Kind::actionFeed),
         [](EveryWindowKeysDisplay& t) { clickTitleBar(t.panel(Kind::actionFeed)); }},
        {kindName(Kind::graphicTimeline),
         [](EveryWindowKeysDisplay& t) { clickTitleBar(t.panel(Kind::graphicTimeline)); }},
        // As one goes back to the video from the panels while tagging.
        {"the viewer, clicked from the actions window",
         [](EveryWindowKeysDisplay& t) {
             clickTitleBar(t.panel(Kind::actionFeed));
             clickOn(t.app->window().findChild<QWidget*>(QStringLiteral("markingBrand")));
             ASSERT_EQ(settledActiveWindow(), &t.app->window());
         }},
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        start();
        AppOnScreen::openTheAnalysis(app->window());
        window.takeTheKeyboard(*this);
        expectCtrlQQuits();
        app.reset();
    }
}

TEST_F(EveryWindowKeysDisplay, CtrlQQuitsFromTheProgramsOtherWindows)
{
    QM_REQUIRE_REAL_DISPLAY();
    const struct {
        const char* name;
        std::function<QWidget*(EveryWindowKeysDisplay&)> open;
    } windows[] = {
        {"the players' window",
         [](EveryWindowKeysDisplay& t) -> QWidget* {
             ProductionSnapshot production;
             production.customName = QStringLiteral("Charla");
             ProductionList list;
             list.id = QUuid::createUuid();
             list.name = QStringLiteral("Lista 1");
             ProductionItem card;
             card.id = QUuid::createUuid();
             card.kind = ProductionItemKind::titleCard;
             card.normalizeStaticContent();
             list.items.append(card);
             production.manualLists = {list};
             const QString path = QDir(PersistenceManager::shared().productionFolder())
                                      .filePath(QStringLiteral("Charla.pr"));
             QFile file(path);
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(dumpJsonDocument(production.toJson()));
             file.close();
             t.controller().openProductionFileFromHome(path);
             t.controller().openProjectionFromProduction();
             ProjectionView* projection = nullptr;
             EXPECT_TRUE(QTest::qWaitFor(
                 [&] {
                     projection = t.app->window().findChild<ProjectionView*>(
                         QStringLiteral("projectionScreen"));
                     return projection && projection->isVisible();
                 },
                 10000));
             if (!projection)
                 return nullptr;
             // Through the header's button, as the coach opens it.
             clickOn(projection->findChild<QWidget*>(
                 QStringLiteral("projectionOutputWindowButton")));
             EXPECT_TRUE(QTest::qWaitFor(
                 [&] { return projection->controller().outputWindow() != nullptr; }, 10000));
             return projection->controller().outputWindow();
         }},
        {"the Draw projection window",
         [](EveryWindowKeysDisplay& t) -> QWidget* {
             t.controller().setCurrentScreen(ContentScreen::diagram);
             auto* diagram =
                 qobject_cast<DiagramModeView*>(t.app->window().content()->currentScreenWidget());
             EXPECT_TRUE(diagram);
             if (!diagram)
                 return nullptr;
             EXPECT_TRUE(QTest::qWaitFor(
                 [&] { return diagram->controller().fields().selectedPlayId.has_value(); },
                 10000));
             clickOn(diagram->drawMode()->header()->projectionField()->button());
             EXPECT_TRUE(QTest::qWaitFor(
                 [] { return PlayDiagramProjectionWindowPresenter::shared().activeWindow(); },
                 10000));
             return PlayDiagramProjectionWindowPresenter::shared().activeWindow();
         }},
        // A sheet of the window, which holds its menu back.
        {"the detailed edit",
         [](EveryWindowKeysDisplay& t) -> QWidget* {
             const Mark& mark = t.analysis.marks.first();
             DetailedEditContext context;
             context.id = QUuid::createUuid();
             context.item.id = context.id;
             context.item.markId = mark.id;
             context.mark = mark;
             context.videoUrl = t.analysis.media.videoPath.value_or(QUrl());
             context.clipIn = mark.tInMs;
             context.clipOut = mark.tOutMs;
             return DetailedEditModal::present(
                 t.app->appState(),
                 DetailedEditModalServices{nullptr, &PersistenceManager::shared()}, context, {},
                 {}, {}, &t.app->window());
         }},
    };
    if (PersistenceManager::shared().defaultPlaybookLibrary().plays.isEmpty())
        saveSharedLibraryPlay(QStringLiteral("Cuernos"));
    for (const auto& window : windows) {
        SCOPED_TRACE(window.name);
        start();
        QWidget* opened = window.open(*this);
        ASSERT_TRUE(opened);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(opened));
        clickTitleBar(opened);
        expectCtrlQQuits();
        app.reset();
    }
}

TEST_F(EveryWindowKeysDisplay, AClickOnTheViewerKeepsTheKeyboardThere)
{
    QM_REQUIRE_REAL_DISPLAY();
    start();
    AppOnScreen::openTheAnalysis(app->window());
    MainWindow& viewer = app->window();
    const struct {
        const char* name;
        QWidget* widget;
    } spots[] = {
        {"the header", viewer.findChild<QWidget*>(QStringLiteral("markingBrand"))},
        {"the picture", viewer.findChild<QWidget*>(QStringLiteral("markingVideoBlock"))},
    };
    for (const auto& spot : spots)
        ASSERT_TRUE(spot.widget) << spot.name;
    for (int attempt = 1; attempt <= 6; ++attempt) {
        for (Kind kind : {Kind::actionFeed, Kind::graphicTimeline, Kind::buttonPanel}) {
            const auto& spot = spots[attempt % 2];
            SCOPED_TRACE(std::string("a click on ") + spot.name + " from " + kindName(kind) +
                         ", try " + std::to_string(attempt));
            clickTitleBar(panel(kind));
            clickOn(spot.widget);
            EXPECT_EQ(settledActiveWindow(), &viewer)
                << titleOf(QApplication::activeWindow()) << " has the keyboard";
            EXPECT_TRUE(QApplication::focusWidget() &&
                        QApplication::focusWidget()->window() == &viewer);
        }
    }
}
