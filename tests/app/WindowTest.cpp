#include "ShellFixture.h"

#include "app/AboutBox.h"
#include "app/ContentController.h"
#include "app/ContentView.h"
#include "app/DisplayServer.h"
#include "app/HomeCards.h"
#include "app/MainWindow.h"
#include "app/QuillmereApp.h"
#include "app/ServiceWiFiTransfer.h"
#include "app/SessionBus.h"
#include "app/StartScreen.h"
#include "app/StartupPreloads.h"
#include "platform/Updater.h"

#include <QAction>
#include <QEvent>
#include <QMessageBox>
#include <QSignalSpy>

#include <array>
#include <optional>

namespace {

class Window : public ShellFixture {
protected:
    AnalysisSnapshot markOnScreen(ContentController& c)
    {
        const AnalysisSnapshot snapshot = saveAnalysis(QStringLiteral("Ventana.mp4"), 2);
        store->reloadAnalysisStore();
        c.enterMarking(snapshot.media.id, false, false);
        settle();
        return snapshot;
    }

    std::optional<QString> savedCategory()
    {
        const QString file = persistence->analysisFolder() + "/Ventana.ay";
        const auto state =
            persistence->decodeAnalysisPayload(readFile(file), "Ventana.ay").snapshot.markingState;
        return state ? state->currentCategory : std::nullopt;
    }
};

} // namespace

TEST_F(Window, OpensAt1280By800AndCannotShrinkBelow800By500)
{
    MainWindow window(services);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(1280, 800));
    EXPECT_GE(window.minimumSizeHint().width(), 800);
    EXPECT_GE(window.content()->minimumSize().width(), 800);
    EXPECT_GE(window.content()->minimumSize().height(), 500);
    window.resize(300, 200);
    EXPECT_GE(window.centralWidget()->width(), 800);
}

TEST_F(Window, TheUpdateCommandStandsDisabled)
{
    MainWindow window(services);
    EXPECT_FALSE(Updater::shared().canCheckForUpdates());
    ASSERT_NE(window.checkForUpdatesAction(), nullptr);
    EXPECT_FALSE(window.checkForUpdatesAction()->isEnabled());
    EXPECT_EQ(window.checkForUpdatesAction()->text(), QStringLiteral("Check for Updates…"));
}

TEST_F(Window, TheAboutBoxShowsTheIconAndTheVersionOfTheBuild)
{
    MainWindow window(services);
    window.show();
    EXPECT_FALSE(quillmereVersion().isEmpty());
    EXPECT_FALSE(quillmereApplicationIcon().isNull());
    QMessageBox* box = showAboutQuillmere(&window);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), localizedAppString("app.acerca.de.quillmere"));
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(box->iconPixmap().isNull());
    EXPECT_EQ(box->text(), "Quillmere");
    EXPECT_TRUE(box->informativeText().contains(quillmereVersion()));
    box->close();
}

// A new content starts only after the marking screen of the old one saved and let go of its
// keys, player and windows; the store keeps its data.
TEST_F(Window, ALanguageRebuildEndsTheMarkingWorkspaceFirst)
{
    MainWindow window(services);
    window.show();
    RecordingMarking* oldMarking = marking;
    markOnScreen(window.content()->controller());
    oldMarking->viewState.currentCategory = QStringLiteral("Contraataque");
    ContentView* oldContent = window.content();
    window.rebuildContent();
    EXPECT_EQ(markingLog->tearDowns, 1);
    EXPECT_EQ(savedCategory(), QStringLiteral("Contraataque"));
    EXPECT_NE(window.content(), oldContent);
    EXPECT_NE(marking, oldMarking);
    EXPECT_EQ(window.content()->controller().currentScreen(), ContentScreen::start);
    EXPECT_EQ(store->mediaItems().size(), 1);
    EXPECT_EQ(store->marks().size(), 2);
    QApplication::processEvents();
    EXPECT_EQ(markingLog->wirings, 2);
    // The old content no longer answers the store's notifications.
    const int restores = markingLog->markRestores;
    window.content()->controller().enterMarking(store->mediaItems()[0].id, false, false);
    settle();
    const int afterEnter = markingLog->markRestores;
    notifications.post(AppState::marksExternallyMutatedNotification);
    EXPECT_EQ(markingLog->markRestores, afterEnter + 1);
    Q_UNUSED(restores);
}

