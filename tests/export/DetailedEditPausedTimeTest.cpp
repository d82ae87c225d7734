// The detailed edit over a real player, presented as the clip preview presents it: paused by its
// K key or its play button, its output clock stands at the time of the frame shown.

#include "export/DetailedEditModal.h"
#include "export/DetailedEditModalModel.h"
#include "state/MediaAppStatePlayer.h"
#include "state/ProductionListsFixture.h"
#include "support/PausedTimeRounds.h"

#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class DetailedEditPausedTime : public ProductionListsTest {
protected:
    void TearDown() override
    {
        delete modal.data();
        ProductionListsTest::TearDown();
    }

    MediaAppStatePlayerFactory players{MpvCoreSettings{false, false}};
    QPointer<DetailedEditModal> modal;
};

} // namespace

TEST_F(DetailedEditPausedTime, PausedTheClockStandsOnTheFrameShown)
{
    const TestVideoSpec spec = pausedTimeVideoSpec();
    const QString video = TestVideos::path(spec);
    ASSERT_FALSE(video.isEmpty());
    AppState& s = openProduction();
    DetailedEditContext context;
    context.id = QUuid::createUuid();
    context.item = itemsOf(firstList().id).first();
    context.videoUrl = QUrl::fromLocalFile(video);
    context.clipIn = 1000;
    context.clipOut = 11000;
    DetailedEditModalServices services;
    services.playerFactory = &players;
    modal = DetailedEditModal::present(s, services, context, {}, {}, {}, nullptr);
    ASSERT_TRUE(modal);
    DetailedEditModalModel& model = modal->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.isPreviewReady(); }, 20000));
    auto* play = modal->findChild<QToolButton*>(QStringLiteral("detailedEditPlayButton"));
    ASSERT_NE(play, nullptr);
    PausedTimeScreen edit;
    edit.fps = spec.fps;
    edit.player = [&] { return model.player(); };
    // Without an effect the clock counts from the clip's in point.
    edit.timeShown = [&] { return (context.clipIn + model.previewOutputMs()) / 1000.0; };
    edit.isPlaying = [&] { return model.isPreviewPlaybackActive(); };
    expectPausedTimeOnTheFrameShown(
        edit, {{"K", [&] { QTest::keyClick(modal.data(), Qt::Key_K); }},
               {"the play button", [&] { QTest::mouseClick(play, Qt::LeftButton); }}});
}
