#include "FakeWindowContentFactory.h"
#include "MarkingStoreFixture.h"
#include "WorkspaceFrameText.h"
#include "marking/MarkingMultiWindowManager.h"
#include "marking/MarkingWorkspaceFrames.h"
#include "marking/MarkingWorkspaceGeometry.h"
#include "marking/MarkingWorkspaceWindow.h"
#include "support/RealDisplay.h"
#include "ui/StoredWindowFrame.h"
#include "ui/WindowDecorations.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

// The marking workspace on a real X display with a window manager (scripts/test runs these
// under openbox on Xvfb): frames include the decorations the window manager adds, windows are
// placed once they are mapped. The expectations follow the screen's available geometry, so the
// same tests hold at 1920 × 1080 and at 1366 × 768.

using Kind = MarkingAuxiliaryWindowKind;

namespace {

// Where the viewer shows its header and its transport, from its client area's top and bottom.
constexpr int headerHeight = 110;
constexpr int transportHeight = 90;

bool sameFrame(const QRect& a, const QRect& b)
{
    return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1 &&
           std::abs(a.width() - b.width()) <= 1 && std::abs(a.height() - b.height()) <= 1;
}

class MarkingWorkspaceDisplay : public MarkingStoreFixture {
protected:
    void SetUp() override
    {
        MarkingStoreFixture::SetUp();
        if (!qmHasRealDisplay())
            return;
        factory = std::make_unique<FakeWindowContentFactory>(*persistence);
        manager = std::make_unique<MarkingMultiWindowManager>(*defaults, notifications);
        manager->setContentFactory(factory.get());
        session->setWindowManager(manager.get());
        // The application's main window: 1280 × 800 wherever the window manager puts it.
        viewer = std::make_unique<QMainWindow>();
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->addWidget(new QLabel(QStringLiteral("header")));
        column->addStretch(1);
        column->addWidget(new QLabel(QStringLiteral("transport")));
        viewer->setCentralWidget(content);
        viewer->setMinimumSize(800, 500);
        viewer->resize(1280, 800);
        viewer->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
        settle();
    }
    void TearDown() override
    {
        if (manager)
            manager->closeAllWorkspaceWindows();
        viewer.reset();
        manager.reset();
        session->buttonPanelLayoutModel.reset();
        factory.reset();
        MarkingStoreFixture::TearDown();
    }

    // Lets the window manager answer every request made so far.
    static void settle() { processEventsFor(400); }

    void open()
    {
        manager->activateWorkspace(*session, model, *store, false);
        manager->registerMainViewerWindow(viewer.get());
        // Until every panel is framed, the workspace's first geometry (which waits for that) has
        // been applied, the panels' contents made and the viewer's frame answered.
        ASSERT_TRUE(waitUntil([&] {
            for (Kind kind : {Kind::buttonPanel, Kind::actionFeed, Kind::graphicTimeline}) {
                QWidget* window = manager->windows().value(kind);
                if (!window || !window->windowHandle() || !window->windowHandle()->isExposed() ||
                    !windowHasOwnDecorations(window))
                    return false;
            }
            return !manager->hasPendingInitialGeometry() && !manager->hasPendingRefit() &&
                   !manager->hasHeldContents() && !manager->isAwaitingMainViewerFrame();
        }));
        settle();
    }
    void close()
    {
        manager->closeAllWorkspaceWindows();
        settle();
    }

    // Frames on screen in Qt's coordinates, decorations included.
    QHash<Kind, QRect> auxiliaryFrames() const
    {
        QHash<Kind, QRect> frames;
        for (Kind kind : {Kind::buttonPanel, Kind::actionFeed, Kind::graphicTimeline}) {
            if (QWidget* window = manager->windows().value(kind))
                frames.insert(kind, window->frameGeometry());
        }
        return frames;
    }
    QRect header() const
    {
        const QRect client = viewer->geometry();
        return QRect(client.left(), client.top(), client.width(), headerHeight);
    }
    QRect transport() const
    {
        const QRect client = viewer->geometry();
        return QRect(client.left(), client.bottom() - transportHeight, client.width(),
                     transportHeight);
    }
    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    void expectTheViewerAndActionsInSight()
    {
        const QHash<Kind, QRect> frames = auxiliaryFrames();
        ASSERT_EQ(frames.size(), 3);
        EXPECT_TRUE(available().contains(viewer->frameGeometry()))
            << "viewer " << qPrintable(QStringLiteral("%1,%2 %3x%4")
                                           .arg(viewer->frameGeometry().x())
                                           .arg(viewer->frameGeometry().y())
                                           .arg(viewer->frameGeometry().width())
                                           .arg(viewer->frameGeometry().height()));
        for (auto it = frames.begin(); it != frames.end(); ++it) {
            const QString name = rawValue(it.key());
            EXPECT_FALSE(it.value().intersects(header())) << qPrintable(name) << " covers the header";
            EXPECT_FALSE(it.value().intersects(transport()))
                << qPrintable(name) << " covers the transport";
            EXPECT_TRUE(available().contains(it.value())) << qPrintable(name) << " off screen";
        }
        // The action list: shown, and no other workspace window over it.
        const QRect actions = frames.value(Kind::actionFeed);
        EXPECT_TRUE(manager->windows().value(Kind::actionFeed)->isVisible());
        EXPECT_FALSE(actions.intersects(viewer->frameGeometry()));
        for (Kind other : {Kind::buttonPanel, Kind::graphicTimeline})
            EXPECT_FALSE(actions.intersects(frames.value(other))) << qPrintable(rawValue(other));
    }