// After a language change the home screen still holds the open analysis; continuing it runs the
// marking save of the new content, which must write back the palette and marking state the
// analysis had, not the empty ones of a workspace that never marked it.
TEST_F(Window, ContinuingAfterALanguageRebuildKeepsThePaletteAndStateOfTheAnalysis)
{
    MainWindow window(services);
    window.show();
    AnalysisSnapshot snapshot = saveAnalysis(QStringLiteral("Ventana.mp4"), 2);
    DynamicButtonPalette palette;
    palette.lastTeamFilter = QStringLiteral("Juvenil");
    snapshot.dynamicButtonPalette = palette;
    persistence->saveAnalysis(snapshot, std::nullopt);
    store->reloadAnalysisStore();
    window.content()->controller().enterMarking(snapshot.media.id, false, false);
    settle();
    marking->viewState.currentCategory = QStringLiteral("Contraataque");
    const int restoresBefore = markingLog->stateRestores;
    window.rebuildContent();
    QApplication::processEvents();
    ASSERT_TRUE(store->currentMedia());
    // The new workspace starts from the analysis's saved state and palette.
    EXPECT_EQ(markingLog->stateRestores, restoresBefore + 1);
    EXPECT_EQ(marking->palette.value_or(DynamicButtonPalette{}).lastTeamFilter,
              QStringLiteral("Juvenil"));

    window.content()->controller().resumeAnalysis();
    settle();
    const auto written = persistence->findAnalysisForVideo(snapshot.media.id);
    ASSERT_TRUE(written && written->dynamicButtonPalette);
    EXPECT_EQ(written->dynamicButtonPalette->lastTeamFilter, QStringLiteral("Juvenil"));
    EXPECT_EQ(window.content()->controller().currentScreen(), ContentScreen::marking);
}

// A language change on the production screen leaves its production open in the store under the
// new home screen; a production made from there is still made and shown, not the old one.
TEST_F(Window, AProductionMadeAfterALanguageRebuildOnAProductionIsTheNewOne)
{
    MainWindow window(services);
    window.show();
    const QString old =
        writeProduction(QStringLiteral("Semana.pr"), QStringLiteral("Semana"), std::nullopt, 2);
    window.content()->controller().openProductionFileFromHome(old);
    ASSERT_EQ(window.content()->controller().currentScreen(), ContentScreen::production);
    window.rebuildContent();
    QApplication::processEvents();
    ContentController& c = window.content()->controller();
    ASSERT_EQ(c.currentScreen(), ContentScreen::start);
    c.pickerNewStandalone();
    c.confirmProductionName(QStringLiteral("Nueva"));
    EXPECT_EQ(c.currentScreen(), ContentScreen::production);
    EXPECT_EQ(store->activeProductionCustomName(), QStringLiteral("Nueva"));
    c.leaveProductionScreen();
    settle();
    store->drainPendingSaves();
    EXPECT_TRUE(persistence->findProductionFile(QStringLiteral("Nueva"), false));
    const auto kept = persistence->findProductionFile(QStringLiteral("Semana"), false);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->snapshot.manualLists.size(), 2);
}

// After a language change the home screen keeps the marked analysis open for resuming. A
// production of another analysis opened from there puts that analysis's marks in the store; an
// analysis taken in over it must not save them as the open analysis's.
TEST_F(Window, AnAnalysisTakenInOverAnotherAnalysissProductionAfterARebuildLeavesTheOpenOneWhole)
{
    MainWindow window(services);
    window.show();
    const AnalysisSnapshot open = markOnScreen(window.content()->controller());
    const AnalysisSnapshot other = saveAnalysis(QStringLiteral("Otro.mp4"), 3);
    store->reloadAnalysisStore();
    const QString production =
        writeProduction(QStringLiteral("Otro.pr"), std::nullopt, other.media.id);
    window.rebuildContent();
    QApplication::processEvents();
    ContentController& c = window.content()->controller();
    ASSERT_EQ(store->currentMedia()->id, open.media.id);
    c.openProductionFileFromHome(production);
    ASSERT_EQ(c.currentScreen(), ContentScreen::production);
    ASSERT_EQ(store->marks().size(), 3);

    importers.chalkvaneMarks = 1;
    const QString received = root + "/videos/Recibido.mp4";
    writeFile(received, "not read by the fake loader");
    const WiFiReceivedAnalysisPrompt prompt{QUuid::createUuid(), "iPad", "{}", std::nullopt,
                                            std::nullopt};
    chooser.openAnswers = {received};
    c.acceptReceivedAnalysis(prompt);
    settle();
    store->drainPendingSaves();
    const auto written = persistence->findAnalysisForVideo(open.media.id);
    ASSERT_TRUE(written);
    ASSERT_EQ(written->marks.size(), 2);
    EXPECT_EQ(written->marks[0].id, open.marks[0].id);
    EXPECT_EQ(written->marks[1].id, open.marks[1].id);
    EXPECT_EQ(persistence->findAnalysisForVideo(other.media.id)->marks.size(), 3);
}

