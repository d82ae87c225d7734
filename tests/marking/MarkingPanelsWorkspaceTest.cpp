#include "MarkingPanelsFixture.h"
#include "marking/MarkingActionPanel.h"
#include "marking/MarkingButtonPanel.h"
#include "marking/MarkingCourtShotChartPanel.h"
#include "marking/MarkingGraphicTimelineLane.h"
#include "marking/MarkingGraphicTimelinePanel.h"
#include "marking/MarkingGraphicTimelineState.h"
#include "marking/MarkingMultiWindowManager.h"
#include "marking/MarkingPanelContentFactory.h"
#include "marking/MarkingTrimEditorModal.h"
#include "marking/MarkingView.h"
#include "marking/MarkingViewerPanel.h"
#include "marking/MarkingWorkspaceWindow.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"
#include "ui/StoredWindowFrame.h"

#include <QVBoxLayout>

// The panels in their windows: the content factory over the real window manager, store,
// session and view model. With a display (xvfb-run and QT_QPA_PLATFORM=xcb) the real player
// shows a generated video, and pictures of every panel are written beside the test cache:
// panels-button-panel.png, panels-viewer-overlay.png, panels-actions.png, panels-timeline.png,
// panels-court.png and panels-trim-editor.png.

using Kind = MarkingAuxiliaryWindowKind;
using ContentKind = MarkingWindowContentKind;

namespace {

QString picturePath(const QString& name)
{
    QDir().mkpath(TestEnvironment::testCacheFolder());
    return QDir(TestEnvironment::testCacheFolder()).filePath(name);
}

class OneScreen : public MarkingWorkspaceScreens {
public:
    std::optional<QRectF> mainVisibleFrame() const override { return screen; }
    std::optional<QRectF> visibleFrameOf(const QWidget*) const override { return screen; }
    QList<QRectF> visibleFrames() const override { return {screen}; }
    QRectF screen{0, 0, 1920, 1080};
};

class MarkingPanelsWorkspace : public MarkingPanelsFixture {
protected:
    void SetUp() override
    {
        MarkingPanelsFixture::SetUp();
        MarkingPanelContentFactory::Services services;
        services.persistence = &*persistence;
        services.playerFactory = &trimPlayers;
        factory = std::make_unique<MarkingPanelContentFactory>(services);
        manager = std::make_unique<MarkingMultiWindowManager>(*defaults, notifications);
        manager->setScreens(std::make_unique<OneScreen>());
        manager->setContentFactory(factory.get());
        session->setWindowManager(manager.get());
    }

    void TearDown() override
    {
        if (manager)
            manager->closeAllWorkspaceWindows();
        mainWindow.reset();
        manager.reset();
        session->buttonPanelLayoutModel.reset();
        factory.reset();
        MarkingPanelsFixture::TearDown();
    }

    MarkingWindowContentContext context()
    {
        return MarkingWindowContentContext{*session, model, *store, {}, {}, {}, std::nullopt};
    }

    template <class T> T* contentOf(Kind kind)
    {
        MarkingWorkspaceWindow* window = manager->windows().value(kind);
        return window ? window->findChild<T*>() : nullptr;
    }

    MarkingTestPlayerFactory trimPlayers;
    std::unique_ptr<MarkingPanelContentFactory> factory;
    std::unique_ptr<MarkingMultiWindowManager> manager;
    std::unique_ptr<QWidget> mainWindow;
};

} // namespace

