#include "CourtPistaStoreFixture.h"

#include "state/MediaAppStatePlayer.h"
#include "support/PausedTimeRounds.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

// The court view over the store's real player, as the production screen opens it: paused by its
// K key or by its sidebar's play button, the sidebar's scrub bar stands at the time of the frame
// shown.

namespace {

class CourtPistaPausedTime : public CourtPistaStoreTest {
protected:
    void SetUp() override
    {
        CourtPistaStoreTest::SetUp();
        const QString video = TestVideos::path(spec);
        ASSERT_FALSE(video.isEmpty());
        playerFactory = &players;
        openCourtView({{1000, 3000}}, video);
        ASSERT_TRUE(controller);
        showSidebar();
    }

    void pressK()
    {
        KeyEventInfo k;
        k.keyCode = int(PlatformKeyCode::k);
        k.charactersIgnoringModifiers = QStringLiteral("k");
        EXPECT_TRUE(controller->handlePistaKey(k, false));
    }
    AppStatePlayer* player() const { return state->player().get(); }

    const TestVideoSpec spec = pausedTimeVideoSpec();
    MediaAppStatePlayerFactory players{MpvCoreSettings{false, false}};
};

} // namespace

TEST_F(CourtPistaPausedTime, PausedTheScrubBarStandsOnTheFrameShown)
{
    ASSERT_TRUE(player());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return player()->currentItemStatus() == AppStatePlayer::ItemStatus::readyToPlay; },
        20000));
    PausedTimeScreen view;
    view.fps = spec.fps;
    view.player = [&] { return player(); };
    view.timeShown = [&] {
        return sidebar->timelineProgress() * player()->currentItemDurationSeconds().value_or(0);
    };
    view.isPlaying = [&] { return player()->rate() != 0.0; };
    expectPausedTimeOnTheFrameShown(
        view, {{"K", [&] { pressK(); }},
               {"the sidebar's play button",
                [&] { QTest::mouseClick(sidebar->playButton(), Qt::LeftButton); }}});
}