// A production deleted from the home screen stays deleted when the analysis left open under it
// after a language change is continued: its lists do not come back from the store's memory.
TEST_F(Window, AProductionDeletedAfterARebuildStaysDeletedWhenTheAnalysisIsContinued)
{
    MainWindow window(services);
    window.show();
    AnalysisSnapshot analysis = saveAnalysis(QStringLiteral("Ventana.mp4"), 2);
    ProductionList list;
    list.id = QUuid::createUuid();
    list.name = QStringLiteral("Lista 1");
    analysis.manualLists = {list};
    persistence->saveAnalysis(analysis, std::nullopt);
    store->reloadAnalysisStore();
    const QString production =
        writeProduction(QStringLiteral("Ventana.pr"), std::nullopt, analysis.media.id);
    window.content()->controller().enterMarking(analysis.media.id, false, false);
    settle();
    ASSERT_EQ(store->manualLists().size(), 1);
    window.rebuildContent();
    QApplication::processEvents();
    ContentController& c = window.content()->controller();

    c.confirmDeleteProduction(
        IdentifiedProductionDelete{QUuid::createUuid(), production, analysis.media.id, "Ventana"});
    store->drainPendingSaves();
    ASSERT_FALSE(QFile::exists(production));
    ASSERT_TRUE(persistence->findAnalysisForVideo(analysis.media.id)->manualLists.isEmpty());
    c.resumeAnalysis();
    settle();
    c.returnToStartFromMarking();
    store->drainPendingSaves();
    EXPECT_TRUE(persistence->findAnalysisForVideo(analysis.media.id)->manualLists.isEmpty());
}

TEST_F(Window, ClosingTheWindowAndMinimisingItSaveTheMarking)
{
    MainWindow window(services);
    window.show();
    markOnScreen(window.content()->controller());
    marking->viewState.currentCategory = QStringLiteral("Minimizada");
    window.setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_EQ(window.scenePhase(), ScenePhase::background);
    EXPECT_EQ(savedCategory(), QStringLiteral("Minimizada"));
    EXPECT_EQ(wifi.stops, 1);

    marking->viewState.currentCategory = QStringLiteral("Cerrada");
    window.close();
    EXPECT_EQ(savedCategory(), QStringLiteral("Cerrada"));
}

TEST_F(Window, WaylandSessionsRunThroughXWaylandUnlessThePlatformWasChosen)
{
    struct Row {
        const char* platform;
        const char* session;
        const char* waylandDisplay;
        bool xcb;
    };
    for (const Row& row : {Row{"", "wayland", "wayland-0", true}, Row{"", "Wayland", "", true},
                           Row{"", "x11", "", false}, Row{"wayland", "wayland", "wayland-0", false},
                           Row{"", "", "wayland-1", true}, Row{"offscreen", "", "", false}})
        EXPECT_EQ(shouldUseXcbPlatform(row.platform, row.session, row.waylandDisplay), row.xcb)
            << row.platform << "/" << row.session << "/" << row.waylandDisplay;
}

// A window that is never painted (hidden at once here, as one mapped on another desktop) still
// gets what waits for its first frame, a few seconds later.
TEST(Application, WhatWaitsForTheFirstFrameComesWhenTheWindowIsNeverPainted)
{
    UserDefaults::standard().setBool(QStringLiteral("quillmere.profile.initialSetupCompleted"),
                                     true);
    QApplication::setWindowIcon(QIcon());
    QuillmereApp app;
    app.window().hide();
    QTest::qWait(500);
    EXPECT_TRUE(QApplication::windowIcon().isNull());
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::windowIcon().isNull(); }, 8000));
}

