#include "marking/MarkingMultiWindowManager.h"
#include "FakeWindowContentFactory.h"
#include "MarkingStoreFixture.h"
#include "buttonpanel/ButtonPanelEditFrame.h"
#include "marking/MarkingWorkspaceGeometry.h"
#include "marking/MarkingWorkspaceWindow.h"
#include "platform/Localization.h"
#include "ui/StoredWindowFrame.h"

#include <QApplication>
#include <QBackingStore>
#include <QTest>

// The window manager offscreen, over the real store and session, with a fake content factory,
// a 1440 × 875 screen and the frames in a temporary settings file.

using Kind = MarkingAuxiliaryWindowKind;
using ContentKind = MarkingWindowContentKind;

namespace {

class StudioScreen : public MarkingWorkspaceScreens {
public:
    std::optional<QRectF> mainVisibleFrame() const override { return screen; }
    std::optional<QRectF> visibleFrameOf(const QWidget*) const override { return screen; }
    QList<QRectF> visibleFrames() const override { return {screen}; }
    QRectF screen{0, 0, 1440, 875};
};

void expectFrame(const QRectF& actual, const QRectF& expected, double tolerance = 1.0)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.width(), expected.width(), tolerance);
    EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

class MarkingWindows : public MarkingStoreFixture {
protected:
    void SetUp() override
    {
        MarkingStoreFixture::SetUp();
        factory = std::make_unique<FakeWindowContentFactory>(*persistence);
        manager = std::make_unique<MarkingMultiWindowManager>(*defaults, notifications);
        manager->setScreens(std::make_unique<StudioScreen>());
        manager->setContentFactory(factory.get());
        session->setWindowManager(manager.get());
        mainWindow = std::make_unique<QWidget>();
        mainWindow->setWindowTitle("Main");
        mainWindow->show();
        StoredWindowFrame::setFrame(mainWindow.get(), QRectF(100, 100, 900, 600));
    }
    void TearDown() override
    {
        manager.reset();
        session->buttonPanelLayoutModel.reset();
        mainWindow.reset();
        MarkingStoreFixture::TearDown();
    }
    void activate(bool topLeadingHalf = false)
    {
        manager->activateWorkspace(*session, model, *store, topLeadingHalf);
        manager->registerMainViewerWindow(mainWindow.get());
        // The first geometry waits for the windows to be mapped, the panels for the viewer.
        ASSERT_TRUE(waitUntil([&] { return !manager->hasPendingInitialGeometry(); }, 3000));
        ASSERT_TRUE(waitUntil([&] { return !manager->hasHeldContents(); }, 3000));
        processEventsFor(5);
    }
    MarkingWorkspaceWindow* window(Kind kind) const { return manager->windows().value(kind); }
    // An action selected for editing, so the trim editor may open.
    void editAnAction()
    {
        model.setActions({"00:01 → 00:02 – Ataque"});
        model.metadataForAction(0);
        ASSERT_FALSE(model.metadata().isEmpty());
        ASSERT_TRUE(model.beginEditingAction(model.metadata()[0].id));
    }

    std::unique_ptr<FakeWindowContentFactory> factory;
    std::unique_ptr<MarkingMultiWindowManager> manager;
    std::unique_ptr<QWidget> mainWindow;
};

} // namespace

// --- Activation, registry and titles -----------------------------------------------------------

TEST_F(MarkingWindows, ActivationOpensThePanelActionsAndTimeline)
{
    session->setShowingTrimEditor(true);
    activate();
    EXPECT_EQ(manager->activeSession(), session.get());
    EXPECT_FALSE(session->showingTrimEditor());
    for (Kind kind : {Kind::buttonPanel, Kind::actionFeed, Kind::graphicTimeline}) {
        ASSERT_TRUE(window(kind)) << qPrintable(rawValue(kind));
        EXPECT_TRUE(window(kind)->isVisible());
        EXPECT_EQ(window(kind)->windowTitle(), "Quillmere — " + localizedAppString(titleKey(kind)));
        EXPECT_EQ(window(kind)->frameMinimumSize(), minimumSize(kind));
    }
    EXPECT_FALSE(window(Kind::courtShotChart));
    EXPECT_EQ(factory->modelsMade, 1);
    EXPECT_EQ(factory->count(ContentKind::buttonPanel), 1);
    EXPECT_EQ(mainWindow->windowTitle(), "Quillmere");
    EXPECT_TRUE(manager->hasKeyWindowObserver());
    EXPECT_TRUE(manager->hasFirstMouseMonitor());
    EXPECT_TRUE(manager->isWorkspaceWindow(mainWindow.get()));
    EXPECT_TRUE(manager->isWorkspaceWindow(window(Kind::actionFeed)));

    QPointer<QWidget> feed = window(Kind::actionFeed);
    manager->closeAllWorkspaceWindows();
    EXPECT_TRUE(manager->windows().isEmpty());
    EXPECT_FALSE(manager->activeSession());
    EXPECT_FALSE(manager->hasKeyWindowObserver());
    EXPECT_FALSE(manager->hasFirstMouseMonitor());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(feed); // dropped once closed
}

