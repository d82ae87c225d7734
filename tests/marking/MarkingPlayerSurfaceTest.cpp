#include "MarkingStoreFixture.h"
#include "marking/MarkingPlayerSurfaceView.h"
#include "marking/MarkingViewerPanel.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerSurface.h"
#include "support/RealDisplay.h"
#include "support/TestVideos.h"

#include <QTest>

// The viewer's player surface: shown only above 4 × 4, one readiness report per binding, a new
// one when the host raises the generation, and the click catcher.

namespace {

class MarkingPlayerSurface : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(800, 600);
        host.show();
        inputs.player = player;
        inputs.onSurfaceReady = [this] { ++reports; };
        inputs.onVideoTap = [this] { ++taps; };
        view = new MarkingPlayerSurfaceView(inputs, &host);
        view->resize(0, 0);
        view->show();
        QCoreApplication::processEvents();
    }
    void resize(int width, int height)
    {
        view->resize(width, height);
        QCoreApplication::processEvents();
    }

    QWidget host;
    std::shared_ptr<FakeAppStatePlayer> player = std::make_shared<FakeAppStatePlayer>();
    MarkingPlayerSurfaceView::Inputs inputs;
    MarkingPlayerSurfaceView* view = nullptr;
    int reports = 0;
    int taps = 0;
};

} // namespace

TEST_F(MarkingPlayerSurface, TheFourPointRule)
{
    struct Step {
        int width;
        int height;
        bool shows;
        int reports;
    };
    const Step steps[] = {
        {4, 300, false, 0},  // at 4 points: nothing
        {5, 300, true, 1},   // above: shown and reported once
        {300, 200, true, 1}, // more layouts at usable sizes report nothing
        {300, 0, false, 1},  // collapsed: the player goes
        {300, 5, true, 2},   // grown again: a second report
    };
    for (const Step& step : steps) {
        resize(step.width, step.height);
        SCOPED_TRACE(QString("%1 x %2").arg(step.width).arg(step.height).toStdString());
        EXPECT_EQ(view->playerView()->shownPlayer() == player.get(), step.shows);
        EXPECT_EQ(reports, step.reports);
    }
}

TEST_F(MarkingPlayerSurface, GenerationAndPlayerChangesAskForANewReport)
{
    resize(640, 360);
    ASSERT_EQ(reports, 1);
    // Creation recorded generation 0: an update with 0 asks nothing.
    view->updateInputs(inputs);
    EXPECT_EQ(reports, 1);
    inputs.surfaceLayoutGeneration = 1;
    view->updateInputs(inputs);
    EXPECT_EQ(reports, 2);
    view->updateInputs(inputs);
    EXPECT_EQ(reports, 2);
    // Another player object is shown and reported; the same one again changes nothing.
    auto other = std::make_shared<FakeAppStatePlayer>();
    inputs.player = other;
    view->updateInputs(inputs);
    EXPECT_EQ(view->playerView()->shownPlayer(), other.get());
    EXPECT_EQ(reports, 3);
    view->updateInputs(inputs);
    EXPECT_EQ(reports, 3);
    // No player: nothing shown, nothing reported.
    inputs.player = nullptr;
    view->updateInputs(inputs);
    EXPECT_EQ(view->playerView()->shownPlayer(), nullptr);
    EXPECT_EQ(reports, 3);
}

TEST_F(MarkingPlayerSurface, ABindingWithoutCallbackCountsAsReported)
{
    inputs.onSurfaceReady = nullptr;
    view->updateInputs(inputs);
    resize(640, 360);
    inputs.onSurfaceReady = [this] { ++reports; };
    view->updateInputs(inputs);
    EXPECT_EQ(reports, 0);
}

TEST_F(MarkingPlayerSurface, TheClickCatcher)
{
    resize(640, 360);
    QTest::mouseClick(view->tapCatcher(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(taps, 1);
    inputs.tapToPlayEnabled = false;
    view->updateInputs(inputs);
    EXPECT_FALSE(view->tapCatcher()->isVisible());
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(taps, 1);
    inputs.tapToPlayEnabled = true;
    view->updateInputs(inputs);
    QTest::mouseClick(view->tapCatcher(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(taps, 2);
}

// Once with the real player on a generated video (needs a display with OpenGL).
class MarkingPlayerSurfaceRealDisplay : public MarkingStoreFixture {};

TEST_F(MarkingPlayerSurfaceRealDisplay, ShowsTheVideoOfTheRealPlayer)
{
    QM_REQUIRE_REAL_DISPLAY();
    ASSERT_TRUE(MarkingViewerPanel::canShowPlayerSurfaces());
    players.real = true;
    TestVideoSpec spec;
    spec.width = 320;
    spec.height = 240;
    spec.durationSeconds = 3.0;
    const QString video = TestVideos::path(spec);
    ASSERT_FALSE(video.isEmpty());
    openVideo(video);
    ASSERT_TRUE(waitUntil([&] {
        return store->player()->currentItemStatus() == AppStatePlayer::ItemStatus::readyToPlay;
    }));
    QWidget host;
    host.resize(400, 300);
    int reports = 0;
    MarkingPlayerSurfaceView::Inputs inputs;
    inputs.player = store->player();
    inputs.onSurfaceReady = [&] { ++reports; };
    auto* view = new MarkingPlayerSurfaceView(inputs, &host);
    view->resize(400, 300);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    processEventsFor(50);
    EXPECT_EQ(reports, 1);
    ASSERT_TRUE(view->playerView()->surface());
    EXPECT_EQ(view->playerView()->surface()->player(), store->player()->mediaPlayer());
    std::optional<bool> landed;
    store->player()->seek(1.0, 0, 0, [&](bool finished) { landed = finished; });
    ASSERT_TRUE(waitUntil([&] { return landed.has_value(); }));
    processEventsFor(300);
    const QImage picture = host.grab().toImage();
    const QColor middle = picture.pixelColor(picture.rect().center());
    EXPECT_GT(middle.red() + middle.green() + middle.blue(), 30);
}
