#include "FakeWindowContentFactory.h"
#include "MarkingStoreFixture.h"
#include "marking/MarkingMultiWindowManager.h"
#include "marking/MarkingView.h"
#include "marking/MarkingViewerPanel.h"
#include "marking/MarkingWorkspaceWindow.h"
#include "support/TestVideos.h"

#include <QMainWindow>
#include <QScreen>
#include <QTest>

// A picture of the whole marking workspace in the studio preset, for a person to look at:
// marking-workspace-studio.png beside the test cache. It needs a display with OpenGL (for
// example xvfb-run -s "-screen 0 1440x900x24" with QT_QPA_PLATFORM=xcb). The panels' contents
// come from later features; until then their windows show empty panes.

namespace {

QString picturePath(const QString& name)
{
    QDir().mkpath(QStringLiteral(QM_TEST_CACHE_DIR));
    return QDir(QStringLiteral(QM_TEST_CACHE_DIR)).filePath(name);
}

class MarkingWorkspaceScreenshot : public MarkingStoreFixture {};

} // namespace

TEST_F(MarkingWorkspaceScreenshot, TheStudioPreset)
{
    if (!MarkingViewerPanel::canShowPlayerSurfaces())
        GTEST_SKIP() << "the video surface needs a display with OpenGL";
    players.real = true;
    TestVideoSpec spec;
    spec.width = 1280;
    spec.height = 720;
    spec.durationSeconds = 6.0;
    const QString video = TestVideos::path(spec);
    ASSERT_FALSE(video.isEmpty());
    openVideo(video);

    FakeWindowContentFactory factory(*persistence);
    MarkingMultiWindowManager manager(*defaults, notifications);
    manager.setContentFactory(&factory);
    session->setWindowManager(&manager);

    QMainWindow window;
    window.resize(1100, 700);
    auto* view = new MarkingView(
        model, *store, *session, [] {}, [] {});
    window.setCentralWidget(view);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(waitUntil([&] { return session->isVideoReadyForPlayback(); }));
    ASSERT_TRUE(waitUntil([&] { return session->isPlayerSurfaceReady(); }));
    std::optional<bool> landed;
    session->performSeek(2.0, *store, 0.0, [&](bool finished) { landed = finished; });
    ASSERT_TRUE(waitUntil([&] { return landed.has_value(); }));
    manager.applyLayoutPreset(MarkingWorkspaceLayoutPreset::studio);
    processEventsFor(800);

    // The windows of the preset are on screen, none over the viewer.
    for (auto kind :
         {MarkingAuxiliaryWindowKind::buttonPanel, MarkingAuxiliaryWindowKind::actionFeed,
          MarkingAuxiliaryWindowKind::graphicTimeline}) {
        ASSERT_TRUE(manager.windows().value(kind));
        EXPECT_TRUE(manager.windows().value(kind)->isVisible());
    }
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    ASSERT_FALSE(screen.isNull());
    ASSERT_TRUE(screen.save(picturePath("marking-workspace-studio.png")));
    manager.closeAllWorkspaceWindows();
    window.hide();
    session->setWindowManager(nullptr);
}
