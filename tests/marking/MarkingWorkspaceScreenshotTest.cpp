#include "FakeWindowContentFactory.h"
#include "MarkingStoreFixture.h"
#include "marking/MarkingMultiWindowManager.h"
#include "marking/MarkingView.h"
#include "marking/MarkingViewerPanel.h"
#include "marking/MarkingWorkspaceWindow.h"
#include "support/CoachView.h"
#include "support/RealDisplay.h"
#include "support/TestVideos.h"

#include <QMainWindow>
#include <QScreen>
#include <QTest>

// The whole marking workspace in the studio preset on a real display with a window manager: the
// preset's windows are shown with their texts whole. scripts/pictures keeps a picture of the
// screen (marking-workspace-studio.png).

namespace {

class MarkingWorkspacePicturesDisplay : public MarkingStoreFixture {};

} // namespace

TEST_F(MarkingWorkspacePicturesDisplay, TheStudioPreset)
{
    QM_REQUIRE_REAL_DISPLAY();
    ASSERT_TRUE(MarkingViewerPanel::canShowPlayerSurfaces());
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

    // The windows of the preset are on screen, with their texts whole.
    for (auto kind :
         {MarkingAuxiliaryWindowKind::buttonPanel, MarkingAuxiliaryWindowKind::actionFeed,
          MarkingAuxiliaryWindowKind::graphicTimeline}) {
        QWidget* shown = manager.windows().value(kind);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(CoachView::cutTexts(*shown).isEmpty())
            << CoachView::cutTexts(*shown).join(u'\n').toStdString();
    }
    if (CoachView::picturesWanted())
        CoachView::savePicture(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                               "marking-workspace-studio");
    manager.closeAllWorkspaceWindows();
    window.hide();
    session->setWindowManager(nullptr);
}