    // The frames of the viewer and the panels on screen.
    struct Layout {
        QRect viewer;
        QHash<Kind, QRect> panels;
    };
    Layout layout() const { return {viewer->frameGeometry(), auxiliaryFrames()}; }
    void expectLayout(const Layout& wanted, const std::string& when) const
    {
        const Layout now = layout();
        EXPECT_TRUE(sameFrame(now.viewer, wanted.viewer))
            << "viewer " << when << ": " << frameText(now.viewer) << " instead of "
            << frameText(wanted.viewer);
        for (auto it = wanted.panels.begin(); it != wanted.panels.end(); ++it)
            EXPECT_TRUE(sameFrame(now.panels.value(it.key()), it.value()))
                << qPrintable(rawValue(it.key())) << " " << when << ": "
                << frameText(now.panels.value(it.key())) << " instead of "
                << frameText(it.value());
    }

    std::unique_ptr<FakeWindowContentFactory> factory;
    std::unique_ptr<MarkingMultiWindowManager> manager;
    std::unique_ptr<QMainWindow> viewer;
};

} // namespace

TEST_F(MarkingWorkspaceDisplay, AFrameSetBeforeMappingIsTheFrameSavedAfter)
{
    QM_REQUIRE_REAL_DISPLAY();
    // Its native window made ahead, as the application makes the panels', the window manager
    // frames it after Qt has measured it: the frame read once it is framed, by the window and by
    // what reads the widget's frame (a sheet centred over it), is still the frame set.
    for (const bool madeAhead : {false, true}) {
        SCOPED_TRACE(madeAhead ? "native window made ahead" : "native window made on show");
        MarkingWorkspaceWindow window(MarkingWorkspaceWindow::Level::normal);
        if (madeAhead)
            window.winId();
        const QRectF wanted(60, 80, 700, 420);
        window.setFrame(wanted);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(waitUntil([&] { return windowHasOwnDecorations(&window); }));
        settle();
        const QRectF actual = window.frame();
        EXPECT_NEAR(actual.x(), wanted.x(), 1);
        EXPECT_NEAR(actual.y(), wanted.y(), 1);
        EXPECT_NEAR(actual.width(), wanted.width(), 1);
        EXPECT_NEAR(actual.height(), wanted.height(), 1);
        const QRect onScreen =
            StoredWindowFrame::toTopLeft(wanted, QGuiApplication::primaryScreen()->geometry())
                .toRect();
        EXPECT_TRUE(sameFrame(window.frameGeometry(), onScreen))
            << frameText(window.frameGeometry()) << " instead of " << frameText(onScreen);
    }
}

TEST_F(MarkingWorkspaceDisplay, TheFirstOpeningPlacesThePresetAroundTheViewer)
{
    QM_REQUIRE_REAL_DISPLAY();
    open();
    expectTheViewerAndActionsInSight();
    // The viewer took the preset's place: at the top of the screen, not where it was.
    EXPECT_LE(viewer->frameGeometry().top() - available().top(),
              MarkingWorkspaceGeometry::presetMargin + 2);
}

TEST_F(MarkingWorkspaceDisplay, EveryFirstOpeningGivesThePanelsThePresetFrames)
{
    QM_REQUIRE_REAL_DISPLAY();
    // The panels open at their default frames and take the preset's once the window manager
    // has mapped them; whenever its answers arrive, no frame asked for earlier comes back.
    for (int opening = 1; opening <= 4; ++opening) {
        defaults->remove(MarkingWorkspaceFrames::auxiliaryFramesKey);
        defaults->remove(MarkingWorkspaceFrames::mainViewerFrameKey);
        open();
        const QRectF visible = StoredWindowFrame::visibleFrame(QGuiApplication::primaryScreen());
        const QRectF viewerFrame = StoredWindowFrame::frameOf(viewer.get());
        // A small screen puts the panel and the actions in a column beside the viewer.
        const QSizeF viewerMinimum(viewer->minimumSize() + viewer->frameGeometry().size() -
                                   viewer->size());
        const bool column = MarkingWorkspaceGeometry::isSmallScreen(visible) &&
                            MarkingWorkspaceGeometry::columnMainViewerFrame(
                                MarkingWorkspaceLayoutPreset::studio, visible, viewerMinimum);
        const auto preset = column ? MarkingWorkspaceGeometry::columnAuxiliaryFrames
                                   : MarkingWorkspaceGeometry::presetAuxiliaryFrames;
        for (const auto& [kind, computed] :
             preset(MarkingWorkspaceLayoutPreset::studio, visible, viewerFrame)) {
            auto* window = manager->windows().value(kind);
            if (!window)
                continue;
            const QRect wanted = StoredWindowFrame::toTopLeft(
                                     MarkingWorkspaceGeometry::fitToScreen(
                                         computed, window->frameMinimumSize(), visible),
                                     QGuiApplication::primaryScreen()->geometry())
                                     .toRect();
            EXPECT_TRUE(sameFrame(window->frameGeometry(), wanted))
                << qPrintable(rawValue(kind)) << " at opening " << opening << ": "
                << frameText(window->frameGeometry()) << " instead of " << frameText(wanted);
        }
        expectTheViewerAndActionsInSight();
        close();
    }
}