TEST_F(MarkingWindows, ThePanelsDrawOneATurnAfterTheViewer)
{
    for (bool panelOverViewer : {false, true}) {
        SCOPED_TRACE(panelOverViewer ? "panel over the viewer" : "panel in its window");
        session->setButtonPanelUsesViewerOverlay(panelOverViewer, model, *store);
        manager->activateWorkspace(*session, model, *store, false);
        manager->registerMainViewerWindow(mainWindow.get());
        QList<Kind> shown{Kind::actionFeed, Kind::graphicTimeline};
        if (!panelOverViewer)
            shown.prepend(Kind::buttonPanel);
        const auto drawing = [&] {
            QList<Kind> kinds;
            for (Kind kind : shown) {
                if (!window(kind)->holdsContent() && window(kind)->content()->updatesEnabled())
                    kinds.append(kind);
            }
            return kinds;
        };
        // The viewer settles when it has its first geometry and has drawn at its size.
        const auto viewerSettled = [&] {
            const QBackingStore* drawn = mainWindow->backingStore();
            return !manager->hasPendingInitialGeometry() && drawn &&
                   drawn->size() == mainWindow->size();
        };
        // Shown at once, drawn later: once the viewer has settled, then one panel a turn, in
        // order.
        EXPECT_TRUE(drawing().isEmpty());
        QList<QList<Kind>> turns;
        QList<bool> settled;
        QElapsedTimer clock;
        clock.start();
        while (manager->hasHeldContents() && clock.elapsed() < 3000) {
            QCoreApplication::processEvents();
            turns.append(drawing());
            settled.append(viewerSettled());
        }
        ASSERT_FALSE(turns.isEmpty());
        EXPECT_TRUE(turns.first().isEmpty());
        for (qsizetype i = 1; i < turns.size(); ++i)
            EXPECT_LE(turns[i].size() - turns[i - 1].size(), 1) << "turn " << i;
        for (qsizetype i = 0; i < turns.size(); ++i) {
            if (!settled[i]) {
                EXPECT_TRUE(turns[i].isEmpty()) << "turn " << i << " before the viewer settled";
            }
        }
        EXPECT_FALSE(settled.first());
        EXPECT_EQ(turns.last(), shown);
        EXPECT_FALSE(manager->hasHeldContents());
        manager->closeAllWorkspaceWindows();
    }
}

// An analysis just opened shows the resume point's frame first: the panels wait for it, as long
// as it is not overdue, and come once it shows or the video fails.
TEST_F(MarkingWindows, ThePanelsWaitForTheResumePointsFrame)
{
    struct Row {
        const char* name;
        std::function<void(FakeAppStatePlayer&)> end; // what ends the wait; none: it is overdue
    };
    const QList<Row> rows{
        {"the frame shown",
         [](FakeAppStatePlayer& player) {
             player.becomeReady();
             ASSERT_TRUE(waitUntil([&] { return player.pendingSeekCount() > 0; }, 3000));
             player.finishSeeks();
         }},
        {"the video failed", [](FakeAppStatePlayer& player) { player.fail("gone"); }},
        {"the frame overdue", {}},
    };
    int video = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        openVideo(QDir(root).filePath(QStringLiteral("Partido %1.mp4").arg(++video)));
        FakeAppStatePlayer& player = fake();
        store->scheduleAnalysisAutoResumeSeek(12.0, store->player());
        ASSERT_TRUE(store->isAwaitingResumeFrame());
        manager->activateWorkspace(*session, model, *store, false);
        manager->registerMainViewerWindow(mainWindow.get());
        ASSERT_TRUE(waitUntil([&] { return !manager->hasPendingInitialGeometry(); }, 3000));
        processEventsFor(200);
        EXPECT_TRUE(manager->hasHeldContents());
        if (row.end)
            row.end(player);
        ASSERT_TRUE(waitUntil([&] { return !manager->hasHeldContents(); }, 4000));
        EXPECT_EQ(store->isAwaitingResumeFrame(), !row.end);
        manager->closeAllWorkspaceWindows();
        store->cancelAnalysisAutoResumeSeek();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Windows made ahead, while an analysis is read, are the ones the activation shows: native and
// hidden until then, no more than it shows however often they are asked for.
TEST_F(MarkingWindows, TheWindowsMadeAheadAreTheOnesTheActivationShows)
{
    const QWidgetList before = QApplication::topLevelWidgets();
    manager->prepareWorkspaceWindows();
    manager->prepareWorkspaceWindows();
    ASSERT_TRUE(waitUntil([&] { return manager->preparedWindowCount() == 3; }, 3000));
    processEventsFor(20);
    EXPECT_EQ(manager->preparedWindowCount(), 3);
    QSet<QWidget*> prepared;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!before.contains(widget) && qobject_cast<MarkingWorkspaceWindow*>(widget) &&
            !widget->isVisible() && widget->windowHandle())
            prepared.insert(widget);
    }
    EXPECT_EQ(prepared.size(), 3);
    activate();
    EXPECT_EQ(manager->preparedWindowCount(), 0);
    for (Kind kind : {Kind::buttonPanel, Kind::actionFeed, Kind::graphicTimeline}) {
        ASSERT_TRUE(window(kind)) << qPrintable(rawValue(kind));
        EXPECT_TRUE(prepared.contains(window(kind))) << qPrintable(rawValue(kind));
        EXPECT_TRUE(window(kind)->isVisible());
        EXPECT_EQ(window(kind)->windowTitle(), "Quillmere — " + localizedAppString(titleKey(kind)));
    }
}