// The computer's link key is read after the first frame, not while the home is made: the
// window's view of the transfer service gets its service then.
TEST(Application, TheTransferServiceComesAfterTheFirstFrame)
{
    UserDefaults::standard().setBool(QStringLiteral("quillmere.profile.initialSetupCompleted"),
                                     true);
    QuillmereApp app;
    auto* transfer = qobject_cast<ServiceWiFiTransfer*>(app.services().wifiTransfer);
    ASSERT_NE(transfer, nullptr);
    EXPECT_FALSE(transfer->hasService());
    EXPECT_TRUE(QTest::qWaitFor([&] { return transfer->hasService(); }, 8000));
}

// Without a session bus and without the launcher that could start one, libdbus would fork the
// whole process to run that launcher; it is pointed at the runtime folder's socket instead, or
// at the usual runtime folder's when none is set.
TEST(SessionBus, AnAddressIsGivenOnlyWhereNoBusCanBeReachedOrStarted)
{
    const QString runtime = TestEnvironment::makeTempFolder(QStringLiteral("runtime"));
    const QString empty = TestEnvironment::makeTempFolder(QStringLiteral("runtime-empty"));
    QFile bus(runtime + QStringLiteral("/bus"));
    ASSERT_TRUE(bus.open(QIODevice::WriteOnly));
    bus.close();
    const QString launcher = runtime + QStringLiteral("/dbus-launch");
    QFile script(launcher);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString missing = empty + QStringLiteral("/dbus-launch");
    struct Row {
        QByteArray address;
        QString runtime;
        QString launcher;
        QString usual;
        QByteArray given;
    };
    const QByteArray own = QByteArrayLiteral("unix:path=") + QFile::encodeName(empty) + "/bus";
    const QByteArray running =
        QByteArrayLiteral("unix:path=") + QFile::encodeName(runtime) + "/bus";
    for (const Row& row :
         {Row{"", empty, missing, runtime, own}, Row{"unix:path=/run/x", empty, missing, empty, ""},
          Row{"", runtime, missing, empty, ""}, Row{"", empty, launcher, empty, ""},
          Row{"", "relative", missing, empty, ""},
          // No runtime folder: the usual one's socket, whether a bus runs there or not, unless
          // the launcher could start the only bus there is.
          Row{"", QString(), missing, empty, own}, Row{"", QString(), missing, runtime, running},
          Row{"", QString(), launcher, runtime, running}, Row{"", QString(), launcher, empty, ""},
          Row{"", QString(), missing, QString(), ""},
          Row{"unix:path=/run/x", QString(), missing, empty, ""}})
        EXPECT_EQ(sessionBusAddressWithoutLaunch(row.address, row.runtime, row.launcher, row.usual),
                  row.given)
            << row.address.constData() << " " << row.runtime.toStdString() << " "
            << row.launcher.toStdString() << " " << row.usual.toStdString();
}

// The application as it starts: the one store over the shared on-disk store of the temporary
// home, rebuilt content on a language change, and the save at quit.
TEST(Application, ChangingTheLanguageRebuildsTheContentAndQuittingSaves)
{
    QuillmereLanguageSettings::shared().setPreference(QuillmereLanguagePreference::english);
    UserDefaults::standard().setBool(QStringLiteral("quillmere.profile.initialSetupCompleted"),
                                     true);
    QuillmereApp app;
    QApplication::processEvents();
    ContentView* first = app.window().content();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->startScreen(), nullptr);
    QuillmereLanguageSettings::shared().setPreference(QuillmereLanguagePreference::spanish);
    EXPECT_EQ(app.window().content(), first); // rebuilt outside the control that changed it
    QApplication::processEvents();
    ContentView* second = app.window().content();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->controller().currentScreen(), ContentScreen::start);
    EXPECT_EQ(localizedAppString(QStringLiteral("app.ayuda")), QStringLiteral("Ayuda"));

    // A tag made just before quitting reaches the file though its delayed save never ran.
    PersistenceManager& disk = PersistenceManager::shared();
    AnalysisSnapshot snapshot;
    snapshot.media.id = QUuid::createUuid();
    snapshot.id = snapshot.media.id;
    snapshot.media.videoFilename = QStringLiteral("Salida.mp4");
    disk.saveAnalysis(snapshot, std::nullopt);
    app.appState().reloadAnalysisStore();
    ContentController& controller = second->controller();
    controller.enterMarking(snapshot.media.id, false, false);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return controller.currentScreen() == ContentScreen::marking; }, 5000));
    PersistenceEvent event;
    event.id = QUuid::createUuid();
    event.categoryName = QStringLiteral("Ataque");
    event.startMs = 0;
    event.endMs = 1000;
    controller.onPersistHandler(event);
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    ASSERT_TRUE(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
    EXPECT_EQ(quitting.count(), 1);
    const auto saved = disk.findAnalysisForVideo(snapshot.media.id);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->marks.size(), 1);
    controller.returnToStartFromMarking();
    QuillmereLanguageSettings::shared().setPreference(QuillmereLanguagePreference::english);
    QApplication::processEvents();
}