TEST_F(MarkingWorkspaceDisplay, OpeningAgainAndAgainKeepsEveryFrame)
{
    QM_REQUIRE_REAL_DISPLAY();
    // The application makes the panels' native windows ahead of an opening; a frame set on such a
    // window before the window manager framed it must not land a title bar higher.
    for (const bool madeAhead : {false, true}) {
        SCOPED_TRACE(madeAhead ? "windows made ahead" : "windows made as they open");
        defaults->remove(MarkingWorkspaceFrames::auxiliaryFramesKey);
        defaults->remove(MarkingWorkspaceFrames::mainViewerFrameKey);
        const auto prepare = [&] {
            if (!madeAhead)
                return;
            manager->prepareWorkspaceWindows();
            settle();
        };
        prepare();
        open();
        const Layout first = layout();
        close();
        for (int opening = 2; opening <= 5; ++opening) {
            prepare();
            open();
            expectLayout(first, "at opening " + std::to_string(opening));
            expectTheViewerAndActionsInSight();
            close();
        }
    }
}

namespace {

// What the user does to the main window while another screen shows in it.
enum class MainWindowChange { maximized, fullScreen, moved, resized };

class MarkingWorkspaceAfterAChangeDisplay : public MarkingWorkspaceDisplay,
                                            public ::testing::WithParamInterface<MainWindowChange> {
protected:
    // As the window manager does it: maximizing goes through the window's state, and what
    // openbox answers is the window's frame.
    void change(MainWindowChange what)
    {
        switch (what) {
        case MainWindowChange::maximized:
            zoom(Qt::WindowMaximized, available());
            break;
        case MainWindowChange::fullScreen:
            zoom(Qt::WindowFullScreen, QGuiApplication::primaryScreen()->geometry());
            break;
        case MainWindowChange::moved:
            viewer->move(viewer->frameGeometry().topLeft() + QPoint(160, 90));
            break;
        case MainWindowChange::resized:
            viewer->resize(900, 560);
            break;
        }
        settle();
    }
    void zoom(Qt::WindowState state, const QRect& covered)
    {
        viewer->setWindowState(viewer->windowState() | state);
        ASSERT_TRUE(waitUntil([&] {
            return viewer->windowState().testFlag(state) &&
                   viewer->frameGeometry().width() >= covered.width() - 2;
        })) << "openbox left the window at " << frameText(viewer->frameGeometry());
    }
    static Qt::WindowStates zoomedStates(const QWidget* window)
    {
        return window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    }
};

} // namespace

TEST_P(MarkingWorkspaceAfterAChangeDisplay, OpeningAgainLaysTheWorkspaceOutAsTheFirstOpening)
{
    QM_REQUIRE_REAL_DISPLAY();
    open();
    const Layout first = layout();
    close();
    change(GetParam());
    open();
    const Qt::WindowStates zoomed = GetParam() == MainWindowChange::maximized ? Qt::WindowMaximized
                                    : GetParam() == MainWindowChange::fullScreen
                                        ? Qt::WindowFullScreen
                                        : Qt::WindowNoState;
    expectLayout(first, "at the second opening");
    EXPECT_EQ(zoomedStates(viewer.get()), Qt::WindowNoState);
    expectTheViewerAndActionsInSight();
    // Closing gives the main window back as it was.
    close();
    EXPECT_EQ(zoomedStates(viewer.get()), zoomed);
}

INSTANTIATE_TEST_SUITE_P(, MarkingWorkspaceAfterAChangeDisplay,
                         ::testing::Values(MainWindowChange::maximized, MainWindowChange::fullScreen,
                                           MainWindowChange::moved, MainWindowChange::resized));

TEST_F(MarkingWorkspaceDisplay, EveryPresetKeepsTheHeaderInSight)
{
    QM_REQUIRE_REAL_DISPLAY();
    open();
    for (MarkingWorkspaceLayoutPreset preset :
         {MarkingWorkspaceLayoutPreset::studio, MarkingWorkspaceLayoutPreset::viewerFocused,
          MarkingWorkspaceLayoutPreset::timelineFocused}) {
        manager->applyLayoutPreset(preset);
        settle();
        const QHash<Kind, QRect> frames = auxiliaryFrames();
        for (auto it = frames.begin(); it != frames.end(); ++it)
            EXPECT_FALSE(it.value().intersects(header()))
                << qPrintable(rawValue(it.key())) << " covers the header in " << int(preset);
    }
}