TEST_F(MarkingWindows, TheButtonPanelWindowGrowsToItsContentOnceMade)
{
    factory->buttonPanelFitting = QSize(700, 420);
    activate();
    MarkingWorkspaceWindow* panel = window(Kind::buttonPanel);
    ASSERT_TRUE(panel);
    EXPECT_GE(panel->frame().width(), 700 + 48);
    EXPECT_GE(panel->frame().height(), 420 + 36);
    EXPECT_EQ(panel->frameMinimumSize(), QSizeF(700 + 48, 420 + 36));
}

TEST_F(MarkingWindows, ClosingBeforeTheirTurnLeavesNothingToDraw)
{
    // Contents are made in their turn: a window closed before it gets none.
    struct Row {
        const char* name;
        std::function<void()> close;
        QList<ContentKind> made;
    };
    const QList<Row> rows{
        {"the actions window", [&] { manager->closeAuxiliaryWindow(Kind::actionFeed); },
         {ContentKind::buttonPanel, ContentKind::graphicTimeline}},
        {"every window", [&] { manager->closeAllWorkspaceWindows(); }, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        factory->made.clear();
        manager->activateWorkspace(*session, model, *store, false);
        ASSERT_TRUE(manager->hasHeldContents());
        EXPECT_TRUE(factory->made.isEmpty());
        row.close();
        for (int turn = 0; turn < 20 && manager->hasHeldContents(); ++turn)
            QCoreApplication::processEvents();
        EXPECT_FALSE(manager->hasHeldContents());
        QList<ContentKind> made;
        for (const FakeWindowContentFactory::Made& entry : factory->made)
            made.append(entry.kind);
        EXPECT_EQ(made, row.made);
        manager->closeAllWorkspaceWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A window reopened by itself draws at once.
    activate();
    manager->closeAuxiliaryWindow(Kind::actionFeed);
    manager->presentAuxiliaryWindow(Kind::actionFeed);
    ASSERT_TRUE(window(Kind::actionFeed));
    EXPECT_FALSE(window(Kind::actionFeed)->holdsContent());
    EXPECT_TRUE(window(Kind::actionFeed)->content()->updatesEnabled());
}

TEST_F(MarkingWindows, WithThePanelOverTheViewerOnlyActionsAndTimelineOpen)
{
    session->setButtonPanelUsesViewerOverlay(true, model, *store);
    activate();
    EXPECT_FALSE(window(Kind::buttonPanel));
    EXPECT_TRUE(window(Kind::actionFeed));
    EXPECT_TRUE(window(Kind::graphicTimeline));
    // Presenting the panel first switches it back to its own window.
    manager->presentAuxiliaryWindow(Kind::buttonPanel);
    EXPECT_FALSE(session->buttonPanelUsesViewerOverlay());
    ASSERT_TRUE(window(Kind::buttonPanel));
    EXPECT_TRUE(window(Kind::buttonPanel)->isVisible());
}

TEST_F(MarkingWindows, ALanguageChangeRetitlesAllButTheDiagram)
{
    activate();
    // The diagram first: opening it closes the trim editor.
    manager->showMarkPlayDiagramWindow(*session, model, *store, QUuid::createUuid());
    editAnAction();
    session->setShowingTrimEditor(true);
    manager->showTrimEditorWindow(*session, model, *store);
    session->setSystemPickerContext(ButtonPanelSystemPickerContext{QUuid::createUuid(), 0, 0});
    manager->showSystemPickerWindow(*session, model, *store);
    ASSERT_TRUE(manager->trimEditorWindow());
    ASSERT_TRUE(manager->systemPickerWindow());
    ASSERT_TRUE(manager->playDiagramWindow());
    for (QWidget* w : {static_cast<QWidget*>(window(Kind::actionFeed)), manager->trimEditorWindow(),
                       manager->systemPickerWindow(), manager->playDiagramWindow()})
        w->setWindowTitle("stale");
    notifications.post(kLanguageDidChangeNotification);
    EXPECT_EQ(window(Kind::actionFeed)->windowTitle(), manager->windowTitle(Kind::actionFeed));
    EXPECT_EQ(manager->trimEditorWindow()->windowTitle(),
              "Quillmere — " + localizedAppString("marking.ajustar.in.out"));
    EXPECT_EQ(manager->systemPickerWindow()->windowTitle(),
              "Quillmere — " + localizedAppString("marking.sistema"));
    EXPECT_EQ(manager->playDiagramWindow()->windowTitle(), "stale");
}

TEST_F(MarkingWindows, ToggleHidesAShownWindowAndOpensAMissingOne)
{
    activate();
    manager->toggleAuxiliaryWindow(Kind::courtShotChart);
    ASSERT_TRUE(window(Kind::courtShotChart));
    // The court chart is fitted to the screen: its minimum width is the whole screen.
    expectFrame(window(Kind::courtShotChart)->frame().adjusted(0, 0, 0, 0),
                QRectF(0, window(Kind::courtShotChart)->frame().y(), 1440,
                       window(Kind::courtShotChart)->frame().height()));
    manager->toggleAuxiliaryWindow(Kind::courtShotChart);
    EXPECT_FALSE(window(Kind::courtShotChart));
}

// --- The rough-cut assistant ---------------------------------------------------------------------

TEST_F(MarkingWindows, TheRoughCutAssistantDefersTheOtherWindows)
{
    activate();
    manager->presentAuxiliaryWindow(Kind::iaEnvironmentV11);
    ASSERT_TRUE(window(Kind::iaEnvironmentV11));
    expectFrame(window(Kind::iaEnvironmentV11)->frame(), QRectF(10, 10, 1420, 855));
    for (Kind kind : {Kind::buttonPanel, Kind::actionFeed, Kind::graphicTimeline})
        EXPECT_FALSE(window(kind)->isVisible()) << qPrintable(rawValue(kind));
    EXPECT_EQ(manager->auxiliaryKindsHiddenForIAPanel().size(), 3);

    // A window opened meanwhile is created ordered out; presenting one keeps it out.
    manager->presentAuxiliaryWindow(Kind::courtShotChart);
    ASSERT_TRUE(window(Kind::courtShotChart));
    EXPECT_FALSE(window(Kind::courtShotChart)->isVisible());
    manager->presentAuxiliaryWindow(Kind::actionFeed);
    EXPECT_FALSE(window(Kind::actionFeed)->isVisible());
    // A deferred window that becomes key goes back out.
    window(Kind::graphicTimeline)->show();
    manager->handleWindowBecameKey(window(Kind::graphicTimeline));
    EXPECT_FALSE(window(Kind::graphicTimeline)->isVisible());

    // The assistant dismisses its own window: everything comes back.
    factory->last(ContentKind::iaEnvironment)->dismiss();
    EXPECT_FALSE(window(Kind::iaEnvironmentV11));
    for (Kind kind :
         {Kind::buttonPanel, Kind::actionFeed, Kind::graphicTimeline, Kind::courtShotChart})
        EXPECT_TRUE(window(kind)->isVisible()) << qPrintable(rawValue(kind));
    EXPECT_TRUE(manager->auxiliaryKindsHiddenForIAPanel().isEmpty());
}

// --- Close handling
// --------------------------------------------------------------------------------

TEST_F(MarkingWindows, ClosingTheCourtWindowByHandEndsItsPlaylist)
{
    openVideo();
    fake().setRate(1.0);
    activate();
    manager->presentAuxiliaryWindow(Kind::courtShotChart);
    session->setCourtShotPlaylistMarkIds({QUuid::createUuid()});
    session->setCourtShotPlaylistCursor(0);
    window(Kind::courtShotChart)->close();
    EXPECT_FALSE(window(Kind::courtShotChart));
    EXPECT_TRUE(session->courtShotPlaylistMarkIds().isEmpty());
    EXPECT_FALSE(session->courtShotPlaylistCursor());
    EXPECT_EQ(fake().rate(), 0.0);

    // Closing the whole workspace does none of that for the court window.
    manager->presentAuxiliaryWindow(Kind::courtShotChart);
    session->setCourtShotPlaylistMarkIds({QUuid::createUuid()});
    manager->closeAllWorkspaceWindows();
    EXPECT_EQ(session->courtShotPlaylistMarkIds().size(), 1);
}

// --- Frames
// ------------------------------------------------------------------------------------------

TEST_F(MarkingWindows, TheStudioPresetOnTheWorkedExample)
{
    activate();
    manager->presentAuxiliaryWindow(Kind::courtShotChart);
    manager->applyLayoutPreset(MarkingWorkspaceLayoutPreset::studio);
    expectFrame(StoredWindowFrame::frameOf(mainWindow.get()), QRectF(100.8, 408, 1238.4, 455));
    expectFrame(window(Kind::graphicTimeline)->frame(), QRectF(12, 12, 446.72, 245));
    expectFrame(window(Kind::actionFeed)->frame(), QRectF(468.72, 12, 418.8, 245));
    expectFrame(window(Kind::buttonPanel)->frame(), QRectF(720, 12, 720, 420));
    expectFrame(window(Kind::courtShotChart)->frame(), QRectF(0, 167.5, 1440, 560));
    EXPECT_EQ(defaults->string(MarkingWorkspaceFrames::layoutPresetKey), QString("studio"));
    manager->frames().flush();
    MarkingWorkspaceFrames stored(*defaults);
    EXPECT_EQ(stored.loadAuxiliaryFrames().value(Kind::buttonPanel), QRectF(720, 12, 720, 420));
    ASSERT_TRUE(stored.loadMainViewerFrame());
    expectFrame(*stored.loadMainViewerFrame(), QRectF(100.8, 408, 1238.4, 455));
}

TEST_F(MarkingWindows, OnALaptopScreenEveryPresetLeavesTheButtonPanelRoomForItsButtons)
{
    // 1366 × 768, and a main window that cannot be smaller than 800 × 540.
    auto laptop = std::make_unique<StudioScreen>();
    laptop->screen = QRectF(0, 0, 1366, 768);
    const QRectF screen = laptop->screen.adjusted(-1, -1, 1, 1);
    manager->setScreens(std::move(laptop));
    mainWindow->setMinimumSize(800, 540);
    // Two rows of three buttons, as a new panel has.
    factory->buttonPanelFitting = QSize(460, 300);
    activate();
    for (MarkingWorkspaceLayoutPreset preset :
         {MarkingWorkspaceLayoutPreset::studio, MarkingWorkspaceLayoutPreset::viewerFocused,
          MarkingWorkspaceLayoutPreset::timelineFocused}) {
        SCOPED_TRACE(int(preset));
        manager->applyLayoutPreset(preset);
        const QRectF panel = window(Kind::buttonPanel)->frame();
        EXPECT_GE(panel.width(), 460 + 48);
        EXPECT_GE(panel.height(), 300 + 36);
        // Clear of the viewer and of each other, each at least its kind's height.
        QList<QRectF> placed{StoredWindowFrame::frameOf(mainWindow.get())};
        for (Kind kind : {Kind::buttonPanel, Kind::actionFeed, Kind::graphicTimeline}) {
            const QRectF frame = window(kind)->frame();
            EXPECT_TRUE(screen.contains(frame)) << qPrintable(rawValue(kind));
            EXPECT_GE(frame.height(), minimumSize(kind).height()) << qPrintable(rawValue(kind));
            for (const QRectF& other : placed)
                EXPECT_FALSE(MarkingWorkspaceGeometry::overlaps(frame, other))
                    << qPrintable(rawValue(kind));
            placed.append(frame);
        }
    }
}

TEST_F(MarkingWindows, TheFirstGeometryUsesTheStoredPresetOrTheTopLeftQuarter)
{
    manager->applyLayoutPreset(MarkingWorkspaceLayoutPreset::viewerFocused); // stored only
    EXPECT_FALSE(manager->loadMainViewerFrame());
    activate(true);
    // Within the rounding of window positions to whole pixels and the decorations.
    expectFrame(StoredWindowFrame::frameOf(mainWindow.get()), QRectF(0, 437.5, 720, 437.5), 3);
    manager->closeAllWorkspaceWindows();
    // Closing puts the main window back on its frame of before.
    expectFrame(StoredWindowFrame::frameOf(mainWindow.get()), QRectF(100, 100, 900, 600));

    // With a stored viewer frame, that frame comes back clamped into the screen.
    manager->frames().saveMainViewerFrame(QRectF(1000, 500, 800, 500));
    manager->frames().flush();
    activate();
    expectFrame(StoredWindowFrame::frameOf(mainWindow.get()), QRectF(640, 375, 800, 500), 3);
}

TEST_F(MarkingWindows, FramesFollowMovesAndComeBackOnScreen)
{
    activate();
    window(Kind::graphicTimeline)->setFrame(QRectF(20, 30, 500, 260));
    manager->closeAllWorkspaceWindows();
    EXPECT_EQ(MarkingWorkspaceFrames(*defaults).loadAuxiliaryFrames().value(Kind::graphicTimeline),
              QRectF(20, 30, 500, 260));
    activate();
    expectFrame(window(Kind::graphicTimeline)->frame(), QRectF(20, 30, 500, 260));
    manager->closeAllWorkspaceWindows();

    // Saved on a monitor that is gone: it reopens inside the screen.
    MarkingWorkspaceFrames frames(*defaults);
    frames.saveAuxiliaryFrame(Kind::graphicTimeline, QRectF(2600, 300, 500, 260));
    frames.flush();
    activate();
    // Back on the screen (the refit may then move it off the viewer).
    const QRectF back = window(Kind::graphicTimeline)->frame();
    EXPECT_EQ(back.size(), QSizeF(500, 260));
    EXPECT_TRUE(QRectF(0, 0, 1440, 875).contains(back));
}

TEST_F(MarkingWindows, AWindowDraggedOverTheViewerIsMovedAside)
{
    activate();
    manager->applyLayoutPreset(MarkingWorkspaceLayoutPreset::studio);
    processEventsFor(200);
    window(Kind::actionFeed)->setFrame(QRectF(500, 500, 300, 200));
    EXPECT_TRUE(manager->hasPendingRefit());
    ASSERT_TRUE(waitUntil([&] { return !manager->hasPendingRefit(); }, 1000));
    expectFrame(window(Kind::actionFeed)->frame(), QRectF(1126, 500, 300, 200));
}

// --- Tool windows --------------------------------------------------------------------------------

TEST_F(MarkingWindows, TheTrimEditorFollowsItsField)
{
    activate();
    // Nothing being edited: no window, the field goes back.
    session->setShowingTrimEditor(true);
    manager->showTrimEditorWindow(*session, model, *store);
    EXPECT_FALSE(manager->trimEditorWindow());
    EXPECT_FALSE(session->showingTrimEditor());

    editAnAction();
    session->setShowingTrimEditor(true);
    manager->showTrimEditorWindow(*session, model, *store);
    QPointer<QWidget> trim = manager->trimEditorWindow();
    ASSERT_TRUE(trim);
    EXPECT_EQ(static_cast<MarkingWorkspaceWindow*>(trim.data())->frameMinimumSize(),
              QSizeF(1100, 680));
    EXPECT_EQ(trim->windowType(), Qt::Tool);
    manager->showTrimEditorWindow(*session, model, *store);
    EXPECT_EQ(factory->count(ContentKind::trimEditor), 1);
    EXPECT_TRUE(factory->last(ContentKind::trimEditor)->isPresented());
    trim->close();
    EXPECT_FALSE(session->showingTrimEditor());
    EXPECT_FALSE(manager->trimEditorWindow());
}

TEST_F(MarkingWindows, ThePlayDiagramWindowShowsOneContextAtATime)
{
    activate();
    const QUuid mark = QUuid::createUuid();
    session->setPlayDiagramTargetMarkId(mark);
    manager->showMarkPlayDiagramWindow(*session, model, *store, mark);
    ASSERT_TRUE(manager->playDiagramWindow());
    EXPECT_EQ(manager->playDiagramWindow()->windowTitle(), "Quillmere — Diagrama de jugada");
    EXPECT_EQ(manager->activePlayDiagramContext(), PlayDiagramEditorContext::mark(mark));
    // The same mark again reuses the window.
    manager->showMarkPlayDiagramWindow(*session, model, *store, mark);
    EXPECT_EQ(factory->count(ContentKind::playDiagram), 1);

    // A consulted play replaces it; the old window's close clears both fields first.
    session->setPlayDiagramConsultContext(
        PlayDiagramConsultContext{QUuid::createUuid(), QUuid::createUuid()});
    const PlayDiagramConsultContext consult = *session->playDiagramConsultContext();
    manager->showConsultedPlayDiagramWindow(*session, model, *store);
    EXPECT_EQ(factory->count(ContentKind::playDiagram), 2);
    EXPECT_FALSE(session->playDiagramTargetMarkId());
    EXPECT_EQ(manager->playDiagramWindow()->windowTitle(), "Quillmere — Editar diagrama");
    EXPECT_EQ(factory->last(ContentKind::playDiagram)->diagram,
              PlayDiagramEditorContext::playbookPlay(consult.playbookId, consult.playId));
    // The content's dismiss clears the field; the screen then closes the window.
    factory->last(ContentKind::playDiagram)->dismiss();
    EXPECT_FALSE(session->playDiagramConsultContext());
    manager->showConsultedPlayDiagramWindow(*session, model, *store);
    EXPECT_FALSE(manager->playDiagramWindow());
}

TEST_F(MarkingWindows, PickersFollowTheirContexts)
{
    openVideo();
    fake().setRate(1.0);
    activate();
    session->setSystemPickerContext(ButtonPanelSystemPickerContext{QUuid::createUuid(), 1, 2});
    manager->showSystemPickerWindow(*session, model, *store);
    ASSERT_TRUE(manager->systemPickerWindow());
    EXPECT_EQ(fake().rate(), 0.0); // the systems picker stops the video
    manager->systemPickerWindow()->close();
    EXPECT_FALSE(session->systemPickerContext());
    EXPECT_FALSE(manager->systemPickerWindow());

    fake().setRate(1.0);
    session->setPlayerPickerContext(ButtonPanelPlayerPickerContext{QUuid::createUuid()});
    manager->showPlayerPickerWindow(*session, model, *store);
    ASSERT_TRUE(manager->playerPickerWindow());
    EXPECT_EQ(fake().rate(), 1.0); // the players picker leaves it running
    session->setPlayerPickerContext(std::nullopt);
    manager->showPlayerPickerWindow(*session, model, *store);
    EXPECT_FALSE(manager->playerPickerWindow());

    // Another session than the active one is ignored.
    MarkingWorkspaceSession other(*defaults, notifications);
    other.setSystemPickerContext(ButtonPanelSystemPickerContext{QUuid::createUuid(), 0, 0});
    manager->showSystemPickerWindow(other, model, *store);
    EXPECT_FALSE(manager->systemPickerWindow());
}

// --- The button-panel edit window
// -----------------------------------------------------------------

TEST_F(MarkingWindows, TheEditWindowOpensBesideThePanelAndRemembersItsFrame)
{
    activate();
    window(Kind::buttonPanel)->setFrame(QRectF(1000, 300, 720, 420));
    session->toggleButtonPanelEditing();
    ASSERT_TRUE(session->isButtonPanelEditingMode());
    QPointer<QWidget> edit = manager->buttonPanelEditWindow();
    ASSERT_TRUE(edit);
    expectFrame(StoredWindowFrame::frameOf(edit), QRectF(628, 200, 360, 620));

    // Closing by hand ends editing and stores the frame; the next opening restores it.
    StoredWindowFrame::setFrame(edit, QRectF(50, 60, 400, 700));
    edit->close();
    EXPECT_FALSE(session->isButtonPanelEditingMode());
    EXPECT_FALSE(session->buttonPanelLayoutModel->editingMode());
    EXPECT_EQ(storedButtonPanelEditFrame(*defaults), QRectF(50, 60, 400, 700));
    session->toggleButtonPanelEditing();
    ASSERT_TRUE(manager->buttonPanelEditWindow());
    expectFrame(StoredWindowFrame::frameOf(manager->buttonPanelEditWindow()),
                QRectF(50, 60, 400, 700));

    // Switching the panel over the viewer while editing rebuilds the content 0.12 s later.
    const int before = factory->count(ContentKind::buttonPanelEdit);
    session->setButtonPanelUsesViewerOverlay(true, model, *store);
    EXPECT_FALSE(window(Kind::buttonPanel));
    ASSERT_TRUE(
        waitUntil([&] { return factory->count(ContentKind::buttonPanelEdit) > before; }, 1000));
    // The content's close action is the session's end of editing.
    factory->last(ContentKind::buttonPanelEdit)->dismiss();
    EXPECT_FALSE(manager->buttonPanelEditWindow());
    EXPECT_FALSE(session->isButtonPanelEditingMode());
}

TEST_F(MarkingWindows, AStoredEditFrameTooSmallComesBackAtTheDefaultSize)
{
    saveButtonPanelEditFrame(*defaults, QRectF(1300, 500, 300, 500));
    activate();
    session->toggleButtonPanelEditing();
    ASSERT_TRUE(manager->buttonPanelEditWindow());
    expectFrame(StoredWindowFrame::frameOf(manager->buttonPanelEditWindow()),
                QRectF(1080, 255, 360, 620));
}

// --- Focus -------------------------------------------------------------------------------------

TEST_F(MarkingWindows, KeyboardGoesBackToTheButtonPanelOnlyWhenNothingElseNeedsIt)
{
    activate();
    MarkingWorkspaceWindow* panel = window(Kind::buttonPanel);
    MarkingWorkspaceWindow* feed = window(Kind::actionFeed);
    struct Row {
        const char* what;
        std::function<void()> arrange;
        bool panelGetsKey;
        // A window manager that activates a window on a click hands it the keyboard before the
        // click's press comes.
        bool viewerPressedAfterActivation = false;
    };
    const Row rows[] = {
        {"nothing in the way", [] {}, true},
        {"trim editor open", [&] { session->setShowingTrimEditor(true); }, false},
        {"notes editor open", [&] { session->setShowingNotesEditor(true); }, false},
        {"zones drawn on the viewer", [&] { store->setIsIAROIEditingOnMainViewer(true); }, false},
        {"panel closed", [&] { panel->hide(); }, false},
        // As when a button of another window closes it and the viewer comes back.
        {"a click on another window just before",
         [&] {
             QTest::mousePress(feed, Qt::LeftButton, {}, QPoint(5, 5));
             QTest::mouseRelease(feed, Qt::LeftButton, {}, QPoint(5, 5));
         },
         true},
        {"the click's press after the activation", [] {}, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        session->setShowingTrimEditor(false);
        session->setShowingNotesEditor(false);
        store->setIsIAROIEditingOnMainViewer(false);
        panel->show();
        makeWindowKeyAndFront(feed);
        processEventsFor(20);
        row.arrange();
        QMetaObject::Connection pressing;
        if (row.viewerPressedAfterActivation)
            pressing = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, [&](QWindow* w) {
                if (w != mainWindow->windowHandle())
                    return;
                QTest::mousePress(mainWindow.get(), Qt::LeftButton, {}, QPoint(20, 20));
                QTest::mouseRelease(mainWindow.get(), Qt::LeftButton, {}, QPoint(20, 20));
            });
        // The main viewer comes back without a click (switching applications).
        makeWindowKeyAndFront(mainWindow.get());
        QWidget* keyed = row.panelGetsKey ? static_cast<QWidget*>(panel) : mainWindow.get();
        EXPECT_TRUE(waitUntil(
            [&] {
                return QApplication::activeWindow() == keyed &&
                       !manager->hasPendingKeyFocusReturn();
            },
            3000));
        QObject::disconnect(pressing);
        processEventsFor(20);
        EXPECT_EQ(QApplication::activeWindow(), keyed);
    }
}

TEST_F(MarkingWindows, AFirstClickActivatesTheWorkspaceWindow)
{
    activate();
    makeWindowKeyAndFront(mainWindow.get());
    processEventsFor(5);
    MarkingWorkspaceWindow* feed = window(Kind::actionFeed);
    QWidget* content = feed->content();
    QTest::mousePress(content, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(content, Qt::LeftButton, {}, QPoint(5, 5));
    processEventsFor(5);
    EXPECT_EQ(QApplication::activeWindow(), feed);
    // A window outside the workspace is left alone.
    QWidget stranger;
    stranger.show();
    EXPECT_FALSE(manager->isWorkspaceWindow(&stranger));
}

namespace {

// Records the windows a raise reached, in order.
class RaiseRecorder : public QObject {
public:
    QList<QObject*> raised;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ZOrderChange)
            raised.append(watched);
        return false;
    }
};

} // namespace

// Session windows float above the workspace: a group raise that comes after a picker opened
// (the panel window's activation arriving late) leaves the picker in front.
TEST_F(MarkingWindows, AnOpenPickerStaysInFrontOfAGroupRaise)
{
    activate();
    session->setSystemPickerContext(ButtonPanelSystemPickerContext{QUuid::createUuid(), 0, 0});
    manager->showSystemPickerWindow(*session, model, *store);
    QWidget* picker = manager->systemPickerWindow();
    ASSERT_TRUE(picker);
    RaiseRecorder recorder;
    picker->installEventFilter(&recorder);
    for (Kind kind : {Kind::buttonPanel, Kind::actionFeed, Kind::graphicTimeline})
        window(kind)->installEventFilter(&recorder);
    manager->handleWindowBecameKey(window(Kind::buttonPanel));
    ASSERT_FALSE(recorder.raised.isEmpty());
    EXPECT_EQ(recorder.raised.last(), picker);
}