// The application's icon reaches every window once the home has first been painted: sent to
// the display at all of its sizes, it would hold the first frame back.
TEST(Application, TheWindowIconIsGivenOnceTheHomeHasBeenPainted)
{
    UserDefaults::standard().setBool(QStringLiteral("quillmere.profile.initialSetupCompleted"),
                                     true);
    QApplication::setWindowIcon(QIcon());
    QuillmereApp app;
    EXPECT_TRUE(QApplication::windowIcon().isNull());
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::windowIcon().isNull(); }, 5000));
    const QList<QSize> sizes = app.window().windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(512, 512)));
}

// The icon is drawn on a worker that the application starts once the home is painted: an
// application that ends right after its first frame waits for it, so that the drawing never
// outlives the application object (it scales through Qt's pool, which goes as the program ends).
TEST(Application, AnApplicationEndingRightAfterItsFirstFrameFinishesDrawingItsIcon)
{
    UserDefaults::standard().setBool(QStringLiteral("quillmere.profile.initialSetupCompleted"),
                                     true);
    QApplication::setWindowIcon(QIcon());
    {
        QuillmereApp app;
        struct FirstPaint : QObject {
            bool painted = false;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                painted = painted || event->type() == QEvent::Paint;
                return QObject::eventFilter(watched, event);
            }
        } firstPaint;
        app.window().installEventFilter(&firstPaint);
        ASSERT_TRUE(QTest::qWaitFor([&] { return firstPaint.painted; }, 5000));
        // The work after the first paint starts on the next turn of the event loop.
        QCoreApplication::processEvents();
        ASSERT_TRUE(QApplication::windowIcon().isNull());
    }
    // What the drawing handed to the main thread is delivered with the next events.
    QCoreApplication::processEvents();
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

// The window is shown before the home is built into it, so the counts that a home shown on
// its own reads a few turns later are read before its first frame: that frame shows them. With
// the start's preloads running as main() starts them, the worker that readies the window's
// memory among them.
TEST(Application, TheHomesFirstFrameShowsItsCounts)
{
    UserDefaults::standard().setBool(QStringLiteral("quillmere.profile.initialSetupCompleted"),
                                     true);
    preloadForFirstPaintInBackground();
    const struct PreloadsEnd {
        ~PreloadsEnd() { finishStartupPreloads(); }
    } preloadsEnd;
    QuillmereApp app;
    struct FirstPaint : QObject {
        QuillmereApp* app = nullptr;
        std::optional<std::array<int, 4>> counts;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && !counts) {
                StatsGrid* grid = app->window().content()->startScreen()->statsGrid();
                counts = std::array<int, 4>{
                    grid->analysesCard()->value(), grid->buttonLayoutsCard()->value(),
                    grid->productionsCard()->value(), grid->playbooksCard()->value()};
            }
            return QObject::eventFilter(watched, event);
        }
    } firstPaint;
    firstPaint.app = &app;
    app.window().installEventFilter(&firstPaint);
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstPaint.counts.has_value(); }, 5000));
    const ContentController& controller = app.window().content()->controller();
    // The default panel, installed as the home first appears.
    EXPECT_EQ((*firstPaint.counts)[1], 1);
    EXPECT_EQ(
        *firstPaint.counts,
        (std::array<int, 4>{int(app.services().store->mediaItems().size()),
                            controller.homeButtonLayoutCount(), controller.homeProductionCount(),
                            controller.homePlaybookCount()}));
}