TEST_F(MarkingPanelsWorkspace, TheFactoryMakesEveryPanel)
{
    QWidget parent;
    EXPECT_FALSE(session->buttonPanelLayoutModel);
    factory->ensureButtonPanelLayoutModel(*session, *store);
    ButtonPanelLayoutModel* model = session->buttonPanelLayoutModel.get();
    ASSERT_TRUE(model);
    factory->ensureButtonPanelLayoutModel(*session, *store);
    EXPECT_EQ(session->buttonPanelLayoutModel.get(), model); // made once

    auto* window = qobject_cast<MarkingButtonPanel*>(
        factory->makeContent(ContentKind::buttonPanel, context(), &parent));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->placement(), MarkingButtonPanelPlacement::auxiliaryWindow);
    auto* overlay = qobject_cast<MarkingButtonPanel*>(
        factory->makeContent(ContentKind::viewerButtonPanel, context(), &parent));
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->placement(), MarkingButtonPanelPlacement::viewerOverlay);
    EXPECT_TRUE(qobject_cast<MarkingActionPanel*>(
        factory->makeContent(ContentKind::actionFeed, context(), &parent)));
    EXPECT_TRUE(qobject_cast<MarkingGraphicTimelinePanel*>(
        factory->makeContent(ContentKind::graphicTimeline, context(), &parent)));
    EXPECT_TRUE(qobject_cast<MarkingCourtShotChartPanel*>(
        factory->makeContent(ContentKind::courtShotChart, context(), &parent)));
    EXPECT_TRUE(qobject_cast<MarkingTrimEditorModal*>(
        factory->makeContent(ContentKind::trimEditor, context(), &parent)));
    // Kinds of other features: an empty pane without their factory, and their commands say so.
    EXPECT_TRUE(factory->makesContent(ContentKind::actionFeed));
    EXPECT_FALSE(factory->makesContent(ContentKind::iaEnvironment));
    EXPECT_FALSE(factory->makesContent(ContentKind::systemPicker));
    EXPECT_FALSE(factory->makeContent(ContentKind::systemPicker, context(), &parent));
    EXPECT_FALSE(factory->makeContent(ContentKind::playDiagram, context(), &parent));
}

TEST_F(MarkingPanelsWorkspace, ThePanelsFillTheirWindows)
{
    tag(10, 12, "Ataque");
    manager->activateWorkspace(*session, model, *store, false);
    // The panels are made one a turn.
    ASSERT_TRUE(waitUntil([&] { return !manager->hasHeldContents(); }));
    EXPECT_TRUE(contentOf<MarkingButtonPanel>(Kind::buttonPanel));
    EXPECT_TRUE(contentOf<MarkingActionPanel>(Kind::actionFeed));
    EXPECT_TRUE(contentOf<MarkingGraphicTimelinePanel>(Kind::graphicTimeline));
    manager->showAuxiliaryWindow(Kind::courtShotChart, model, *store);
    processEventsFor(20);
    EXPECT_TRUE(contentOf<MarkingCourtShotChartPanel>(Kind::courtShotChart));

    // A double click in the actions window opens the trim editor in its own window.
    MarkingActionPanel* actions = contentOf<MarkingActionPanel>(Kind::actionFeed);
    ASSERT_TRUE(actions);
    actions->openTrimEditorForAction(0);
    manager->showTrimEditorWindow(*session, model, *store);
    processEventsFor(20);
    ASSERT_TRUE(manager->trimEditorWindow());
    auto* trim = manager->trimEditorWindow()->findChild<MarkingTrimEditorModal*>();
    ASSERT_TRUE(trim);
    EXPECT_EQ(trim->trimStartMs(), 10000);
    EXPECT_TRUE(session->trimEditorDedicatedPlayer());
    trim->cancel();
    manager->closeTrimEditorWindow();
    processEventsFor(20);
    EXPECT_FALSE(session->trimEditorDedicatedPlayer());
}

