#include "AppOnScreen.h"
#include "KeysOnScreen.h"
#include "SharedLibraryPlay.h"
#include "app/QuillmereApp.h"
#include "diagram/catalog/PlayDiagramHeaderFields.h"
#include "diagram/mode/DiagramDrawHeader.h"
#include "diagram/mode/DiagramDrawMode.h"
#include "diagram/mode/DiagramModeController.h"
#include "diagram/mode/DiagramModeView.h"
#include "export/DetailedEditModal.h"
#include "marking/MarkingMultiWindowManager.h"
#include "projection/PlayDiagramProjectionView.h"
#include "projection/ProjectionView.h"
#include "projection/ProjectionViewController.h"
#include "storage/PersistenceManager.h"
#include "support/RealDisplay.h"
#include "support/XTestInput.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

// Keys and clicks as a coach's hands make them (KeysOnScreen.h): the application's commands answer
// from every window of the program, and a click on the marking viewer keeps the keyboard there.

namespace {

using Kind = MarkingAuxiliaryWindowKind;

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
class EveryWindowKeysDisplay : public ProgramOnScreen {
public:
    MarkingWorkspaceWindow* panel(Kind kind) const
    {
        return MarkingMultiWindowManager::shared().windows().value(kind);
    }

    void expectCtrlQQuits() { ::expectCtrlQQuits(app->window()); }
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
             const QString path = AppOnScreen::writeTitleCardProduction();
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