TEST_F(MarkingPanelsWorkspace, PanelsMadeInTheirTurnsShowWhatPanelsMadeAtOnceShow)
{
    tag(10, 12, "Ataque");
    tag(20, 25, "Defensa", {"Tiro"});
    tag(40, 41, "Ataque", {"Tiro"});
    tag(50, 58, "Defensa");
    model.selectAction(2);
    manager->activateWorkspace(*session, model, *store, false);
    ASSERT_TRUE(waitUntil([&] { return !manager->hasHeldContents(); }));
    processEventsFor(20);

    QWidget host;
    host.resize(900, 600);
    auto* column = new QVBoxLayout(&host);
    auto* actions = qobject_cast<MarkingActionPanel*>(
        factory->makeContent(ContentKind::actionFeed, context(), &host));
    auto* timeline = qobject_cast<MarkingGraphicTimelinePanel*>(
        factory->makeContent(ContentKind::graphicTimeline, context(), &host));
    ASSERT_TRUE(actions && timeline);
    column->addWidget(actions);
    column->addWidget(timeline);
    host.show();
    processEventsFor(20);

    MarkingActionPanel* shownActions = contentOf<MarkingActionPanel>(Kind::actionFeed);
    MarkingGraphicTimelinePanel* shownTimeline =
        contentOf<MarkingGraphicTimelinePanel>(Kind::graphicTimeline);
    ASSERT_TRUE(shownActions && shownTimeline);
    EXPECT_EQ(shownActions->rowList(), actions->rowList());
    EXPECT_EQ(shownActions->rowList().size(), 4);
    EXPECT_EQ(shownActions->tableSelection(), actions->tableSelection());
    EXPECT_EQ(shownActions->tableSelection(), QSet<qsizetype>{2});
    EXPECT_EQ(shownTimeline->laneIds(), timeline->laneIds());
    ASSERT_EQ(shownTimeline->tracks().size(), timeline->tracks().size());
    for (qsizetype i = 0; i < timeline->tracks().size(); ++i) {
        QList<QUuid> shown;
        QList<QUuid> made;
        for (const Mark& mark : shownTimeline->tracks()[i]->marks())
            shown.append(mark.id);
        for (const Mark& mark : timeline->tracks()[i]->marks())
            made.append(mark.id);
        EXPECT_EQ(shown, made) << "lane " << i;
        EXPECT_FALSE(shown.isEmpty()) << "lane " << i;
    }
}

// A small data folder on a real video: one generated video, 30 marks (every third with a court
// position), a panel file; each panel grabbed into a picture.
TEST_F(MarkingPanelsWorkspace, PicturesOfThePanels)
{
    players.real = true;
    trimPlayers.real = true;
    TestVideoSpec spec;
    spec.width = 640;
    spec.height = 360;
    spec.durationSeconds = 60.0;
    const QString video = TestVideos::path(spec);
    ASSERT_FALSE(video.isEmpty());
    ButtonDefinition start = button("Inicio", ButtonType::master, "i");
    start.frame = CGRectCodable{20, 20, 150, 60};
    ButtonDefinition systems = button("Sistema", ButtonType::systemPicker);
    systems.frame = CGRectCodable{190, 20, 150, 60};
    ButtonDefinition players = button("Jugadores", ButtonType::playerPicker);
    players.frame = CGRectCodable{360, 20, 150, 60};
    QList<ButtonDefinition> buttons{start, systems, players};
    const QStringList categories{"Ataque", "Defensa", "Transición"};
    const QStringList descriptors{"Tiro metido", "Tiro fallado", "Rebote", "Pérdida"};
    for (int i = 0; i < categories.size(); ++i) {
        ButtonDefinition category = button(categories[i], ButtonType::category, {}, 2, 1);
        category.frame = CGRectCodable{20 + 170.0 * i, 100, 150, 60};
        category.backgroundColor = QStringList{"#C0392B", "#2471A3", "#229954"}[i];
        buttons.append(category);
    }
    for (int i = 0; i < descriptors.size(); ++i) {
        ButtonDefinition descriptor = button(descriptors[i], ButtonType::descriptor);
        descriptor.frame = CGRectCodable{20 + 130.0 * i, 180, 120, 50};
        descriptor.backgroundColor = "#7D3C98";
        descriptor.requestsCourtCoordinates = i < 2;
        buttons.append(descriptor);
    }
    writePanel("default", buttons);
    openVideo(video);
    session->attachPlayerObservers(*store);
    ASSERT_TRUE(waitUntil([&] { return session->isVideoReadyForPlayback(); }));

    // 30 marks over the minute, every third with a court position.
    CategoryList categoryList;
    for (int i = 0; i < categories.size(); ++i)
        categoryList.append(Category{QUuid::createUuid(), categories[i],
                                     QStringList{"#C0392B", "#2471A3", "#229954"}[i]});
    DescriptorList descriptorList;
    for (int i = 0; i < descriptors.size(); ++i)
        descriptorList.append(
            Descriptor{QUuid::createUuid(), descriptors[i],
                       QStringList{"#1E8449", "#B03A2E", "#7D3C98", "#B9770E"}[i]});
    store->setCategories(categoryList);
    store->setDescriptors(descriptorList);
    MarkList marks;
    QList<QUuid> shots;
    for (int i = 0; i < 30; ++i) {
        Mark mark = makeTestMark(categoryList[i % 3].id, 1000 + i * 1900, 2500 + i * 1900,
                                 {descriptorList[i % 4].id});
        mark.mediaId = store->currentMedia()->id;
        if (i % 3 == 0) {
            mark.courtNormX = 0.15 + 0.7 * ((i * 37) % 100) / 100.0;
            mark.courtNormY = 0.2 + 0.6 * ((i * 53) % 100) / 100.0;
            shots.append(mark.id);
        }
        marks.append(mark);
    }
    store->setMarks(marks);
    model.restoreFromMarks(store->marks(), store->categories(), store->descriptors());
    model.selectAction(4);
    model.updateSelectedActionNote(QStringLiteral("Bloqueo directo y continuación"));
    model.commitSelectedActionEdit();

    // The marking screen with the panel over the viewer.
    mainWindow = std::make_unique<QWidget>();
    mainWindow->resize(1280, 800);
    auto* layout = new QVBoxLayout(mainWindow.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new MarkingView(
        model, *store, *session, [] {}, [] {});
    layout->addWidget(view);
    mainWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow.get()));
    manager->registerMainViewerWindow(mainWindow.get());
    session->setButtonPanelUsesViewerOverlay(true, model, *store);
    processEventsFor(300);
    std::optional<bool> landed;
    session->performSeek(20.0, *store, 0.0, [&](bool finished) { landed = finished; });
    waitUntil([&] { return landed.has_value(); }, 5000);
    processEventsFor(300);
    EXPECT_TRUE(mainWindow->findChild<MarkingButtonPanel*>());
    EXPECT_TRUE(mainWindow->grab().toImage().save(picturePath("panels-viewer-overlay.png")));

    session->setButtonPanelUsesViewerOverlay(false, model, *store);
    manager->showAuxiliaryWindow(Kind::buttonPanel, model, *store);
    manager->showAuxiliaryWindow(Kind::actionFeed, model, *store);
    manager->showAuxiliaryWindow(Kind::graphicTimeline, model, *store);
    manager->showAuxiliaryWindow(Kind::courtShotChart, model, *store);
    processEventsFor(300);
    const auto save = [&](Kind kind, QSize size, const QString& name) {
        MarkingWorkspaceWindow* window = manager->windows().value(kind);
        ASSERT_TRUE(window) << name.toStdString();
        window->resize(size);
        processEventsFor(200);
        EXPECT_TRUE(window->grab().toImage().save(picturePath(name))) << name.toStdString();
    };
    save(Kind::buttonPanel, {760, 300}, "panels-button-panel.png");
    MarkingActionPanel* actions = contentOf<MarkingActionPanel>(Kind::actionFeed);
    ASSERT_TRUE(actions);
    actions->handleTableSelectionChange({2, 4, 7});
    save(Kind::actionFeed, {720, 560}, "panels-actions.png");
    MarkingGraphicTimelinePanel* timeline =
        contentOf<MarkingGraphicTimelinePanel>(Kind::graphicTimeline);
    ASSERT_TRUE(timeline);
    timeline->state().toggleNavigatorCategory(store->categories().first().id);
    save(Kind::graphicTimeline, {1100, 420}, "panels-timeline.png");
    MarkingCourtShotChartPanel* court = contentOf<MarkingCourtShotChartPanel>(Kind::courtShotChart);
    ASSERT_TRUE(court);
    EXPECT_EQ(court->shotCount(), 10);
    court->focusMark(*store->markWithId(shots[2]), court->chartShotMarkIds());
    save(Kind::courtShotChart, {1500, 900}, "panels-court.png");

    actions->openTrimEditorForAction(4);
    manager->showTrimEditorWindow(*session, model, *store);
    processEventsFor(500);
    ASSERT_TRUE(manager->trimEditorWindow());
    manager->trimEditorWindow()->resize(1260, 840);
    processEventsFor(500);
    EXPECT_TRUE(
        manager->trimEditorWindow()->grab().toImage().save(picturePath("panels-trim-editor.png")));
}
